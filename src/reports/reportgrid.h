#pragma once
// The report grid every report shows: the income group, then the expense groups in code order,
// each with one row per named sub list and a "Sub-total" row, and summary rows at the end.
// Builders fill a reportgrid in memory from a few grouped sums; a window copies it to its grid.
#include "platform/db.h"
#include "platform/money.h"
#include "platform/moneysum.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace gildfern::reports {

constexpr int groupcount = 36;
constexpr std::uint32_t subtotalcolour = 249 + 256 * 243 + 65536 * 249;
constexpr std::uint32_t summarycolour = 228 + 256 * 217 + 65536 * 234;

// "0".."9" for 0..9, "a".."z" for 10..35.
QChar groupchar(int i);
// The group number of a code by its first character (without case); -1 for none.
int groupindex(const QString& code);

struct subcode {
    QString code, name;
};
struct group {
    QChar ch;
    QString name;              // empty when the group has no named codekindtable row
    std::vector<subcode> subs; // the named sub lists, in the table's order
};
// The 36 groups with their names and named sub lists (two statements).
std::vector<group> readgroups(db::connection& book);

// Sums of one code's items; Null when no item (or only Null amounts) counted. A sum may pass
// the range of one amount and then shows as "Out of range".
struct codesums {
    std::optional<moneysum> suip, jichul;
    // The group's side: income for group "0", expense for the others.
    std::optional<moneysum> side(bool income) const { return income ? suip : jichul; }
};
using summap = std::unordered_map<QString, codesums>; // key: the code in lower case
// Sums per code of the items in [from, until); an invalid date leaves that end open.
summap sumsbycode(db::connection& book, const QDate& from, const QDate& until);
// Looks a code up in a summap.
codesums sumof(const summap& m, const QString& code);

// A code row's cell: the formatted sum, or the plain "0" when there was none.
QString celltext(const std::optional<moneysum>& sum, const QString& fmt);

enum class rowkind { lead, sub, subtotal, summary };

struct reportrow {
    rowkind kind = rowkind::sub;
    QStringList cells;       // every column from 0 (column 0: the sub code of a sub row)
    std::uint32_t shade = 0; // back colour of columns shadefrom..shadeto; 0 = none
    int shadefrom = 0, shadeto = -1;
};

struct reportgrid {
    QString format; // the header format string
    int cols = 0;
    int mergecol = 1;            // the column whose equal neighbours merge
    std::vector<reportrow> rows; // grid rows 1.. (row 0 is the header)
    QString title;               // the caption of Label3

    // Adds a row of `cols` empty cells; returns it.
    reportrow& addrow(rowkind kind);
    int rowcount() const { return int(rows.size()) + 1; } // as the grid counts, header included
    // Text of grid row r (1..), column c.
    const QString& at(int r, int c) const { return rows[std::size_t(r - 1)].cells[c]; }
};

} // namespace gildfern::reports
