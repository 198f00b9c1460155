#include "platform/cellsource.h"
#include "platform/colfit.h"
#include "platform/gui/flexgrid.h"
#include "support/richtext.h"

#include <QDate>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

using gildfern::flexgrid;

namespace {

const QString ledgerformat =
    "^Num |^Date           |<Item                                |>Income             |>Expense             "
    "|>Balance             |<Sub List                     ";

} // namespace

class flexgridtest : public QObject {
    Q_OBJECT
  private slots:
    void formatsetscolumns_data();
    void formatsetscolumns();
    void widthsfollowtitlelength();
    void columnsfitcontent();
    void currentcellkeepsfirstcolumn();
    void longtextsgiveway();
    void activationrepaintsonlywhatchanges_data();
    void activationrepaintsonlywhatchanges();
    void scrollinggridkeepstexts_data();
    void scrollinggridkeepstexts();
    void givingorder_data();
    void givingorder();
    void slicedcolumnsshownotext_data();
    void slicedcolumnsshownotext();
    void cuttextstipaswritten();
    void cuttextsreadapart_data();
    void cuttextsreadapart();
    void numbersastextnevercutthrough_data();
    void numbersastextnevercutthrough();
    void escapecancelsedit();
    void hiddencodecolumn();
    void batchfillresetsonce();
    void rowsgrowwithredrawon();
    void cellroundtrips();
    void colourvalues_data();
    void colourvalues();
    void mergedcolumnandspans();
    void currentrowrules();
    void keysreachhandler();
    void swallowedkeystaysinhandler();
    void typedcharactersdonotsearch();
    void mouseclicksgivecell();
    void inplaceedit();
};

void flexgridtest::formatsetscolumns_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("align");
    QTest::newRow("centred") << 1 << "Date" << int(Qt::AlignHCenter);
    QTest::newRow("left") << 2 << "Item" << int(Qt::AlignLeft);
    QTest::newRow("right") << 5 << "Balance" << int(Qt::AlignRight);
    QTest::newRow("last") << 6 << "Sub List" << int(Qt::AlignLeft);
}

