#pragma once
// The type a printout is printed in, and its tables' columns in parts where a page cannot hold
// them at the least type: a page of a print reads at 8 pt or more. The names are cut first (plan),
// then the type gives way from its size down to 8 pt; a table still too wide then prints its
// columns in parts, one after the other, each part with the columns that name the rows again. A
// print meant for one page takes the largest type up to its size that holds it on one page, never
// below 8 pt: what does not hold there runs on by rows (printpages).
#include "platform/printdoc.h"

#include <QSizeF>
#include <functional>
#include <vector>

namespace gildfern {

// The print font at a size as the page measures it.
struct printmeasure {
    double column = 1;                           // width of one character column, in the page's units
    double linespacing = 1;                      // height of a printed line, in the page's units
    std::function<double(const QString&)> width; // a text's width, in columns
};

struct printfit {
    qreal size = 0;               // the type's point size
    std::vector<printdoc> parts;  // what is printed, one part after the other: the document, or its
                                  // tables' columns in parts (bycolumns)
    std::vector<printplan> plans; // where each part's texts go
};

// The type and parts for a page of `page` size (in the units of the measures, as the pictures'
// heights): measure(size) gives the font at a point size.
printfit fitprint(const printdoc& doc, const QSizeF& page, const std::function<printmeasure(qreal)>& measure,
                  const std::function<double(const QImage&)>& pictureheight);

// The document with every table wider than `room` columns (as plan lays it out, its names cut)
// printed in parts of its columns: each part holds the columns that name the rows (those before
// its first figure column) and as many of the others, in their order, as `room` holds, the parts
// as even as that allows. Each part is the whole document, its lines outside the tables repeated
// and a table that needs no parts in the first part only; the table's headings and totals stay
// as they were, and a rule reaches across the part's columns. The document alone when no table
// needs parts.
std::vector<printdoc> bycolumns(const printdoc& doc, const std::function<double(const QString&)>& width,
                                double room);

} // namespace gildfern
