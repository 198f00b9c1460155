#include "platform/printdoc.h"

#include <algorithm>
#include <cmath>

namespace gildfern {

printdoc& printdoc::line(std::vector<piece> pieces) {
    all.push_back(item{std::move(pieces), {}});
    return *this;
}

printdoc& printdoc::line(const std::vector<int>& stops, const std::vector<QString>& texts) {
    std::vector<piece> pieces;
    const size_t n = std::min(stops.size(), texts.size());
    for (size_t i = 0; i < n; ++i)
        pieces.push_back({stops[i], texts[i]});
    return line(std::move(pieces));
}

printdoc& printdoc::text(int column, const QString& s) {
    return line({piece{column, s}});
}

printdoc& printdoc::rule(int n, int column) {
    text(column, QString(std::max(n, 0), u'-'));
    all.back().table = current;
    all.back().rule = true;
    return *this;
}

printdoc& printdoc::empty(int count) {
    for (int i = 0; i < count; ++i)
        all.push_back(item{});
    return *this;
}

printdoc& printdoc::picture(const QImage& image) {
    all.push_back(item{{}, image});
    return *this;
}

printdoc& printdoc::table(std::vector<tablecolumn> columns) {
    tablecolumns.push_back(std::move(columns));
    current = int(tablecolumns.size()) - 1;
    return *this;
}

printdoc& printdoc::row(const std::vector<QString>& texts) {
    if (current < 0) return empty();
    const auto& columns = tablecolumns[std::size_t(current)];
    std::vector<piece> pieces;
    for (std::size_t i = 0; i < columns.size(); ++i)
        pieces.push_back({columns[i].stop, i < texts.size() ? texts[i] : QString()});
    line(std::move(pieces));
    all.back().table = current;
    return *this;
}

printdoc& printdoc::endtable() {
    current = -1;
    return *this;
}

std::vector<std::vector<printdoc::piece>> layoutline(const std::vector<printdoc::piece>& pieces,
                                                     const std::function<double(const QString&)>& width) {
    // Metrics of a scaled font are not exact multiples of a column: a text that ends exactly
    // at a stop must not push the next text to a new line.
    constexpr double slack = 0.01;
    std::vector<std::vector<printdoc::piece>> lines(1);
    double pos = 0; // next free position of the current line, in columns from the left edge
    for (const auto& p : pieces) {
        const int start = std::max(p.column, 1) - 1;
        if (pos > start + slack) {
            lines.emplace_back();
            pos = 0;
        }
        lines.back().push_back(p);
        pos = start + (p.text.isEmpty() ? 0 : width(p.text));
    }
    return lines;
}

namespace {

// A name is not cut shorter than this many columns.
constexpr double leastname = 12;
const QString cutend = QStringLiteral("\u2026");

// Where the columns of one table went: each column's left edge and width, in columns from the
// left edge of the printable area (the stops are the columns' places before).
struct tablelayout {
    std::vector<double> left, width;
    std::vector<int> stops;
    // How far the column holding position p (0-based) moved right.
    double shift(double p) const {
        double by = 0;
        for (std::size_t k = 0; k < stops.size() && stops[k] - 1 <= p + 0.01; ++k)
            by = left[k] - (stops[k] - 1);
        return by;
    }
};

tablelayout laytable(const std::vector<printdoc::tablecolumn>& columns,
                     const std::vector<const printdoc::item*>& rows,
                     const std::function<double(const QString&)>& width, double room) {
    const std::size_t n = columns.size();
    tablelayout t;
    t.left.assign(n, 0);
    t.width.assign(n, 0);
    for (const auto& c : columns)
        t.stops.push_back(std::max(c.stop, 1));
    std::vector<double> own(n, 0); // the room to the next stop, keeping a blank before it
    for (std::size_t i = 0; i + 1 < n; ++i)
        own[i] = std::max(0, t.stops[i + 1] - t.stops[i] - 1);
    for (const auto* r : rows)
        for (std::size_t i = 0; i < n && i < r->pieces.size(); ++i)
            if (!r->pieces[i].text.isEmpty()) t.width[i] = std::max(t.width[i], width(r->pieces[i].text));
    for (std::size_t i = 0; i < n; ++i)
        t.width[i] = std::max(t.width[i], own[i]);

    const auto rightend = [&] {
        double x = n ? t.stops[0] - 1 : 0;
        for (std::size_t i = 0; i < n; ++i)
            x += t.width[i] + (i + 1 < n ? 1 : 0);
        return x;
    };
    // Too wide for the room: the widest name column gives a column at a time.
    for (double over = rightend() - room; over > 0.001;) {
        std::size_t widest = n;
        for (std::size_t i = 0; i < n; ++i) {
            const double least = std::max(own[i], leastname);
            if (!columns[i].figure && t.width[i] > least + 0.001 &&
                (widest == n || t.width[i] > t.width[widest]))
                widest = i;
        }
        if (widest == n) break; // only figures and short names left: they stay whole
        const double by = std::min({1.0, over, t.width[widest] - std::max(own[widest], leastname)});
        t.width[widest] -= by;
        over -= by;
    }
    double x = n ? t.stops[0] - 1 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        t.left[i] = x;
        x += t.width[i] + 1;
    }
    return t;
}

// The text cut at its end, with the cut mark, to at most `room` columns.
QString cutto(const QString& text, double room, const std::function<double(const QString&)>& width) {
    if (width(text) <= room + 0.01) return text;
    QString t = text;
    while (!t.isEmpty() && width(t + cutend) > room + 0.01) {
        t.chop(1);
        if (!t.isEmpty() && t.back().isHighSurrogate()) t.chop(1); // a character is not split
    }
    while (t.endsWith(u' '))
        t.chop(1);
    return t + cutend;
}

} // namespace

