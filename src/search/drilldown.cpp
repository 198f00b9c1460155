/*
 * Turns a click on a report cell into the items behind its figure. A builder for each kind of
 * report maps the cell's row to a pick (a code, a group, all income or all expense) and its column
 * or the given dates to a half-open date range, and sets the caption's head. statementof writes
 * that request as SQL with its values, and items runs it. The row offsets and column numbers used
 * here have to match the layout of the report grids.
 */
#include "search/drilldown.h"

#include "platform/dates.h"
#include "platform/dayspan.h"
#include "reports/settlingperiod.h"

#include <QStringList>

namespace gildfern::search::drilldown {

namespace {

// Must stay defined before the heads that append it, since statics in one file are initialised in
// order. The parenthesis is left open for caption to close, as in "Search result  (found :12)".
const QString found = QStringLiteral("  (found :");
const QString plainhead = QStringLiteral("Search result") + found;
const QString totalshead = QStringLiteral("[Search results] (found :");
const QString incomehead = QStringLiteral("[Total income] Search result") + found;
const QString expensehead = QStringLiteral("[Total expense] Search result") + found;
const QString subtotalhead = QStringLiteral("Sub total") + found;

// A code row picks its code; a "Sub-total" row, which follows the group's last code row, picks
// that code's group. A row that is neither picks nothing rather than every code.
request rowpick(const cell& c) {
    request r;
    if (!c.code.isEmpty()) {
        r.what = pick::code;
        r.code = c.code;
    } else if (!c.codeabove.isEmpty()) {
        r.what = pick::group;
        r.code = c.codeabove.left(1);
    }
    return r;
}

request totalpick(bool income) {
    request r;
    r.what = income ? pick::income : pick::expense;
    return r;
}

void setperiod(request& r, const reports::period& p) {
    r.from = p.from;
    r.until = p.until;
}

} // namespace

QString request::caption(std::size_t n) const {
    return (head.isEmpty() ? plainhead : head) + QString::number(n) + u')';
}

request monthly(int mode, int year, int month, int day, const cell& c) {
    request r;
    if (mode == 1) {
        r = rowpick(c);
        r.head = plainhead;
    } else {
        // Rows are counted from the bottom, so the number of code rows above does not matter: of
        // 20 rows, row 18 is expense and any other is income.
        r = totalpick(c.row != c.rows - 2);
        r.head = totalshead;
    }
    // Column 3 shows the month before the report's own; in a January report it passes month 0 to
    // settlingperiod.
    setperiod(r, reports::settlingperiod(year, c.col == 3 ? month - 1 : month, day));
    return r;
}

request yearly(int mode, int year, int day, const cell& c) {
    request r;
    const bool bymonth = mode == 2 || mode == 4;
    if (mode == 2 || mode == 5) {
        r = rowpick(c);
        r.head = r.what == pick::group ? subtotalhead : plainhead;
    } else {
        // Income is the third row from the bottom here, and any other row counts as expense.
        const bool income = c.row == c.rows - 3;
        r = totalpick(income);
        r.head = income ? incomehead : expensehead;
    }
    if (bymonth) {
        // Columns 3 to 14 stand for settling months 1 to 12, so column 5 gives month 3. A column
        // outside them has no month and picks nothing.
        if (c.col < 3 || c.col > 14) {
            r.what = pick::none;
            return r;
        }
        setperiod(r, reports::settlingperiod(year, c.col - 2, day));
    } else {
        // January has 31 days, so the year runs from day d of January to day d of next January:
        // the twelve settling months together.
        r.from = reports::settlingstart(year, 1, day);
        r.until = reports::settlingstart(year + 1, 1, day);
    }
    return r;
}

request customized(int mode, const QDate& start, const QDate& end, const cell& c) {
    request r;
    if (mode == 7) {
        r = rowpick(c);
        r.head = plainhead;
    } else {
        r = totalpick(c.rows == c.row + 3);
        r.head = totalshead;
    }
    // Column 3 includes the end day: 1 to 31 March becomes 1 March to before 1 April. Column 4
    // takes the whole calendar year of the start, even when the end lies in a later year.
    if (c.col == 3) {
        r.from = start;
        r.until = end.addDays(1);
    } else if (c.col == 4) {
        r.from = QDate(start.year(), 1, 1);
        r.until = QDate(start.year() + 1, 1, 1);
    }
    // Any other column sums every date: no bounds.
    return r;
}

request daily(int mode, const QDate& from, const QDate& to, const cell& c) {
    request r;
    if (mode == 9) {
        r = rowpick(c);
        r.head = plainhead;
    } else {
        const bool income = c.row == c.rows - 6;
        r = totalpick(income);
        r.head = income ? incomehead : expensehead;
    }
    if (!from.isValid() || !to.isValid()) {
        r.what = pick::none; // no cell was clicked: no period
        return r;
    }
    r.from = from;
    r.until = to.addDays(1);
    return r;
}

prepared statementof(const request& r, bool newestfirst, bool widedates) {
    prepared p;
    // As the free search: without dates or over most of the book, one pass and a sort.
    const bool onepass = (!r.from.isValid() && !r.until.isValid()) || widedates;
    // In SQLite the unary plus leaves the value as it is but keeps an index on the column from
    // being used, for the range and the sort alike.
    const QString iday = onepass ? QStringLiteral("+A.iday") : QStringLiteral("A.iday");
    QStringList pieces;
    // Values are pushed in the order their placeholders enter the text: the pick, then from, then
    // until. A new condition has to keep that pairing.
    switch (r.what) {
    case pick::none:
        // A constant false keeps the WHERE clause well formed and matches no row.
        pieces << QStringLiteral("0");
        break;
    case pick::code:
        pieces << QStringLiteral("A.code = ?");
        p.values.push_back(r.code);
        break;
    case pick::group:
        pieces << QStringLiteral("A.code LIKE ? ESCAPE '\\'");
        // The wildcard is added after the escaping, so it stays a wildcard: group "1" becomes
        // "1%".
        p.values.push_back(db::likeliteral(r.code) + u'%');
        break;
    case pick::income:
        pieces << QStringLiteral("A.code LIKE '0%'");
        break;
    case pick::expense:
        pieces << QStringLiteral("NOT (A.code LIKE '0%')");
        break;
    }
    if (r.from.isValid()) {
        pieces << iday + QStringLiteral(" >= ?");
        p.values.push_back(r.from);
    }
    if (r.until.isValid()) {
        pieces << iday + QStringLiteral(" < ?");
        p.values.push_back(r.until);
    }
    // Only the days turn round with newestfirst; items of one day stay in ascending order of Item,
    // then idx.
    p.sql = QStringLiteral("SELECT A.idx, A.iday, A.Item, A.suip, A.jichul, B.CodeName "
                           "FROM nayegtable AS A, codesub AS B WHERE A.code = B.code AND ") +
            pieces.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + iday +
            (newestfirst ? QStringLiteral(" DESC, A.Item ASC, A.idx ASC")
                         : QStringLiteral(" ASC, A.Item ASC, A.idx ASC"));
    return p;
}

std::vector<founditem> items(db::connection& book, const request& r, bool newestfirst) {
    if (r.what == pick::none) return {};
    // A request without dates is not measured, because statementof already takes one pass for it.
    const bool wide = (r.from.isValid() || r.until.isValid()) &&
                      db::spansmost(book, QStringLiteral("nayegtable"), r.from, r.until);
    return readstatement(book, statementof(r, newestfirst, wide));
}

} // namespace gildfern::search::drilldown
