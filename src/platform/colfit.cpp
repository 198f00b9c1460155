#include "platform/colfit.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringView>
#include <algorithm>

namespace gildfern::colfit {

namespace {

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

// Gives up each column's width above its texts, the columns with few texts before the others,
// the widest first.
void giveupsurplus(const std::vector<column>& cols, std::vector<int>& shown, long long& total, int room) {
    const int n = int(cols.size());
    std::vector<int> content(n, 0);
    for (int c = 0; c < n; ++c)
        content[c] = std::min(shown[c], cols[c].content);
    for (const bool few : {true, false}) {
        if (total <= room) return;
        std::vector<int> these;
        long long others = total;
        for (int c = 0; c < n; ++c)
            if (shown[c] > 0 && (cols[c].when == sparse) == few) {
                these.push_back(c);
                others -= shown[c];
            }
        share(these, content, shown, room - others);
        total = others;
        for (const int c : these)
            total += shown[c];
    }
}

bool isprose(const column& k) {
    return k.set > 0 && k.gives && k.when != numeric;
}

// The width to spare, in equal parts to the prose columns that hold texts in most rows (the
// first ones a pixel more), else to those with few, else to the last column: each part grows
// with the spare width.
void spread(const std::vector<column>& cols, std::vector<int>& shown, long long spare, int last) {
    std::vector<int> prose;
    for (const bool few : {false, true}) {
        if (!prose.empty()) break;
        for (int c = 0; c < int(cols.size()); ++c)
            if (isprose(cols[c]) && (cols[c].when == sparse) == few) prose.push_back(c);
    }
    if (prose.empty()) prose.push_back(last);
    const long long parts = static_cast<long long>(prose.size());
    for (long long i = 0; i < parts; ++i)
        shown[prose[size_t(i)]] += int(spare / parts + (i < spare % parts ? 1 : 0));
}

} // namespace

std::vector<int> leasts(const std::vector<column>& cols) {
    std::vector<int> least(cols.size(), 0);
    for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].set > 0)
            least[c] = isprose(cols[c]) ? std::min(cols[c].least, cols[c].content) : cols[c].content;
    return least;
}

// Each group of prose columns in its giving order shares what the others leave it, down to its
// least. Where even the leasts do not fit, the prose shows at its least and the grid scrolls.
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
    if (!fit || room <= 0 || last < 0) return shown;
    if (total < room) {
        spread(cols, shown, room - total, last);
        return shown;
    }
    giveupsurplus(cols, shown, total, room);
    const std::vector<int> least = leasts(cols);
    for (const order o : {sparse, plain, naming}) {
        if (total <= room) break;
        std::vector<int> these;
        long long others = total;
        for (int c = 0; c < n; ++c)
            if (isprose(cols[c]) && cols[c].when == o) {
                these.push_back(c);
                others -= shown[c];
            }
        share(these, least, shown, room - others);
        total = others;
        for (const int c : these)
            total += shown[c];
    }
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

namespace {

// A letter of a script written twice as wide (Hangul, Han, kana) says as much as two.
int letterweight(QChar ch) {
    switch (ch.script()) {
    case QChar::Script_Hangul:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return 2;
    default:
        return 1;
    }
}

// A date inside a text ("Dentist 2026-12-05"), its month and day read as such.
bool holdsdate(const QString& text) {
    static const QRegularExpression date(
        QStringLiteral("(?<!\\d)\\d{2,4}[-./](\\d{1,2})[-./](\\d{1,2})(?!\\d)"));
    for (auto it = date.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int month = m.captured(1).toInt(), day = m.captured(2).toInt();
        if (month >= 1 && month <= 12 && day >= 1 && day <= 31) return true;
    }
    return false;
}

// An amount written with thousands separators ("150,000"), not a part of a longer number.
bool holdsamount(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("(?<![\\d.-])\\d{1,3}(,\\d{3})+(?![\\d-])"));
    return amount.match(text).hasMatch();
}

// A word that leads to an extension: "ext", "ext.", "x2201", "내선 2201", "extension".
bool extensionword(const QString& w) {
    static const QStringList words{QStringLiteral("ext"), QStringLiteral("x"), QStringLiteral("extension"),
                                   QStringLiteral("내선")};
    return words.contains(w, Qt::CaseInsensitive);
}

// A phone or an account number: long, and written with separators.
bool phonelike(const span& s) {
    return s.digits >= longdigits && s.separated;
}

