#include "platform/dates.h"

#include <array>

namespace gildfern::dates {

namespace {

constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> weekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool writable(const QDate& d) {
    return d.isValid() && d.year() >= 1 && d.year() <= 9999;
}

QString two(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}
QString four(int v) {
    return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
}

int digit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9' ? c.unicode() - u'0' : -1;
}

} // namespace

QString ymd(const QDate& d) {
    if (!writable(d)) return {};
    return four(d.year()) + u'-' + two(d.month()) + u'-' + two(d.day());
}

QString yymmdd(const QDate& d) {
    if (!writable(d)) return {};
    return two(d.year() % 100) + u'-' + two(d.month()) + u'-' + two(d.day());
}

QString yyyymm(const QDate& d) {
    if (!writable(d)) return {};
    return four(d.year()) + u'-' + two(d.month());
}

QString yyyy(const QDate& d) {
    if (!writable(d)) return {};
    return four(d.year());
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

QDate fromymd(const QString& text) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return {};
    int part[3] = {0, 0, 0};
    const int start[3] = {0, 5, 8};
    const int len[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < len[p]; ++i) {
            const int v = digit(text[start[p] + i]);
            if (v < 0) return {};
            part[p] = part[p] * 10 + v;
        }
    return QDate(part[0], part[1], part[2]); // invalid for month 13, 30 February, year 0000 ...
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
    const QDate first(static_cast<int>(y), static_cast<int>(m) + 1, 1);
    if (!first.isValid()) return {};
    return QDate(first.year(), first.month(), day < first.daysInMonth() ? day : first.daysInMonth());
}

QDate lastday(int year, int month) {
    return clampday(year, month, 31);
}

} // namespace gildfern::dates
