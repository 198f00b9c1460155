/*
 * Drives the two-grid code picker with simulated keys and clicks and checks rows, focus and the
 * edit box that receives the chosen code. Before each test, init() fills a new data folder with
 * four groups and six sub lists, one of each without a name. open() stores the mode in the shared
 * md() state, and that mode decides which box a pick writes to. cleanup() unloads the windows
 * before it drops the data folder they read from.
 */
#include "books/gui/codeboxes.h"
#include "books/gui/codeviewfrm.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QFrame>
#include <QLineEdit>
#include <QStyle>
#include <QtTest>
#include <memory>

using namespace gildfern;

class codeviewfrmtest : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;

    codeviewfrm& open(int mode) {
        // The mode goes in before forms::get, so a picker created by that call already finds it.
        md().codeviewmode = mode;
        codeviewfrm& w = forms::get<codeviewfrm>();
        w.show();
        w.activation();
        return w;
    }

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        data->openall();
        // Group 2 and sub list 3d have rows but a NULL name, which marks a code as free. The row
        // counts in the tests depend on both being left out of the grids.
        md().jangbuconn.script(R"(
            INSERT INTO codekindtable VALUES ('0', 'Income'), ('1', 'Food'), ('2', NULL), ('3', 'Home');
            INSERT INTO codesub VALUES ('0a', 'Salary'), ('1a', 'Milk'), ('1b', 'Bread'), ('3a', 'Rent'),
                                       ('3c', 'Water'), ('3d', NULL);
        )");
    }
    void cleanup() {
        forms::unload<codeviewfrm>();
        forms::unload<main>();
        // Deletions posted with deleteLater() wait for an event loop. Sending them here finishes
        // any that are pending while the responder and the data folder still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
    }

    void listsnamedcodesonly() {
        codeviewfrm& w = open(1);
        QCOMPARE(w.flex->rows(), 4); // header + 0, 1, 3
        QCOMPARE(w.flex->text(3, 0), QString("3"));
        QCOMPARE(w.flex->text(3, 2), QString("Home"));
        // Column 0 has no width but still holds the group's key as text, so a row can be matched
        // to its group without relying on its position.
        QCOMPARE(w.flex->colwidth(0), 0);
        QCOMPARE(w.flex2->rows(), 2); // the income group's sub lists
        QCOMPARE(w.flex2->text(1, 1), QString("0a"));
        // Every title of the group grid is centred; the sub grid's name title keeps its "<".
        QCOMPARE(w.flex->fixedalignment(2) & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(w.flex2->fixedalignment(1) & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(w.flex2->fixedalignment(2) & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignLeft));
        // mline1 shows while the group grid has the focus and mline2 while the sub grid has it,
        // never both.
        QVERIFY(w.mline1->isVisibleTo(&w));
        QVERIFY(!w.mline2->isVisibleTo(&w));
        QCOMPARE(w.focusWidget(), w.flex);
    }

    // A group name stored far longer than the window lets one type: it gives way in the group
    // list, and the sub lists beside it keep their half of the window and show whole.
    void longgroupnamekeepsthesublists() {
        md().jangbuconn.exec("UPDATE codekindtable SET \"Desc\" = ? WHERE codekind = '0'",
                             QString(120, u'W'));
        md().jangbuconn.exec("UPDATE codesub SET CodeName = 'Salary and wages from work' WHERE code = '0a'");
        codeviewfrm& w = open(1);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Column widths are final only after both grids have settled them and the pending layout
        // events have run, so all measuring comes after this.
        for (flexgrid* g : {w.flex, w.flex2})
            g->settlewidths();
        QCoreApplication::processEvents();
        QVERIFY2(w.flex2->width() >= w.flex->width() - 2,
                 qPrintable(QStringLiteral("%1 px beside %2 px").arg(w.flex2->width()).arg(w.flex->width())));
        // Item views draw cell text with the style's focus margin plus one pixel on each side.
        // With a style margin of 2, a name needs its own width plus 6 pixels to show whole.
        const int margin = 2 * (static_cast<QWidget*>(w.flex2)->style()->pixelMetric(
                                    QStyle::PM_FocusFrameHMargin, nullptr, w.flex2) +
                                1);
        QCOMPARE(w.flex2->text(1, 2), QString("Salary and wages from work"));
        QVERIFY(QFontMetrics(w.flex2->font()).horizontalAdvance(w.flex2->text(1, 2)) + margin <=
                w.flex2->columnWidth(2));
        QVERIFY(w.flex->cut(2));
        // Even a name that is cut must leave its column at the least width the grid promises.
        QVERIFY(w.flex->columnWidth(2) >= w.flex->leastwidth(2));
    }

    void keysjumpandswitchpanes() {
        codeviewfrm& w = open(1);
        QTest::keyClick(w.flex, Qt::Key_A); // letters do nothing in the group grid
        QTest::keyClick(w.flex, Qt::Key_9); // no group 9
        QCOMPARE(w.flex->row(), 1);
        QCOMPARE(w.focusWidget(), w.flex);

        // A digit looks for the group with that key, not for a row number. Groups 0, 1 and 3 fill
        // rows 1 to 3, so "3" lands on row 3 only because group 2 is not listed. A hit also moves
        // the focus to the sub grid.
        QTest::keyClick(w.flex, Qt::Key_3);
        QCOMPARE(w.flex->row(), 3);
        QCOMPARE(w.editbigcode, QString("3"));
        QCOMPARE(w.flex2->rows(), 3); // 3a and 3c; the free 3d is not listed
        QCOMPARE(w.focusWidget(), w.flex2);
        QVERIFY(w.mline2->isVisibleTo(&w));
        QVERIFY(!w.mline1->isVisibleTo(&w));

        // In the sub grid a letter is matched with the second character of the code, so "c" finds
        // 3c in row 2, below 3a.
        QTest::keyClick(w.flex2, Qt::Key_C);
        QCOMPARE(w.flex2->row(), 2);
        QTest::keyClick(w.flex2, Qt::Key_C, Qt::ShiftModifier); // "C" does nothing
        QCOMPARE(w.flex2->row(), 2);

        QTest::keyClick(w.flex2, Qt::Key_Left);
        QCOMPARE(w.focusWidget(), w.flex);
        QVERIFY(w.mline1->isVisibleTo(&w));
        QCOMPARE(w.flex2->row(), 2); // the arrow only switches the pane
        QTest::keyClick(w.flex, Qt::Key_Right);
        QCOMPARE(w.focusWidget(), w.flex2);

        QTest::keyClick(w.flex2, Qt::Key_Left);
        // Up goes from row 3 to row 2, which is group 1. The row change alone refills the sub grid
        // with 1a and 1b, while the focus stays in the group grid.
        QTest::keyClick(w.flex, Qt::Key_Up); // entering group 1 shows its sub lists
        QCOMPARE(w.editbigcode, QString("1"));
        QCOMPARE(w.flex2->text(2, 2), QString("Bread"));
        QTest::keyClick(w.flex, Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.flex2);
        QTest::keyClick(w.flex2, Qt::Key_Escape);
        QVERIFY(!forms::loaded<codeviewfrm>());
    }

    void enterwritesmainscodebox() {
        // The test registers no box of its own: mode 1 writes to Text4 of the main window, so that
        // window is created first.
        main& m = forms::get<main>();
        codeviewfrm& w = open(1);
        QTest::keyClick(w.flex, Qt::Key_3);
        QTest::keyClick(w.flex2, Qt::Key_C);
        QTest::keyClick(w.flex2, Qt::Key_Return);
        QCOMPARE(m.Text4->text(), QString("3c"));
        // main's code list followed the box before the picker closed
        QCOMPARE(m.flex2->rows(), 2);
        QCOMPARE(m.flex2->text(1, 0), QString("3c"));
        QVERIFY(!forms::loaded<codeviewfrm>());
    }

    void pickrunsthechangehandlingonce() {
        QLineEdit box;
        int changes = 0;
        registercodebox(4, &box, [&] { ++changes; });
        // The box already holds the code that will be picked. QLineEdit emits no textChanged when
        // the text stays the same, so the count of 1 can only come from the pick calling the
        // handler itself.
        box.setText("1a");
        codeviewfrm& w = open(4);
        QTest::keyClick(w.flex, Qt::Key_1);
        QTest::mouseClick(w.flex2->viewport(), Qt::LeftButton, {}, w.flex2->cellpoint(1, 1));
        QCOMPARE(box.text(), QString("1a"));
        QCOMPARE(changes, 1); // also when the text stays the same
    }

    void emptysublistandunknownmodewritenothing() {
        QLineEdit box;
        registercodebox(5, &box);
        // Group 4 has a name but no sub lists, so the sub grid keeps just its header row and Enter
        // has nothing to pick.
        md().jangbuconn.exec("INSERT INTO codekindtable VALUES ('4', 'Empty')");
        codeviewfrm& w = open(5);
        QTest::keyClick(w.flex, Qt::Key_4);
        QCOMPARE(w.flex2->rows(), 1);
        QTest::keyClick(w.flex2, Qt::Key_Return);
        QVERIFY(forms::loaded<codeviewfrm>()); // Enter on an empty list does nothing
        forms::unload<codeviewfrm>();

        // No box is registered here for mode 12. Enter still picks the first sub list and closes
        // the window, but the box of mode 5 must stay empty.
        codeviewfrm& v = open(12);
        QTest::keyClick(v.flex, Qt::Key_1);
        QTest::keyClick(v.flex2, Qt::Key_Return);
        QVERIFY(!forms::loaded<codeviewfrm>());
        QVERIFY(box.text().isEmpty());
    }
};

QTEST_MAIN(codeviewfrmtest)
#include "codeviewfrm_test.moc"
