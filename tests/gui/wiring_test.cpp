// The program's start wiring, run as the program runs it: a click on a report cell opens the
// search window on the cell's items in the main window's order, whether the main window is loaded
// or not, and a book opened with pre-registered items due shows the due list, which posts them.
// Every call of the main window's side reaches the main window and does there what it says.
// Expected boxes: none.
#include "app/colours.h"
#include "app/datafiles.h"
#include "app/links.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "recurring/gui/autofrmsave.h"
#include "reports/gui/mreportfrm.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"
#include "whenmodal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return dates::fromymd(QString::fromLatin1(ymd));
}
// Returns a reference to md()'s own connection, so statements run after a book has been switched
// or reopened go to the book open at that moment.
db::connection& book() {
    return md().jangbuconn;
}
// Stores an expense of 100 under code '1a', the code init() names Rent. The amount is the same for
// any item added here, so listing order can only come from the days.
void item(const char* day, const char* text) {
    book().exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, '1a')", d(day),
                QString::fromLatin1(text), money::fromwhole(100));
}
// Starts at row 1 because row 0 holds the titles. Total rows are included, which is why the
// expected lists below end with "Total amount" or an empty text.
QStringList column(const flexgrid* g, int col) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        l << g->text(r, col);
    return l;
}
// Searches column 2, where the code names stand, and gives the first match or -1. Row 0 is
// skipped, so a found row is greater than 0.
int rowof(const flexgrid* g, const QString& text) {
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, 2) == text) return r;
    return -1;
}

// Matches a whole cell text in any column, not part of one; the title row is left out.
bool lists(const flexgrid* g, const QString& text) {
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c)
            if (g->text(r, c) == text) return true;
    return false;
}

enum class mainwindow { notloaded, ticked, unticked };

// One call of the main window's side of the links: made through up() on a shown main window with
// the books "Sample" (open) and "Travel", it checks what the main window did.
struct maincall {
    const char* name;
    // A QCOMPARE or QVERIFY that fails in here returns from this function only; the calling test
    // still goes on to its own check of the boxes.
    std::function<void(gildfern::main&)> callandcheck;
};

// Setting the position is followed by a direct call of the click step, so opening the book does
// not depend on which signal of the combo box the window listens to.
void choose(gildfern::main& m, int position) {
    m.combojangbu->setCurrentIndex(position);
    m.combojangbu_click();
}

