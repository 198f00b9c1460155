/*
 * Makes the text of a result cell on demand and keeps ready only the total row and what column
 * fitting needs. set takes the found items, works out the totals and drops the earlier fit; text
 * and length then serve single cells, with rows counted from 1 and the total row last. longest
 * builds the fit of all six columns on its first call and answers from it until set runs again.
 * length has to agree with the size of text for each cell, since longest chooses texts by length
 * alone.
 */
#include "search/foundcells.h"

#include "platform/dates.h"
#include "platform/digits.h"

namespace gildfern::search {

namespace {

// dates::ymd writes every date of the years 1 to 9999 in ten characters, and nothing else.
int datelength(const QDate& d) {
    static const qint64 first = QDate(1, 1, 1).toJulianDay(), last = QDate(9999, 12, 31).toJulianDay();
    if (!d.isValid()) return 0;
    const qint64 j = d.toJulianDay();
    return j >= first && j <= last ? 10 : 0;
}

} // namespace

// An absent amount gives an empty cell, while a stored zero goes through the pattern like other
// amounts. search::gridrows uses this function too, so both ways of filling the grid show the same
// texts.
QString celltext(const founditem& f, int num, int col, const QString& moneyformat) {
    switch (col) {
    case 0:
        return QString::number(num);
    case 1:
        return dates::ymd(f.iday);
    case 2:
        return f.item;
    case 3:
        return f.suip ? f.suip->format(moneyformat) : QString();
    case 4:
        return f.jichul ? f.jichul->format(moneyformat) : QString();
    case 5:
        return f.codename;
    default:
        return QString();
    }
}

void foundcells::set(std::vector<founditem> rows, const QString& moneyformat) {
    items = std::move(rows);
    pattern = moneyformat;
    shape = money::shapeof(moneyformat);
    // Cleared first, so that a list without items keeps no totals of the one before.
    total = {};
    if (!items.empty()) {
        const totals t = sumof(items);
        total[2] = QStringLiteral("Total amount");
        total[3] = t.income.format(moneyformat);
        total[4] = t.expense.format(moneyformat);
    }
    for (std::vector<sampled>& f : fits)
        f.clear();
    fitted = false;
}

QString foundcells::text(int row, int col) const {
    if (row < 1 || row > gridrows() || col < 0 || col > 5) return QString();
    // Has to come before the item lookup: with 3 items gridrows() is 4, and row 4 would index
    // items[3], past the end.
    if (row == gridrows()) return total[std::size_t(col)];
    return celltext(items[std::size_t(row) - 1], row, col, pattern);
}

int foundcells::length(int row, int col) const {
    if (row < 1 || row > gridrows() || col < 0 || col > 5) return 0;
    if (row == gridrows()) return int(total[std::size_t(col)].size());
    const founditem& f = items[std::size_t(row) - 1];
    switch (col) {
    case 0:
        return decimaldigits(std::uint64_t(row));
    case 1:
        return datelength(f.iday);
    case 2:
        return int(f.item.size());
    case 3:
        // Measured with the shape worked out once in set, so no amount is formatted just to learn
        // its length.
        return f.suip ? f.suip->formatlength(shape) : 0;
    case 4:
        return f.jichul ? f.jichul->formatlength(shape) : 0;
    default:
        return int(f.codename.size());
    }
}

// The texts the grid would pick by asking every row's length (see flexgrid::contentwidth): the
// longest, those as long as the shortest of them first in row order. A grid asks this of every
// column, so the lengths of all are found in one pass.
bool foundcells::longest(int col, std::vector<sampled>& out) const {
    if (col < 0 || col > 5) return false;
    if (!fitted) {
        const int n = gridrows();
        // One flat block, row after row: row 2, column 3 is at (2 - 1) * 6 + 3 = 9.
        std::vector<int> lengths(std::size_t(n) * 6);
        for (int r = 1; r <= n; ++r)
            for (int c = 0; c < 6; ++c)
                lengths[std::size_t(r - 1) * 6 + std::size_t(c)] = length(r, c);
        for (int c = 0; c < 6; ++c) {
            std::vector<int> count;
            for (int r = 1; r <= n; ++r) {
                const int len = lengths[std::size_t(r - 1) * 6 + std::size_t(c)];
                // count[len] is the number of cells of that length; it grows as longer ones turn
                // up.
                if (len >= int(count.size())) count.resize(std::size_t(len) + 1, 0);
                ++count[std::size_t(len)];
            }
            int least = 0, above = 0, atleast = 0;
            fitthreshold(count, least, above);
            std::vector<sampled>& f = fits[std::size_t(c)];
            for (int r = 1; r <= n; ++r) {
                const int len = lengths[std::size_t(r - 1) * 6 + std::size_t(c)];
                // Empty texts are skipped and those longer than least are kept. Texts exactly
                // least long fill the places left: were fitsample 5 and above 3, the first two in
                // row order would stay. The && lets atleast count only these.
                if (len == 0 || len < least || (len == least && atleast++ >= fitsample - above)) continue;
                f.push_back({r, text(r, c)});
            }
        }
        fitted = true;
    }
    out = fits[std::size_t(col)];
    return true;
}

} // namespace gildfern::search
