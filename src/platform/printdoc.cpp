#include "platform/printdoc.h"

#include <algorithm>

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
    return text(column, QString(std::max(n, 0), u'-'));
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

double widestline(const printdoc& doc, const std::function<double(const QString&)>& width) {
    double widest = 0;
    for (const auto& it : doc.items()) {
        if (!it.picture.isNull()) continue;
        for (const auto& printed : layoutline(it.pieces, width))
            for (const auto& p : printed)
                if (!p.text.isEmpty()) widest = std::max(widest, std::max(p.column, 1) - 1 + width(p.text));
    }
    return widest;
}

} // namespace gildfern
