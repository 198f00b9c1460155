#pragma once
// The ledger print of the main window's "Print(&P)" menu entry.
#include "ledger/ledgergrid.h"

#include <QString>
#include <vector>

class QWidget;

namespace gildfern::ledger {

// With no listed row: "No data available to print!" and false. Otherwise the print dialog, then
// each chosen copy as a print job of its own in the chosen orientation. False on Cancel (quiet) or
// when not every copy was printed (the print has said so).
bool printledger(const std::vector<row>& rows, const QString& moneyformat, QWidget* parent);

} // namespace gildfern::ledger
