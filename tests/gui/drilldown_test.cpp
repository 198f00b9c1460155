#include "app/colours.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "reports/gui/mreportfrm.h"
#include "reports/gui/mreportfrm2.h"
#include "reports/gui/yreportfrm.h"
#include "reports/gui/yreportfrm3.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return dates::fromymd(QString::fromLatin1(ymd));
}
db::connection& book() {
    return md().jangbuconn;
}
void item(const char* day, const char* text, const char* code, const char* in, const char* out) {
    const auto amount = [](const char* a) {
        return *a ? money::parse(QString::fromLatin1(a)) : std::nullopt;
    };
    book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)", d(day),
                QString::fromLatin1(text), amount(in), amount(out), QString::fromLatin1(code));
}
// The first grid row whose column `col` reads `text`.
int rowof(const flexgrid* g, const QString& text, int col = 2) {
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, col) == text) return r;
    return -1;
}
QStringList column(const flexgrid* g, int col) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        l << g->text(r, col);
    return l;
}
// The search window's list as a report's click left it: checks run while it is open, then it
// closes (and the report is activated again).
struct listed {
    bool seen = false;
    QString caption, title;
    QStringList items, income, expense, sublists;
    std::function<void(searchfrm&)> then;
    void arm() {
        QTimer::singleShot(0, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != QLatin1String("searchfrm")) return;
            auto& s = static_cast<searchfrm&>(*w);
            seen = true;
            title = s.windowTitle();
            caption = s.Label7->text();
            items = column(s.flex, 2);
            income = column(s.flex, 3);
            expense = column(s.flex, 4);
            sublists = column(s.flex, 5);
            if (then) then(s);
            s.reject();
        });
    }
};

} // namespace

