/*
 * Checks the editors for stocks, insurance and real estate, both creating a record and editing
 * one. A test sets the mode on the overview form (1 to create, 0 to edit) and, for an edit, the
 * key of the record, and then opens the editor, which goes by them on activation. A save either
 * refuses with a message and moves the focus to the field concerned, or writes the row, which is
 * then read back by SQL. The date is held at 6 May 2024, which new records take as their default.
 */
#include "assets/gui/zjasancerti1.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/gui/zjasaninsur1.h"
#include "assets/gui/zjasanreal1.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

db::connection& setup() {
    return md().setupconn;
}

// Key presses rather than setText, so that a refusal during typing shows itself. clear comes first
// because keyClicks adds to the present text.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

// The mode and key on the overview form must be set before this call, since activation fills the
// window from them. A W that is still loaded comes back as it is; once a save or Escape has closed
// it, a new one is built.
template <class W> W& open() {
    W& w = forms::get<W>();
    w.show();
    w.activation();
    return w;
}

} // namespace

class zjasancerti1_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        md().moneyformat = QStringLiteral("###,###,###,##0");
        clock::settoday(QDate(2024, 5, 6));
    }
    void cleanup() {
        forms::unload<zjasancerti1>();
        forms::unload<zjasaninsur1>();
        forms::unload<zjasanreal1>();
        forms::unload<zjasanfrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
        data.reset();
    }

    void stockcreatechecksinorderandtakesthenextnum() {
        // The numbers have a gap: the new stock must get 5 + 1 = 6, where a count of the rows
        // would give 4.
        setup().exec(
            "INSERT INTO certiinfo (num, certioff, accountname, phmoney) VALUES (1, 'a', 'a', '1'), (2, 'b', "
            "'b', '1'), (5, 'c', 'c', '1')");
        forms::get<zjasanfrm>().certimode = 1;
        zjasancerti1& w = open<zjasancerti1>();
        QCOMPARE(w.windowTitle(), QStringLiteral("Create new stock"));
        testkit::scriptedresponder boxes;
        // Each step fills one more box, the first none, and tries to save, so message and focus
        // must move on to the next empty field.
        const struct {
            QLineEdit* fill;
            const char* message;
            QLineEdit* focus;
        } steps[] = {
            {nullptr, "Stock company is a required field!", w.Text1},
            {w.Text1, "Title is a required field!", w.Text2},
            {w.Text2, "Rating amount is a required field!", w.Text6},
        };
        for (const auto& s : steps) {
            // Two blanks count as filled in: the check refuses an empty box, and the blanks are
            // stored as typed.
            if (s.fill) type(s.fill, "  ");
            boxes.expect(QString::fromLatin1(s.message));
            w.inputsave_click();
            QCOMPARE(boxes.lasttext(), QString::fromLatin1(s.message));
            // focusWidget names the child that last got the focus within the window, so the window
            // need not be the active one.
            QCOMPARE(w.focusWidget(), static_cast<QWidget*>(s.focus));
        }
        // A lone minus is refused as soon as it is typed.
        boxes.expect(QStringLiteral("Please use numbers only!"));
        type(w.Text6, "-");
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please use numbers only!"));
        QVERIFY(w.Text6->text().isEmpty());
        type(w.Text6, "0");
        w.Text7->setPlainText("two\nlines");
        w.inputsave_click();
        // Boxes left empty are stored as NULL, the amount is kept as the text typed, '0', and the
        // line break from Text7 survives.
        QCOMPARE(setup().scalar(
                     "SELECT count(*) FROM certiinfo WHERE num = 6 AND certioff = '  ' AND accountname = "
                     "'  ' AND phmoney = '0' AND soname IS NULL AND chumoney IS NULL AND phday = "
                     "'2024-05-06' AND bigo = ?",
                     QStringLiteral("two\nlines")),
                 1);
        QVERIFY(!forms::loaded<zjasancerti1>()); // closed after the save
        // Header, the three stocks from above and the new one; the list is up to date without a
        // call of disview here.
        QCOMPARE(forms::get<zjasanfrm>().flex3->rows(), 5);
    }

    void stockeditkeepskeyandorder() {
        setup().exec("INSERT INTO certiinfo (num, phday, certioff, accountname, soname, phmoney) VALUES (4, "
                     "'2020-02-02', 'It''s', 'T', 'Kim', '10')");
        const auto k = setup().lastid();
        zjasanfrm& ov = forms::get<zjasanfrm>();
        ov.certimode = 0;
        ov.certieditnum = k;
        zjasancerti1& w = open<zjasancerti1>();
        QCOMPARE(w.windowTitle(), QStringLiteral("Edit stock"));
        QCOMPARE(w.Text1->text(), QStringLiteral("It's"));
        QCOMPARE(w.DTPicker1->taken(), QDate(2020, 2, 2));
        // Clearing the box has to turn the stored 'Kim' into NULL, not into an empty text.
        w.Text4->clear();
        w.inputsave_click();
        QCOMPARE(
            setup().scalar("SELECT count(*) FROM certiinfo WHERE idx = ? AND num = 4 AND soname IS NULL AND "
                           "certioff = ?",
                           k, QStringLiteral("It's")),
            1);
    }

    void escwritesnothing() {
        forms::get<zjasanfrm>().certimode = 1;
        zjasancerti1& w = open<zjasancerti1>();
        type(w.Text1, "x");
        // Escape closes the window like a cancel: the typed text is dropped and the form unloaded.
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(setup().scalar("SELECT count(*) FROM certiinfo"), 0);
        QVERIFY(!forms::loaded<zjasancerti1>());
    }

    void insurancedefaultsandeditshowsthestoreditems() {
        forms::get<zjasanfrm>().insurmode = 1;
        zjasaninsur1& w = open<zjasaninsur1>();
        QCOMPARE(w.windowTitle(), QStringLiteral("Create new insurance"));
        testkit::scriptedresponder boxes;
        type(w.Text1, "Co");
        type(w.Text2, "Life");
        boxes.expect(QStringLiteral("Total paid is a required field!"));
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Total paid is a required field!"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.Text8));
        type(w.Text8, "12.5");
        w.inputsave_click();
        QCOMPARE(setup().scalar(
                     "SELECT count(*) FROM insinfo WHERE num = 1 AND isst = 'Normal' AND isgubun = 'Saving' "
                     "AND napipkind = 'Monthly' AND inskind = 'Cancer' AND gday = '2024-05-06' AND mday = "
                     "'2024-05-06' AND naptotal = '12.5' AND jungnum IS NULL AND Name IS NULL AND bigo IS "
                     "NULL"),
                 1);

        // The blank at the end is part of the stored word. The editor must still find it as entry
        // 1 and write it back unchanged, or an edit of something else would alter the kind of
        // insurance.
        setup().exec("UPDATE insinfo SET inskind = 'Disease/ilness ', isst = 'Not valid'");
        zjasanfrm& ov = forms::get<zjasanfrm>();
        ov.insurmode = 0;
        ov.insureditnum = setup().scalar("SELECT idx FROM insinfo");
        zjasaninsur1& e = open<zjasaninsur1>();
        QCOMPARE(e.windowTitle(), QStringLiteral("Edit Insurance"));
        QCOMPARE(e.Combo4->currentIndex(), 1);
        QCOMPARE(e.Combo1->currentText(), QStringLiteral("Not valid"));
        e.Combo3->setCurrentIndex(3);
        e.inputsave_click();
        QCOMPARE(setup().scalar("SELECT count(*) FROM insinfo WHERE napipkind = 'Yearly' AND inskind = "
                                "'Disease/ilness ' AND num = 1"),
                 1);
    }

    void realestatekindandchecks() {
        forms::get<zjasanfrm>().realmode = 1;
        zjasanreal1& w = open<zjasanreal1>();
        QCOMPARE(w.windowTitle(), QStringLiteral("Create new Real-Estate/Others"));
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("Apartment"));
        testkit::scriptedresponder boxes;
        boxes.expect(QStringLiteral("Name of asset is a required field!"));
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Name of asset is a required field!"));
        type(w.Text1, "Flat");
        boxes.expect(QStringLiteral("Rating amount is a required field!"));
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Rating amount is a required field!"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.Text3));
        boxes.expect(QStringLiteral("Please use numbers only!"));
        // The refused sign must not stay behind: daemoney is expected to be NULL after the save.
        type(w.Text4, "+");
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please use numbers only!"));
        type(w.Text3, "1000");
        w.inputsave_click();
        // gubun holds the index of the chosen kind, 0 for Apartment, unlike the insurance editor,
        // which stores the words.
        QCOMPARE(setup().scalar(
                     "SELECT count(*) FROM realinfo WHERE gubun = 0 AND realmoney = '1000' AND daemoney IS "
                     "NULL AND chday = '2024-05-06' AND phday = '2024-05-06'"),
                 1);

        zjasanfrm& ov = forms::get<zjasanfrm>();
        ov.realmode = 0;
        ov.realeditnum = setup().scalar("SELECT idx FROM realinfo");
        zjasanreal1& e = open<zjasanreal1>();
        QCOMPARE(e.Text1->text(), QStringLiteral("Flat"));
        // Entry 5 is saved as gubun 5, and the overview turns it back into the word Others,
        // checked below.
        e.Combo1->setCurrentIndex(5);
        type(e.Text4, "400");
        e.inputsave_click();
        QCOMPARE(
            setup().scalar("SELECT count(*) FROM realinfo WHERE gubun = 5 AND daemoney = '400' AND num = 1"),
            1);
        QCOMPARE(ov.flex5->text(1, 1), QStringLiteral("Others"));
    }
};

QTEST_MAIN(zjasancerti1_test)
#include "zjasancerti1_test.moc"
