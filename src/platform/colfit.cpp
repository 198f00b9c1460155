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

// The least of each column when the text columns that give way keep their texts whole up to
// `half` pixels (a report's captions: their share of half of `room`).
std::vector<int> leastsat(const std::vector<column>& cols, int room, int half) {
    const int n = int(cols.size());
    std::vector<int> least(n, 0), whole(n, 0), captions;
    long long captionlo = 0;
    for (int c = 0; c < n; ++c) {
        if (cols[c].set == 0) continue;
        whole[c] = cols[c].content;
        if (!cols[c].gives || cols[c].when == numeric) {
            least[c] = cols[c].content;
            continue;
        }
        const int own = std::min(cols[c].least, cols[c].content);
        if (cols[c].caption) {
            least[c] = own;
            captions.push_back(c);
            captionlo += own;
        } else {
            least[c] = std::min(cols[c].content, std::max(own, half));
        }
    }
    // The captions' floor: their share of half the view, whatever else gives way.
    share(captions, least, whole, std::max<long long>(room / 2, captionlo));
    for (const int c : captions)
        least[c] = whole[c];
    return least;
}

long long total(const std::vector<int>& w) {
    long long s = 0;
    for (const int x : w)
        s += x;
    return s;
}

// The narrowest view that holds every column at its least while the texts keep their width up
// to half of it. Narrower views scroll with the texts whole up to half the view; from this one
// on, the texts never give way below what they showed there, so no text whole in a narrower
// view is cut in a wider one.
int fitsfrom(const std::vector<column>& cols) {
    long long most = 0;
    for (const column& k : cols)
        if (k.set > 0) most += k.content;
    int lo = 0, hi = int(std::min<long long>(most, 1 << 30));
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (total(leastsat(cols, mid, mid / 2)) <= mid)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

} // namespace

std::vector<int> leasts(const std::vector<column>& cols, int room) {
    return leastsat(cols, room, std::min(room, fitsfrom(cols)) / 2);
}

// Each group of text columns in its giving order shares what the others leave it, down to its
// least. Where even the leasts do not fit, nothing is cut below them to spare a scroll that
// comes anyway.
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
            // The texts whole up to half the view (a wider one is read a piece at a time
            // whatever it shows), the captions at their share.
            for (int c = 0; c < n; ++c)
                if (gives(c)) shown[c] = least[c];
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
    // Digits with the separators of numbers and of a list of them, and words about them that
    // hold no more letters than the digits do, or a label of up to a dozen letters beside a
    // short number ("Mobile: 010-1234-5678", "010-1234-5678 (work)", "ext. 2201").
    int digits = 0, letters = 0;
    for (const QChar ch : text) {
        if (ch.isDigit())
            ++digits;
        else if (ch.isLetter())
            ++letters;
        else if (!ch.isSpace() && !QStringView(u"+-()./#,;:").contains(ch))
            return false;
    }
    return digits >= minnumberdigits && letters <= digits + labelletters;
}

} // namespace gildfern::colfit
