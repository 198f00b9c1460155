#include "books/gui/codefrm.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>
#include <memory>

using namespace gildfern;

class codefrmtest : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;

    db::connection& book() { return md().jangbuconn; }
    std::int64_t count(const char* sql) { return book().scalar(QString::fromLatin1(sql)); }

    codefrm& open() {
        codefrm& w = forms::get<codefrm>();
        w.show();
        w.activation();
        return w;
    }
    // Selects a name cell of the group grid as the user does.
    static void entergroup(codefrm& w, int row) {
        QTest::mouseClick(w.flex->viewport(), Qt::LeftButton, {}, w.flex->cellpoint(row, 1));
    }
    static void clicksub(codefrm& w, int row) {
        QTest::mouseClick(w.flex2->viewport(), Qt::LeftButton, {}, w.flex2->cellpoint(row, 1));
    }

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        data->openall();
        clock::settoday(QDate(2024, 1, 20));      // the ledger lists January 2024 onwards
        book().exec("DELETE FROM codekindtable"); // a book whose income group has no row
    }
    void cleanup() {
        forms::unload<codefrm>();
        forms::unload<main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        clock::reset();
    }

    void openingnamestheincomegroup() {
        codefrm& w = open();
        QCOMPARE(count("SELECT count(*) FROM codekindtable WHERE codekind = '0' AND \"Desc\" = 'Income'"), 1);
        QCOMPARE(w.flex->rows(), 37);
        QCOMPARE(w.flex->text(36, 0), QString("z"));
        QCOMPARE(w.flex->text(1, 1), QString("Income"));
        QCOMPARE(w.flex->cellbackcolor(1, 0), md().basecolor[15]);
        QCOMPARE(w.flex2->text(1, 0), QString("00"));
        QCOMPARE(w.flex2->text(36, 0), QString("0z"));
        QCOMPARE(w.Label8->text(), QString("Num:0 Income"));
        QVERIFY(!w.edit->isVisibleTo(&w) && !w.edit2->isVisibleTo(&w) && !w.bigcodedel->isVisibleTo(&w));

        entergroup(w, 1); // the income group opens its first sub list instead of its name
        QVERIFY(!w.edit->isVisibleTo(&w));
        QVERIFY(w.edit2->isVisibleTo(&w));
        QCOMPARE(w.flex2->row(), 1);
    }

    // A group name stored far longer than the window lets one type: it gives way in the group
    // list, and the sub lists beside it keep their half of the window and show whole.
    void longgroupnamekeepsthesublists() {
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', ?)", QString(120, u'W'));
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary and wages'), "
                    "('0b', 'Interest received'), ('0c', 'Refunds and rebates')");
        codefrm& w = open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (flexgrid* g : {w.flex, w.flex2})
            g->settlewidths();
        QCoreApplication::processEvents();
        QVERIFY2(
            w.Frame2->width() >= w.Frame1->width() - 2,
            qPrintable(QStringLiteral("%1 px beside %2 px").arg(w.Frame2->width()).arg(w.Frame1->width())));
        const int margin = 2 * (static_cast<QWidget*>(w.flex2)->style()->pixelMetric(
                                    QStyle::PM_FocusFrameHMargin, nullptr, w.flex2) +
                                1);
        const QFontMetrics fm(w.flex2->font());
        for (int r = 1; r <= 3; ++r)
            QVERIFY2(fm.horizontalAdvance(w.flex2->text(r, 1)) + margin <= w.flex2->columnWidth(1),
                     qPrintable(w.flex2->text(r, 1)));
        QVERIFY(w.flex->cut(1));
        QVERIFY(w.flex->columnWidth(1) >= w.flex->leastwidth(1));
    }

    void namingagroupthenitssublists() {
        codefrm& w = open();
        entergroup(w, 4); // group "3", free
        QVERIFY(w.edit->isVisibleTo(&w));
        QVERIFY(!w.bigcodedel->isVisibleTo(&w));
        QCOMPARE(w.Label8->text(), QString("Num:3 "));
        QTest::keyClick(w.edit, Qt::Key_Return); // empty: nothing, the box stays
        QVERIFY(w.edit->isVisibleTo(&w));
        QTest::keyClicks(w.edit, " Home ");
        QTest::keyClick(w.edit, Qt::Key_Return);
        QCOMPARE(count("SELECT count(*) FROM codekindtable WHERE codekind = '3' AND \"Desc\" = ' Home '"), 1);
        QCOMPARE(w.flex->text(4, 1), QString(" Home "));
        QVERIFY(!w.edit->isVisibleTo(&w));
        QVERIFY(w.edit2->isVisibleTo(&w)); // on to the group's first sub list
        QCOMPARE(w.flex2->row(), 1);

        QTest::keyClicks(w.edit2, "  Rent ");
        QTest::keyClick(w.edit2, Qt::Key_Return);
        QCOMPARE(count("SELECT count(*) FROM codesub WHERE code = '30' AND CodeName = 'Rent'"), 1);
        QCOMPARE(w.flex2->row(), 2); // the box moves down a row
        QVERIFY(w.edit2->isVisibleTo(&w));
        QVERIFY(w.edit2->text().isEmpty());

        w.flex2->setcurrent(36, 1);
        clicksub(w, 36);
        QTest::keyClicks(w.edit2, "Last");
        QTest::keyClick(w.edit2, Qt::Key_Return);
        QCOMPARE(count("SELECT count(*) FROM codesub WHERE code = '3z'"), 1);
        QVERIFY(!w.edit2->isVisibleTo(&w)); // the last row closes the box
        QVERIFY(!w.inputsave->isVisibleTo(&w));

        // The group cannot go while its sub lists are named.
        entergroup(w, 4);
        QVERIFY(w.bigcodedel->isVisibleTo(&w));
        QCOMPARE(w.bigcodedel->text(), QString("Del [ Home ]"));
        boxes->expect("[Rent] Sub List found, Cannot Delete.");
        w.bigcodedel->click();
        QCOMPARE(boxes->lasttext(), QString("[Rent] Sub List found, Cannot Delete."));
        QCOMPARE(count("SELECT count(*) FROM codekindtable WHERE codekind = '3'"), 1);

        const QString name = w.flex->text(4, 1);
        QTest::keyClicks(w.edit, "unsaved");
        QTest::keyClick(w.edit, Qt::Key_Escape); // Esc in the box cancels the edit only
        QVERIFY(forms::loaded<codefrm>());
        QVERIFY(!w.edit->isVisibleTo(&w));
        QCOMPARE(w.flex->text(4, 1), name);
        QTest::keyClick(w.flex, Qt::Key_Escape); // elsewhere Esc closes the window
        QVERIFY(!forms::loaded<codefrm>());
        QCOMPARE(count("SELECT count(*) FROM codekindtable WHERE \"Desc\" = 'unsaved'"), 0);
    }

    void deleteandmovecascadeandrefreshmain() {
        main& m = forms::get<main>();
        book().script(R"(
            INSERT INTO codekindtable VALUES ('1', 'Food'), ('2', 'Car');
            INSERT INTO codesub VALUES ('1a', 'Milk'), ('1b', 'Bread'), ('2a', 'Fuel');
            INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2024-01-02', 'milk', 20000, '1a'),
                                                                   ('2024-01-03', 'bread', 30000, '1b');
            INSERT INTO regtable VALUES ('2024-01-01', '1a', NULL, 50000, '1a');
        )");
        codefrm& w = open();
        entergroup(w, 2);
        clicksub(w, 11); // 1a
        QCOMPARE(w.inputsav->text(), QString("Move [Milk]"));
        QCOMPARE(w.inputsave->text(), QString("Del [Milk]"));
        QCOMPARE(w.sodelcode, QString("1a"));

        const char* moveprompt = "will be moved to the Sub List Code number Entered";
        boxes->expectinput(moveprompt, "0a").expect("is a Sub List Code that is not in use.");
        w.inputsav->click();
        QCOMPARE(boxes->lasttext(),
                 QString("The Sub List Code number [0a] is a Sub List Code that is not in use."));
        QCOMPARE(boxes->records()[0].box.title, QString("Move"));
        QCOMPARE(count("SELECT count(*) FROM nayegtable WHERE code = '1a'"), 1);

        boxes->expectinput(moveprompt, "2a").expect("Changes to the Sub List code has been made.");
        w.inputsav->click();
        QCOMPARE(boxes->lasttext(), QString("Changes to the Sub List code has been made."));
        QCOMPARE(count("SELECT count(*) FROM nayegtable WHERE code = '2a'"), 1);
        QCOMPARE(count("SELECT count(*) FROM regtable WHERE code = '2a'"), 1);
        QVERIFY(!w.inputsav->isVisibleTo(&w) && !w.edit2->isVisibleTo(&w));

        clicksub(w, 12); // 1b
        boxes->expect("Deleting this Sub list", msgbox::answer::cancel);
        w.inputsave->click();
        QCOMPARE(boxes->lasttitle(), QString("Delete Sub List"));
        QCOMPARE(count("SELECT count(*) FROM codesub WHERE code = '1b'"), 1);
        QCOMPARE(m.flex->text(1, 2), QString("bread")); // main's ledger lists both items
        boxes->expect("Deleting this Sub list", msgbox::answer::ok);
        w.inputsave->click();
        QCOMPARE(count("SELECT count(*) FROM codesub WHERE code = '1b'"), 0);
        QCOMPARE(count("SELECT count(*) FROM nayegtable WHERE code = '1b'"), 0);
        QVERIFY(w.flex2->text(12, 1).isEmpty());
        QCOMPARE(m.flex->text(1, 2), QString("milk")); // main reopened the book and refilled
    }

    // Names with "&" show as typed on the buttons that name them: no "&" read as the mark of a
    // keyboard shortcut.
    void storednamesshowastypedonthebuttons() {
        book().script(R"(
            INSERT INTO codekindtable VALUES ('1', 'road tolls & ferry');
            INSERT INTO codesub VALUES ('1a', 'fuel & oil');
        )");
        codefrm& w = open();
        entergroup(w, 2);
        QVERIFY(w.bigcodedel->isVisibleTo(&w));
        clicksub(w, 11); // 1a
        const struct {
            QPushButton* button;
            const char* shown;
        } buttons[] = {{w.bigcodedel, "Del [road tolls & ferry]"},
                       {w.inputsave, "Del [fuel & oil]"},
                       {w.inputsav, "Move [fuel & oil]"}};
        for (const auto& b : buttons) {
            // The text a button draws: "&&" shows as "&", a lone "&" marks the next character.
            QString drawn = b.button->text();
            drawn.replace("&&", "\x01").remove('&').replace("\x01", "&");
            QCOMPARE(drawn, QString(b.shown));
            QVERIFY2(QKeySequence::mnemonic(b.button->text()).isEmpty(), qPrintable(b.button->text()));
        }
    }

    // A group and a sub list named with 40 characters (another program may store them): every
    // button and label of the window shows its text inside it, a name cut at its end with "…"
    // and the words around it kept, the whole text in its tool tip.
    void longnamesfitthebuttonsandlabels() {
        const QString group = QStringLiteral("Household goods, repairs and furnishings");
        const QString sub = QStringLiteral("Furniture, curtains, lamps and bed linen");
        QCOMPARE(group.size(), 40);
        QCOMPARE(sub.size(), 40);
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', ?)", group);
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', ?)", sub);
        codefrm& w = open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const struct {
            QWidget* control;
            QString before, name, after;
        } captions[] = {
            {w.bigcodedel, "Del [", group, "]"}, // shown while the group is chosen
            {w.inputsave, "Del [", sub, "]"},    // the rest while its sub list is
            {w.inputsav, "Move [", sub, "]"},
            {w.Label8, "Num:1 ", group, ""},
            {w.Label2, "Input Method : Select with mouse, type then press ENTER.", "", ""},
            {w.Label4,
             "Doesn't Edit if : There is no information; or if trying to alter Group List Code 0[Income]", "",
             ""},
            {w.Label7, "Selected Group List Code", "", ""},
        };
        int cut = 0;
        entergroup(w, 2);
        for (const auto& c : captions) {
            if (c.control == w.inputsave) clicksub(w, 11); // 1a
            QVERIFY2(c.control->isVisible(), qPrintable(c.control->objectName()));
            auto* button = qobject_cast<QPushButton*>(c.control);
            auto* label = qobject_cast<QLabel*>(c.control);
            QString shown = button ? button->text() : label->text();
            if (button) shown.replace("&&", "&");
            const QString whole = c.before + c.name + c.after;
            const QString what = c.control->objectName() + ": " + shown;
            // Inside the control: the text's width within what the control gives it.
            int room = 0;
            if (button) {
                QStyleOptionButton o;
                o.initFrom(button);
                room =
                    button->width() - button->style()
                                          ->sizeFromContents(QStyle::CT_PushButton, &o,
                                                             QSize(0, button->fontMetrics().height()), button)
                                          .width();
            } else {
                room = label->contentsRect().width();
                // Within the window: no part of the label lies beyond its frame or the window.
                const QRect at(label->mapTo(&w, QPoint(0, 0)), label->size());
                QVERIFY2(w.rect().contains(at), qPrintable(what));
            }
            QVERIFY2(QFontMetricsF(c.control->font()).horizontalAdvance(shown) <= room, qPrintable(what));
            if (shown == whole) {
                QVERIFY2(c.control->toolTip().isEmpty(), qPrintable(what));
                continue;
            }
            ++cut;
            QVERIFY2(c.control->toolTip() == plaintip(whole),
                     qPrintable(what + " / " + c.control->toolTip()));
            if (c.name.isEmpty()) {
                QVERIFY2(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1).trimmed()),
                         qPrintable(what));
            } else {
                // The name cut, the words around it whole.
                QVERIFY2(shown.startsWith(c.before) && shown.endsWith(QChar(0x2026) + c.after),
                         qPrintable(what));
                const QString kept = shown.mid(c.before.size()).chopped(1 + c.after.size());
                QVERIFY2(c.name.startsWith(kept) && kept.size() >= 12, qPrintable(what));
            }
        }
        QVERIFY(cut >= 3); // the three buttons at least: their names do not fit the window
    }

    void emptygroupisdeleted() {
        book().exec("INSERT INTO codekindtable VALUES ('5', 'Spare')");
        codefrm& w = open();
        entergroup(w, 6);
        QCOMPARE(w.bidelcode, QString("5"));
        boxes->expect("Are You Sure?", msgbox::answer::ok);
        w.bigcodedel->click();
        QCOMPARE(boxes->lasttext(), QString("Are You Sure?"));
        QCOMPARE(boxes->lasttitle(), QString("Delete Group List"));
        QCOMPARE(count("SELECT count(*) FROM codekindtable WHERE codekind = '5'"), 0);
        QVERIFY(w.flex->text(6, 1).isEmpty());
        QVERIFY(!w.bigcodedel->isVisibleTo(&w));
    }
};

QTEST_MAIN(codefrmtest)
#include "codefrm_test.moc"
