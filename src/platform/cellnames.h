#pragma once
// Spreadsheet cell names ("A1", "DZ5", "AAA70000") for any column and row from 1 on.
#include <QString>

namespace gildfern {

// Column letters: 1 "A" .. 26 "Z", 27 "AA" .. 702 "ZZ", 703 "AAA" ...
// Throws std::out_of_range for a column below 1.
QString cellcol(int nowcol);

// The cell name of column `nowcol` and row `nowrow` (both counted from 1).
// Throws std::out_of_range for a column or row below 1.
QString makecell(int nowcol, int nowrow);

// "A1:G1": the range from the first cell to the second.
QString cellrange(int c1, int r1, int c2, int r2);

// Kept for the windows' load order; names are computed on each call, so there is nothing to fill.
inline void firstcell() {}

} // namespace gildfern
