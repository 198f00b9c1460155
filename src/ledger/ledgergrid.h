#pragma once
// The ledger of the open account book as the main window lists it: the entries from a start
// date on with their running balance and date bands, the totals below the list and the day
// sums of the status bar. Everything is computed from the stored amounts; the display pattern
// only formats.
#include "platform/cellsource.h"
#include "platform/db.h"
#include "platform/money.h"
#include "platform/moneysum.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::ledger {

// Column titles and widths of the ledger grid.
extern const QString gridformat;
// The grid's columns, named once: every cell text, length, band and fit is asked by these.
enum gridcol : int {
    colnumber,  // the row's number
    coldate,    // the day as stored
    colitem,    //
    colincome,  // suip
    colexpense, // jichul
    colbalance, // the running balance
    colsub,     // the sub list name
    gridcols,
};
// The fits of every column (ledger/fitcolumn.h).

struct totals {
    // Totals of stored amounts may pass the range of one amount; they show as "Out of range".
    moneysum allincome, allexpense;     // the whole book
    moneysum monthincome, monthexpense; // the calendar month of the start date
    moneysum balance() const { return allincome - allexpense; }
};

// The sums of the whole book and of the calendar month of `from` (December rolls into January).
totals readtotals(db::connection& book, const QDate& from);

// "This Month(Apr 2000) ": the caption of the month strip.
QString monthcaption(const QDate& from);

struct row {
    std::int64_t idx = 0;
    QString day; // "YYYY-MM-DD" as stored
    QString item;
    std::optional<money> suip, jichul;
    moneysum balance;  // the book's balance after this entry
    QString codename;  // empty when the code has no named sub list
    bool band = false; // on a date band that takes the band colour

    QDate date() const;
};

// The sub list names of the book by code. A code is found without regard to the case of its
// letters, as SQL compares codes; where several rows share a code, the first named one counts.
struct subnames {
    QHash<QString, QString> names;           // by code with its letters in lower case
    QString name(const QString& code) const; // empty for a code without a named sub list
};
subnames readsubnames(db::connection& book);
// Whether the book names its sub lists as `known` does (as readsubnames would read them).
bool samesubnames(db::connection& book, const subnames& known);

// Every entry dated on or after `from`, in display order: newest first when `newestfirst`, else
// oldest first. Within a day the entry added last counts as the newer one. `balance` is the
// current balance of the whole book (the balance after the newest entry). Entries whose code
// has no sub list are listed too, with an empty name. One statement, read once, and the sub
// list names read once.
std::vector<row> readrows(db::connection& book, const QDate& from, moneysum balance, bool newestfirst);

// The seven cell texts of a grid row: number, date, item, income, expense, balance, sub list.
QStringList celltexts(const row& r, int num, const QString& moneyformat);
// One of them (col 0..6).
QString celltext(const row& r, int num, int col, const QString& moneyformat);

// The length of celltext(r, num, col) as the grid's column fitting counts it (for an amount, a
// figure that grows with its digits rather than the formatted text's length).
int celllength(const row& r, int num, int col, const QString& moneyformat);
// That length for an amount or a balance; with the pattern read once for many amounts.
int amountlength(moneysum v, const QString& pattern);
struct amountpattern {
    int decimals = 0;
    bool grouped = false; // thousands separated
};
int amountlength(moneysum v, const amountpattern& pattern);

// The cell texts of listed rows, made when the grid draws a cell rather than all beforehand:
// grid row n (from 1) is rows[n - 1] with number n. A row on a date band has bandcolour behind
// its columns 1 to 6.
struct gridcells : cellsource {
    const std::vector<row>* rows = nullptr;
    QString moneyformat;
    quint32 bandcolour = nocolour;
    QString text(int row, int col) const override;
    int length(int row, int col) const override;
    quint32 backcolor(int row, int col) const override;
};

// Reads listed rows newest first, giving each its running balance and date band: the first row
// read shows `balance` and starts the bands, each later (older) one follows the one before.
class rowreader {
  public:
    explicit rowreader(moneysum balance) : next(balance) {}
    // Continues below an already listed oldest row.
    explicit rowreader(const row& oldest);
    // Reads the statement's rows (idx, iday, Item, suip, jichul, code) onto the end of `rows`.
    void read(db::statement& s, const subnames& names, std::vector<row>& rows);

  private:
    moneysum next;    // the balance of the next row read
    QString newerday; // the day of the row read last (shared by the rows of one day)
    bool odd = false; // its band
    bool any = false; // a row was read (or listed) before
};

// What an entry changes the balance by.
moneysum stepof(const row& r);

// The statements readrows runs, for comparisons (benchmarks).
QString rowsql();
QString subnamesql();

struct daysums {
    moneysum income, expense;
};
daysums readdaysums(db::connection& book, const QDate& day);

// The text of the status bar's first panel for a day.
QString sbartext(const QDate& day, const daysums& sums, const QString& moneyformat);

} // namespace gildfern::ledger
