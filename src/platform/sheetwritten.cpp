// What the file gets of a sheet beyond its cells: the columns' widths, the rows' heights and the
// page setup, each reckoned from what the cells hold.
#include "platform/sheet.h"
#include "platform/sheetfit.h"

#include <algorithm>
#include <set>

namespace gildfern::sheet {

std::map<int, double> worksheet::writtenwidths() const {
    std::map<int, double> out = widths;
    std::set<std::uint64_t> spread; // top left cells of merges across columns
    for (const area& m : merges_)
        if (m.col2 > m.col1) spread.insert(keyof(m.row1, m.col1));
    for (const auto& [k, c] : cells_) {
        double number = 0;
        if (const double* d = std::get_if<double>(&c.v))
            number = *d;
        else if (const money* m = std::get_if<money>(&c.v))
            number = double(m->raw()) / double(money::scale);
        else
            continue;
        if (spread.count(k)) continue;
        const style& look = book->styleof(c.styleid);
        const double need = figurewidth(shownnumber(number, look.numberformat), look.fontsize);
        const int col = int(k & 0xFFFFFFFFu);
        auto it = out.find(col);
        if (it != out.end())
            it->second = std::max(it->second, need);
        else if (need > defaultcolumnwidth)
            out[col] = need;
    }
    // The file holds no column wider than 255 characters.
    for (auto& [col, w] : out)
        w = std::min(w, 255.0);
    return out;
}

std::optional<double> worksheet::rowheight(int row) const {
    auto it = heights.find(row);
    return it == heights.end() ? std::nullopt : std::optional<double>(it->second);
}

std::map<int, double> worksheet::writtenheights() const {
    std::map<int, double> out = heights;
    std::set<std::uint64_t> spread; // top left cells of merges down rows
    for (const area& m : merges_)
        if (m.row2 > m.row1) spread.insert(keyof(m.row1, m.col1));
    for (const auto& [k, c] : cells_) {
        if (std::holds_alternative<std::monostate>(c.v) || spread.count(k)) continue;
        const style& look = book->styleof(c.styleid);
        int lines = 1;
        // A text shows its line feeds only where it wraps; otherwise it stays on one line.
        if (const QString* s = std::get_if<QString>(&c.v); s && look.wrap) lines += int(s->count(u'\n'));
        const double need = linesheight(lines, look.fontsize);
        const int row = int(k >> 32);
        auto it = out.find(row);
        if (it != out.end())
            it->second = std::max(it->second, need);
        else if (need > defaultrowheight)
            out[row] = need;
    }
    // The file holds no row higher than 409 points.
    for (auto& [row, h] : out)
        h = std::min(h, 409.0);
    return out;
}

pagesetup worksheet::writtenpage() const {
    pagesetup p = page_;
    if (p.papersize <= 0) p.papersize = papera4;
    if (p.zoom > 0 && !p.fitwidth) {
        // The printed columns: up to the last that holds a cell or a merge, at their written widths.
        int last = 0;
        for (const auto& [k, c] : cells_)
            last = std::max(last, int(k & 0xFFFFFFFFu));
        for (const area& m : merges_)
            last = std::max(last, m.col2);
        const std::map<int, double> written = writtenwidths();
        std::vector<double> columns;
        for (int c = 1; c <= last; ++c) {
            const auto w = written.find(c);
            columns.push_back(w == written.end() ? defaultcolumnwidth : w->second);
        }
        // Unset margins are the file's default, 0.7 inch.
        const int fit = fitscale(columns, p.papersize, p.orient == pagesetup::orientation::landscape,
                                 p.leftmargin.value_or(0.7), p.rightmargin.value_or(0.7));
        if (fit >= leastzoom) {
            p.zoom = 0;
            p.fitwidth = true;
        } else {
            p.zoom = std::max(p.zoom, leastzoom);
        }
    }
    return p;
}

} // namespace gildfern::sheet
