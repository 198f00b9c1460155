#pragma once
// Where a planned printout breaks into pages: a page holds what its height holds; a table that
// goes on to another page starts it with its heading again, and a rule goes with the row above
// it, a total with the rows above it up to one that is not a total, and a table's last row with
// the one above it, so that no page holds a rule or a heading without a row, a lone last row or
// totals whose rows stay behind.
#include "platform/printdoc.h"

#include <functional>
#include <vector>

namespace gildfern {

// One printed line of a page: line `line` of the printdoc item `item` (as plan laid it out), or
// the item's picture when line is -1.
struct pageline {
    std::size_t item = 0;
    int line = 0;
    bool operator==(const pageline&) const = default;
};
using printpage = std::vector<pageline>;

// The pages of a document laid out by plan: every printed line `lineheight` high, a picture as
// high as pictureheight gives, each page at most `height` high (a line or picture higher than a
// page gets a page of its own). When a table goes on past a page, the next page starts with the
// table's heading (its items marked heading) where the heading and the line after it fit a page;
// a rule or a total that would come first after it takes the lines above it along up to a row
// that is not a total, and the next page holds two rows of the table or more where it has them
// (the last row takes the one above it), as long as the page before keeps a row of its own.
std::vector<printpage> paginate(const printdoc& doc, const printplan& plan, double height, double lineheight,
                                const std::function<double(const QImage&)>& pictureheight);

// The height of all the document's lines and pictures on one page.
double printheight(const printdoc& doc, const printplan& plan, double lineheight,
                   const std::function<double(const QImage&)>& pictureheight);

} // namespace gildfern