// Built once, on the first call, and kept for the whole run. The data function and the test index
// the same vector, so a row's number finds the call its name belongs to.
const std::vector<maincall>& maincalls() {
    static const std::vector<maincall> calls{
        {"jangbuviewcombo: refills the books, keeps the position, reopens that book",
         [](gildfern::main& m) {
             // Starts from the second book: a refill that fell back to position 0 would be
             // noticed.
             choose(m, 1);
             // The rename goes straight to the table, so the new name can reach the combo box only
             // through a refill, and md().jangbuname only through a reopening.
             md().masterconn.exec("UPDATE jangtable SET jangname = 'Trips' WHERE FileName = 'master2'");
             up().jangbuviewcombo();
             QCOMPARE(m.combojangbu->currentIndex(), 1);
             QCOMPARE(m.combojangbu->itemText(1), QString("Trips"));
             QCOMPARE(md().jangbuname, QString("Trips"));
         }},
        {"jangbuviewcombo2: refills the books, opens the first",
         [](gildfern::main& m) {
             // With the second book open first, position 0 below is a real change and not the
             // state the window started in.
             choose(m, 1);
             md().masterconn.exec("UPDATE jangtable SET jangname = 'Home' WHERE FileName = 'master'");
             up().jangbuviewcombo2();
             QCOMPARE(m.combojangbu->currentIndex(), 0);
             QCOMPARE(md().jangbuname, QString("Home"));
             QVERIFY(lists(m.flex, "Rent early"));
         }},
        {"sbarchang: the day's sums of the input date",
         [](gildfern::main& m) {
             m.DTPicker1->setDate(d("2025-03-02"));
             book().exec(
                 "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2025-03-02', 'Pay', ?, '0a')",
                 money::fromwhole(4321));
             // The insert above bypasses the window. This check shows that the sum is not there
             // yet, so its later appearance is due to the call.
             QVERIFY(!m.SBarpanel1->text().contains("4,321"));
             up().sbarchang();
             // The sums are those of the list shown: they come with the list as it follows the write.
             QTRY_VERIFY2(m.SBarpanel1->text().contains("Income : 4,321"), qPrintable(m.SBarpanel1->text()));
         }},
        {"alldisplaycode: the code list's groups",
         [](gildfern::main& m) {
             book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('2', 'Savings')");
             QVERIFY(!lists(m.flex2, "Savings"));
             up().alldisplaycode();
             QVERIFY(lists(m.flex2, "Savings"));
         }},
        {"editfrmnum: the key handed to the entry editor",
         [](gildfern::main& m) {
             // The key is above 2147483647, the largest signed 32-bit number. Cut to 32 bits it
             // would come back as -294967289, so the comparison also proves the width of the path.
             m.editfrmnum = 4000000007;
             QCOMPARE(up().editfrmnum(), std::int64_t(4000000007));
         }},
        {"codebox: the code box and its change step",
         [](gildfern::main& m) {
             // Filled in by codebox(), which hands the box back as its result and the change step
             // through this parameter.
             std::function<void()> changed;
             QCOMPARE(up().codebox(changed), m.Text4);
             QVERIFY(changed);
             {
                 // Keeps the box's signals from running the change step by themselves; otherwise
                 // the list would already have changed before changed() is called.
                 const QSignalBlocker quiet(m.Text4);
                 m.Text4->setText("1");
             }
             QVERIFY(!lists(m.flex2, "Rent"));
             changed();
             QVERIFY(lists(m.flex2, "Rent"));
         }},
        {"switchbook: opens the book at a position",
         [](gildfern::main& m) {
             up().switchbook(1);
             QCOMPARE(m.combojangbu->currentIndex(), 1);
             QCOMPARE(md().jangbuname, QString("Travel"));
             // "Rent early" was written to the first book only. The second is a copy of the
             // template file, so the entry must vanish from the list.
             QVERIFY(!lists(m.flex, "Rent early"));
         }},
        {"setcode: the code box follows",
         [](gildfern::main& m) {
             up().setcode("1a");
             QCOMPARE(m.Text4->text(), QString("1a"));
             QVERIFY(lists(m.flex2, "Rent"));
         }},
        {"readtexts: the entry boxes",
         [](gildfern::main& m) {
             m.Text1->setText("Lunch");
             m.Text2->setText("12");
             m.Text3->setText("34");
             const std::optional<maintexts> t = up().readtexts();
             // Stops here when no texts came back, since the next line dereferences the optional.
             QVERIFY(t);
             QCOMPARE(QStringList({t->item, t->income, t->expense}), QStringList({"Lunch", "12", "34"}));
         }},
        {"sortrecent: Sort by recent Date",
         [](gildfern::main& m) {
             // Both states are tried, so a fixed answer fails. Comparing with a filled optional
             // also tells "unticked" from "no answer".
             for (const bool ticked : {false, true}) {
                 m.Check1->setChecked(ticked);
                 QCOMPARE(up().sortrecent(), std::optional<bool>(ticked));
             }
         }},
        {"leavebook: nothing handed over is held, the book may be left",
         [](gildfern::main& m) {
             QVERIFY(up().leavebook());
             QCOMPARE(md().jangbuname, m.combojangbu->currentText()); // nothing left or opened
         }},
        {"showmain: shows the main window again",
         [](gildfern::main& m) {
             m.hide();
             up().showmain();
             QVERIFY(m.isVisible());
         }},
    };
    return calls;
}

} // namespace

// Lets the enum travel through addColumn and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(mainwindow)

