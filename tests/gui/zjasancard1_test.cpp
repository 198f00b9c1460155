/*
 * Drives the card editor and the quota editor through their real windows and checks the rows they
 * leave in cardinfo and cardtable. Each test works on a fresh data folder with the date held at 10
 * March 2024. The overview form carries the shared state: cardmode (1 to create, 0 to edit) and
 * cardeditnum go there before the editor's activation. The quota editor is reached by way of the
 * purchase window, whose selected rows say which quota it loads. Message boxes are answered by a
 * scriptedresponder, told what to expect before the call that raises the box.
 */
#include "app/md.h"
#include "assets/gui/zjasancard1.h"
#include "assets/gui/zjasancard2.h"
#include "assets/gui/zjasancard3.h"
#include "assets/gui/zjasanfrm.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

using namespace gildfern;

class zjasancard1_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        md().moneyformat = QStringLiteral("###,###,###,##0");
        clock::settoday(QDate(2024, 3, 10));
    }
    // The order matters: deletes that are still pending are run by hand while the databases are
    // open, and the folder goes last. A window left over would be handed to the next test by
    // forms::get, with its old state.
    void cleanup() {
        forms::unload<zjasancard3>();
        forms::unload<zjasancard2>();
        forms::unload<zjasancard1>();
        forms::unload<zjasanfrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
        data.reset();
    }

    void recordcreatedwithdefaultsandedited() {
        testkit::scriptedresponder boxes;
        forms::get<zjasanfrm>().cardmode = 1;
        zjasancard1& w = forms::get<zjasancard1>();
        w.activation();
        QCOMPARE(w.windowTitle(), QStringLiteral("Create new card/check"));
        w.Text1->setText(QStringLiteral("Issuer"));
        w.Text2->setText(QStringLiteral("Visa"));
        boxes.expect(
            QStringLiteral("There is no account number available. Please create new account first!"));
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(),
                 QStringLiteral("There is no account number available. Please create new account first!"));
        // forms::get hands back a loaded window, so the editor is unloaded to let the second half
        // start with a new one that reads the account added below.
        forms::unload<zjasancard1>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        md().setupconn.exec(
            "INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES (1, 0, "
            "'B', 'Main', 'K', '9')");
        const auto bank = md().setupconn.lastid();
        forms::get<zjasanfrm>().disview();
        zjasancard1& v = forms::get<zjasancard1>();
        v.activation();
        QCOMPARE(v.Combo4->currentText(), QStringLiteral("B  9  K"));
        v.Text1->setText(QStringLiteral("Issuer"));
        v.Text2->setText(QStringLiteral("Visa"));
        boxes.expect(QStringLiteral("Please use numbers only!"));
        // A sign alone is no number: setText already raises the box, before any save, and the
        // field is emptied.
        v.Text6->setText(QStringLiteral("-"));
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please use numbers only!"));
        QVERIFY(v.Text6->text().isEmpty());
        // The two boxes move each other so that the period closes on the day before it opens:
        // entry 14 here gives 14 day in Combo8, and entry 30 in Combo8 takes Combo7 round to entry
        // 0. The saved payday2 and payday4 match these final indexes, 0 and 30.
        v.Combo7->setCurrentIndex(14);
        v.Combo7_click();
        QCOMPARE(v.Combo8->currentText(), QStringLiteral("14 day"));
        v.Combo8->setCurrentIndex(30);
        v.Combo8_click();
        QCOMPARE(v.Combo7->currentIndex(), 0);
        v.inputsave_click();
        db::statement s = md().setupconn.query("SELECT * FROM cardinfo");
        QVERIFY(s.next());
        QCOMPARE(s.integer("usey"), 23);
        // Three columns in one compare: the sum is zero when all three are, as long as none is
        // negative. The next line packs two columns, 1 * 10 + 1 = 11.
        QCOMPARE(s.integer("usem") + s.integer("payday") + s.integer("payday2"), 0);
        QCOMPARE(s.integer("payday1") * 10 + s.integer("payday3"), 11);
        QCOMPARE(s.integer("payday4"), 30);
        QCOMPARE(s.integer("accountnum"), bank);
        QCOMPARE(s.integer("num"), 1);
        QCOMPARE(s.text("balday"), QStringLiteral("2024-03-10"));
        QVERIFY(s.isnull("cardnum"));
        QCOMPARE(forms::get<zjasanfrm>().flex2->rows(), 2);
    }

    // The orange marks stand to the right of their boxes and keep their colour on activation.
    void requiredandcardonlymarks() {
        zjasancard1& w = forms::get<zjasancard1>();
        w.show();
        w.activation();
        const struct {
            QWidget* box;
            const char* mark;
        } marks[] = {{w.Text1, "* required"},
                     {w.Text2, "* required"},
                     {w.Text3, "* card only"},
                     {w.Combo4, "* required"}};
        QList<QLabel*> found;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text().startsWith(QLatin1Char('*'))) found << l;
        QCOMPARE(found.size(), 4);
        for (const auto& m : marks) {
            QLabel* mark = nullptr;
            // Three marks share one text, so the text alone cannot pair them with their boxes; the
            // vertical centres must also lie less than 4 pixels apart.
            for (QLabel* l : found)
                if (l->text() == QLatin1String(m.mark) &&
                    std::abs(l->geometry().center().y() - m.box->geometry().center().y()) < 4)
                    mark = l;
            QVERIFY2(mark, m.mark);
            // x + width - 1 is the last pixel column of the box, so a mark may touch the box but
            // not cover it.
            QVERIFY(mark->x() > m.box->x() + m.box->width() - 1);
            QCOMPARE(mark->palette().color(QPalette::WindowText), QColor(255, 128, 0));
        }
    }

    void cardwhosebankwasdeleted() {
        testkit::scriptedresponder boxes;
        auto& c = md().setupconn;
        c.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES (1, 0, 'B', "
               "'Main', 'K', '1'), (2, 0, 'C', 'Spare', 'K', '2')");
        // One statement adds two accounts and lastid gives the row added last, so this is the key
        // of Spare.
        const auto spare = c.lastid();
        // 999 is the key of no account, which leaves the card as if its account had been deleted.
        c.exec("INSERT INTO cardinfo (num, cardoff, cardname, payday, accountnum) VALUES (1, 'I', 'Visa', "
               "13, 999)");
        const auto card = c.lastid();
        zjasanfrm& ov = forms::get<zjasanfrm>();
        ov.cardmode = 0;
        ov.cardeditnum = int(card);
        zjasancard1& w = forms::get<zjasancard1>();
        w.activation();
        QCOMPARE(w.Combo4->currentIndex(), -1); // no account put in its place
        QCOMPARE(w.Combo4->placeholderText(), QStringLiteral("The payment account was deleted: choose one"));
        // expect is given the start of the message, while lasttext is compared with the whole of
        // it.
        boxes.expect(QStringLiteral("The payment account of this card was deleted."));
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(),
                 QStringLiteral("The payment account of this card was deleted. Please choose an account!"));
        QCOMPARE(c.scalar("SELECT accountnum FROM cardinfo WHERE idx = ?", card), 999);

        w.Combo4->setCurrentIndex(1);
        w.inputsave_click();
        QCOMPARE(c.scalar("SELECT accountnum FROM cardinfo WHERE idx = ?", card), spare);
    }

    // A card deleted while its editor was open: the save says so and writes nothing.
    void carddeletedwhileedited() {
        testkit::scriptedresponder boxes;
        auto& c = md().setupconn;
        c.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES (1, 0, 'B', "
               "'Main', 'K', '1')");
        c.exec("INSERT INTO cardinfo (num, cardoff, cardname, payday, accountnum) VALUES (1, 'I', 'Visa', "
               "13, ?)",
               c.lastid());
        const auto card = c.lastid();
        zjasanfrm& ov = forms::get<zjasanfrm>();
        ov.cardmode = 0;
        ov.cardeditnum = card;
        zjasancard1& w = forms::get<zjasancard1>();
        w.activation();
        // The row goes after activation has filled the window, so the save has to find out from
        // the table itself.
        c.exec("DELETE FROM cardinfo WHERE idx = ?", card);
        boxes.expect(QStringLiteral("The card no longer exists."));
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("The card no longer exists."));
        // Zero rows also rules out that the save put the card back as a new one.
        QCOMPARE(c.scalar("SELECT count(*) FROM cardinfo"), 0);
    }

    void quotaeditor() {
        testkit::scriptedresponder boxes;
        auto& c = md().setupconn;
        c.exec("INSERT INTO cardinfo (num, cardoff, cardname, payday, payday3, payday4) VALUES (1, 'I', "
               "'Visa', 13, "
               "1, 19)");
        zjasancard2& w = forms::get<zjasancard2>();
        w.activation();
        w.Text1->setText(QStringLiteral("Shop"));
        w.Text2->setText(QStringLiteral("300"));
        w.Combo2->setCurrentIndex(3);
        w.inputsave_click();
        w.flex->setrow(1);
        w.detail_card();
        // The editor takes its quota from the row selected here, so this comes before its
        // activation.
        w.flex2->setrow(2);
        zjasancard3& e = forms::get<zjasancard3>();
        e.activation();
        QCOMPARE(e.Text2->text(), QStringLiteral("100"));
        QVERIFY(e.Check1->isHidden());
        e.Text1->clear();
        boxes.expect(QStringLiteral("Please enter the item field!"));
        e.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please enter the item field!"));
        e.Text1->setText(QStringLiteral("O'Shop"));
        e.Text2->setText(QStringLiteral("150"));
        e.inputsave_click();
        // One quota rises from 100 to 150, so the purchase is now 100 + 150 + 100 = 350. Item and
        // total belong to the whole purchase and are expected on all three rows, not just the
        // edited one.
        QCOMPARE(c.scalar("SELECT count(*) FROM cardtable WHERE Item = 'O''Shop' AND totalm = ?",
                          money::fromwhole(350)),
                 3);
        QCOMPARE(w.flex->text(1, 3), QStringLiteral("350"));
    }
};

QTEST_MAIN(zjasancard1_test)
#include "zjasancard1_test.moc"
