#include "common/gridfill.h"

namespace gildfern::bench {

void fillgrid(db::connection& book, const QDate& from, const QDate& input, const QString& moneyformat,
              filledgrid& out) {
    const ledger::totals t = ledger::readtotals(book, from);
    out.caption = ledger::monthcaption(from);
    out.monthincome = t.monthincome.format(moneyformat);
    out.monthexpense = t.monthexpense.format(moneyformat);
    out.balance = t.balance().format(moneyformat);
    out.rows = ledger::readrows(book, from, t.balance(), true);
    out.cells.clear();
    out.cells.reserve(out.rows.size());
    for (std::size_t i = 0; i < out.rows.size(); ++i)
        out.cells.push_back(ledger::celltexts(out.rows[i], int(i) + 1, moneyformat));
    out.statusbar = ledger::sbartext(input, ledger::readdaysums(book, input), moneyformat);
}

} // namespace gildfern::bench
