#include "platform/printdoc.h"

#include "platform/colfit.h"
#include "platform/textcut.h"

#include <algorithm>
#include <cmath>

namespace gildfern {

printdoc& printdoc::line(std::vector<piece> pieces) {
    item it;
    it.pieces = std::move(pieces);
    all.push_back(std::move(it));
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
    item it;
    it.picture = image;
    all.push_back(std::move(it));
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

printdoc& printdoc::heading() {
    for (auto it = all.rbegin(); it != all.rend() && it->table == current && current >= 0; ++it)
        it->heading = true;
    return *this;
}

printdoc& printdoc::total() {
    if (!all.empty() && all.back().table >= 0 && !all.back().rule) all.back().total = true;
    return *this;
}

printdoc& printdoc::again(std::size_t column, const QString& text) {
    if (all.empty() || all.back().table < 0 || all.back().rule) return *this;
    auto& texts = all.back().again;
    if (texts.size() <= column) texts.resize(column + 1);
    texts[column] = text;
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

// A text outside a table is not cut shorter than this many columns: its first twelve columns and
// the mark.
constexpr double leastname = textcut::keepchars + 1;
const QString cutend = QStringLiteral("\u2026");

// A name cut to its room as textcut cuts it, a number written as text (a phone, an account number,
// with its words) never cut through: such a text stands whole, and a cut that would end inside a
// number of a longer text is made shorter so that the number shows whole, down to the text's least
// (which the column's least holds).
QString numberswhole(const QString& text, const textcut::apart& a, double room,
                     const std::function<double(const QString&)>& width) {
    if (colfit::isnumber(text)) return text;
    const auto at = [&](double r) { return colfit::keepnumbers(text, textcut::cut(text, a, r, width)); };
    QString best = at(room);
    if (width(best) <= room + 1e-9) return best;
    best = colfit::keepnumbers(text, textcut::least(text, a));
    double lo = 0, hi = room;
    for (int step = 0; step < 24 && hi - lo > 0.01; ++step) {
        const double mid = (lo + hi) / 2;
        const QString s = at(mid);
        if (width(s) <= room + 1e-9) {
            best = s;
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return best;
}

// Where the columns of one table went: each column's left edge and width, in columns from the
// left edge of the printable area (the stops are the columns' places before).
struct tablelayout {
    std::vector<double> left, width;
    std::vector<QHash<QString, textcut::apart>> aparts; // per column of names, what its texts keep
    std::vector<int> stops;
    // How far the column holding position p (0-based) moved; left when a column before it was
    // narrowed below its room.
    double shift(double p) const {
        double by = 0;
        for (std::size_t k = 0; k < stops.size() && stops[k] - 1 <= p + 0.01; ++k)
            by = left[k] - (stops[k] - 1);
        return by;
    }
    double rightend() const { return left.empty() ? 0 : left.back() + width.back(); }
};

tablelayout laytable(const std::vector<printdoc::tablecolumn>& columns,
                     const std::vector<const printdoc::item*>& rows,
                     const std::function<double(const QString&)>& width, double room, bool tight) {
    const std::size_t n = columns.size();
    tablelayout t;
    t.left.assign(n, 0);
    t.width.assign(n, 0);
    for (const auto& c : columns)
        t.stops.push_back(std::max(c.stop, 1));
    std::vector<double> own(n, 0); // the room to the next stop, keeping a blank before it
    for (std::size_t i = 0; i + 1 < n; ++i)
        own[i] = std::max(0, t.stops[i + 1] - t.stops[i] - 1);
    std::vector<double> need(n, 0); // the widest text of each column
    for (const auto* r : rows)
        for (std::size_t i = 0; i < n && i < r->pieces.size(); ++i)
            if (!r->pieces[i].text.isEmpty()) need[i] = std::max(need[i], width(r->pieces[i].text));
    // A print read at a glance on one page sets its figures no wider than they are: its stops are
    // where the columns would stand with the widest sums.
    for (std::size_t i = 0; i < n; ++i)
        t.width[i] = tight && columns[i].figure ? need[i] : std::max(need[i], own[i]);
    // The least of a column of names: every name whole or its first twelve columns and what
    // tells it apart from the others, so that no two read the same once cut.
    t.aparts.resize(n);
    std::vector<double> least(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (columns[i].figure) continue;
        std::vector<QString> texts;
        for (const auto* r : rows)
            if (i < r->pieces.size()) texts.push_back(r->pieces[i].text);
        t.aparts[i] = textcut::aparts(texts);
        for (const QString& text : texts)
            if (!text.isEmpty())
                least[i] = std::max(
                    least[i],
                    width(colfit::isnumber(text)
                              ? text
                              : colfit::keepnumbers(text, textcut::least(text, t.aparts[i].value(text)))));
    }

    const auto rightend = [&] {
        double x = n ? t.stops[0] - 1 : 0;
        for (std::size_t i = 0; i < n; ++i)
            x += t.width[i] + (i + 1 < n ? 1 : 0);
        return x;
    };
    // Too wide for the room: the columns give, a column at a time, in three rounds, each only as
    // far as the table is still too wide. First every column, figures too, gives the room its
    // texts leave free, the most first, so that the columns after it move left of their stops:
    // nothing is lost but the stops. Then the names longer than their room to the next stop are
    // cut, the widest first, to that room; then every name, the widest first, down to its first
    // twelve columns. A cut name is easier read than a smaller type; the figures are never
    // cut: what they need the type gives.
    struct round {
        std::function<double(std::size_t)> least; // how narrow a column may get in this round
        bool byfree;                              // the column with most free room first, else the widest
        bool names;                               // only the columns of names give
    };
    const std::vector<round> rounds{
        {[&](std::size_t i) { return need[i]; }, true, false},
        {[&](std::size_t i) { return std::max(own[i], least[i]); }, false, true},
        {[&](std::size_t i) { return least[i]; }, false, true},
    };
    // Whole columns of room: a rule reaching the table's end has a whole number of characters.
    double over = rightend() - std::floor(room + 0.01);
    for (const round& r : rounds)
        while (over > 0.001) {
            std::size_t pick = n;
            double best = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double free = t.width[i] - r.least(i);
                if ((r.names && columns[i].figure) || free <= 0.001) continue;
                const double key = r.byfree ? free : t.width[i];
                if (pick == n || key > best) {
                    pick = i;
                    best = key;
                }
            }
            if (pick == n) break;
            const double by = std::min({1.0, over, t.width[pick] - r.least(pick)});
            t.width[pick] -= by;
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

// A printed line is one line of the page: a line break inside a text (CR LF, CR, LF, a vertical
// tab, a form feed, a next-line, line or paragraph separator) prints as one blank.
bool breaks(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString oneline(const QString& text) {
    if (std::none_of(text.begin(), text.end(), breaks)) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaks(text[i])) {
            out += text[i];
            continue;
        }
        out += u' ';
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    }
    return out;
}

// The items with every text on one line; the same items when none breaks.
const std::vector<printdoc::item>& onelines(const std::vector<printdoc::item>& items,
                                            std::vector<printdoc::item>& copy) {
    const auto broken = [](const printdoc::item& it) {
        const auto broke = [](const QString& t) { return std::any_of(t.begin(), t.end(), breaks); };
        return std::any_of(it.pieces.begin(), it.pieces.end(),
                           [&](const printdoc::piece& p) { return broke(p.text); }) ||
               std::any_of(it.again.begin(), it.again.end(), broke);
    };
    if (std::none_of(items.begin(), items.end(), broken)) return items;
    copy = items;
    for (auto& it : copy) {
        for (auto& p : it.pieces)
            p.text = oneline(p.text);
        for (auto& a : it.again)
            a = oneline(a);
    }
    return copy;
}

} // namespace

printplan plan(const printdoc& doc, const std::function<double(const QString&)>& width, double room) {
    std::vector<printdoc::item> copy;
    const auto& items = onelines(doc.items(), copy);
    std::vector<tablelayout> tables;
    for (std::size_t k = 0; k < doc.tables().size(); ++k) {
        std::vector<const printdoc::item*> rows;
        for (const auto& it : items)
            if (it.table == int(k) && !it.rule) rows.push_back(&it);
        tables.push_back(laytable(doc.tables()[k], rows, width, room, doc.onepage));
    }

    printplan p;
    p.lines.resize(items.size());
    p.opening.resize(items.size());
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
                // From where the column holding its start went to the table's right end at least;
                // a rule that reached past the table's end still does, by no more than its length.
                const double right = t.left.empty() ? end : t.rightend();
                const double from = start + t.shift(start);
                const double to =
                    std::max(right, std::min(end + t.shift(end - 1), std::max(from + (end - start), right)));
                line.push_back({from, QString(std::max(0, int(std::lround(to - from))), u'-')});
            } else {
                // The row as printed, with the texts it leaves to the row above or without.
                const auto texts = [&](bool opening) {
                    printedline l;
                    for (std::size_t c = 0; c < columns.size() && c < it.pieces.size(); ++c) {
                        QString text = it.pieces[c].text;
                        if (opening && text.isEmpty() && c < it.again.size()) text = it.again[c];
                        if (text.isEmpty()) continue;
                        if (columns[c].figure) {
                            l.push_back({t.left[c] + t.width[c] - width(text), text});
                        } else {
                            l.push_back(
                                {t.left[c], numberswhole(text, t.aparts[c].value(text), t.width[c], width)});
                        }
                    }
                    return l;
                };
                line = texts(false);
                if (std::any_of(it.again.begin(), it.again.end(),
                                [](const QString& a) { return !a.isEmpty(); }))
                    p.opening[i] = texts(true);
            }
            out.push_back(std::move(line));
        } else {
            for (const auto& pieces : layoutline(it.pieces, width)) {
                printedline line;
                for (const auto& pc : pieces) {
                    if (pc.text.isEmpty()) continue;
                    const double at = std::max(pc.column, 1) - 1;
                    // A text running past the page is cut there, as a table's names are, before
                    // the type would shrink for it; one that starts too far right to keep twelve
                    // characters is left whole.
                    const bool past = at + width(pc.text) > room + 0.01 && room - at >= leastname;
                    line.push_back({at, past ? cutto(pc.text, room - at, width) : pc.text});
                }
                out.push_back(std::move(line));
            }
        }
        for (const placed& pl : p.opening[i])
            p.widest = std::max(p.widest, pl.at + width(pl.text));
        for (const printedline& l : out)
            for (const placed& pl : l)
                p.widest = std::max(p.widest, pl.at + width(pl.text));
    }
    return p;
}

} // namespace gildfern