// Whether the words of a text only name the numbers in it: each part of it (parts stand apart
// by ", ", "; " or " / ") holds a number, and every number has at most one word before it (its
// label: "Mobile", "Tel."), words in brackets aside ("(work)") and an extension's word ("ext.")
// after it; no word ends a part. A phone or account number may have two words before it and
// two after it, which say whose it is or where ("Work phone", "Mom", "home", a bank's name).
// "Doctor visit, Dr Kim 02-555-0134 ext 12" is prose: a part without a number.
bool onlylabels(const QString& text) {
    const qsizetype n = text.size();
    const std::vector<span> spans = numberspans(text);
    const auto phoneat = [&](qsizetype i) {
        for (const span& s : spans)
            if (i >= s.from && i < s.to) return phonelike(s);
        return false;
    };
    int depth = 0, bare = 0;
    bool number = false, phone = false;
    const auto partends = [&] {
        const bool labelled = number && (bare == 0 || (phone && bare <= 2));
        number = false;
        phone = false;
        bare = 0;
        return labelled;
    };
    bool empty = true; // nothing but blanks and marks in the part so far
    for (qsizetype i = 0; i < n;) {
        const QChar ch = text[i];
        const bool blankafter = i + 1 >= n || text[i + 1].isSpace();
        if ((ch == u',' || ch == u';') && blankafter) {
            if (!empty && !partends()) return false;
            empty = true;
            ++i;
            continue;
        }
        if (ch == u'/' && i > 0 && text[i - 1].isSpace() && blankafter) {
            if (!empty && !partends()) return false;
            empty = true;
            ++i;
            continue;
        }
        if (ch.isDigit()) {
            phone = phoneat(i);
            if (depth == 0 && bare > (phone ? 2 : 1)) return false;
            bare = 0;
            number = true;
            empty = false;
            while (i < n && text[i].isDigit())
                ++i;
            continue;
        }
        if (ch.isLetter()) {
            qsizetype end = i;
            while (end < n && text[end].isLetter())
                ++end;
            if (depth == 0 && !extensionword(text.mid(i, end - i))) ++bare;
            empty = false;
            i = end;
            continue;
        }
        if (ch == u'(') ++depth;
        if (ch == u')') depth = std::max(0, depth - 1);
        ++i;
    }
    return empty || partends();
}

} // namespace

std::vector<span> numberspans(const QString& text) {
    // Between two digits of one number stand at most two of its separators ("-", ") ", " (");
    // a comma only without a blank after it (", " parts two numbers), and one blank at most.
    static const QStringView joins(u"-./()+, ");
    const auto digit = [&](qsizetype i) { return i < text.size() && text[i].isDigit(); };
    const auto joiner = [&](qsizetype i) { return i < text.size() && joins.contains(text[i]); };
    std::vector<span> out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        span s;
        s.from = int(i);
        // A leading "+" or "(" belongs to it.
        while (s.from > 0 && (text[s.from - 1] == u'+' || text[s.from - 1] == u'(')) {
            --s.from;
            s.separated = true;
        }
        qsizetype j = i;
        for (;;) {
            while (digit(j)) {
                ++s.digits;
                ++j;
            }
            qsizetype k = j;
            while (k < j + 2 && joiner(k))
                ++k;
            const QStringView gap = QStringView(text).mid(j, k - j);
            const bool joined = k > j && digit(k) && !gap.contains(QStringLiteral("  ")) &&
                                !gap.startsWith(QStringLiteral(", ")) && gap != QStringLiteral(" ,");
            if (!joined) break;
            s.separated = true;
            j = k;
        }
        // A closing bracket of an opened one belongs to it.
        const QStringView body = QStringView(text).mid(s.from, j - s.from);
        if (j < n && text[j] == u')' && body.count(u'(') > body.count(u')')) ++j;
        s.to = int(j);
        out.push_back(s);
        i = j;
    }
    return out;
}

QString keepnumbers(const QString& text, const QString& cut) {
    static const QChar mark(0x2026);
    if (cut == text || !cut.contains(mark)) return cut;
    // The kept parts, found in the text in order.
    struct part {
        int from, to;
    };
    std::vector<part> parts;
    qsizetype at = 0;
    const QStringList pieces = cut.split(mark);
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        const QString& piece = pieces[p];
        if (piece.isEmpty()) continue;
        const qsizetype found = p == 0 ? (text.startsWith(piece) ? 0 : -1) : text.indexOf(piece, at);
        if (found < 0) return cut;
        parts.push_back({int(found), int(found + piece.size())});
        at = found + piece.size();
    }
    if (parts.empty()) return cut;
    const std::vector<span> spans = numberspans(text);
    bool changed = false;
    for (part& p : parts)
        for (const span& s : spans) {
            if (p.from > s.from && p.from < s.to) {
                p.from = s.from;
                changed = true;
            }
            if (p.to > s.from && p.to < s.to) {
                p.to = s.to;
                changed = true;
            }
        }
    if (!changed) return cut;
    QString out;
    int end = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        part p = parts[i];
        while (i + 1 < parts.size() && parts[i + 1].from <= p.to)
            p.to = std::max(p.to, parts[++i].to);
        if (p.from > end) out += mark;
        out += text.mid(p.from, p.to - p.from);
        end = p.to;
    }
    if (end < text.size()) out += mark;
    return out;
}

bool isnumber(const QString& text) {
    // The digits in a row, across the separators a number is written with: the longest tells a
    // phone or an account number from a house number or a year.
    int digits = 0, letters = 0, run = 0, longest = 0;
    for (const QChar ch : text) {
        if (ch.isDigit()) {
            ++digits;
            longest = std::max(longest, ++run);
            continue;
        }
        if (ch.isLetter())
            letters += letterweight(ch);
        else if (!ch.isSpace() && !QStringView(u"+-()./#,;:").contains(ch))
            return false;
        if (!ch.isSpace() && !QStringView(u"+-()./").contains(ch)) run = 0;
    }
    if (digits < minnumberdigits) return false;
    if (letters == 0) return true;
    // Words with a date or an amount in them are prose, and so are words around a number.
    if (holdsdate(text) || holdsamount(text) || !onlylabels(text)) return false;
    return letters <= digits + (longest >= longdigits ? labelletters : 0);
}

} // namespace gildfern::colfit
