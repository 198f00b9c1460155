#include "common/gridfill.h"

#include <algorithm>

namespace gildfern::bench {

void fillgrid(db::connection& book, const QDate& from, const QDate& input, const QString& moneyformat,
              filledgrid& out) {
    const ledger::totals t = ledger::readtotals(book, from);
    out.caption = ledger::monthcaption(from);
    out.monthincome = t.monthincome.format(moneyformat);
    out.monthexpense = t.monthexpense.format(moneyformat);
    out.balance = t.balance().format(moneyformat);
    out.list.moneyformat = moneyformat;
    out.list.fill(book, from, t.balance(), true);
    // The window makes a cell's texts only when its grid draws the cell: a screenful (the
    // window shows about 30 rows) rather than every row.
    constexpr int screenful = 40;
    out.shown.clear();
    for (int r = 1; r <= std::min(int(out.list.size()), screenful); ++r)
        for (int c = 0; c < ledger::gridcols; ++c)
            out.shown.push_back(out.list.text(r, c));
    out.statusbar = ledger::sbartext(input, ledger::readdaysums(book, input), moneyformat);
}

} // namespace gildfern::bench
