#include "platform/colfit.h"

#include <QRegularExpression>
#include <algorithm>

namespace gildfern::colfit {

namespace {

// Gives up each column's width above its texts, the columns with few texts before the others,
// in proportion to what each holds above them.
void giveupsurplus(const std::vector<column>& cols, std::vector<int>& shown, long long& total, int room) {
    const int n = int(cols.size());
    for (const bool few : {true, false}) {
        if (total <= room) return;
        long long surplus = 0;
        for (int c = 0; c < n; ++c)
            if (shown[c] > 0 && (cols[c].when == sparse) == few) surplus += shown[c] - cols[c].content;
        if (surplus <= 0) continue;
        const double scale = std::max(0.0, 1.0 - double(total - room) / double(surplus));
        for (int c = 0; c < n; ++c) {
            if (shown[c] == 0 || (cols[c].when == sparse) != few) continue;
            const int now = cols[c].content + int((shown[c] - cols[c].content) * scale);
            total -= shown[c] - now;
            shown[c] = now;
        }
    }
}

// Cuts the text columns of one order back to a common width, the widest first, never below
// their least, until the columns fit or the order has given all it can.
void cutorder(const std::vector<column>& cols, const std::vector<int>& least, std::vector<int>& shown,
              long long& total, int room, order o) {
    const int n = int(cols.size());
    const auto gives = [&](int c) { return shown[c] > 0 && cols[c].gives && cols[c].when == o; };
    // What capping this order's columns at width w gives back.
    const auto gain = [&](int w) {
        long long g = 0;
        for (int c = 0; c < n; ++c)
            if (gives(c)) g += std::max(0, shown[c] - std::max(w, least[c]));
        return g;
    };
    const long long excess = total - room;
    // The widest cap that gives back enough (0: all of this order to their least).
    int lo = 0, hi = *std::max_element(shown.begin(), shown.end());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (gain(mid) >= excess)
            lo = mid;
        else
            hi = mid - 1;
    }
    for (int c = 0; c < n; ++c)
        if (gives(c)) {
            const int now = std::min(shown[c], std::max(lo, least[c]));
            total -= shown[c] - now;
            shown[c] = now;
        }
}

} // namespace

std::vector<int> widths(const std::vector<column>& cols, int room, bool fit) {
    const int n = int(cols.size());
    std::vector<int> shown(n, 0);
    long long total = 0;
    int last = -1;
    for (int c = 0; c < n; ++c) {
        if (cols[c].set == 0) continue;
        shown[c] = std::max(cols[c].set, cols[c].content);
        total += shown[c];
        last = c;
    }
    fit = fit && room > 0;
    if (fit) giveupsurplus(cols, shown, total, room);
    if (fit && total > room) {
        std::vector<int> least(n, 0);
        long long leasttotal = 0;
        for (int c = 0; c < n; ++c) {
            least[c] = shown[c] > 0 ? std::min(shown[c], cols[c].gives ? cols[c].least : cols[c].content) : 0;
            leasttotal += cols[c].gives ? least[c] : shown[c];
        }
        if (leasttotal > room) {
            // Cutting would not spare the scroll: the texts stay whole, no column wider than
            // half the view.
            for (int c = 0; c < n; ++c)
                if (cols[c].gives && shown[c] > 0)
                    shown[c] = std::min(shown[c], std::max(room / 2, least[c]));
        } else {
            for (const order o : {sparse, plain, naming})
                if (total > room) cutorder(cols, least, shown, total, room, o);
        }
        total = 0;
        for (int c = 0; c < n; ++c)
            total += shown[c];
    }
    if (last >= 0 && room > 0 && total > room)
        shown[last] -= int(std::min<long long>(total - room, std::max(0, shown[last] - cols[last].content)));
    return shown;
}

order orderof(bool names, int filled, int rows) {
    if (names) return naming;
    return filled * 4 < rows ? sparse : plain;
}

bool isdate(const QString& text) {
    static const QRegularExpression date(QStringLiteral("^\\d{2,4}[-./]\\d{1,2}[-./]\\d{1,2}(\\D|$)"));
    return date.match(text).hasMatch();
}

} // namespace gildfern::colfit
