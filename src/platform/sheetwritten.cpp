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
        if (spread.count(k)) continue;
        const style& look = book->styleof(c.styleid);
        double need = 0;
        if (const double* d = std::get_if<double>(&c.v))
            need = figurewidth(shownnumber(*d, look.numberformat), look.fontsize);
        else if (const money* m = std::get_if<money>(&c.v))
            need = figurewidth(shownnumber(double(m->raw()) / double(money::scale), look.numberformat),
                               look.fontsize);
        else if (const QString* s = std::get_if<QString>(&c.v); s && c.whole)
            need = textwidth(*s, look.fontsize);
        else
            continue;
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

QString worksheet::writtentitle(std::uint64_t key, const QString& text,
                                const std::map<int, double>& written) const {
    const int row = int(key >> 32), col = int(key & 0xFFFFFFFFu);
    int last = col;
    for (const area& m : merges_)
        if (m.row1 == row && m.col1 == col) last = m.col2;
    double across = 0;
    for (int c = col; c <= last; ++c) {
        const auto w = written.find(c);
        across += w == written.end() ? defaultcolumnwidth : w->second;
    }
    auto it = cells_.find(key);
    const double size = book->styleof(it == cells_.end() ? defaultid : it->second.styleid).fontsize;
    return fittedtitle(text, across, size);
}

QString worksheet::writtentext(int row, int col) const {
    auto it = cells_.find(keyof(row, col));
    if (it == cells_.end()) return QString();
    const QString* s = std::get_if<QString>(&it->second.v);
    if (!s) return QString();
    return it->second.title ? writtentitle(it->first, *s, writtenwidths()) : *s;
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
    if (p.fitwidth) return p;
    // The printed columns: up to the last that holds a cell or a merge.
    int last = 0;
    for (const auto& [k, c] : cells_)
        last = std::max(last, int(k & 0xFFFFFFFFu));
    for (const area& m : merges_)
        last = std::max(last, m.col2);
    const auto scale = [&](const std::map<int, double>& set) {
        std::vector<double> columns;
        for (int c = 1; c <= last; ++c) {
            const auto w = set.find(c);
            columns.push_back(w == set.end() ? defaultcolumnwidth : w->second);
        }
        // Unset margins are the file's default, 0.7 inch.
        return fitscale(columns, p.papersize, p.orient == pagesetup::orientation::landscape,
                        p.leftmargin.value_or(0.7), p.rightmargin.value_or(0.7));
    };
    const int fit = scale(writtenwidths());
    if (p.zoom > 0) {
        if (fit >= leastzoom) {
            p.zoom = 0;
            p.fitwidth = true;
        } else {
            p.zoom = std::max(p.zoom, leastzoom);
        }
    } else if (fit < 100 && fit >= leastzoom && scale(widths) >= 100) {
        // Laid out to be one page wide at full size, the figures widened it past the page.
        p.fitwidth = true;
    }
    return p;
}

} // namespace gildfern::sheet
