#include "platform/dates.h"

#include <algorithm>
#include <array>
#include <optional>

namespace gildfern::dates {

namespace {

constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> weekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct parts {
    int y = 0, m = 0, d = 0;
};

// The year, month and day of a date that can be written (year 1..9999), read in one step.
std::optional<parts> writable(const QDate& d) {
    if (!d.isValid()) return std::nullopt;
    parts p;
    d.getDate(&p.y, &p.m, &p.d);
    if (p.y < 1 || p.y > 9999) return std::nullopt;
    return p;
}

// Zero-padded digits written straight into the text: date texts are made for every row of a
// list and every month of a rule. Each writes its digits and moves p past them.
void put2(QChar*& p, int v) {
    p[0] = QChar(u'0' + v / 10);
    p[1] = QChar(u'0' + v % 10);
    p += 2;
}
void put4(QChar*& p, int v) {
    put2(p, v / 100);
    put2(p, v % 100);
}
void dash(QChar*& p) {
    *p++ = u'-';
}

int digit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9' ? c.unicode() - u'0' : -1;
}

} // namespace

bool typedchar(QChar c) {
    return digit(c) >= 0 || c == u'-' || c == u'/' || c == u'.' || c == u' ';
}

bool typedwhole(const QString& text) {
    int n = 0;
    for (QChar c : text)
        n += digit(c) >= 0 ? 1 : 0;
    return n == 8;
}

namespace {

// A whole date as typed, read into its numbers without asking whether they make a date:
// "YYYYMMDD", or a four-digit year, a month and a day of one or two digits parted by one mark.
struct typedparts {
    int y = 0, m = 0, d = 0;
};

std::optional<typedparts> readtyped(const QString& t) {
    if (t.isEmpty()) return std::nullopt;
    if (std::all_of(t.begin(), t.end(), [](QChar c) { return digit(c) >= 0; })) {
        // Eight digits with no marks: four for the year, two for the month, two for the day.
        if (t.size() != 8) return std::nullopt;
        const auto num = [&](int from, int n) {
            int v = 0;
            for (int i = from; i < from + n; ++i)
                v = v * 10 + digit(t[i]);
            return v;
        };
        return typedparts{num(0, 4), num(4, 2), num(6, 2)};
    }
    std::array<int, 3> v{0, 0, 0};
    std::array<int, 3> len{0, 0, 0};
    int part = 0;
    for (QChar c : t) {
        if (const int d = digit(c); d >= 0) {
            if (len[part] == (part == 0 ? 4 : 2)) return std::nullopt;
            v[part] = v[part] * 10 + d;
            ++len[part];
        } else if (typedchar(c)) {
            // One mark between two numbers.
            if (part == 2 || len[part] == 0) return std::nullopt;
            ++part;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || len[0] != 4 || len[2] == 0) return std::nullopt;
    return typedparts{v[0], v[1], v[2]};
}

int daysin(int y, int m) {
    return QDate(y, m, 1).daysInMonth();
}

// Why numbers typed for a year, month and day make no date.
QString whynot(const QString& t, int y, int m) {
    if (y < 1) return t + QStringLiteral(" is not a date: a year is 0001 to 9999.");
    if (m < 1 || m > 12) return t + QStringLiteral(" is not a date: a month is 1 to 12.");
    return t + QStringLiteral(" is not a date: %1-%2 has %3 days.")
                   .arg(y, 4, 10, QChar(u'0'))
                   .arg(m, 2, 10, QChar(u'0'))
                   .arg(daysin(y, m));
}

bool alldigits(const QString& t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return digit(c) >= 0; });
}

// A typed text as the words quote it: whole when short, else its start and "…", never half of a
// character written with two code units.
QString quoted(const QString& t) {
    if (t.size() <= quotedmost) return t;
    qsizetype n = quotedmost - 1;
    if (t[n - 1].isHighSurrogate()) --n;
    return t.left(n) + QChar(0x2026);
}