class wiring_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    // Runs once for the class, and cleanup() does not undo it: the tests share these links while
    // their windows and data are made anew.
    void initTestCase() { wire(); }
    void init() {
        // March 2025 becomes the current month, so the items of March 2 and 9 fall into the
        // report's figure for this month.
        clock::settoday(d("2025-03-15"));
        data = std::make_unique<testkit::datafolder>();
        // Has to come before the statements below, which use the connections it opens.
        data->openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        // Sets the thousands separators that texts such as "4,321" are compared with.
        md().moneyformat = QStringLiteral("###,###,###,##0");
        md().searchfrmmode = 0;
        md().reportrefresh = 0;
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living')");
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Rent')");
    }
    // The windows go first and the data folder last, so no window outlives the books it shows.
    void cleanup() {
        forms::unload<searchfrm>();
        forms::unload<mreportfrm>();
        forms::unload<autofrmsave>();
        forms::unload<gildfern::main>();
        // Carries out pending deleteLater() calls now; otherwise those objects could live on into
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
        data.reset();
    }

    void reportcelllistsitsitemsinthemainwindowsorder_data() {
        QTest::addColumn<mainwindow>("main");
        QTest::addColumn<QStringList>("items");
        const QStringList newest{"Rent late", "Rent early", "Total amount"};
        // Not loaded, the main window answers with its box as designed: ticked.
        QTest::newRow("main window not loaded") << mainwindow::notloaded << newest;
        QTest::newRow("Sort by recent Date ticked") << mainwindow::ticked << newest;
        QTest::newRow("Sort by recent Date unticked")
            << mainwindow::unticked << QStringList{"Rent early", "Rent late", "Total amount"};
    }
    void reportcelllistsitsitemsinthemainwindowsorder() {
        QFETCH(mainwindow, main);
        item("2025-03-02", "Rent early");
        item("2025-03-09", "Rent late");
        testkit::scriptedresponder boxes;
        // When the case is "not loaded", forms::get must not be reached for the main window, as it
        // would load it.
        if (main != mainwindow::notloaded) {
            gildfern::main& m = forms::get<gildfern::main>();
            forms::showmodeless(m);
            m.Check1->setChecked(main == mainwindow::ticked);
        }
        mreportfrm& w = forms::get<mreportfrm>();
        w.show();
        w.activation();
        const int rent = rowof(w.flex, QStringLiteral("Rent"));
        // Ends the test before a click on row -1 if the code is missing.
        QVERIFY(rent > 0);
        QStringList listed;
        // Set up before the click, because the search window is modal and flex_click returns only
        // after it closes. The step reads the list while the window is up, then closes it.
        whenmodal<searchfrm>([&](searchfrm& s) {
            listed = column(s.flex, 2);
            s.reject();
        });
        w.flex_click(rent, 4); // this month's figure of the code row
        QFETCH(QStringList, items);
        // If the search window never opened, listed is still empty and this fails.
        QCOMPARE(listed, items);
        QCOMPARE(boxes.texts(), QStringList());
    }

    // The search window's and the due list's calls are reached through their windows above.
    void everycallofthemainwindowssidereachesit_data() {
        QTest::addColumn<int>("call");
        for (std::size_t i = 0; i < maincalls().size(); ++i)
            QTest::newRow(maincalls()[i].name) << int(i);
    }
    void everycallofthemainwindowssidereachesit() {
        QFETCH(int, call);
        item("2025-03-02", "Rent early");
        // The second book's file must exist before its row in jangtable lets the main window open
        // it.
        QVERIFY(QFile::copy(datafiles::templatefile(data->folder()),
                            datafiles::bookfile(data->folder(), "master2")));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Travel', 'master2', 2)");
        testkit::scriptedresponder boxes;
        gildfern::main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        // The calls rely on this starting point: showing the main window has opened the first
        // book.
        QCOMPARE(md().jangbuname, QString("Sample"));
        maincalls()[std::size_t(call)].callandcheck(m);
        QCOMPARE(boxes.texts(), QStringList());
    }

    void abookopenedwithitemsdueshowsthedueistthatpoststhem() {
        // Day 5, a start of 2025-02-01 and today's 2025-03-15 give February 5 and March 5; April 5
        // is still ahead. The end date equals the start date, yet both days are expected, so it
        // does not cut this row off.
        book().exec("INSERT INTO myautoin (autoday, Item, jichul, code, InputType, stday, endday) "
                    "VALUES (5, 'Monthly rent', ?, '1a', 0, '2025-02-01', '2025-02-01')",
                    money::fromwhole(500));
        testkit::scriptedresponder boxes;
        QStringList due;
        // Prepared before the book is reopened, since the due list comes up inside that call. The
        // days are read before the click, which posts them.
        whenmodal<autofrmsave>([&](autofrmsave& s) {
            due = column(s.flex, 1);
            QTest::mouseClick(s.inputsave, Qt::LeftButton);
        });
        QVERIFY(md().reopenjangbu());
        QCOMPARE(due, QStringList({"2025-02-05", "2025-03-05", ""})); // and the total row
        // One posting for each of the two due days.
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE Item = 'Monthly rent'"), 2);
        QCOMPARE(boxes.texts(), QStringList());
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(wiring_test)
#include "wiring_test.moc"
