#pragma once
// Printouts of the report grids: two empty lines, the title, an empty line, the header words
// at fixed stops, a rule, every grid row at the same stops (a group's name on its first row
// only, a shorter rule after each "Sub-total" row) and a closing rule.
#include "platform/printdoc.h"

#include <QStringList>
#include <vector>

namespace gildfern::reports {

struct printlayout {
    std::vector<int> stops; // the group's name, the sub list's, then one per column of figures
    QStringList headers;
    int rule = 108;                                      // rule under the header and at the end
    int shortrule = 97;                                  // rule after a "Sub-total" row, at the second stop
    std::optional<QPageLayout::Orientation> orientation; // preset of the print dialog
    bool onepage = false; // the print is meant to hold on one page (see printdoc::onepage)
};

// The monthly and customized prints are preset to landscape as well: A4 portrait cannot hold
// their columns with billion sums and names of 22 characters at 8 pt.
printlayout monthlyprint();
printlayout customprint(int startyear);
printlayout yearlyprint(); // the yearly budget and yearly reports

// "There is no data to print!"
extern const QString nodatatoprint;

// One copy of the printout; gridrows holds the grid's rows from row 0 (the header). The header
// words and the rule under them head every page the rows run to.
printdoc reportdoc(const printlayout& l, const QString& title, const std::vector<QStringList>& gridrows);

} // namespace gildfern::reports
