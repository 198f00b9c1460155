#pragma once
// The main window's grid fill without its widgets: the totals strip, the month caption, the
// list (with the pass that finds its column widths, which the window runs on another thread
// for a long list), the cell texts of the first screenful and the status bar's day sums, as
// main::displaygrid and the first paint of its grid make them.
#include "ledger/ledgergrid.h"
#include "ledger/listing.h"

#include <QStringList>
#include <vector>

namespace gildfern::bench {

struct filledgrid {
    QString caption, monthincome, monthexpense, balance, statusbar;
    ledger::listing list;
    std::vector<QString> shown; // the texts of the first screenful
};

// from: the start date; input: the input date of the status bar.
void fillgrid(db::connection& book, const QDate& from, const QDate& input, const QString& moneyformat,
              filledgrid& out);

} // namespace gildfern::bench
