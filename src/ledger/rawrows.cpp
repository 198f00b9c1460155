/*
 * Turns the columns of a SQLite row into amounts, text lengths, day indexes and sub list names,
 * copying little. For each row a pass finds the day through dayfinder, reads the amounts with
 * rawamount and hands them to entrytexts, which measures the texts. dayfinder is filled by its
 * constructor and only read afterwards, while entrytexts gathers names by code as rows go by.
 * SQLite's text pointers last only until the statement steps on or the column is converted, so
 * what must outlive the row is copied.
 */
#include "ledger/rawrows.h"

#include <algorithm>
#include <sqlite3.h>

namespace gildfern::ledger {

namespace {

// The day number of a text written "YYYY-MM-DD" as a valid date (one text per date), else nothing:
// the Julian day, as QDate counts it, found by arithmetic (a pass asks it of every entry).
std::optional<std::int64_t> julian(const unsigned char* t, int bytes) {
    if (bytes != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = from[k]; i < from[k] + len[k]; ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
            v[k] = v[k] * 10 + (t[i] - '0');
        }
    const int y = v[0], m = v[1], d = v[2];
    // The check below tests the month's range before it indexes this table, and adds the leap day
    // to February's 28.
    static constexpr int monthdays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // There is no year 0 (QDate's calendar goes from 1 BC to AD 1).
    if (y == 0 || m < 1 || m > 12 || d < 1 || d > monthdays[m - 1] + (m == 2 && leap)) return std::nullopt;
    // Days since 0000-03-01 of the proleptic calendar, the year starting in March.
    const int yy = m <= 2 ? y - 1 : y;
    const int era = yy / 400, yoe = yy - era * 400;
    // With March as month 0 the leap day falls at the year's end, so the months before it keep
    // fixed offsets: March 0, April 31, May 61.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 2000-01-01 counts as year 1999 from March: era 4, doe 146037, giving 584388 + 146037 +
    // 1721120 = 2451545.
    return std::int64_t(era) * 146097 + doe + 1721120;
}

} // namespace

rawstatement::rawstatement(sqlite3* h, const char* sql) {
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) st = nullptr;
}

rawstatement::~rawstatement() {
    // Finalizing null does nothing, so a failed prepare needs no case of its own.
    sqlite3_finalize(st);
}

std::optional<money> rawamount(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_FLOAT:
        // The cast drops the fraction toward zero: 12.9 becomes 12.
        return money::fromraw(static_cast<std::int64_t>(sqlite3_column_double(st, col)));
    default:
        return money::fromraw(sqlite3_column_int64(st, col));
    }
}

int textlength(const unsigned char* t, int bytes) {
    // Pure ASCII has one unit per byte; the first byte above 0x7F sends the whole text through the
    // decoder, so "é1" is 3 bytes but length 2.
    for (int i = 0; i < bytes; ++i)
        if (t[i] >= 0x80) return int(QString::fromUtf8(reinterpret_cast<const char*>(t), bytes).size());
    return bytes;
}

QString rawtext(const unsigned char* t, int bytes) {
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), bytes) : QString();
}

dayfinder::dayfinder(const std::vector<QString>& daytexts) {
    std::int64_t lo = INT64_MAX, hi = INT64_MIN;
    // -1 marks a text that is no date; a real day number here is always positive.
    std::vector<std::int64_t> dates(daytexts.size(), -1);
    for (std::size_t i = 0; i < daytexts.size(); ++i) {
        const QByteArray key = daytexts[i].toUtf8();
        if (const auto jd =
                julian(reinterpret_cast<const unsigned char*>(key.constData()), int(key.size()))) {
            dates[i] = *jd;
            lo = std::min(lo, *jd);
            hi = std::max(hi, *jd);
        } else {
            dayindex.insert(key, i);
        }
    }
    // Without any date lo stays above hi, and testing that first keeps the subtraction from
    // overflowing. Dates spread over 400000 days or more leave bydate empty and go into the hash
    // instead.
    if (lo <= hi && hi - lo < 400000) {
        firstdate = lo;
        bydate.assign(std::size_t(hi - lo + 1), -1);
    }
    for (std::size_t i = 0; i < daytexts.size(); ++i)
        if (dates[i] >= 0) {
            if (bydate.empty())
                dayindex.insert(daytexts[i].toUtf8(), i);
            else
                bydate[std::size_t(dates[i] - firstdate)] = std::int32_t(i);
        }
}

std::int64_t dayfinder::find(const unsigned char* t, int bytes) const {
    if (!bydate.empty())
        if (const auto jd = julian(t, bytes)) {
            // A date has just one text, so the table's answer is final: a date outside it, or at a
            // gap holding -1, is no listed day.
            const std::int64_t at = *jd - firstdate;
            return at >= 0 && at < std::int64_t(bydate.size()) ? bydate[std::size_t(at)] : -1;
        }
    const auto at = dayindex.constFind(QByteArray::fromRawData(reinterpret_cast<const char*>(t), bytes));
    return at == dayindex.cend() ? -1 : std::int64_t(at.value());
}

// Both arguments are kept by reference and must outlive this object.
entrytexts::entrytexts(const subnames& n, const QString& format)
    : names(n), moneyformat(format), pattern{money::decimalsof(format), format.contains(QLatin1Char(','))} {}

std::array<int, 4> entrytexts::offer(sqlite3_stmt* st, const std::optional<money>& suip,
                                     const std::optional<money>& jichul, int grow,
                                     std::array<fitcolumn, gridcols>& fits) {
    const unsigned char* it = sqlite3_column_text(st, 1);
    // Asked after the text, since fetching the text may convert the column and change its byte
    // count.
    const int in = sqlite3_column_bytes(st, 1);
    std::array<int, 4> len{};
    len[0] = it ? textlength(it, in) : 0;
    fits[colitem].offer(len[0], grow, [&] { return rawtext(it, in); });
    len[1] = suip ? amountlength(*suip, pattern) : 0;
    fits[colincome].offer(len[1], grow, [&] { return suip->format(moneyformat); });
    len[2] = jichul ? amountlength(*jichul, pattern) : 0;
    fits[colexpense].offer(len[2], grow, [&] { return jichul->format(moneyformat); });
    const QString& name = nameof(st);
    len[3] = int(name.size());
    fits[colsub].offer(len[3], grow, [&] { return name; });
    return len;
}

std::array<int, 4> entrytexts::lengths(sqlite3_stmt* st, const std::optional<money>& suip,
                                       const std::optional<money>& jichul) {
    const unsigned char* it = sqlite3_column_text(st, 1);
    const int in = sqlite3_column_bytes(st, 1);
    return {it ? textlength(it, in) : 0, suip ? amountlength(*suip, pattern) : 0,
            jichul ? amountlength(*jichul, pattern) : 0, int(nameof(st).size())};
}

// The result may refer into codenames, where a later insert can move it: use it before the next
// call.
const QString& entrytexts::nameof(sqlite3_stmt* st) {
    if (sqlite3_column_type(st, 4) == SQLITE_NULL) return none;
    const unsigned char* ct = sqlite3_column_text(st, 4);
    const QByteArray code =
        QByteArray::fromRawData(reinterpret_cast<const char*>(ct), sqlite3_column_bytes(st, 4));
    auto known = codenames.constFind(code);
    // The key is stored as a deep copy, because code only borrows the row's bytes.
    if (known == codenames.cend())
        known =
            codenames.insert(QByteArray(code.constData(), code.size()), names.name(QString::fromUtf8(code)));
    return known.value();
}

} // namespace gildfern::ledger
