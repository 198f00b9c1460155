#pragma once
// Cell texts that a grid asks for when it draws a cell, so that a long list need not have every
// text made before it shows. Rows count from 1, as the grid's data rows do.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace gildfern {

class cellsource {
  public:
    virtual ~cellsource() = default;
    virtual QString text(int row, int col) const = 0;
    // The length of text(row, col), or a figure that grows with it: a grid fitting its columns
    // asks it of every row and makes the texts of the longest only.
    virtual int length(int row, int col) const { return int(text(row, col).size()); }
    // A cell's own background colour (red + 256 * green + 65536 * blue), or nocolour for the
    // grid's; a colour set on the cell itself comes first. Lets a long list colour its rows
    // without the grid keeping a colour per cell.
    static constexpr quint32 nocolour = 0xFFFFFFFFu;
    virtual quint32 backcolor(int, int) const { return nocolour; }

    // A grid fitting a column measures only its longest texts: every text longer than the
    // `fitsample`-th longest, and of those exactly as long as it the first in row order, up to
    // `fitsample` in all (fitthreshold). A source that knows them without being asked every
    // row's length gives them here (with their rows); false: the grid asks length() of every row.
    static constexpr int fitsample = 64;
    struct sampled {
        int row = 0;
        QString text;
    };
    virtual bool longest(int, std::vector<sampled>&) const { return false; }
};

// From the count of texts of each length (index = length): `least`, the shortest length that
// is measured, and `above`, how many texts are longer than it. Texts of length 0 are never
// measured; of those as long as `least` the first fitsample - above are.
inline void fitthreshold(const std::vector<int>& count, int& least, int& above) {
    least = int(count.size()) - 1;
    above = 0;
    while (least > 1 && above + count[least] < cellsource::fitsample)
        above += count[least--];
}

} // namespace gildfern