printplan plan(const printdoc& doc, const std::function<double(const QString&)>& width, double room) {
    const auto& items = doc.items();
    std::vector<tablelayout> tables;
    for (std::size_t k = 0; k < doc.tables().size(); ++k) {
        std::vector<const printdoc::item*> rows;
        for (const auto& it : items)
            if (it.table == int(k) && !it.rule) rows.push_back(&it);
        tables.push_back(laytable(doc.tables()[k], rows, width, room));
    }

    printplan p;
    p.lines.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const printdoc::item& it = items[i];
        auto& out = p.lines[i];
        if (!it.picture.isNull()) continue;
        if (it.table >= 0 && std::size_t(it.table) < tables.size()) {
            const tablelayout& t = tables[std::size_t(it.table)];
            const auto& columns = doc.tables()[std::size_t(it.table)];
            printedline line;
            if (it.rule && !it.pieces.empty()) {
                const double start = std::max(it.pieces[0].column, 1) - 1;
                const double end = start + it.pieces[0].text.size();
                // Never shorter than it was, nor past the table's right end when it reached no further.
                const double right = t.left.empty() ? end : t.left.back() + t.width.back();
                const double from = start + t.shift(start);
                const double to = std::min(end + t.shift(end - 1), std::max(from + (end - start), right));
                line.push_back({from, QString(std::max(0, int(std::lround(to - from))), u'-')});
            } else {
                for (std::size_t c = 0; c < columns.size() && c < it.pieces.size(); ++c) {
                    const QString& text = it.pieces[c].text;
                    if (text.isEmpty()) continue;
                    if (columns[c].figure) {
                        line.push_back({t.left[c] + t.width[c] - width(text), text});
                    } else {
                        line.push_back({t.left[c], cutto(text, t.width[c], width)});
                    }
                }
            }
            out.push_back(std::move(line));
        } else {
            for (const auto& pieces : layoutline(it.pieces, width)) {
                printedline line;
                for (const auto& pc : pieces)
                    if (!pc.text.isEmpty()) line.push_back({double(std::max(pc.column, 1) - 1), pc.text});
                out.push_back(std::move(line));
            }
        }
        for (const printedline& l : out)
            for (const placed& pl : l)
                p.widest = std::max(p.widest, pl.at + width(pl.text));
    }
    return p;
}

} // namespace gildfern
