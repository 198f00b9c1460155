#pragma once
// The free search over the ledger of the open book: a date range, a text within the item, a
// group or sub list, and an amount condition, any of them combined. Every typed value is bound,
// never part of the statement: quotes, "%" and "_" in the item text are searched for as they
// stand. The result rows carry their keys and stored amounts; the totals are exact sums.
#include "books/ledgeritem.h"
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace gildfern::search {

// The result grid's header format.
extern const QString gridformat;
// Messages of a refused search.
extern const QString reverseddatestext; // "Starting date must be the same or before the ending date."
extern const QString nooptiontext;      // "No search option found"

// The amount condition, in the order of the condition list.
enum class comparison { exact, atleast, atmost, greater, smaller };
// Which amount the condition looks at.
enum class amountkind { income, expense, both };

// The condition list's entries, in comparison order.
QStringList comparisonentries();

struct options {
    bool usedate = false;
    QDate from, to; // both days included
    bool usecode = false;
    QString group;   // the group character
    QString subcode; // a sub list of the group; empty: every code of the group
    QString item;    // in use when not empty
    QString amount;  // in use when not empty; as typed
    amountkind kind = amountkind::expense;
    comparison cmp = comparison::exact;
};

struct founditem {
    std::int64_t idx = 0;
    QDate iday;
    QString item;
    std::optional<money> suip, jichul;
    QString codename; // empty when the sub list has no name
};

enum class refusal { none, reverseddates, nooption, badamount };

using bindvalue = std::variant<QString, QDate, money>;

// The statement of a search and its values in binding order, or why the search is refused.
struct prepared {
    refusal refused = refusal::none;
    QString sql;
    // The same items without the join to the sub lists and without order, with the same values
    // (idx, iday, Item, suip, jichul, code), for a read that names and orders them itself.
    QString passsql;
    std::vector<bindvalue> values;
};
// widedates: the date range takes in most of the book (see db::spansmost), so the items are
// better read in one pass than through the date index; a search without dates always is.
prepared preparesearch(const options& o, bool newestfirst, bool widedates = false);
// The items the statement p.sql lists (p not refused), in its order, named by its join.
std::vector<founditem> readstatement(db::connection& book, const prepared& p);

struct result {
    refusal refused = refusal::none;
    std::vector<founditem> rows;
};

// Runs the search: items whose code has a sub list row, newest day first (newestfirst) or oldest
// first, items of one day by their text. No limit on the number of rows.
result runsearch(db::connection& book, const options& o, bool newestfirst);

// The message of a refusal ("Please use numbers only!" for an amount that is not a number).
QString refusalmessage(refusal r);

// "Search result  (found :n)".
QString heading(std::size_t found);

struct totals {
    moneysum income, expense;
};
totals sumof(const std::vector<founditem>& rows);

// The grid rows below the titles: one row per item (number, date, item, income, expense, sub
// list) and, when there are items, the total row ("Total amount" and the two totals).
std::vector<QStringList> gridrows(const std::vector<founditem>& rows, const QString& moneyformat);

// Deletes one ledger item by its key; true when it was there.
bool deleteitem(db::connection& book, std::int64_t idx);
// Deletes the item the user chose only when the book still holds it as the list showed it (its
// day, item text, amounts and sub list name), the check and the delete in one transaction; else
// deletes nothing and says what became of it.
books::asseen deleteasseen(db::connection& book, const founditem& seen);

} // namespace gildfern::search