void flexgridtest::formatsetscolumns() {
    QFETCH(int, col);
    QFETCH(QString, title);
    QFETCH(int, align);
    flexgrid g;
    g.setformat(ledgerformat);
    QCOMPARE(g.cols(), 7);
    QCOMPARE(g.model()->columnCount(), 7);
    QCOMPARE(g.text(0, col), title);
    QCOMPARE(g.model()->headerData(col, Qt::Horizontal).toString(), title);
    QCOMPARE(int(g.colalignment(col) & Qt::AlignHorizontal_Mask), align);
    // The header cell follows its prefix until the window sets it.
    QCOMPARE(int(g.fixedalignment(col) & Qt::AlignHorizontal_Mask), align);
    g.setfixedalignment(Qt::AlignCenter);
    QCOMPARE(g.model()->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // Data cells keep the column's alignment.
    g.setrows(2);
    QCOMPARE(int(Qt::Alignment(g.model()->data(g.model()->index(0, col), Qt::TextAlignmentRole).toInt()) &
                 Qt::AlignHorizontal_Mask),
             align);
}

void flexgridtest::widthsfollowtitlelength() {
    flexgrid g;
    g.resize(2000, 300); // room for every column at its width
    g.setformat(ledgerformat);
    const int avg = g.fontMetrics().averageCharWidth();
    // Titles with their blanks: 4, 15, 36, 19, 20, 20, 29 characters.
    const int chars[] = {4, 15, 36, 19, 20, 20, 29};
    for (int c = 1; c < 7; ++c)
        QCOMPARE(g.colwidth(c) - g.colwidth(0), (chars[c] - chars[0]) * avg);
    QCOMPARE(g.columnWidth(3), g.colwidth(3));
    QVERIFY(g.columnWidth(2) >= g.colwidth(2)); // the item takes the width to spare
    g.setcolwidth(3, 200);
    QCOMPARE(g.colwidth(3), 200);
    QCOMPARE(g.columnWidth(3), 200);
}

// A column shows at least its title and its widest text, whatever width was set; hidden
// columns stay hidden, and fitting to a narrow grid gives up only the room above the texts.
void flexgridtest::columnsfitcontent() {
    flexgrid g;
    g.resize(300, 200);
    g.setformat("|<Name|>Amount");
    g.setcolwidth(0, 0);
    g.setcolwidth(1, 20);
    g.setcolwidth(2, 150);
    g.setredraw(false);
    g.setrows(3);
    g.settext(1, 1, "Interest Income");
    g.settext(2, 1, "ncome");
    g.settext(1, 2, "-10,968.44");
    g.setredraw(true);
    const QFontMetrics fm = g.fontMetrics();
    QVERIFY(g.isColumnHidden(0));
    QVERIFY(g.columnWidth(1) > fm.horizontalAdvance("Interest Income"));
    QCOMPARE(g.columnWidth(2), 150);
    QCOMPARE(g.colwidth(1), 20); // the width set stays what it was

    g.settext(2, 1, "A much longer name of an item"); // outside a batch: fitted after the event
    QTRY_VERIFY(g.columnWidth(1) > fm.horizontalAdvance("A much longer name of an item"));

    g.setfitwidth(true);
    g.resize(200, 200);
    QVERIFY(g.columnWidth(1) > fm.horizontalAdvance("A much longer name of an item"));
    QVERIFY(g.columnWidth(2) > fm.horizontalAdvance("-10,968.44"));
    QVERIFY(g.columnWidth(2) < 150);
}

namespace {

// Counts the paints of the widgets it watches.
class paintcount : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

} // namespace

void flexgridtest::activationrepaintsonlywhatchanges_data() {
    QTest::addColumn<bool>("dimmed"); // the selection shown otherwise in an inactive window
    QTest::newRow("the grid's colours alike either way") << false;
    QTest::newRow("a selection dimmed when inactive") << true;
}

// A window that becomes active (or stops being so) repaints a grid only where what it shows
// changes: the grid, its frozen columns and their headers draw alike when their colours are.
void flexgridtest::activationrepaintsonlywhatchanges() {
    QFETCH(bool, dimmed);
    QWidget w;
    auto* g = new flexgrid(&w);
    g->setformat(ledgerformat);
    g->setrows(30);
    for (int r = 1; r < 30; ++r)
        g->settext(r, 2, QStringLiteral("Groceries and the weekly market, row %1").arg(r));
    g->setfrozencols(2);
    g->setGeometry(0, 0, 400, 300);
    if (dimmed) {
        QPalette p = g->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
        g->setPalette(p);
    }
    w.resize(400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* frozen = g->findChild<QTableView*>(QStringLiteral("frozen"));
    QVERIFY(frozen && frozen->isVisible());
    const std::vector<QWidget*> viewports{g->viewport(), g->horizontalHeader()->viewport(),
                                          frozen->viewport(), frozen->horizontalHeader()->viewport()};
    paintcount seen;
    for (QWidget* v : viewports)
        v->installEventFilter(&seen);
    QCoreApplication::processEvents();
    for (QEvent::Type t : {QEvent::WindowActivate, QEvent::WindowDeactivate}) {
        seen.paints = 0;
        QEvent e(t);
        QCoreApplication::sendEvent(&w, &e);
        QCoreApplication::processEvents();
        if (dimmed)
            QVERIFY(seen.paints >= 2); // the grid and its frozen columns, whose selection changes
        else
            QCOMPARE(seen.paints, 0);
    }
}

// A grid too narrow for its texts: the empty width goes first, then the longest text column is
// cut back (the shorter one stays whole), figures never; only below the least widths does the
// grid scroll sideways, with the text at its least.
void flexgridtest::longtextsgiveway() {
    flexgrid g;
    g.setformat("|<Item|<Sub List|>Income                  |>Expense");
    g.setcolwidth(0, 0);
    const QString item = "Monthly instalment for the riverside apartment and its maintenance";
    g.setrows(2);
    g.settext(1, 1, item);
    g.settext(1, 2, "Groceries");
    g.settext(1, 4, "87,654,321");
    g.resize(1200, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setfitwidth(false); // the widths the texts need, none given the width to spare
    g.settlewidths();
    const QFontMetrics fm = g.fontMetrics();
    const int whole = g.columnWidth(1), sub = g.columnWidth(2), expense = g.columnWidth(4);
    g.setfitwidth(true);
    QVERIFY(whole > fm.horizontalAdvance(item));
    g.resize(g.width() - g.viewport()->width() + whole + sub + fm.horizontalAdvance("Income") + 20 + expense,
             200);
    QTRY_VERIFY(g.columnWidth(3) < fm.horizontalAdvance("Income                  "));
    QCOMPARE(g.columnWidth(1), whole); // the empty width went first
    QVERIFY(!g.cut(1));

    g.resize(g.width() - 150, 200);
    QTRY_VERIFY(g.cut(1));
    QVERIFY(g.columnWidth(1) < whole - 100);
    QVERIFY(std::abs(g.horizontalHeader()->length() - g.viewport()->width()) <= 1); // fills it, no more
    QCOMPARE(g.columnWidth(2), sub);
    QCOMPARE(g.columnWidth(4), expense);
    QTRY_COMPARE(g.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(gildfern::testkit::asqtshows(g.model()->data(g.model()->index(0, 1), Qt::ToolTipRole).toString())
                 .shown,
             item);
    QVERIFY(g.model()->data(g.model()->index(0, 2), Qt::ToolTipRole).isNull());

    // Too narrow even at the least widths: the text at its least, as many figures in view as
    // that leaves room for.
    const int room = g.leastwidth(1) + sub / 2;
    g.resize(g.width() - g.viewport()->width() + room, 200);
    QTRY_COMPARE(g.columnWidth(1), g.leastwidth(1));
    QVERIFY(g.leastwidth(1) >= fm.horizontalAdvance("Item"));
    QCOMPARE(g.columnWidth(4), expense);
    QVERIFY(g.horizontalScrollBar()->maximum() > 0);
}

// A cut text that looks like markup shows whole in its tool tip as written: no other words or
// colours, and no picture it names is loaded (a named pipe there would hang the program).
void flexgridtest::cuttextstipaswritten() {
    QTemporaryDir dir;
    const QString pipe = dir.path() + "/pipe";
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QString pad = "A long item text that the grid cannot show whole: ";
    const QStringList texts = {
        "<img src=\"" + pipe + "\">",
        "<b>bold</b> and <i>italic</i>",
        "<font color=\"red\">red</font> <a href=\"http://example.com\">link</a>",
        "&lt;b&gt; already escaped &amp; more",
        "<!DOCTYPE html><html><body><p>page</p></body></html>",
        "<table><tr><td>cell</td></tr></table>",
    };
    QVERIFY(gildfern::testkit::asqtshows(texts[0]).loads > 0); // what the raw text would do
    flexgrid g;
    g.setformat("|<Item|>Income         ");
    g.setcolwidth(0, 0);
    g.setrows(int(texts.size()) + 2);
    g.settext(1, 1, pad + "  two  blanks\nand a line <br> after");
    for (int i = 0; i < texts.size(); ++i)
        g.settext(i + 2, 1, pad + texts[i]);
    g.resize(400, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.settlewidths();
    QTRY_VERIFY(g.cut(1));
    for (int r = 1; r < g.rows(); ++r) {
        const QString written = g.text(r, 1);
        const auto seen = gildfern::testkit::asqtshows(
            g.model()->data(g.model()->index(r - 1, 1), Qt::ToolTipRole).toString());
        QCOMPARE(seen.shown, written);
        QCOMPARE(seen.loads, 0);
    }
}

// Columns a little wider than the grid: the program's current cell never slides the grid
// sideways; a key that moves to a column out of view does.
void flexgridtest::currentcellkeepsfirstcolumn() {
    flexgrid g;
    g.setfitwidth(false); // columns that cannot all show
    g.setformat("|<Code|<Name|<Memo");
    g.setcolwidth(0, 0);
    g.setcolwidth(1, 120);
    g.setcolwidth(2, 150);
    g.setcolwidth(3, 10);
    g.setrows(30);
    g.settext(5, 3, "A memo long enough to need more than its column");
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QTRY_VERIFY(g.columnWidth(3) > 200);
    g.resize(g.width() - g.viewport()->width() + 120 + 150 + g.columnWidth(3) - 3, 200);
    QTRY_VERIFY(g.horizontalScrollBar()->maximum() > 0);
    g.setcurrent(20, 3);
    g.setcurrent(1, 2);
    QCOMPARE(g.horizontalScrollBar()->value(), 0);
    g.setcurrent(1, 1);
    QTest::keyClick(&g, Qt::Key_Right);
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(g.col(), 3);
    QCOMPARE(g.horizontalScrollBar()->value(), 0);          // its left edge shows: no slide
    g.resize(g.width() - g.viewport()->width() + 200, 200); // the memo column starts out of view
    g.setcurrent(1, 1);
    QTest::keyClick(&g, Qt::Key_Right);
    QTest::keyClick(&g, Qt::Key_Right);
    QVERIFY(g.horizontalScrollBar()->value() > 0); // out of view: brought in
}

namespace {

// Gives the grid's view exactly `room` pixels of width.
void setroom(flexgrid& g, int room) {
    g.resize(g.width() - g.viewport()->width() + room, g.height());
    g.settlewidths();
    QCoreApplication::processEvents();
}

// The columns' widths with room for all of them, none given the width to spare.
std::vector<int> wholewidths(flexgrid& g) {
    g.setfitwidth(false);
    setroom(g, 4000);
    std::vector<int> w;
    for (int c = 0; c < g.cols(); ++c)
        w.push_back(g.isColumnHidden(c) ? 0 : g.columnWidth(c));
    g.setfitwidth(true);
    return w;
}

int sum(const std::vector<int>& w) {
    int t = 0;
    for (int x : w)
        t += x;
    return t;
}

} // namespace

// A register whose figures cannot all be in view: its payee gives way to its least before the
// register scrolls sideways, so that as many figures as the view holds are in it. Widened every
// 32 pixels, the payee never shows narrower; once the figures fit beside its least it takes all
// they leave, cut or with width to spare, and the figures stay whole throughout.
void flexgridtest::scrollinggridkeepstexts_data() {
    QTest::addColumn<QString>("payee");
    QTest::addColumn<bool>("capped");
    QTest::newRow("whole") << "Washing machine from the department store" << false;
    QTest::newRow("capped") << QString("Washing machine ").repeated(12) << true;
}

void flexgridtest::scrollinggridkeepstexts() {
    QFETCH(QString, payee);
    QFETCH(bool, capped);
    flexgrid g;
    QString format = "|<Payee";
    for (int c = 0; c < 10; ++c)
        format += "|>Amount " + QString::number(c);
    g.setformat(format);
    g.setcolwidth(0, 0);
    g.setrows(3);
    g.settext(1, 1, payee);
    for (int c = 2; c < g.cols(); ++c)
        g.settext(2, c, "98,765,432,109.00");
    g.resize(1200, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const std::vector<int> whole = wholewidths(g);
    const int figures = sum(whole) - whole[1];
    QVERIFY(capped == (whole[1] > figures));
    int before = 0;
    bool scrolledbefore = true;
    for (int room = 400; room <= 2 * figures + 160; room += 32) {
        setroom(g, room);
        const bool scrolls = g.horizontalScrollBar()->maximum() > 0;
        QVERIFY(scrolledbefore || !scrolls);
        QCOMPARE(scrolls, figures + g.leastwidth(1) > room);
        QCOMPARE(g.columnWidth(1), scrolls ? g.leastwidth(1) : room - figures);
        QVERIFY2(g.columnWidth(1) >= before, qPrintable(QString::number(room)));
        QCOMPARE(g.cut(1), g.columnWidth(1) < whole[1]);
        for (int c = 2; c < g.cols(); ++c)
            QVERIFY(!g.cut(c));
        before = g.columnWidth(1);
        scrolledbefore = scrolls;
    }
    QVERIFY(!scrolledbefore);
}

// Where cutting spares the grid a sideways scroll, the prose columns give way (a column with few
// texts first, long e-mail addresses among them) before the column that names the rows, never
// below its floor; a report's caption is never cut to a text that another row's shares, and a
// date never at all.
namespace {

struct givecase {
    QString format;
    std::vector<QStringList> rows;
    int naming = -1, keep = 0; // the column that names the rows and what it keeps
    // How much the columns at their whole width must give, from those widths and the grid.
    std::function<int(const flexgrid&, const std::vector<int>&)> give;
    QList<int> whole, cut; // columns shown whole; columns cut
    QList<int> atleast;    // columns at their least
    bool scrolls = false;  // the columns cannot fit even at their least
};

QStringList repeated(const QString& text, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << text.arg(i);
    return out;
}

const std::vector<givecase>& givecases() {
    static const std::vector<givecase> all = [] {
        std::vector<givecase> v;
        // The memo of a single row gives way before the payees of every row.
        {
            givecase k;
            k.format = "|<Payee|<Memo|>Amount";
            const QStringList payees =
                repeated("Monthly instalment %1 for the riverside apartment, upkeep and repairs", 8);
            for (int r = 0; r < 8; ++r)
                k.rows.push_back({payees[r], r == 0 ? "Claimed back from the insurer" : "", "1,234.00"});
            k.give = [](const flexgrid& g, const std::vector<int>& w) {
                return (w[2] - g.leastwidth(2)) / 2;
            };
            k.whole = {1, 3};
            k.cut = {2};
            v.push_back(k);
        }
        // The names are kept whole while the e-mail addresses can give.
        {
            givecase k;
            k.format = "|<Name|<E-mail|>Amount";
            const QStringList names = repeated("Alexandra Whitfield of the riverside flat %1", 6);
            const QStringList mails = repeated("alexandra.whitfield.%1@long-household-domain.example.org", 6);
            for (int r = 0; r < 6; ++r)
                k.rows.push_back({names[r], mails[r], "12.00"});
            k.naming = 1;
            k.keep = 15;
            k.give = [](const flexgrid& g, const std::vector<int>& w) {
                return (w[2] - g.leastwidth(2)) / 2;
            };
            k.whole = {1, 3};
            k.cut = {2};
            v.push_back(k);
        }
        // A long name gives way once the e-mails are at their least, keeping its fifteen
        // characters.
        {
            givecase k;
            k.format = "|<Name|<E-mail|>Amount";
            const QStringList names = repeated(
                "Alexandra Whitfield of the riverside flat %1, apartment 12B, Harbour Road, Harbour City, "
                "second floor",
                6);
            const QStringList mails = repeated("alexandra.whitfield.%1@household.example.org", 6);
            for (int r = 0; r < 6; ++r)
                k.rows.push_back({names[r], mails[r], "12.00"});
            k.naming = 1;
            k.keep = 15;
            k.give = [](const flexgrid& g, const std::vector<int>& w) {
                return w[2] - g.leastwidth(2) + (w[1] - g.leastwidth(1)) / 2;
            };
            k.whole = {3};
            k.cut = {1, 2};
            k.atleast = {2};
            v.push_back(k);
        }
        // Dates are never cut: the memo gives all it can, then the grid scrolls.
        {
            givecase k;
            k.format = "|<Date|<Memo|>Amount";
            const QStringList memos =
                repeated("Paid by standing order %1 from the household savings account", 4);
            for (int r = 0; r < 4; ++r)
                k.rows.push_back({QStringLiteral("2026-12-0%1 10:30 (Sat)").arg(r + 1), memos[r], "12.00"});
            k.give = [](const flexgrid& g, const std::vector<int>& w) { return w[2] - g.leastwidth(2) + 30; };
            k.whole = {1, 3};
            k.scrolls = true;
            v.push_back(k);
        }
        // A report's captions cut as far as they can go, in a view whose half is narrower than
        // what tells them apart: still one text each, and the figures scroll.
        {
            givecase k;
            k.format = "|<Sub list|>Jan|>Feb|>Mar";
            for (const char* t : {"Household expenses: furniture", "Household expenses: repairs",
                                  "Cumulative income", "Cumulative expense", "Total income", "Total expense"})
                k.rows.push_back({QString::fromLatin1(t), "98,765,432.10", "98,765,432.10", "98,765,432.10"});
            k.naming = 1;
            k.keep = flexgrid::keepchars;
            k.give = [](const flexgrid&, const std::vector<int>& w) { return sum(w) - 200; };
            k.whole = {2, 3, 4};
            k.cut = {1};
            k.scrolls = true;
            v.push_back(k);
        }
        return v;
    }();
    return all;
}

} // namespace

void flexgridtest::givingorder_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("few texts give first") << 0;
    QTest::newRow("name kept whole") << 1;
    QTest::newRow("name gives last") << 2;
    QTest::newRow("date never cut") << 3;
    QTest::newRow("captions stay apart") << 4;
}

void flexgridtest::givingorder() {
    QFETCH(int, index);
    const givecase& k = givecases()[size_t(index)];
    flexgrid g;
    g.setformat(k.format);
    g.setcolwidth(0, 0);
    g.setrows(int(k.rows.size()) + 1);
    for (int r = 0; r < int(k.rows.size()); ++r)
        for (int c = 0; c < k.rows[size_t(r)].size(); ++c)
            g.settext(r + 1, c + 1, k.rows[size_t(r)][c]);
    if (k.naming > 0) g.setnamecol(k.naming, k.keep);
    g.resize(1200, 400);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const std::vector<int> whole = wholewidths(g);
    const int give = k.give(g, whole);
    QVERIFY(give > 0);
    setroom(g, sum(whole) - give);
    if (k.scrolls)
        QTRY_VERIFY(g.horizontalScrollBar()->maximum() > 0);
    else
        QTRY_COMPARE(g.horizontalScrollBar()->maximum(), 0);
    for (int c : k.whole)
        QVERIFY2(!g.cut(c), qPrintable(g.text(0, c) + " is cut"));
    for (int c : k.cut)
        QVERIFY2(g.cut(c), qPrintable(g.text(0, c) + " is whole"));
    for (int c : k.atleast)
        QCOMPARE(g.columnWidth(c), g.leastwidth(c));
    if (k.naming > 0) {
        // As the cells show them: cut to the column's width, less the cell's margins.
        const int margin =
            2 *
            (static_cast<QWidget&>(g).style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
        QStringList shown;
        for (int r = 1; r < g.rows(); ++r)
            shown << g.shown(r - 1, k.naming, g.text(r, k.naming), QFontMetrics(g.font()),
                             g.columnWidth(k.naming) - margin);
        QStringList distinct = shown;
        distinct.removeDuplicates();
        QVERIFY2(distinct.size() == shown.size(), qPrintable(shown.join(" / ")));
        for (int r = 1; k.keep > 0 && r < g.rows(); ++r)
            QVERIFY2(shown[r - 1].startsWith(g.text(r, k.naming).left(k.keep)), qPrintable(shown[r - 1]));
    }
}

// Homepages, e-mails and names that share their first twelve characters or more, kept in the
// grid or given by a cell source, in a view from narrow to wide: at every width the texts of a
// column as the cells draw them are all different, each within its cell, and the one cut shows
// whole as its tool tip; wide, all show whole.
void flexgridtest::cuttextsreadapart_data() {
    QTest::addColumn<bool>("sourced");
    QTest::newRow("texts in the grid") << false;
    QTest::newRow("texts from a source") << true;
}

namespace {

struct listed : gildfern::cellsource {
    std::vector<QStringList> rows;
    QString text(int row, int col) const override {
        const QStringList& r = rows[size_t(row - 1)];
        return col < r.size() ? r[col] : QString();
    }
};

// Shows a grid of the rows' texts under the format, its first column hidden and the next naming
// the rows: set in its cells, or asked for as it draws. The margin a cell's text leaves.
int showlisted(flexgrid& g, listed& src, const QString& format, bool sourced) {
    g.setformat(format);
    g.setcolwidth(0, 0);
    g.setnamecol(1, flexgrid::keepchars);
    g.setredraw(false);
    if (sourced) g.settextsource(&src);
    g.setrows(int(src.rows.size()) + 1);
    for (int r = 1; !sourced && r < g.rows(); ++r)
        for (int c = 1; c < g.cols(); ++c)
            g.settext(r, c, src.text(r, c));
    g.setredraw(true);
    g.show();
    if (!QTest::qWaitForWindowExposed(&g)) return -1;
    return 2 * (static_cast<QWidget&>(g).style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
}

} // namespace

void flexgridtest::cuttextsreadapart() {
    QFETCH(bool, sourced);
    const QStringList homepages = {"https://www.gildfern.org",
                                   "https://www.example.com/family",
                                   "https://www.kimfamily.net",
                                   "https://www.example.com/school",
                                   "https://www.household.example.org/members/1/index.html",
                                   "https://www.household.example.org/members/2/index.html"};
    const QStringList emails = {"household.accounts@gmail.com",
                                "household.accounts@naver.com",
                                "jiyoung.kim@example.com",
                                "jiyoung.kim@example.org",
                                "minsoo@daum.net",
                                "minsoo.park@daum.net"};
    const QStringList names = {"Household goods - kitchen",
                               "Household goods - bathroom",
                               "Property tax and municipal charges 2025",
                               "Property tax and municipal charges 2026",
                               "Insurance premiums for the car",
                               "Insurance premiums for the house"};
    flexgrid g;
    listed src;
    for (int r = 0; r < int(names.size()); ++r)
        src.rows.push_back({QString::number(r), names[r], emails[r], homepages[r], "1,234,567.00"});
    const int margin = showlisted(g, src, "|<Name|<E-mail|<Homepage|>Amount", sourced);
    QVERIFY(margin >= 0);
    const QFontMetrics fm(g.font());
    int cutat = 0;
    for (int room = 200; room <= 1920; room += 40) {
        setroom(g, room);
        g.settlewidths();
        QCoreApplication::processEvents();
        bool cut = false;
        for (int c = 1; c <= 3; ++c) {
            const int inside = g.columnWidth(c) - margin;
            QStringList shown;
            for (int r = 1; r < g.rows(); ++r) {
                const QString t = g.text(r, c), s = g.shown(r - 1, c, t, fm, inside);
                QVERIFY2(fm.horizontalAdvance(s) <= inside,
                         qPrintable(QStringLiteral("\"%1\" in %2 px at %3").arg(s).arg(inside).arg(room)));
                if (s != t) {
                    cut = true;
                    QCOMPARE(gildfern::testkit::asqtshows(
                                 g.model()->data(g.model()->index(r - 1, c), Qt::ToolTipRole).toString())
                                 .shown,
                             t);
                }
                shown << s;
            }
            QStringList distinct = shown;
            distinct.removeDuplicates();
            QVERIFY2(distinct.size() == shown.size(),
                     qPrintable(QStringLiteral("at %1: %2").arg(room).arg(shown.join(" / "))));
            // No homepage reads as its scheme alone.
            for (const QString& s : shown)
                QVERIFY2(!s.startsWith("https://www.\u2026"), qPrintable(s));
        }
        if (cut) cutat = room;
    }
    QVERIFY(cutat > 0 && cutat < 1920); // cut in the narrow views, whole in the wide ones
}

// Numbers written as text, a phone or an account number with the words about it, in the address
// book's columns beside memos that hold numbers, kept in the grid or given by a cell source, at
// every width from narrow to wide: a number with its words shows whole; a memo cut shows every
// number it shows whole (each number in what is drawn is one of the text's), within its cell.
void flexgridtest::numbersastextnevercutthrough_data() {
    QTest::addColumn<bool>("sourced");
    QTest::newRow("texts in the grid") << false;
    QTest::newRow("texts from a source") << true;
}

void flexgridtest::numbersastextnevercutthrough() {
    QFETCH(bool, sourced);
    const QStringList names = {"Kim Minsoo", "Park Jiyoung", "Lee Hana",
                               "Choi Junho", "Jung Sora",    "Kang Dohyun"};
    const QStringList phones = {"010-1234-5678 Mom",      "02-555-0134 home",
                                "Work phone 02-555-0134", "Mobile Tel. 010-1234-5678",
                                "110-234-567890 Kookmin", "+82 (2) 555-0134 ext. 12"};
    const QStringList memos = {"Call Kim 010-1234-5678 about the car insurance renewal",
                               "Doctor visit, Dr Kim 02-555-0134 ext 12",
                               "Paid 1,150.00 for the new tyres at the garage",
                               "Account 110-234-567890 for the rent, Kookmin Bank",
                               "Pick up at 2026-12-05 10:30 near the station exit",
                               "Minsoo 010-9876-5432 ask for the spare key"};
    flexgrid g;
    listed src;
    for (int r = 0; r < int(names.size()); ++r)
        src.rows.push_back({QString::number(r), names[r], phones[r], memos[r], "1,234,567.00"});
    const int margin = showlisted(g, src, "|<Name|<Phone|<Memo|>Amount", sourced);
    QVERIFY(margin >= 0);
    const QFontMetrics fm(g.font());
    int memocut = 0;
    for (int room = 150; room <= 1920; room += 5) {
        setroom(g, room);
        for (int c = 1; c <= 3; ++c) {
            const int inside = g.columnWidth(c) - margin;
            for (int r = 1; r < g.rows(); ++r) {
                const QString t = g.text(r, c), s = g.shown(r - 1, c, t, fm, inside);
                const QString where =
                    QStringLiteral("\"%1\" of \"%2\" in %3 px at %4").arg(s, t).arg(inside).arg(room);
                QVERIFY2(fm.horizontalAdvance(s) <= inside, qPrintable(where));
                if (c == 2) QVERIFY2(s == t, qPrintable(where));
                if (c == 3 && s != t) memocut = std::max(memocut, room);
                QStringList whole;
                for (const gildfern::colfit::span& n : gildfern::colfit::numberspans(t))
                    whole << t.mid(n.from, n.to - n.from);
                for (const gildfern::colfit::span& n : gildfern::colfit::numberspans(s))
                    QVERIFY2(whole.contains(s.mid(n.from, n.to - n.from)), qPrintable(where));
            }
        }
    }
    QVERIFY(memocut > 0 && memocut < 1920); // cut in the narrow views, whole in the wide ones
}

// A register of figures wider than its view, with and without frozen columns naming its rows,
// at every place its sideways scroll rests: the columns wholly in view show their figures, and
// a column the view's right edge cuts through shows no ink in its cells (the part of a figure
// would read as another figure) but its title, cut, so that the user sees what lies there. Every
// place leaves a column's left edge at the view's (or the frozen columns') edge.
void flexgridtest::slicedcolumnsshownotext_data() {
    QTest::addColumn<int>("frozen");
    // The pixels by which the third figure column runs past the view's edge (-1: half of it).
    QTest::addColumn<int>("past");
    QTest::newRow("scrolling") << 0 << -1;
    QTest::newRow("frozen captions") << 2 << -1;
    // The cells' rectangles end a grid line before their column: the cut is the column's.
    QTest::newRow("a grid line past the edge") << 0 << 1;
}

void flexgridtest::slicedcolumnsshownotext() {
    QFETCH(int, frozen);
    QFETCH(int, past);
    flexgrid g;
    g.setformat("|<Item|>Jan|>Feb|>Mar|>Apr|>May|>Jun|>Jul");
    g.setcolwidth(0, 0);
    g.setrows(4);
    g.settext(1, 1, "Salary");
    for (int r = 1; r < 4; ++r)
        for (int c = 2; c < g.cols(); ++c)
            g.settext(r, c, "-98,765,432,109");
    g.sethighlight(false);
    g.setfocusrect(false);
    g.setfrozencols(frozen);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const int figure = g.columnWidth(2);
    setroom(g, g.columnWidth(1) + 3 * figure + (past < 0 ? figure / 2 : -past));
    QTRY_VERIFY(g.horizontalScrollBar()->maximum() > 0);
    // Dark ink (the texts are black on white and silver) in the strip of the view from x to x + w.
    const auto inked = [](const QImage& img, int x, int w) {
        for (int y = 0; y < img.height(); ++y)
            for (int i = std::max(x, 0); i < std::min(x + w, img.width()); ++i)
                if (qGray(img.pixel(i, y)) < 100) return true;
        return false;
    };
    QScrollBar* h = g.horizontalScrollBar();
    int rests = 0, slicedseen = 0;
    for (int step = 0; step < g.cols(); ++step, ++rests) {
        QCoreApplication::processEvents();
        const QImage cells = g.viewport()->grab().toImage(),
                     titles = g.horizontalHeader()->viewport()->grab().toImage();
        const int left = g.frozenwidth(), right = g.viewport()->width();
        for (int c = 2; c < g.cols(); ++c) {
            const int x = g.columnViewportPosition(c), w = g.columnWidth(c);
            QVERIFY2(x + w <= left || x >= left, qPrintable(g.text(0, c) + " half under the left edge"));
            if (x >= right || x + w <= left) continue;
            const bool whole = x + w <= right;
            QCOMPARE(g.sliced(c), !whole);
            slicedseen += whole ? 0 : 1;
            // Within the cell's margins: the grid's lines are light.
            QCOMPARE(inked(cells, x + 2, w - 4), whole);
            QVERIFY(inked(titles, x + 2, std::min(w, right - x) - 4));
        }
        const int was = h->value();
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (h->value() == was) break;
    }
    QVERIFY(rests >= 3);
    QVERIFY(slicedseen > 0);
}

// Esc in a cell editor cancels the edit; the window's own Esc does not fire.
void flexgridtest::escapecancelsedit() {
    QDialog w;
    auto* g = new flexgrid(&w);
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(g);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &w);
    connect(esc, &QShortcut::activated, &w, &QDialog::reject);
    g->setformat("|<Name          ");
    g->setrows(3);
    g->seteditable(1, true);
    g->settext(1, 1, "Rent");
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSignalSpy edits(g, &flexgrid::edited);
    QSignalSpy closed(&w, &QDialog::rejected);
    g->editcell(1, 1);
    auto* box = g->findChild<QLineEdit*>("flexeditor");
    QVERIFY(box);
    box->setFocus();
    QTest::keyClicks(box, "xyz");
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(!box->isVisible() || !g->findChild<QLineEdit*>("flexeditor"));
    QVERIFY(w.isVisible());
    QCOMPARE(closed.count(), 0);
    QCOMPARE(edits.count(), 0);
    QCOMPARE(g->text(1, 1), "Rent");
    QTest::keyClick(g, Qt::Key_Escape); // outside the editor the window's Esc is as it was
    QCOMPARE(closed.count(), 1);
}

void flexgridtest::hiddencodecolumn() {
    flexgrid g;
    g.setformat("|^Code       |<Group List                                         ");
    QCOMPARE(g.cols(), 3);
    QCOMPARE(g.text(0, 0), QString());
    QCOMPARE(g.text(0, 1), "Code");
    g.setcolwidth(0, 0);
    QVERIFY(g.isColumnHidden(0));
    QCOMPARE(g.colwidth(0), 0);
    g.setrows(3);
    g.settext(1, 0, "5");
    QCOMPARE(g.text(1, 0), "5"); // a hidden column still holds its code
    g.setcolwidth(0, 30);
    QVERIFY(!g.isColumnHidden(0));
}

void flexgridtest::batchfillresetsonce() {
    flexgrid g;
    g.setformat(ledgerformat);
    QAbstractItemModel* m = g.model();
    QSignalSpy resets(m, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(m, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(m, &QAbstractItemModel::dataChanged);

    const int n = 100000;
    const QDate first(2000, 1, 1);
    g.setredraw(false);
    g.setrows(n + 1);
    for (int r = 1; r <= n; ++r) {
        g.settext(r, 0, QString::number(r));
        g.settext(r, 1, first.addDays(r).toString("yyyy-MM-dd"));
        g.settext(r, 2, "item");
        g.settext(r, 3, "1,000");
        g.settext(r, 5, "5,000");
        g.settext(r, 6, "Food");
        g.setrowdata(r, first.addDays(r));
        if (r % 2) g.setrowbackcolor(r, 0xE0E0FF, 1, 6);
    }
    // Nothing reaches the view while redraw is off.
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(resets.count(), 0);
    g.setrow(1);
    g.setcolsel(5);
    g.setredraw(true);

    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m->rowCount(), n);
    QCOMPARE(g.rows(), n + 1);
    QCOMPARE(m->data(m->index(n - 1, 0)).toString(), QString::number(n));
    QCOMPARE(g.rowdata(n).toDate(), first.addDays(n));
    QCOMPARE(m->data(m->index(0, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xE0, 0xE0));
    QCOMPARE(g.row(), 1);
    QCOMPARE(g.currentIndex(), m->index(0, 1));
    QVERIFY(g.selectionModel()->isSelected(m->index(0, 5)));
}

void flexgridtest::rowsgrowwithredrawon() {
    flexgrid g;
    g.setformat(ledgerformat);
    QSignalSpy resets(g.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(g.model(), &QAbstractItemModel::rowsInserted);
    g.setrows(5001);
    QCOMPARE(inserts.count(), 1);
    QCOMPARE(inserts.first().at(2).toInt(), 4999);
    g.setredraw(false);
    for (int r = 1; r <= 5000; ++r)
        g.settext(r, 2, "x");
    g.setredraw(true);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(g.model()->data(g.model()->index(4999, 2)).toString(), "x");
}

void flexgridtest::cellroundtrips() {
    flexgrid g;
    g.setformat(ledgerformat);
    g.setbackcolor(0xFFFFFF);
    g.setbackcolorfixed(0x808080);
    g.setrows(4);
    g.settext(2, 2, "Rent");
    g.setrowdata(2, QVariant::fromValue<qint64>(1234567890123));
    g.setcellbackcolor(2, 3, 0xF9F3F9);
    g.setcellforecolor(2, 3, 0x0000FF);
    g.setcellbold(2, 4, true);
    g.setcellalignment(2, 2, Qt::AlignRight | Qt::AlignVCenter);

    QCOMPARE(g.text(2, 2), "Rent");
    QCOMPARE(g.rowdata(2).toLongLong(), 1234567890123);
    QCOMPARE(g.cellbackcolor(2, 3), 0xF9F3F9u);
    QCOMPARE(g.cellbackcolor(2, 2), 0xFFFFFFu); // own colour unset: the grid's
    QCOMPARE(g.cellbackcolor(2, 0), 0x808080u); // fixed column
    QCOMPARE(g.cellforecolor(2, 3), 0x0000FFu);
    QVERIFY(g.cellbold(2, 4));
    const QModelIndex at = g.model()->index(1, 3);
    QCOMPARE(g.model()->data(at, Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QVERIFY(g.model()->data(g.model()->index(1, 4), Qt::FontRole).value<QFont>().bold());
    QCOMPARE(int(g.cellalignment(2, 2) & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));

    g.clear();
    QCOMPARE(g.text(2, 2), QString());
    QVERIFY(!g.rowdata(2).isValid());
    QCOMPARE(g.cellbackcolor(2, 3), 0xFFFFFFu);
    QVERIFY(!g.cellbold(2, 4));
    QCOMPARE(g.text(0, 2), "Item"); // titles stay
    QCOMPARE(g.rows(), 4);

    QCOMPARE(g.additem({"1", "2024-01-01", "Salary"}, 7), 4);
    QCOMPARE(g.rows(), 5);
    QCOMPARE(g.text(4, 2), "Salary");
    QCOMPARE(g.rowdata(4).toInt(), 7);
}

void flexgridtest::colourvalues_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("sub-total") << uint(249 + 243 * 256 + 249 * 65536) << QColor(249, 243, 249);
    QTest::newRow("red") << 255u << QColor(255, 0, 0);
    QTest::newRow("blue") << uint(192 * 65536) << QColor(0, 0, 192);
    QTest::newRow("orange") << uint(192 + 64 * 256) << QColor(192, 64, 0);
}

void flexgridtest::colourvalues() {
    QFETCH(uint, value);
    QFETCH(QColor, colour);
    QCOMPARE(flexgrid::qcolour(value), colour);
    QCOMPARE(flexgrid::colourvalue(colour), value);
}

void flexgridtest::mergedcolumnandspans() {
    flexgrid g;
    g.setformat("|<Group List   |<Sub List    |>This month  ");
    g.setrows(7);
    g.setredraw(false);
    const char* groups[] = {"Income", "Income", "Income", "Food", "", ""};
    for (int r = 1; r <= 6; ++r)
        g.settext(r, 1, groups[r - 1]);
    g.setmergecol(1, true);
    g.setspan(5, 2, 1, 2);
    g.setredraw(true);
    QCOMPARE(g.rowspanat(1, 1), 3);
    QCOMPARE(g.rowspanat(4, 1), 1);
    QCOMPARE(g.rowspanat(5, 1), 1); // empty cells never merge
    QCOMPARE(g.colspanat(5, 2), 2);
    QCOMPARE(g.rowspanat(1, 2), 1); // other columns do not merge
    // With redraw on, a text change re-merges at once.
    g.settext(4, 1, "Income");
    QCOMPARE(g.rowspanat(1, 1), 4);
    g.clear();
    QCOMPARE(g.rowspanat(1, 1), 1);
    QCOMPARE(g.colspanat(5, 2), 1);
}

void flexgridtest::currentrowrules() {
    flexgrid g;
    QSignalSpy entered(&g, &flexgrid::currentchanged);
    g.setformat(ledgerformat);
    g.setrows(11);
    QCOMPARE(g.row(), 1); // the control starts on row 1
    g.setcurrent(5, 2);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.last(), (QList<QVariant>{5, 2}));
    g.setcurrent(5, 2); // no change, no event
    QCOMPARE(entered.count(), 1);
    g.setrows(4); // the current row follows a shrink
    QCOMPARE(g.row(), 3);
    g.setrows(1);
    QCOMPARE(g.row(), 0);
    QVERIFY(!g.currentIndex().isValid());
    g.setrows(11); // and stays where the shrink left it
    QCOMPARE(g.row(), 0);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(g.row(), 0); // focus makes no row current
    g.setcurrent(0, 3);   // the header row may be current, with its column
    QCOMPARE(g.col(), 3);
    g.setcurrent(1, 5);
    g.setcolsel(1);
    for (int c = 1; c <= 5; ++c)
        QVERIFY(g.selectionModel()->isSelected(g.model()->index(0, c)));
    QVERIFY(!g.selectionModel()->isSelected(g.model()->index(0, 6)));
}

void flexgridtest::keysreachhandler() {
    flexgrid g;
    g.setformat(ledgerformat);
    g.setrows(11);
    g.setcurrent(3, 2);
    QList<std::pair<int, int>> got; // key, current row
    connect(&g, &flexgrid::keypressed, &g, [&](int key, Qt::KeyboardModifiers) {
        got.append({key, g.row()});
    });
    QSignalSpy entered(&g, &flexgrid::currentchanged);
    QTest::keyClick(&g, Qt::Key_Return);
    QTest::keyClick(&g, Qt::Key_Delete);
    QTest::keyClick(&g, Qt::Key_F5);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(got.size(), 4);
    QCOMPARE(got[0], std::make_pair(int(Qt::Key_Return), 3));
    QCOMPARE(got[1], std::make_pair(int(Qt::Key_Delete), 3));
    QCOMPARE(got[2].first, int(Qt::Key_F5));
    QCOMPARE(g.row(), 4); // an arrow the handler leaves alone moves the current row
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.last(), (QList<QVariant>{4, 2}));
}

void flexgridtest::swallowedkeystaysinhandler() {
    flexgrid g;
    g.setformat(ledgerformat);
    g.setrows(11);
    g.setcurrent(3, 2);
    connect(&g, &flexgrid::keypressed, &g, [&](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Down) g.swallowkey();
    });
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.row(), 3);
    QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.row(), 2);
}

void flexgridtest::typedcharactersdonotsearch() {
    flexgrid g;
    g.setformat("|^Code|<Sub List      ");
    g.setrows(4);
    const char* codes[] = {"0a", "0b", "1a"};
    for (int r = 1; r <= 3; ++r) {
        g.settext(r, 1, codes[r - 1]);
        g.settext(r, 0, codes[r - 1]);
    }
    g.setcurrent(1, 1);
    QStringList typed;
    connect(&g, &flexgrid::keytyped, &g, [&](const QString& t) { typed << t; });
    QTest::keyClicks(&g, "1A");
    QCOMPARE(typed, (QStringList{"1", "A"}));
    QCOMPARE(g.row(), 1);
}

void flexgridtest::mouseclicksgivecell() {
    flexgrid g;
    g.resize(900, 400);
    g.setformat(ledgerformat);
    g.setrows(6);
    for (int r = 1; r <= 5; ++r)
        g.settext(r, 6, r < 4 ? "Food" : "Rent");
    g.setmergecol(6, true);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy clicks(&g, &flexgrid::clicked);
    QSignalSpy doubles(&g, &flexgrid::doubleclicked);

    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellpoint(4, 2));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.last(), (QList<QVariant>{4, 2}));
    QCOMPARE(g.row(), 4);

    // Inside a merged block, the row under the mouse becomes current.
    const QRect block = g.visualRect(g.model()->index(0, 6)).translated(g.viewport()->pos());
    QVERIFY(block.height() > g.cellrect(2, 6).height());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellpoint(2, 6));
    QCOMPARE(clicks.last(), (QList<QVariant>{2, 6}));
    QCOMPARE(g.row(), 2);
    QCOMPARE(g.col(), 6);

    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.cellpoint(3, 1));
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(doubles.last(), (QList<QVariant>{3, 1}));
    QCOMPARE(g.row(), 3);
}

void flexgridtest::inplaceedit() {
    flexgrid g;
    g.resize(900, 400);
    g.setformat(ledgerformat);
    g.setrows(4);
    g.seteditable(5, true);
    g.seteditable(1, 3, true);
    QVERIFY(g.iseditable(2, 5));
    QVERIFY(g.iseditable(1, 3));
    QVERIFY(!g.iseditable(2, 3));
    QVERIFY(!g.iseditable(0, 5)); // never the header
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy edits(&g, &flexgrid::edited);

    g.editcell(2, 3); // not editable: nothing opens
    QVERIFY(!g.findChild<QLineEdit*>("flexeditor"));
    g.editcell(2, 5);
    QCOMPARE(g.row(), 2);
    auto* box = g.findChild<QLineEdit*>("flexeditor");
    QVERIFY(box);
    QVERIFY(box->isVisible());
    box->selectAll();
    QTest::keyClicks(box, "1234");
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE(edits.count(), 1); // the editor commits from the event loop
    QCOMPARE(edits.last(), (QList<QVariant>{2, 5, QString("1234")}));
    QCOMPARE(g.text(2, 5), "1234");
}

QTEST_MAIN(flexgridtest)
#include "flexgrid_test.moc"
