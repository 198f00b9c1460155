#include "app/colours.h"
#include "books/gui/edithost.h"
#include "ledger/gui/editfrm.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/money.h"
#include "platform/sheet.h"
#include "search/gui/chartfrm.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

using namespace gildfern;

namespace {

QStringList column(const flexgrid* g, int col) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        l << g->text(r, col);
    return l;
}

// Runs f once the modal window opened next is up; closes any modal window f leaves open.
template <class F> void whenmodal(F f) {
    QTimer::singleShot(0, [f] {
        f(QApplication::activeModalWidget());
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
}

} // namespace

class searchfrmtest : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;
    QTemporaryDir dir;

    db::connection& book() { return md().jangbuconn; }

    searchfrm& open() {
        searchfrm& w = forms::get<searchfrm>();
        forms::showmodeless(w);
        [&] { QVERIFY(QTest::qWaitForWindowActive(&w)); }();
        return w;
    }
    // Every item of March 2024, newest first.
    searchfrm& searchmarch() {
        searchfrm& w = open();
        w.chdate->setChecked(true);
        w.Picker1->setDate(QDate(2024, 3, 1));
        w.Picker2->setDate(QDate(2024, 3, 31));
        QTest::keyClick(&w, Qt::Key_F5);
        return w;
    }

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2024, 3, 15));
        data->openall();
        colours::fillbasecolor();
        md().moneyformat = "###,###,###,##0";
        md().searchfrmmode = 0;
        md().reportrefresh = 0;
        md().autocodeview = 0;
        book().script(R"(
            INSERT INTO codekindtable VALUES ('0', 'Income'), ('1', 'Food');
            INSERT INTO codesub VALUES ('0a', 'Salary'), ('1a', 'Lunch'), ('1b', 'Dinner');
            INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES
              ('2024-03-01', 'Lunch', NULL, 120000, '1a'),
              ('2024-03-02', 'Dinner', NULL, 300000, '1b'),
              ('2024-03-05', 'Salary', 30000000, NULL, '0a'),
              ('2024-02-20', 'Old lunch', NULL, 80000, '1a');
        )");
    }
    void cleanup() {
        printout::setdialoghook(nullptr);
        sheet::setopener({});
        forms::unload<editfrm>();
        forms::unload<chartfrm>();
        forms::unload<searchfrm>();
        forms::unload<main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setsearchhost({});
        boxes.reset();
        data.reset();
        clock::reset();
    }

    void loadstate() {
        searchfrm& w = open();
        QCOMPARE(w.windowTitle(), QString("Search"));
        QCOMPARE(md().searchflexformat, search::gridformat);
        QCOMPARE(w.Label7->text(), QString("search result"));
        QVERIFY(!w.chdate->isChecked() && !w.chcode->isChecked() && w.SOp2->isChecked());
        QCOMPARE(w.Picker1->taken(), QDate(2024, 3, 1));
        QCOMPARE(w.Picker2->taken(), QDate(2024, 3, 15));
        QCOMPARE(w.Combo1->count(), 36);
        QCOMPARE(w.Combo1->itemText(1), QString("1 Food"));
        QCOMPARE(w.Combo2->count(), 2); // "Select all Sub list" and group 0's Salary
        QCOMPARE(w.Combo2->itemText(1), QString("Salary(0a)"));
        QCOMPARE(w.Combo3->currentText(), QString("Exact amount"));
        QCOMPARE(w.flex->rows(), 1);
        QCOMPARE(w.flex->text(0, 5), QString("Sub List"));
        QVERIFY(!w.flex2->isVisible() && !w.Label9->isVisible() && w.Frame3->isVisible());
    }

    void keysandchoicestickoptions() {
        searchfrm& w = open();
        w.Command1->setFocus();
        QTest::keyClick(&w, Qt::Key_F1);
        QVERIFY(w.chdate->isChecked());
        QTest::keyClick(&w, Qt::Key_F3);
        QVERIFY(w.chcode->isChecked());
        QVERIFY(w.Command1->hasFocus()); // F1 and F3 move no focus
        w.searchtxt->setText("abc");
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(w.searchtxt->hasFocus());
        QCOMPARE(w.searchtxt->selectedText(), QString("abc"));
        QTest::keyClick(&w, Qt::Key_F4);
        QVERIFY(w.searchtxt2->hasFocus());

        // Enter in a filled box moves to the search button without searching.
        QTest::keyClick(w.searchtxt, Qt::Key_Return);
        QVERIFY(w.Command1->hasFocus());
        QCOMPARE(w.flex->rows(), 1);

        w.chcode->setChecked(false);
        w.Combo1->setCurrentIndex(1);
        emit w.Combo1->activated(1);
        QVERIFY(w.chcode->isChecked());
        QCOMPARE(w.Combo2->count(), 3);
        QCOMPARE(w.Combo2->itemText(2), QString("Dinner(1b)"));
        w.chcode->setChecked(false);
        emit w.Combo2->activated(0);
        QVERIFY(w.chcode->isChecked());

        w.chdate->setChecked(false);
        w.Picker1->setDate(QDate(2024, 1, 1)); // typing a date ticks nothing
        QVERIFY(!w.chdate->isChecked());
        QWidget* popup = w.Picker1->calendarWidget()->window();
        popup->show();
        popup->hide();
        QVERIFY(w.chdate->isChecked());

        // A refused amount is emptied as it is typed.
        boxes->expect("Please use numbers only!");
        QTest::keyClicks(w.searchtxt2, "1a");
        QVERIFY(w.searchtxt2->text().isEmpty());
        QCOMPARE(boxes->lasttext(), QString("Please use numbers only!"));
    }

    void searchfillsthegrid() {
        searchfrm& w = searchmarch();
        QCOMPARE(w.Label7->text(), QString("Search result  (found :3)"));
        QCOMPARE(w.flex->rows(), 5);
        QCOMPARE(column(w.flex, 2), QStringList({"Salary", "Dinner", "Lunch", "Total amount"}));
        QCOMPARE(column(w.flex, 0), QStringList({"1", "2", "3", ""}));
        QCOMPARE(column(w.flex, 3), QStringList({"3,000", "", "", "3,000"}));
        QCOMPARE(column(w.flex, 4), QStringList({"", "30", "12", "42"}));
        QCOMPARE(w.flex->cellbackcolor(4, 1), md().basecolor[1]);
        QCOMPARE(w.flex->cellbackcolor(4, 5), md().basecolor[1]);
        QCOMPARE(w.flex->row(), 1);
        QCOMPARE(w.flex->col(), 5);
        QCOMPARE(w.searchidx.size(), std::size_t(4));
        QCOMPARE(book().query("SELECT Item FROM nayegtable WHERE idx = ?", w.searchidx[3]).next(), true);
        QCOMPARE(book().scalar("SELECT jichul FROM nayegtable WHERE idx = ?", w.searchidx[3]), 120000);

        // Refused searches leave the list as it was.
        w.Picker2->setDate(QDate(2024, 2, 1));
        boxes->expect("Starting date must be the same or before the ending date.");
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(boxes->lasttext(), QString("Starting date must be the same or before the ending date."));
        w.chdate->setChecked(false);
        boxes->expect("No search option found");
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(boxes->lasttext(), QString("No search option found"));
        QCOMPARE(w.flex->rows(), 5);
        QCOMPARE(w.Label7->text(), QString("Search result  (found :3)"));

        // Nothing found: the titles alone.
        w.searchtxt->setText("nothing like this");
        w.Command1->click();
        QCOMPARE(w.flex->rows(), 1);
        QCOMPARE(w.Label7->text(), QString("Search result  (found :0)"));
    }

    // F5 searches from the starting date the box shows: a date typed and not yet ended is the
    // one searched from; a text that gives no date is told and nothing is searched.
    // Boxes expected: the refusal of the typed text.
    void searchesfromthedateshown() {
        searchfrm& w = searchmarch();
        QLineEdit* text = w.Picker1->findChild<QLineEdit*>();
        w.Picker1->setFocus();
        QTest::keyClicks(w.Picker1, "2024-02-30");
        boxes->expect("2024-02-30 is not a date: 2024-02 has 29 days.");
        QTest::keyClick(w.Picker1, Qt::Key_F5);
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(text->text(), QString("2024-02-30"));
        QVERIFY(w.Picker1->hasFocus());
        QCOMPARE(w.Picker1->taken(), QDate(2024, 3, 1));
        QCOMPARE(column(w.flex, 2), QStringList({"Salary", "Dinner", "Lunch", "Total amount"}));

        QTest::keyClick(w.Picker1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.Picker1, "2024-3-2");
        QTest::keyClick(w.Picker1, Qt::Key_F5);
        QCOMPARE(boxes->count(), 1);
        QCOMPARE(w.Picker1->taken(), QDate(2024, 3, 2));
        QCOMPARE(text->text(), QString("2024-03-02"));
        QCOMPARE(column(w.flex, 2), QStringList({"Salary", "Dinner", "Total amount"}));
    }

    // With "Include date" unticked the date boxes are not read: a text in one that gives no date,
    // told already or not, stops no search, which lists what it lists without dates; ticked, the
    // box is read and tells it again.
    // Boxes expected: the refusal of the typed text when the user leaves the box (where a row
    // leaves it) and once the box is ticked; none at the unticked search.
    void uncheckeddatesarenotread_data() {
        QTest::addColumn<int>("picker");  // 1 or 2
        QTest::addColumn<bool>("left");   // the box left (and told) before the search
        QTest::addColumn<bool>("button"); // the search button, else F5 in the box
        QTest::newRow("starting date, F5") << 1 << false << false;
        QTest::newRow("starting date told, button") << 1 << true << true;
        QTest::newRow("ending date, button") << 2 << false << true;
        QTest::newRow("ending date told, F5") << 2 << true << false;
    }
    void uncheckeddatesarenotread() {
        QFETCH(int, picker);
        QFETCH(bool, left);
        QFETCH(bool, button);
        searchfrm& w = open();
        QVERIFY(!w.chdate->isChecked());
        datebox* p = picker == 1 ? w.Picker1 : w.Picker2;
        QLineEdit* text = p->findChild<QLineEdit*>();
        const QString told = "2024-02-30 is not a date: 2024-02 has 29 days.";
        w.searchtxt->setText("unch"); // two items, one before the dates the boxes show
        p->setFocus();
        QTest::keyClicks(p, "2024-02-30");
        if (left) {
            boxes->expect(told);
            QTest::keyClick(p, Qt::Key_Tab);
            QCOMPARE(boxes->count(), 1);
        }
        if (button)
            w.Command1->click();
        else
            QTest::keyClick(p, Qt::Key_F5);
        QCOMPARE(boxes->count(), left ? 1 : 0);
        QStringList items = column(w.flex, 2);
        items.sort();
        QCOMPARE(items, QStringList({"Lunch", "Old lunch", "Total amount"}));
        QCOMPARE(w.Label7->text(), QString("Search result  (found :2)"));
        QVERIFY(!w.chdate->isChecked());
        QCOMPARE(text->text(), QString("2024-02-30")); // still there for correction

        // Ticked, the box is read: told, and the list stays.
        w.chdate->setChecked(true);
        boxes->expect(told);
        w.Command1->click();
        QCOMPARE(boxes->count(), left ? 2 : 1);
        QVERIFY(p->hasFocus());
        QCOMPARE(w.Label7->text(), QString("Search result  (found :2)"));
    }

    void sortfollowsthemainwindow() {
        main& m = forms::get<main>();
        m.Check1->setChecked(false);
        searchfrm& w = searchmarch();
        QCOMPARE(column(w.flex, 2), QStringList({"Lunch", "Dinner", "Salary", "Total amount"}));
        m.Check1->setChecked(true); // the list on screen keeps its order until the next search
        QCOMPARE(w.flex->text(1, 2), QString("Lunch"));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.flex->text(1, 2), QString("Salary"));
    }

    // Billion sums and long items: the sub list still keeps twelve characters ("Property tax"
    // whole), on the smaller screen too, and the list scrolls only where it must.
    void largesumskeepthesublist() {
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('1d', 'Property tax')");
        for (int i = 0; i < 4; ++i)
            book().exec(
                "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                QDate(2024, 3, 6 + i),
                QStringLiteral(
                    "Council tax for the house on the hill above the harbour, second half of the year %1")
                    .arg(i),
                i % 2 ? std::optional<money>() : std::optional<money>(money::fromwhole(987'654'321'987)),
                i % 2 ? std::optional<money>(money::fromwhole(876'543'219'876)) : std::optional<money>(),
                QStringLiteral("1d"));
        searchfrm& w = searchmarch();
        const flexgrid* g = w.flex;
        QVERIFY(g->rows() > 5);
        const int margin =
            2 *
            (static_cast<const QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) +
             1);
        const QFontMetrics fm(g->font());
        for (int r = 1; r < g->rows(); ++r) {
            const QString t = g->text(r, 5);
            const QString kept = t.size() > 12 ? t.left(12) + QChar(0x2026) : t;
            QVERIFY2(fm.horizontalAdvance(kept) + margin <= g->columnWidth(5),
                     qPrintable(QStringLiteral("\"%1\" in %2 px").arg(kept).arg(g->columnWidth(5))));
            for (int c : {3, 4}) // the sums are never cut
                QVERIFY(fm.horizontalAdvance(g->text(r, c)) + margin <= g->columnWidth(c));
        }
        // A scroll only where the columns cannot fit at their least, the items kept up to half
        // the view as a narrower window shows them.
        int least = 0;
        for (int c = 0; c < g->cols(); ++c)
            if (!g->isColumnHidden(c)) least += g->leastwidth(c);
        QCOMPARE(g->horizontalScrollBar()->maximum() > 0, least > g->viewport()->width());
    }

    void deleteasksandrefreshes() {
        searchfrm& w = searchmarch();
        w.flex->setrow(2);
        boxes->expect("Are you sure you want to delete?", msgbox::answer::cancel);
        w.findChild<QAction*>("Toolbar2_1")->trigger();
        QCOMPARE(boxes->lasttitle(), QString("Delete"));
        QCOMPARE(boxes->lasttext(),
                 QString("Num:2\n\nDate:2024-03-02\n\nItem:Dinner\n\nAre you sure you want to delete?"));
        QCOMPARE(w.flex->rows(), 5);

        boxes->expect("Are you sure you want to delete?", msgbox::answer::ok);
        QTest::keyClick(w.flex, Qt::Key_Delete);
        QCOMPARE(column(w.flex, 2), QStringList({"Salary", "Lunch", "Total amount"}));
        QCOMPARE(w.flex->text(3, 4), QString("12"));
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE Item = 'Dinner'"), 0);

        // With the options cleared since, the refresh says so as a search would, and the deleted
        // item still leaves the list and the totals.
        w.chdate->setChecked(false);
        w.flex->setrow(2);
        const int before = boxes->count();
        boxes->expect("Are you sure you want to delete?", msgbox::answer::ok);
        boxes->expect("No search option found");
        w.findChild<QAction*>("Toolbar2_1")->trigger();
        QCOMPARE(boxes->count(), before + 2);
        QCOMPARE(boxes->lasttext(), QString("No search option found"));
        QCOMPARE(column(w.flex, 2), QStringList({"Salary", "Total amount"}));
        QCOMPARE(w.flex->text(2, 4), QString("0"));
        QCOMPARE(w.Label7->text(), QString("Search result  (found :1)"));

        // The total row and the titles are no item rows.
        w.flex->setrow(2);
        w.findChild<QAction*>("Toolbar2_1")->trigger();
        QTest::keyClick(w.flex, Qt::Key_Return);
        QCOMPARE(boxes->count(), before + 2);
        QVERIFY(!forms::loaded<editfrm>());
    }

    // The list is what the search found; an item another program changed or deleted since is
    // not deleted: one box says so and the list shows the book as it is. Boxes: the confirmation
    // and that box.
    void deletesonlywhatwasseen_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("changed")
            << "UPDATE nayegtable SET jichul = 990000 WHERE Item = 'Dinner'"
            << "The item \"Dinner\" of 2024-03-02 was changed by another program meanwhile. "
               "Nothing was deleted."
            << QStringList({"Salary", "Dinner", "Lunch", "Total amount"});
        QTest::newRow("deleted")
            << "DELETE FROM nayegtable WHERE Item = 'Dinner'"
            << "The item \"Dinner\" of 2024-03-02 was deleted by another program meanwhile. "
               "Nothing was deleted."
            << QStringList({"Salary", "Lunch", "Total amount"});
    }
    void deletesonlywhatwasseen() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        QFETCH(QStringList, after);
        searchfrm& w = searchmarch();
        w.flex->setrow(2); // Dinner
        book().exec(meanwhile);
        const std::int64_t before = book().scalar("SELECT count(*) FROM nayegtable");
        boxes->expect("Are you sure you want to delete?", msgbox::answer::ok);
        boxes->expect(told);
        QTest::keyClick(w.flex, Qt::Key_Delete);
        QCOMPARE(boxes->lasttext(), told);
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable"), before);
        QCOMPARE(column(w.flex, 2), after);
    }

    // Options made invalid after the search (the dates reversed, every option cleared): the
    // refresh after a delete shows the window's own refusal once, after the confirmation, and
    // the list still loses the deleted item, with totals and count to match. Boxes: the delete
    // confirmation and the refusal.
    void deleterefreshtellsrefusals_data() {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("reversed dates")
            << true << "Starting date must be the same or before the ending date.";
        QTest::newRow("no option left") << false << "No search option found";
    }
    void deleterefreshtellsrefusals() {
        QFETCH(bool, reversed);
        QFETCH(QString, refusal);
        searchfrm& w = searchmarch();
        QCOMPARE(column(w.flex, 2), QStringList({"Salary", "Dinner", "Lunch", "Total amount"}));
        if (reversed)
            w.Picker2->setDate(QDate(2024, 2, 1));
        else
            w.chdate->setChecked(false);
        w.flex->setrow(2); // Dinner
        const int before = boxes->count();
        boxes->expect("Are you sure you want to delete?", msgbox::answer::ok);
        boxes->expect(refusal);
        QTest::keyClick(w.flex, Qt::Key_Delete);
        QCOMPARE(boxes->count(), before + 2);
        QCOMPARE(boxes->lasttext(), refusal);
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE Item = 'Dinner'"), 0);
        QCOMPARE(column(w.flex, 2), QStringList({"Salary", "Lunch", "Total amount"}));
        QCOMPARE(w.flex->text(3, 3), QString("3,000"));
        QCOMPARE(w.flex->text(3, 4), QString("12"));
        QCOMPARE(w.Label7->text(), QString("Search result  (found :2)"));
        QCOMPARE(w.searchidx.size(), std::size_t(3));
        QCOMPARE(w.searchidx[2], book().scalar("SELECT idx FROM nayegtable WHERE Item = 'Lunch'"));
    }

    void editfromthelistrefreshesit() {
        searchfrm& w = searchmarch();
        w.flex->setrow(3); // Lunch
        bool codelistshown = false;
        whenmodal([&](QWidget* modal) {
            auto* e = qobject_cast<editfrm*>(modal);
            QVERIFY(e);
            codelistshown = w.flex2->isVisible() && !w.Frame2->isVisible() && !w.Frame4->isVisible();
            QCOMPARE(e->Text1->text(), QString("Lunch"));
            e->Text1->setText("Brunch");
            e->inputsave->click();
        });
        QTest::keyClick(w.flex, Qt::Key_Return);
        QCOMPARE(md().editfrmmode, 2);
        QVERIFY(codelistshown);
        QCOMPARE(column(w.flex, 2), QStringList({"Salary", "Dinner", "Brunch", "Total amount"}));
        QVERIFY(!w.flex2->isVisible() && w.Frame2->isVisible() && w.Frame4->isVisible());
        QCOMPARE(w.editfrmnum, w.searchidx[3]);
    }

    void printsthegridatthestops() {
        searchfrm& w = open();
        boxes->expect("There is no data to print!");
        w.printmenu_click();
        QCOMPARE(boxes->lasttext(), QString("There is no data to print!"));

        const QString file = dir.filePath("search.pdf");
        printout::setdialoghook([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            return true;
        });
        searchmarch();
        w.findChild<QAction*>("printmenu")->trigger();
        const QString text = testkit::output("pdftotext", {"-layout", file, "-"});
        QCOMPARE(text.count(QString(108, '-')), 2);
        const QStringList lines = text.split('\n');
        int head = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains("Expense")) head = i;
        QVERIFY(head > 1);
        QVERIFY(lines[head - 2].contains(QRegularExpression(R"(Search result\s+\(found :3\))")));
        QVERIFY(lines[head + 2].contains("Salary") && lines[head + 5].contains("Total amount"));

        const auto all = testkit::pdfwords(file);
        const auto first = [&](const QString& t) { return testkit::firstword(all, t); };
        const testkit::pdfword rule = first(QString(108, '-'));
        const double col = (rule.right - rule.left) / 108;
        // Names start at their stops; figures end where the next column begins, a blank before it.
        const std::vector<std::pair<QString, double>> starts{{"Num", 1},  {"Date", 9},       {"Item", 24},
                                                             {"Sub", 84}, {"2024-03-05", 9}, {"Dinner", 24}};
        for (const auto& [t, offset] : starts)
            QVERIFY2(qAbs((first(t).left - rule.left) / col - offset) < 0.1, qPrintable(t));
        const std::vector<std::pair<QString, double>> ends{{"Income", 68}, {"3,000", 68}, {"Expense", 83}};
        for (const auto& [t, offset] : ends)
            QVERIFY2(qAbs((first(t).right - rule.left) / col - offset) < 0.1, qPrintable(t));
    }

    void exportsthegrid() {
        testkit::recordingopener opener;
        searchfrm& w = open();
        w.findChild<QAction*>("Toolbar2_3")->trigger(); // nothing listed: nothing happens
        QVERIFY(opener.opened.isEmpty());
        searchmarch();
        boxes->expect("Please save your Excel file first, then press OK!");
        w.findChild<QAction*>("Toolbar2_3")->trigger();
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(boxes->lasttext(), QString("Please save your Excel file first, then press OK!"));
    }

    void freesearchhidesandshowsthemainwindow() {
        main& m = forms::get<main>();
        m.show();
        md().searchfrmmode = 5;
        searchfrm::openfrommain(&m);
        QCOMPARE(md().searchfrmmode, 0);
        QVERIFY(!m.isVisible());
        searchfrm& w = forms::get<searchfrm>();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // The chart hides the search window; closing the chart shows the main window.
        w.searchtxt->setText("Lunch");
        w.findChild<QAction*>("Toolbar2_4")->trigger();
        QVERIFY(!w.isVisible() && forms::loaded<searchfrm>());
        QVERIFY(forms::get<chartfrm>().isVisible());
        forms::get<chartfrm>().findChild<QAction*>("exit")->trigger();
        QVERIFY(m.isVisible());
        QVERIFY(!w.isVisible());

        // Opened again, it is as it was left.
        searchfrm::openfrommain(&m);
        QCOMPARE(&forms::get<searchfrm>(), &w);
        QCOMPARE(w.searchtxt->text(), QString("Lunch"));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!forms::loaded<searchfrm>());
        QVERIFY(m.isVisible());
    }

    void drilldownmode() {
        main& m = forms::get<main>();
        m.hide();
        searchfrm& w = searchmarch();
        md().searchfrmmode = 3;
        w.activation();
        QCOMPARE(w.windowTitle(), QString("Search result"));
        w.flex->setrow(1);
        boxes->expect("Are you sure you want to delete?", msgbox::answer::ok);
        w.findChild<QAction*>("Toolbar2_1")->trigger();
        QCOMPARE(md().reportrefresh, 1);

        // The chart opens modal over it; Esc closes the chart and leaves this window up.
        whenmodal([](QWidget* modal) {
            QVERIFY(qobject_cast<chartfrm*>(modal));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        w.Toolbar2_click(4);
        QVERIFY(!forms::loaded<chartfrm>());
        QVERIFY(w.isVisible());

        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!forms::loaded<searchfrm>());
        QVERIFY(!m.isVisible()); // the report that opened it comes back, not the main window
    }
};

QTEST_MAIN(searchfrmtest)
#include "searchfrm_test.moc"
