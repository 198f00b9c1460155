#include "platform/textcut.h"

#include <algorithm>
#include <utility>

namespace gildfern::textcut {

int columnsof(char32_t c) {
    if (c < 0x1100) return QChar::isMark(c) ? 0 : 1;
    // The wide ranges of East Asian scripts: Hangul jamo, CJK radicals to Yi, Hangul jamo
    // extended, Hangul syllables, compatibility ideographs, vertical and fullwidth forms, and
    // the ideographs of the supplementary planes.
    static constexpr std::pair<char32_t, char32_t> wide[] = {
        {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF}, {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
        {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    for (const auto& [from, to] : wide)
        if (c >= from && c <= to) return 2;
    return QChar::isMark(c) ? 0 : 1;
}

namespace {

// The character at i (a surrogate pair as one) and how many units it takes.
std::pair<char32_t, int> at(const QString& t, qsizetype i) {
    if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(t[i], t[i + 1]), 2};
    return {t[i].unicode(), 1};
}

} // namespace

int columns(const QString& text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = at(text, i);
        n += columnsof(c);
        i += units;
    }
    return n;
}

int charsin(const QString& text, int keep) {
    int n = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const auto [c, units] = at(text, i);
        n += columnsof(c);
        if (n > keep) break;
        i += units;
    }
    return int(i);
}

namespace {

const QString mark = QStringLiteral("\u2026");

// A web address or an e-mail: one word holding "@" or "://", or starting "www.".
bool isaddress(const QString& t) {
    if (std::any_of(t.begin(), t.end(), [](QChar c) { return c.isSpace(); })) return false;
    return t.contains(u'@') || t.contains(QLatin1String("://")) ||
           t.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// The start of an address that says least about it, a cut may leave out when another address
// shares it: its scheme and "www." ("https://www."), or an e-mail's name with its "@" (where
// two mailboxes of one name differ by their domain). The longest of these within `shared`.
int leadof(const QString& t, int shared) {
    int lead = 0;
    const auto take = [&](qsizetype at) {
        if (at > 0 && at <= shared && at < t.size()) lead = std::max(lead, int(at));
    };
    const qsizetype scheme = t.indexOf(QLatin1String("://"));
    const qsizetype host = scheme >= 0 ? scheme + 3 : 0;
    if (scheme >= 0) take(host);
    if (t.mid(host).startsWith(QLatin1String("www."), Qt::CaseInsensitive)) take(host + 4);
    if (scheme < 0)
        if (const qsizetype at = t.indexOf(u'@'); at >= 0) take(at + 1);
    return lead;
}

qsizetype common(const QString& a, const QString& b) {
    qsizetype n = 0;
    const qsizetype most = std::min(a.size(), b.size());
    while (n < most && a[n] == b[n])
        ++n;
    return n;
}

// For each text of a sorted list without repeats, the characters it shares at its start with
// either neighbour: no other text shares more with it.
std::vector<int> sameness(const std::vector<QString>& sorted) {
    std::vector<int> same(sorted.size(), 0);
    for (size_t i = 1; i < sorted.size(); ++i) {
        const int n = int(common(sorted[i - 1], sorted[i]));
        same[i - 1] = std::max(same[i - 1], n);
        same[i] = std::max(same[i], n);
    }
    return same;
}

// A count of characters that does not split a pair of surrogates.
int whole(const QString& t, int k) {
    return k > 0 && k < t.size() && t[k - 1].isHighSurrogate() ? k - 1 : k;
}

// The most characters of `s` that fit the room between `before` and the cut mark.
int fitting(const QString& before, const QString& s, double room, const widthof& width) {
    int lo = 0, hi = int(s.size());
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (width(before + s.left(mid) + mark) <= room + 0.01)
            lo = mid;
        else
            hi = mid - 1;
    }
    return whole(s, lo);
}

// `s` cut to k characters, the blanks before the mark left out as long as `need` stay.
QString cutat(const QString& s, int k, int need) {
    while (k > need && s[k - 1].isSpace())
        --k;
    return s.left(k) + mark;
}

// The characters a cut of `s` keeps at least: its first `keep` columns, and up to where it
// differs from another.
int needof(const QString& s, int same, int keep) {
    return whole(s, int(std::min<qsizetype>(s.size(), std::max(same + 1, charsin(s, keep)))));
}

// A text's least as the first `keep` columns of `body` (what follows its lead), "…" and the
// word in which it differs from another at `differs`, itself cut after `keep` columns where
// it is longer and that holds where it differs; empty where the word starts within the first
// `keep` columns.
QString middleof(const QString& body, int differs, int keep) {
    const int first = charsin(body, keep);
    if (differs < first || differs >= body.size()) return QString();
    int from = differs;
    while (from > first && body[from - 1].isLetterOrNumber())
        --from;
    from = whole(body, from);
    if (from <= first) return QString();
    QString head = body.left(whole(body, first));
    while (head.endsWith(u' '))
        head.chop(1);
    if (head.isEmpty()) return QString();
    const int length = std::max(charsin(body.mid(from), keep), differs - from + 1);
    const QString tail =
        body.size() - from > length ? body.mid(from, whole(body.mid(from), length)) + mark : body.mid(from);
    return head + mark + tail;
}

QString plainleast(const QString& text, const apart& a, int keep);

} // namespace

QHash<QString, apart> aparts(const std::vector<QString>& texts, int keep) {
    std::vector<QString> sorted;
    sorted.reserve(texts.size());
    for (const QString& t : texts)
        if (!t.isEmpty()) sorted.push_back(t);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const std::vector<int> same = sameness(sorted);
    QHash<QString, apart> out;
    out.reserve(qsizetype(sorted.size()));
    // A text of its own starting with the mark could read as another's start left out.
    const bool leads =
        std::none_of(sorted.begin(), sorted.end(), [](const QString& t) { return t.startsWith(mark); });
    struct rest {
        QString text;
        size_t of;
    };
    std::vector<rest> rests;
    for (size_t i = 0; i < sorted.size(); ++i) {
        apart a;
        a.same = same[i];
        const QString& t = sorted[i];
        if (leads && isaddress(t)) a.lead = leadof(t, a.same);
        if (a.lead > 0) rests.push_back({t.mid(a.lead), i});
        out.insert(t, a);
    }
    // What follows the start left out tells the text apart from every other such rest; two
    // texts whose rests are the same keep their starts.
    std::sort(rests.begin(), rests.end(), [](const rest& x, const rest& y) { return x.text < y.text; });
    std::vector<QString> kept;
    std::vector<size_t> owner;
    for (size_t i = 0; i < rests.size(); ++i) {
        const bool twin = (i > 0 && rests[i - 1].text == rests[i].text) ||
                          (i + 1 < rests.size() && rests[i + 1].text == rests[i].text);
        if (twin) {
            out[sorted[rests[i].of]].lead = 0;
            continue;
        }
        kept.push_back(rests[i].text);
        owner.push_back(rests[i].of);
    }
    const std::vector<int> restsame = sameness(kept);
    for (size_t i = 0; i < kept.size(); ++i)
        out[sorted[owner[i]]].restsame = restsame[i];
    // A least cut in the middle where that is shorter; a middle that two texts share (the one
    // differing far on from a third, the other from a fourth) leaves both cut at their ends. A
    // text of the column that holds the mark could read as another's cut: none is cut so.
    if (std::any_of(sorted.begin(), sorted.end(), [](const QString& t) { return t.contains(mark); }))
        return out;
    QHash<QString, int> middles;
    for (auto it = out.begin(); it != out.end(); ++it) {
        apart& a = it.value();
        const QString& t = it.key();
        const bool lead = a.lead > 0 && a.lead < t.size();
        const QString m = middleof(lead ? t.mid(a.lead) : t, lead ? a.restsame : a.same, keep);
        if (m.isEmpty()) continue;
        const QString shown = lead ? mark + m : m;
        if (columns(shown) >= columns(plainleast(t, a, keep))) continue;
        a.middle = shown;
        ++middles[shown];
    }
    for (auto it = out.begin(); it != out.end(); ++it)
        if (!it->middle.isEmpty() && middles.value(it->middle) > 1) it->middle.clear();
    return out;
}

namespace {

QString plainleast(const QString& text, const apart& a, int keep) {
    if (a.lead > 0 && a.lead < text.size()) {
        const QString rest = text.mid(a.lead);
        const int need = needof(rest, a.restsame, keep);
        const QString shown = need >= rest.size() ? mark + rest : mark + rest.left(need) + mark;
        return shown.size() < text.size() ? shown : text;
    }
    const int need = needof(text, a.same, keep);
    return need >= text.size() ? text : text.left(need) + mark;
}

} // namespace

QString least(const QString& text, const apart& a, int keep) {
    return a.middle.isEmpty() ? plainleast(text, a, keep) : a.middle;
}

QString cut(const QString& text, const apart& a, double room, const widthof& width, int keep) {
    if (width(text) <= room + 0.01) return text;
    // An address cut shows what follows the start it shares with another.
    if (a.lead > 0 && a.lead < text.size()) {
        const QString rest = text.mid(a.lead);
        if (width(mark + rest) <= room + 0.01) return mark + rest;
        const int need = needof(rest, a.restsame, keep);
        const int k = fitting(mark, rest, room, width);
        return k >= need && k < rest.size() ? mark + cutat(rest, k, need) : least(text, a, keep);
    }
    const int need = needof(text, a.same, keep);
    const int k = fitting(QString(), text, room, width);
    return k >= need && k < text.size() ? cutat(text, k, need) : least(text, a, keep);
}

QString narrow(const QString& text, const apart& a, double room, const widthof& width) {
    const bool lead = a.lead > 0 && a.lead < text.size();
    const int start = lead ? a.lead : 0;
    int from = std::min(start + (lead ? a.restsame : a.same), int(text.size()) - 1);
    while (from > start && text[from - 1].isLetterOrNumber())
        --from;
    from = whole(text, from);
    const QString body = text.mid(from), before = from > 0 ? mark : QString();
    if (width(before + body) <= room + 0.01) return before + body;
    return before + cutat(body, fitting(before, body, room, width), 0);
}

std::vector<QString> cuts(const std::vector<QString>& texts, double room, const widthof& width, int keep) {
    const QHash<QString, apart> all = aparts(texts, keep);
    std::vector<QString> out;
    out.reserve(texts.size());
    for (const QString& t : texts)
        out.push_back(t.isEmpty() ? t : cut(t, all.value(t), room, width, keep));
    return out;
}

} // namespace gildfern::textcut
