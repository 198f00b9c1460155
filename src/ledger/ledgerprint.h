#pragma once
// The ledger printout: the listed entries as the grid shows them, at fixed character stops.
#include "ledger/ledgergrid.h"
#include "platform/printdoc.h"

#include <QString>
#include <vector>

namespace gildfern::ledger {

// Character columns of the seven grid columns (Num, Date, Item, Income, Expense, Balance,
// Sub List) on paper, and the length of the rules above and below the rows.
extern const std::vector<int> printstops;
constexpr int printrulelength = 108;
// The orientation the print dialog opens with: A4 portrait cannot hold the seven columns with
// billion sums and names of 22 characters at 8 pt; the user may still choose portrait there.
constexpr QPageLayout::Orientation printorientation = QPageLayout::Landscape;

// Shown instead of printing when nothing is listed.
extern const QString nothingtoprint; // "No data available to print!"

// The document of one copy (preset to printorientation): two empty lines, the caption of the start-date
// label, an empty line, the titles at the stops, a rule, one line per listed row (rows in display order,
// numbered 1..n from the top as the grid numbers them) and a closing rule.
printdoc printdocument(const std::vector<row>& rows, const QString& moneyformat);

} // namespace gildfern::ledger
