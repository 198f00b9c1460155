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

// Shares `budget` pixels among the columns `which`, each between lo and hi: the widest common
// cap that fits, the pixels left over one each to the first columns that can take them. The
// total is min(budget, the sum of hi) and never below the sum of lo, and each width grows with
// the budget, never shrinks.
void share(const std::vector<int>& which, const std::vector<int>& lo, std::vector<int>& hi,
           long long budget) {
    const auto at = [&](int c, int cap) { return std::min(hi[c], std::max(lo[c], cap)); };
    const auto sum = [&](int cap) {
        long long s = 0;
        for (const int c : which)
            s += at(c, cap);
        return s;
    };
    int top = 0;
    for (const int c : which)
        top = std::max(top, hi[c]);
    if (sum(top) <= budget) return;
    int cap = 0, above = top;
    while (cap < above) {
        const int mid = cap + (above - cap + 1) / 2;
        if (sum(mid) <= budget)
            cap = mid;
        else
            above = mid - 1;
    }
    long long left = budget - sum(cap);
    for (const int c : which) {
        const int w = at(c, cap);
        hi[c] = left > 0 && at(c, cap + 1) > w ? (--left, w + 1) : w;
    }
}

} // namespace

std::vector<int> leasts(const std::vector<column>& cols, int room) {
    const int n = int(cols.size());
    std::vector<int> least(n, 0), whole(n, 0), captions;
    long long captionlo = 0;
    for (int c = 0; c < n; ++c) {
        if (cols[c].set == 0) continue;
        whole[c] = cols[c].content;
        least[c] = cols[c].gives && cols[c].when != numeric ? std::min(cols[c].least, cols[c].content)
                                                            : cols[c].content;
        if (cols[c].gives && cols[c].caption) {
            captions.push_back(c);
            captionlo += least[c];
        }
    }
    // The captions' floor: their share of half the view, whatever else gives way.
    share(captions, least, whole, std::max<long long>(room / 2, captionlo));
    for (const int c : captions)
        least[c] = whole[c];
    return least;
}

// Each group of text columns in its giving order shares what the others leave it, down to its
// least. Where even the leasts do not fit, nothing is cut to spare a scroll that comes anyway.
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
        const auto gives = [&](int c) { return shown[c] > 0 && cols[c].gives; };
        std::vector<int> least = leasts(cols, room);
        long long leasttotal = 0;
        for (int c = 0; c < n; ++c) {
            least[c] = std::min(least[c], shown[c]);
            leasttotal += gives(c) ? least[c] : shown[c];
        }
        if (leasttotal > room) {
            // The texts whole, no column wider than half the view (a wider one is read a piece
            // at a time whatever it shows), the captions at their share.
            for (int c = 0; c < n; ++c)
                if (gives(c))
                    shown[c] = cols[c].caption ? least[c] : std::min(shown[c], std::max(room / 2, least[c]));
        } else {
            for (const order o : {sparse, plain, numeric, naming}) {
                if (total <= room) break;
                std::vector<int> these;
                long long others = total;
                for (int c = 0; c < n; ++c)
                    if (gives(c) && cols[c].when == o) {
                        these.push_back(c);
                        others -= shown[c];
                    }
                share(these, least, shown, room - others);
                total = others;
                for (const int c : these)
                    total += shown[c];
            }
        }
        total = 0;
        for (int c = 0; c < n; ++c)
            total += shown[c];
    }
    if (last >= 0 && room > 0 && total > room)
        shown[last] -= int(std::min<long long>(total - room, std::max(0, shown[last] - cols[last].content)));
    return shown;
}

order orderof(bool names, bool numbers, int filled, int rows) {
    if (names) return naming;
    if (numbers) return numeric;
    return filled * 4 < rows ? sparse : plain;
}

bool isdate(const QString& text) {
    static const QRegularExpression date(QStringLiteral("^\\d{2,4}[-./]\\d{1,2}[-./]\\d{1,2}(\\D|$)"));
    return date.match(text).hasMatch();
}

bool isnumber(const QString& text) {
    // Digits and the separators of numbers, with at most one letter to three digits ("ext.",
    // "Tel", an account's prefix), and at least as many digits as everything else.
    int digits = 0, letters = 0, others = 0;
    for (const QChar ch : text) {
        if (ch.isDigit())
            ++digits;
        else if (ch.isLetter())
            ++letters;
        else if (ch == u' ')
            continue;
        else if (QStringView(u"+-()./#").contains(ch))
            ++others;
        else
            return false;
    }
    return digits > 0 && letters * 3 <= digits && letters + others <= digits;
}

} // namespace gildfern::colfit