class drilldown_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    template <class T> T& open() {
        T& w = forms::get<T>();
        w.show();
        w.activateWindow();
        w.activation();
        return w;
    }

  private slots:
    void initTestCase() { wire(); } // a click on a report cell opens the search window
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        colours::fillbasecolor();
        md().moneyformat = QStringLiteral("###,###,###,##0");
        md().searchfrmmode = 0;
        md().reportrefresh = 0;
        clock::settoday(d("2025-03-15"));
        if (md().setupconn.scalar("SELECT count(*) FROM setupval") == 0)
            md().setupconn.exec("INSERT INTO setupval (s1) VALUES (0)");
        md().setupconn.exec("UPDATE setupval SET s8 = 1, s9 = 1, s10 = 1, s11 = 1");
        md().setupconn.exec("DELETE FROM usercolor1 WHERE \"Desc\" = '40'");
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Living')");
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Rent'), "
                    "('1b', 'Food'), ('1c', NULL)");
        item("2024-12-31", "Old salary", "0a", "50", "");
        item("2025-01-05", "Salary", "0a", "900", "");
        item("2025-03-02", "Rent March", "1a", "", "120");
        item("2025-03-10", "Groceries", "1b", "", "30");
        item("2025-03-10", "Bread", "1b", "", "10.40");
        item("2025-03-10", "Bun", "1b", "", "10.40");
        item("2025-03-20", "Nameless", "1c", "", "5");
        item("2025-04-01", "Rent April", "1a", "", "100");
    }
    void cleanup() {
        forms::unload<searchfrm>();
        forms::unload<mreportfrm>();
        forms::unload<mreportfrm2>();
        forms::unload<yreportfrm>();
        forms::unload<yreportfrm3>();
        QCoreApplication::processEvents();
        clock::reset();
        data.reset();
    }

    // A month figure of a code row lists its items newest first; the total row adds the stored
    // amounts, so it shows the report's own figure.
    void yearlycodecellthendelete() {
        testkit::scriptedresponder boxes;
        yreportfrm& w = open<yreportfrm>();
        const int food = rowof(w.flex, "Food");
        QVERIFY(food > 0);
        QCOMPARE(w.flex->text(food, 5), QStringLiteral("51")); // March: 30 + 10.40 + 10.40
        listed l;
        l.then = [&](searchfrm& s) {
            QCOMPARE(s.searchidx.size() >= 4, true);
            QCOMPARE(s.flex->text(1, 1), QStringLiteral("2025-03-10"));
            // Delete "Bread": the list is built again and the report is asked to rebuild.
            s.flex->setcurrent(1, 1);
            boxes.expect(QStringLiteral("Are you sure you want to delete?"));
            s.flex_delete();
            QCOMPARE(md().reportrefresh, 1);
            QCOMPARE(s.Label7->text(), QStringLiteral("Search result  (found :2)"));
            QCOMPARE(column(s.flex, 2), QStringList({"Bun", "Groceries", "Total amount"}));
            QCOMPARE(s.flex->text(3, 4), QStringLiteral("40"));
        };
        l.arm();
        w.flex_click(food, 5);
        QVERIFY(l.seen);
        QCOMPARE(l.title, QStringLiteral("Search result"));
        QCOMPARE(l.caption, QStringLiteral("Search result  (found :3)"));
        QCOMPARE(l.items, QStringList({"Bread", "Bun", "Groceries", "Total amount"}));
        QCOMPARE(l.expense, QStringList({"10", "10", "30", "51"}));
        QCOMPARE(l.income, QStringList({"", "", "", "0"}));
        QCOMPARE(l.sublists, QStringList({"Food", "Food", "Food", ""}));
        QCOMPARE(boxes.lasttitle(), QStringLiteral("Delete"));
        // Back in the report: it rebuilt itself once, without the deleted item.
        QCOMPARE(md().reportrefresh, 0);
        QCOMPARE(w.flex->text(food, 5), QStringLiteral("40"));
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE Item = 'Bread'"), 0);
    }

    // The group's Sub-total lists its nameless code too; the year total of "Total expense".
    void yearlysubtotalandyeartotal() {
        yreportfrm& w = open<yreportfrm>();
        const int sub = rowof(w.flex, "Food") + 1;
        QCOMPARE(w.flex->text(sub, 2), QStringLiteral("Sub-total"));
        listed l;
        l.arm();
        w.flex_click(sub, 5);
        QCOMPARE(l.caption, QStringLiteral("Sub total  (found :5)"));
        QCOMPARE(l.items.first(), QStringLiteral("Nameless"));
        QCOMPARE(l.sublists.first(), QString());
        QCOMPARE(l.expense.last(), QStringLiteral("176"));

        listed y;
        y.arm();
        w.flex_click(w.flex->rows() - 2, 15);
        QCOMPARE(y.caption, QStringLiteral("[Total expense] Search result  (found :6)"));
        QCOMPARE(y.items.first(), QStringLiteral("Rent April"));
        QCOMPARE(y.expense.last(), QStringLiteral("276"));
        QCOMPARE(md().reportrefresh, 0); // nothing changed: the report keeps its grid
    }

    // Monthly report, this month of a code row; the previous month lists nothing for March rent.
    void monthlycodecell() {
        mreportfrm& w = open<mreportfrm>();
        QCOMPARE(w.year(), 2025);
        QCOMPARE(w.month(), 3);
        const int rent = rowof(w.flex, "Rent");
        listed l;
        l.arm();
        w.flex_click(rent, 4);
        QCOMPARE(l.caption, QStringLiteral("Search result  (found :1)"));
        QCOMPARE(l.items, QStringList({"Rent March", "Total amount"}));
        QCOMPARE(l.expense, QStringList({"120", "120"}));
    }

    // Customized report, all dates of "Total income"; then a period cell after the pickers were
    // moved without a new build: the list keeps to the period the grid shows.
    void customizedtotalincome() {
        mreportfrm2& w = open<mreportfrm2>();
        w.DTPicker1->setDate(d("2025-03-01"));
        w.DTPicker2->setDate(d("2025-03-31"));
        w.inputsave_click();
        listed l;
        l.arm();
        w.flex_click(w.flex->rows() - 3, 5);
        QCOMPARE(l.caption, QStringLiteral("[Search results] (found :2)"));
        QCOMPARE(l.items, QStringList({"Salary", "Old salary", "Total amount"}));
        QCOMPARE(l.income.last(), QStringLiteral("950"));

        w.DTPicker1->setDate(d("2024-01-01"));
        w.DTPicker2->setDate(d("2025-12-31"));
        listed m;
        m.arm();
        w.flex_click(rowof(w.flex, "Rent"), 3);
        QCOMPARE(m.items, QStringList({"Rent March", "Total amount"}));
        listed y;
        y.arm();
        w.flex_click(rowof(w.flex, "Salary"), 4); // the year of the built Start, 2025
        QCOMPARE(y.items, QStringList({"Salary", "Total amount"}));
    }

    // Daily report: one day of a code row, and the month's "Total expense".
    void dailydayandmonth() {
        yreportfrm3& w = open<yreportfrm3>();
        QCOMPARE(w.daycount, 31);
        const int food = rowof(w.flex, "Food");
        listed l;
        l.arm();
        w.flex_click(food, 12); // March 10
        QCOMPARE(l.caption, QStringLiteral("Search result  (found :3)"));
        QCOMPARE(l.items, QStringList({"Bread", "Bun", "Groceries", "Total amount"}));

        listed m;
        m.arm();
        w.flex_click(w.flex->rows() - 4, 34);
        QCOMPARE(m.caption, QStringLiteral("[Total expense] Search result  (found :5)"));
        QCOMPARE(m.items.first(), QStringLiteral("Nameless"));
        QCOMPARE(m.expense.last(), QStringLiteral("176"));
    }
};

QTEST_MAIN(drilldown_test)
#include "drilldown_test.moc"
