#pragma once
// Cell texts that a grid asks for when it draws a cell, so that a long list need not have every
// text made before it shows. Rows count from 1, as the grid's data rows do.
#include <QString>
#include <QtGlobal>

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
};

} // namespace gildfern