// The year, month and day a number typed into one part of `was` gives, not yet asked whether
// they make a date: none when the text is no such number (a day 1..31, a month 1..12, a year
// 0001..9999 in four digits) or `was` cannot be written.
std::optional<typedparts> readpart(const QDate& was, datepart part, const QString& t) {
    const auto p = writable(was);
    const qsizetype most = part == datepart::year ? 4 : 2;
    const qsizetype least = part == datepart::year ? 4 : 1;
    if (!p || t.size() < least || t.size() > most) return std::nullopt;
    int v = 0;
    for (QChar c : t) {
        const int d = digit(c);
        if (d < 0) return std::nullopt;
        v = v * 10 + d;
    }
    switch (part) {
    case datepart::year:
        if (v < 1) return std::nullopt;
        return typedparts{v, p->m, p->d};
    case datepart::month:
        if (v < 1 || v > 12) return std::nullopt;
        return typedparts{p->y, v, p->d};
    case datepart::day:
        if (v < 1 || v > 31) return std::nullopt;
        return typedparts{p->y, p->m, v};
    }
    return std::nullopt;
}

QString ymdtext(const typedparts& p) {
    return QStringLiteral("%1-%2-%3")
        .arg(p.y, 4, 10, QChar(u'0'))
        .arg(p.m, 2, 10, QChar(u'0'))
        .arg(p.d, 2, 10, QChar(u'0'));
}

} // namespace

QDate fromtyped(const QString& text) {
    const auto p = readtyped(text.trimmed());
    if (!p || p->y < 1) return {};
    return QDate(p->y, p->m, p->d);
}

typedend endtyping(const QString& text, std::optional<datepart> into, const QDate& was, const QDate& first,
                   const QDate& last) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {was, {}, {}}; // nothing typed: the date stays
    const QString q = quoted(t);
    const auto no = [&](const QString& words) { return typedend{{}, words, text}; };
    QDate d = fromtyped(t);
    std::optional<typedparts> part;
    if (!d.isValid() && into) {
        part = readpart(was, *into, t);
        if (part) d = QDate(part->y, part->m, part->d);
    }
    if (d.isValid()) {
        if (d >= first && d <= last) return {d, {}, {}};
        return no(
            q +
            QStringLiteral(" is not a date this box takes: it takes %1 to %2.").arg(ymd(first), ymd(last)));
    }
    if (const auto p = readtyped(t)) return no(whynot(q, p->y, p->m));
    if (part && *into != datepart::day) {
        // The month or year typed is a right one: the day the user did not type is what the new
        // month lacks. Told with the whole date, which stays in the box.
        const QString whole = ymdtext(*part);
        return {{}, whynot(whole, part->y, part->m), whole};
    }
    if (into && alldigits(t) && t.size() <= 2 && was.isValid()) {
        if (*into == datepart::day) return no(whynot(q, was.year(), was.month()));
        if (*into == datepart::month) return no(whynot(q, was.year(), t.toInt()));
    }
    if (into == datepart::year && alldigits(t))
        return no(q + QStringLiteral(" is not a date: please type the year with four digits."));
    return no(q + QStringLiteral(" is not a date. Please type it as YYYY-MM-DD."));
}

typingshown showntyping(const QString& typed, std::optional<datepart> into, const QDate& was) {
    const typingshown astyped{typed, 0, typed.size()};
    const QString whole = ymd(was);
    if (!into || whole.isEmpty()) return astyped;
    // Where the part stands in "YYYY-MM-DD", and how many digits it holds.
    const qsizetype from = *into == datepart::year ? 0 : *into == datepart::month ? 5 : 8;
    const qsizetype width = *into == datepart::year ? 4 : 2;
    if (typed.isEmpty()) return {whole, from + width, from + width};
    const QString number = typed.trimmed();
    if (number.size() > width || !alldigits(number)) return astyped;
    const qsizetype lead = typed.indexOf(number);
    return {whole.left(from) + number + whole.mid(from + width), from - lead, from + number.size()};
}

std::optional<textparts> partsoftext(const QString& text) {
    textparts p;
    int runs = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isDigit()) continue;
        if (i > 0 && text[i - 1].isDigit()) continue;
        if (runs == 3) return std::nullopt;
        qsizetype end = i;
        while (end < text.size() && text[end].isDigit())
            ++end;
        p.from[runs] = i;
        p.to[runs] = end;
        ++runs;
    }
    if (runs != 3) return std::nullopt;
    return p;
}

datepart partatcursor(const textparts& parts, qsizetype pos) {
    int run = 0;
    for (int k = 1; k < 3; ++k)
        if (parts.from[k] <= pos) run = k;
    static constexpr datepart order[] = {datepart::year, datepart::month, datepart::day};
    return order[run];
}

