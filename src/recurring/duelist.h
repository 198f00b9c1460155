#pragma once
// The lists of the due-list window: the entries the rules still lack (missed months caught up,
// one a month), the rules still due later in the current month, and the entries generated in a
// chosen month. Each list is read in one pass; the window only shows the texts.
#include "recurring/duerule.h"

#include <QStringList>

namespace gildfern::recurring {

// One row of the due-list window's grids.
struct listentry {
    std::int64_t num = 0; // the rule (janum); 0 for an entry of the month view
    QDate day;            // the due date, or the generated entry's iday
    QString item;
    std::optional<money> suip, jichul; // as stored
    QString code, codename, bigo;
    // The month a due entry stands for: a generated entry of the rule dated from windowbegin to
    // windowlast (both included, windowlast the month's last day) makes it done.
    QDate windowbegin, windowlast;
};

// A generated entry from a statement whose columns are iday, Item, suip, jichul, code and
// CodeName, in that order (num stays 0).
listentry readgeneratedrow(const db::statement& s);

// The header format string of both grids of the due-list window.
extern const QString listformat;

// Every month in which a short rule fell due and has no generated entry: rules in the order of
// the rule statement, within a rule its months ascending. Throws on a failure.
std::vector<listentry> duelist(db::connection& book, const QDate& today);

// The rules still due later in today's month: started by today, not ended before today, and
// whose due day this month lies after today; each with that due date.
std::vector<listentry> laterthismonth(db::connection& book, const QDate& today);

// The generated entries dated in the month of anyday whose code has a sub list row, by date.
std::vector<listentry> monthentries(db::connection& book, const QDate& anyday);

// The display pattern, the whole-number one when none is set.
QString pattern(const QString& moneyformat);

// A text with every carriage return and every line feed turned into one blank each.
QString oneline(const QString& memo);

// "YYYY MMM" + suffix, e.g. "2024 Apr, Data that will be added".
QString monthcaption(const QDate& d, const QString& suffix);

// Cells of a data row: Num, Date "YYYY-MM-DD", Item, Income, Expense, Sub List, Memo.
QStringList listcells(const listentry& e, int num, const QString& moneyformat);

struct sums {
    moneysum suip, jichul;
};
// The totals of the stored amounts (exact, also past the range of one amount).
template <class T> sums totalof(const std::vector<T>& rows) {
    sums s;
    for (const T& r : rows) {
        if (r.suip) s.suip += *r.suip;
        if (r.jichul) s.jichul += *r.jichul;
    }
    return s;
}

// The "Total amount" row: the text in column itemcol, the income and expense totals in the two
// columns after it, the other cells of ncols empty.
QStringList totalcells(const sums& s, int ncols, int itemcol, const QString& moneyformat);

} // namespace gildfern::recurring
