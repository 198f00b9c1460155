#pragma once
// The main window's grid fill without its widgets: the totals strip, the month caption, the
// rows with their cell texts and the status bar's day sums, as main::displaygrid makes them.
#include "ledger/ledgergrid.h"

#include <QStringList>
#include <vector>

namespace gildfern::bench {

struct filledgrid {
    QString caption, monthincome, monthexpense, balance, statusbar;
    std::vector<ledger::row> rows;
    std::vector<QStringList> cells;
};

// from: the start date; input: the input date of the status bar.
void fillgrid(db::connection& book, const QDate& from, const QDate& input, const QString& moneyformat,
              filledgrid& out);

} // namespace gildfern::bench
