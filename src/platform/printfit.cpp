#include "platform/printfit.h"

#include "platform/printpages.h"

#include <algorithm>

namespace gildfern {

namespace {

using columns = std::vector<printdoc::tablecolumn>;
using widthfn = std::function<double(const QString&)>;

// The columns that name a table's rows: those before its first figure column.
std::size_t namecount(const columns& cols) {
    std::size_t p = 0;
    while (p < cols.size() && !cols[p].figure)
        ++p;
    return p;
}

// A part of a table's columns: the columns naming the rows and those from `from` up to `to`.
struct span {
    std::size_t from = 0, to = 0;
};

// How far the part's columns move left: its first column stands where the table's first column
// after the names stood.
int shiftof(const columns& cols, std::size_t names, span s) {
    return s.from < cols.size() && names < cols.size() ? cols[s.from].stop - cols[names].stop : 0;
}

columns partcolumns(const columns& cols, std::size_t names, span s) {
    columns out(cols.begin(), cols.begin() + std::ptrdiff_t(names));
    const int shift = shiftof(cols, names, s);
    for (std::size_t c = s.from; c < s.to; ++c)
        out.push_back({cols[c].stop - shift, cols[c].figure});
    return out;
}

std::vector<QString> parttexts(const printdoc::item& it, std::size_t names, span s) {
    std::vector<QString> out;
    const auto text = [&](std::size_t c) { return c < it.pieces.size() ? it.pieces[c].text : QString(); };
    for (std::size_t c = 0; c < names; ++c)
        out.push_back(text(c));
    for (std::size_t c = s.from; c < s.to; ++c)
        out.push_back(text(c));
    return out;
}

// Whether table k's rows in a part of its columns hold the room.
bool holds(const printdoc& doc, std::size_t k, std::size_t names, span s, const widthfn& width, double room) {
    printdoc d;
    d.onepage = doc.onepage;
    d.table(partcolumns(doc.tables()[k], names, s));
    for (const auto& it : doc.items())
        if (it.table == int(k) && !it.rule) d.row(parttexts(it, names, s));
    return plan(d, width, room).widest <= room + 0.02;
}

// The parts of table k's columns, each holding the room; one when the table holds it whole.
std::vector<span> partsof(const printdoc& doc, std::size_t k, const widthfn& width, double room) {
    const columns& cols = doc.tables()[k];
    const std::size_t names = namecount(cols), n = cols.size();
    if (names == 0 || names >= n || holds(doc, k, names, {names, n}, width, room)) return {{names, n}};
    // As many columns as each part holds, in turn (a part holds one at least) ...
    std::vector<span> greedy;
    for (std::size_t from = names; from < n;) {
        std::size_t to = from + 1;
        while (to < n && holds(doc, k, names, {from, to + 1}, width, room))
            ++to;
        greedy.push_back({from, to});
        from = to;
    }
    // ... then spread evenly over as many parts, where they hold so.
    const std::size_t parts = greedy.size(), count = n - names;
    std::vector<span> even;
    for (std::size_t j = 0, from = names; j < parts; ++j) {
        const std::size_t take = count / parts + (j < count % parts ? 1 : 0);
        even.push_back({from, from + take});
        from += take;
    }
    for (const span& s : even)
        if (!holds(doc, k, names, s, width, room)) return greedy;
    return even;
}

// The column a rule of a part starts at: where its column went, or the part's first column after
// the names when its column is not in the part.
int rulestart(const columns& cols, std::size_t names, span s, int column) {
    std::size_t holder = 0;
    for (std::size_t c = 0; c < cols.size() && cols[c].stop <= std::max(column, 1); ++c)
        holder = c;
    if (holder < names || cols.empty()) return column;
    if (holder >= s.from && holder < s.to) return column - shiftof(cols, names, s);
    return names < cols.size() ? cols[names].stop : column;
}

} // namespace

std::vector<printdoc> bycolumns(const printdoc& doc, const widthfn& width, double room) {
    std::vector<std::vector<span>> spans;
    std::size_t parts = 1;
    for (std::size_t k = 0; k < doc.tables().size(); ++k) {
        spans.push_back(partsof(doc, k, width, room));
        parts = std::max(parts, spans.back().size());
    }
    if (parts <= 1) return {doc};
    std::vector<printdoc> out;
    for (std::size_t j = 0; j < parts; ++j) {
        printdoc d;
        d.title = doc.title;
        d.orientation = doc.orientation;
        d.fontsize = doc.fontsize;
        d.onepage = doc.onepage;
        int current = -1;
        for (const auto& it : doc.items()) {
            if (!it.picture.isNull()) {
                d.picture(it.picture);
                continue;
            }
            if (it.table < 0 || std::size_t(it.table) >= spans.size()) {
                d.line(it.pieces);
                continue;
            }
            const std::size_t k = std::size_t(it.table);
            const std::vector<span>& sp = spans[k];
            const bool whole = sp.size() == 1;
            if (whole ? j != 0 : j >= sp.size()) continue;
            const span s = whole ? sp.front() : sp[j];
            const columns& cols = doc.tables()[k];
            const std::size_t names = namecount(cols);
            if (current != it.table) {
                d.table(partcolumns(cols, names, s));
                current = it.table;
            }
            if (it.rule) {
                const printdoc::piece p = it.pieces.empty() ? printdoc::piece{} : it.pieces.front();
                // A rule reaches the part's right end, wherever it starts (see plan).
                d.rule(whole ? int(p.text.size()) : 1,
                       whole ? p.column : rulestart(cols, names, s, p.column));
            } else {
                d.row(parttexts(it, names, s));
                // The naming columns keep their places in every part.
                for (std::size_t c = 0; c < names && c < it.again.size(); ++c)
                    if (!it.again[c].isEmpty()) d.again(c, it.again[c]);
            }
            if (it.heading) d.heading();
            if (it.total) d.total();
        }
        out.push_back(std::move(d));
    }
    return out;
}

printfit fitprint(const printdoc& doc, const QSizeF& page, const std::function<printmeasure(qreal)>& measure,
                  const std::function<double(const QImage&)>& pictureheight) {
    printfit f;
    printmeasure m;
    // A hair less than the page: a cut text's measure may pass its room by a rounding error.
    const auto room = [&] { return page.width() / m.column - 0.02; };
    const auto layout = [&](qreal size) {
        f.size = size;
        m = measure(size);
        f.plans.clear();
        for (const printdoc& part : f.parts)
            f.plans.push_back(plan(part, m.width, room()));
    };
    const auto widest = [&] {
        double w = 0;
        for (const printplan& p : f.plans)
            w = std::max(w, p.widest);
        return w;
    };
    const auto fits = [&] { return widest() * m.column <= page.width(); };
    // The type made smaller just as far as the widest line needs, no smaller than `floor`. Metrics
    // of a scaled font are not exactly proportional: a few steps settle it.
    const auto shrink = [&](qreal floor) {
        for (int step = 0; step < 4 && !fits() && f.size > floor; ++step)
            layout(std::max(floor, f.size * page.width() / (widest() * m.column) * 0.99));
        if (!fits() && f.size > floor) layout(floor);
    };
    const qreal least = std::min(doc.fontsize, printdoc::leastsize);
    f.parts = {doc};
    layout(doc.fontsize);
    shrink(least);
    if (!fits()) {
        // The tables do not hold the page at the least type: their columns print in parts, in
        // the largest type up to the document's that the widest part holds.
        std::vector<printdoc> parts = bycolumns(doc, m.width, room());
        if (parts.size() > 1) {
            f.parts = std::move(parts);
            layout(doc.fontsize);
            shrink(least);
        }
        // What no part holds (a line outside the tables, names at their least) still prints
        // whole, the type as small as it needs.
        shrink(1);
    }
    if (!doc.onepage) return f;
    // Meant for one page: the type gives way to the page's height too, down to the least; each
    // part of its columns is a page of its own.
    const auto height = [&] {
        double h = 0;
        for (std::size_t i = 0; i < f.parts.size(); ++i)
            h = std::max(h, printheight(f.parts[i], f.plans[i], m.linespacing, pictureheight));
        return h;
    };
    const qreal floor = std::min(f.size, printdoc::leastsize);
    for (int step = 0; step < 6 && height() > page.height() && f.size > floor; ++step)
        layout(std::max(floor, f.size * page.height() / height() * 0.995));
    return f;
}

} // namespace gildfern