typingshown showntyping(const QString& typed, datepart into, const QString& whole) {
    const typingshown astyped{typed, 0, typed.size()};
    const auto parts = partsoftext(whole);
    if (!parts) return astyped;
    const int k = into == datepart::year ? 0 : into == datepart::month ? 1 : 2;
    const qsizetype from = parts->from[k], to = parts->to[k];
    if (typed.isEmpty()) return {whole, to, to};
    const QString number = typed.trimmed();
    if (number.size() > (into == datepart::year ? 4 : 2) || !alldigits(number)) return astyped;
    const qsizetype lead = typed.indexOf(number);
    return {whole.left(from) + number + whole.mid(to), from - lead, from + number.size()};
}

QDate withpart(const QDate& was, datepart part, const QString& text) {
    const auto p = readpart(was, part, text.trimmed());
    return p ? QDate(p->y, p->m, p->d) : QDate(); // invalid for a day the month lacks
}

QString ymd(const QDate& d) {
    const auto p = writable(d);
    if (!p) return {};
    QString t(10, Qt::Uninitialized);
    QChar* c = t.data();
    put4(c, p->y);
    dash(c);
    put2(c, p->m);
    dash(c);
    put2(c, p->d);
    return t;
}

QString yymmdd(const QDate& d) {
    const auto p = writable(d);
    if (!p) return {};
    QString t(8, Qt::Uninitialized);
    QChar* c = t.data();
    put2(c, p->y % 100);
    dash(c);
    put2(c, p->m);
    dash(c);
    put2(c, p->d);
    return t;
}

QString yyyymm(const QDate& d) {
    const auto p = writable(d);
    if (!p) return {};
    QString t(7, Qt::Uninitialized);
    QChar* c = t.data();
    put4(c, p->y);
    dash(c);
    put2(c, p->m);
    return t;
}

QString yyyy(const QDate& d) {
    const auto p = writable(d);
    if (!p) return {};
    QString t(4, Qt::Uninitialized);
    QChar* c = t.data();
    put4(c, p->y);
    return t;
}

QString mmm(int month) {
    if (month < 1 || month > 12) return {};
    return QString::fromLatin1(months[month - 1]);
}

QString mmm(const QDate& d) {
    return d.isValid() ? mmm(d.month()) : QString();
}

QString weekdayname(const QDate& d) {
    if (!d.isValid()) return {};
    return QString::fromLatin1(weekdays[d.dayOfWeek() % 7]); // dayOfWeek: 1 Monday .. 7 Sunday
}

namespace {

// "YYYY-MM-DD" read through at(i), the code of the i-th character of n.
template <class At> QDate readymd(qsizetype n, At at) {
    if (n != 10 || at(4) != u'-' || at(7) != u'-') return {};
    int part[3] = {0, 0, 0};
    const int start[3] = {0, 5, 8};
    const int len[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < len[p]; ++i) {
            const int c = at(start[p] + i);
            if (c < u'0' || c > u'9') return {};
            part[p] = part[p] * 10 + (c - u'0');
        }
    return QDate(part[0], part[1], part[2]); // invalid for month 13, 30 February, year 0000 ...
}

} // namespace

QDate fromymd(const QString& text) {
    return readymd(text.size(), [&](qsizetype i) { return int(text[i].unicode()); });
}

// A character outside ASCII is no digit and no dash, and takes more than one byte: the bytes of
// a text read as fromymd reads the text.
QDate fromymd(const char* utf8, qsizetype bytes) {
    return readymd(bytes, [&](qsizetype i) { return int(static_cast<unsigned char>(utf8[i])); });
}

QDate clampday(int year, int month, int day) {
    if (day < 1) return {};
    // Months counted from year 0 in 64 bits, with floor division so that month 0 is December of
    // the year before.
    const long long total = static_cast<long long>(year) * 12 + (static_cast<long long>(month) - 1);
    long long y = total / 12;
    long long m = total % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    if (y < -2000000000LL || y > 2000000000LL) return {};
    const int yy = static_cast<int>(y), mm = static_cast<int>(m) + 1;
    if (!QDate::isValid(yy, mm, 1)) return {};
    // The month's length from the year and month directly: due dates are computed for every
    // month of every rule, and each QDate part read converts the day number back.
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = lengths[mm - 1] + (mm == 2 && QDate::isLeapYear(yy) ? 1 : 0);
    return QDate(yy, mm, day < last ? day : last);
}

QString afterlastday() {
    // Day 32 of December 9999: no date, but after every text that begins "9999-12-31".
    return QStringLiteral("9999-12-32");
}

QDate lastday(int year, int month) {
    return clampday(year, month, 31);
}

} // namespace gildfern::dates
