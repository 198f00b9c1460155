#pragma once
// The ledger print of the main window's "Print(&P)" menu entry.
#include "ledger/ledgergrid.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace gildfern::ledger {

// With no listed row (`listed`): "No data available to print!" and false. Otherwise the print
// dialog at once (preset to printorientation), then the rows (`rows` reads them, and gives nothing when they
// were not read: stopped by the user, or it has said why), then each chosen copy as a print job of its own in
// the chosen orientation. False on Cancel (quiet), when the rows were not read, or when not every copy was
// printed (the print has said so).
using rowsreader = std::function<std::optional<std::vector<row>>()>;
bool printledger(std::size_t listed, const rowsreader& rows, const QString& moneyformat, QWidget* parent);

} // namespace gildfern::ledger
