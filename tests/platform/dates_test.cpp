#include "platform/dates.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <optional>
#include <utility>

namespace dates = gildfern::dates;

TEST(dates, texts) {
    const QDate d(2003, 6, 1);
    EXPECT_EQ(dates::ymd(d), "2003-06-01");
    EXPECT_EQ(dates::yymmdd(d), "03-06-01");
    EXPECT_EQ(dates::yyyymm(d), "2003-06");
    EXPECT_EQ(dates::yyyy(d), "2003");
    EXPECT_EQ(dates::mmm(d), "Jun");
    EXPECT_EQ(dates::ymd(QDate(999, 12, 31)), "0999-12-31");
    EXPECT_EQ(dates::yymmdd(QDate(2000, 1, 9)), "00-01-09");
    for (const QString& s : {dates::ymd(QDate()), dates::yymmdd(QDate()), dates::yyyymm(QDate()),
                             dates::yyyy(QDate()), dates::mmm(QDate()), dates::weekdayname(QDate())})
        EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(dates::ymd(QDate(10000, 1, 1)).isEmpty());
}

TEST(dates, names_ignore_the_locale) {
    const QLocale before;
    qputenv("LANG", "ko_KR.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    ASSERT_NE(QLocale().toString(QDate(2024, 1, 15), QStringLiteral("MMM")), "Jan"); // the switch took
    const QStringList expect = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(dates::mmm(QDate(2024, m, 15)), expect[m - 1]);
        EXPECT_EQ(dates::mmm(m), expect[m - 1]);
    }
    EXPECT_TRUE(dates::mmm(0).isEmpty());
    EXPECT_TRUE(dates::mmm(13).isEmpty());
    // 2024-03-03 is a Sunday.
    const QStringList week = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dates::weekdayname(QDate(2024, 3, 3 + i)), week[i]);
    EXPECT_EQ(dates::ymd(QDate(2024, 1, 2)), "2024-01-02");
    QLocale::setDefault(before);
}

TEST(dates, fromymd_is_strict) {
    EXPECT_EQ(dates::fromymd("2024-02-29"), QDate(2024, 2, 29));
    EXPECT_EQ(dates::fromymd("0999-01-01"), QDate(999, 1, 1));
    for (const char* bad :
         {"", "2023-02-29", "2024-13-01", "2024-00-10", "2024-1-01", "2024-01-1", "24-01-01", "2024/01/01",
          "2024-01-01 ", " 2024-01-01", "2024-01-0a", "+024-01-01", "2024-01-01T00", "0000-01-01"})
        EXPECT_FALSE(dates::fromymd(QString::fromUtf8(bad)).isValid()) << bad;
}

// Read from UTF-8 bytes, a text gives the date it gives as a QString.
TEST(dates, fromymd_of_bytes_reads_as_of_text) {
    for (const char* t :
         {"2024-02-29", "0999-01-01", "9999-12-31", "2023-02-29", "2024-1-01", "", "2024-01-0a",
          "\xef\xbc\x92"
          "024-01-01",
          "2024-01-\xc3\xa9"
          "1",
          "2024\xe2\x80\x90"
          "01-01",
          "2024-01-01\xc3", "20\xc3\xa9-01-01", "2024-01-01 "}) {
        const QByteArray b(t);
        EXPECT_EQ(dates::fromymd(b.constData(), b.size()), dates::fromymd(QString::fromUtf8(b))) << t;
    }
}

TEST(dates, fromtyped_takes_a_whole_date_with_or_without_marks) {
    const std::pair<const char*, QDate> good[] = {
        {"2026-12-28", QDate(2026, 12, 28)},  {"20261228", QDate(2026, 12, 28)},
        {"2026/1/5", QDate(2026, 1, 5)},      {"2026.01.05", QDate(2026, 1, 5)},
        {" 2024-02-29 ", QDate(2024, 2, 29)}, {"2026 12 28", QDate(2026, 12, 28)},
        {"0999-01-01", QDate(999, 1, 1)},
    };
    for (const auto& [text, want] : good)
        EXPECT_EQ(dates::fromtyped(QString::fromUtf8(text)), want) << text;
    for (const char* bad : {"", "2026-12", "2026-12-", "202612", "2026122", "202612280", "2023-02-29",
                            "20230229", "2026-13-01", "2026-00-10", "26-12-28", "2026--12-28", "2026-12-28-",
                            "2026-123-1", "00001228", "0000-12-28", "2026-12-2a", "-2026-12-28"})
        EXPECT_FALSE(dates::fromtyped(QString::fromUtf8(bad)).isValid()) << bad;
    EXPECT_TRUE(dates::typedwhole("2026-12-28"));
    EXPECT_TRUE(dates::typedwhole("20261228"));
    EXPECT_FALSE(dates::typedwhole("2026-1-5"));
}

TEST(dates, withpart_changes_the_typed_part_alone) {
    using dp = dates::datepart;
    const QDate was(2026, 12, 13);
    struct cc {
        QDate was;
        dp part;
        const char* text;
        QDate want; // invalid: the text is no such part
    };
    const cc cases[] = {
        {was, dp::day, "15", QDate(2026, 12, 15)},
        {was, dp::day, "5", QDate(2026, 12, 5)},
        {was, dp::day, "05", QDate(2026, 12, 5)},
        {was, dp::day, " 31 ", QDate(2026, 12, 31)},
        {was, dp::month, "03", QDate(2026, 3, 13)},
        {was, dp::month, "3", QDate(2026, 3, 13)},
        {was, dp::month, "12", QDate(2026, 12, 13)},
        {was, dp::year, "2025", QDate(2025, 12, 13)},
        {was, dp::year, "0999", QDate(999, 12, 13)},
        // A part that gives a day the month lacks gives no date: the day is not moved.
        {QDate(2026, 1, 31), dp::month, "02", QDate()},
        {QDate(2026, 12, 31), dp::month, "4", QDate()},
        {QDate(2026, 12, 30), dp::month, "2", QDate()},
        {QDate(2024, 2, 29), dp::year, "2023", QDate()},
        {QDate(2024, 2, 29), dp::year, "2028", QDate(2028, 2, 29)},
        {QDate(2024, 2, 28), dp::year, "2027", QDate(2027, 2, 28)},
        {QDate(2026, 12, 31), dp::month, "1", QDate(2026, 1, 31)},
        {QDate(2026, 4, 1), dp::day, "31", QDate()},
        {QDate(2026, 2, 1), dp::day, "29", QDate()},
        {was, dp::day, "0", QDate()},
        {was, dp::day, "32", QDate()},
        {was, dp::day, "123", QDate()},
        {was, dp::day, "", QDate()},
        {was, dp::day, "1-", QDate()},
        {was, dp::month, "13", QDate()},
        {was, dp::month, "00", QDate()},
        {was, dp::year, "25", QDate()},
        {was, dp::year, "0000", QDate()},
        {was, dp::year, "20251", QDate()},
        {was, dp::year, "2o25", QDate()},
        {QDate(), dp::day, "15", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dates::withpart(c.was, c.part, QString::fromUtf8(c.text)), c.want)
            << c.was.toString(Qt::ISODate).toStdString() << " " << int(c.part) << " '" << c.text << "'";
}

// The end of a typing: a date the box takes, or words naming what was typed and why it is no
// date; never another date in its place.
TEST(dates, endtyping_gives_the_date_or_says_why_not) {
    using dp = dates::datepart;
    const QDate was(2026, 11, 29);
    const QDate first(1752, 9, 14), last(9999, 12, 31);
    struct cc {
        const char* text;
        std::optional<dp> into;
        QDate want; // invalid: refused with the words
        const char* words;
        const char* kept = nullptr; // refused: the text the box keeps, when not the text typed
    };
    const cc cases[] = {
        {"2027-02-28", dp::day, QDate(2027, 2, 28), ""},
        {"20240229", std::nullopt, QDate(2024, 2, 29), ""},
        {"15", dp::day, QDate(2026, 11, 15), ""},
        {"", dp::day, was, ""}, // nothing typed: the date stays
        {"2027-02-29", dp::day, {}, "2027-02-29 is not a date: 2027-02 has 28 days."},
        {"20270229", dp::year, {}, "20270229 is not a date: 2027-02 has 28 days."},
        {"2026-04-31", std::nullopt, {}, "2026-04-31 is not a date: 2026-04 has 30 days."},
        {"2026/4/31", dp::month, {}, "2026/4/31 is not a date: 2026-04 has 30 days."},
        {"2026-13-01", dp::day, {}, "2026-13-01 is not a date: a month is 1 to 12."},
        {"0000-01-01", dp::day, {}, "0000-01-01 is not a date: a year is 0001 to 9999."},
        {"31", dp::day, {}, "31 is not a date: 2026-11 has 30 days."},
        {"13", dp::month, {}, "13 is not a date: a month is 1 to 12."},
        {"25", dp::year, {}, "25 is not a date: please type the year with four digits."},
        {"2025-03", dp::day, {}, "2025-03 is not a date. Please type it as YYYY-MM-DD."},
        {"1700-01-01",
         dp::day,
         {},
         "1700-01-01 is not a date this box takes: it takes 1752-09-14 to 9999-12-31."},
    };
    for (const auto& c : cases) {
        const dates::typedend e = dates::endtyping(QString::fromUtf8(c.text), c.into, was, first, last);
        EXPECT_EQ(e.date, c.want) << c.text;
        EXPECT_EQ(e.words, QString::fromUtf8(c.words)) << c.text;
        if (!c.want.isValid()) {
            EXPECT_EQ(e.kept, QString::fromUtf8(c.kept ? c.kept : c.text)) << c.text;
        }
    }
}

// A day, month or year typed into its part that gives a day the month lacks is refused as a
// whole date is, and kept as the whole date it gives; a part that gives a day is taken.
TEST(dates, endtyping_a_part_never_moves_the_day) {
    using dp = dates::datepart;
    const QDate first(1752, 9, 14), last(9999, 12, 31);
    struct cc {
        QDate was;
        dp into;
        const char* text;
        QDate want;
        const char* words;
        const char* kept;
    };
    const cc cases[] = {
        {QDate(2026, 12, 31),
         dp::month,
         "2",
         {},
         "2026-02-31 is not a date: 2026-02 has 28 days.",
         "2026-02-31"},
        {QDate(2026, 12, 31),
         dp::month,
         " 02 ",
         {},
         "2026-02-31 is not a date: 2026-02 has 28 days.",
         "2026-02-31"},
        {QDate(2026, 3, 31),
         dp::month,
         "11",
         {},
         "2026-11-31 is not a date: 2026-11 has 30 days.",
         "2026-11-31"},
        {QDate(2024, 2, 29),
         dp::year,
         "2027",
         {},
         "2027-02-29 is not a date: 2027-02 has 28 days.",
         "2027-02-29"},
        {QDate(2026, 4, 1), dp::day, "31", {}, "31 is not a date: 2026-04 has 30 days.", "31"},
        {QDate(2026, 12, 31), dp::month, "3", QDate(2026, 3, 31), "", ""},
        {QDate(2024, 2, 29), dp::year, "2028", QDate(2028, 2, 29), "", ""},
        {QDate(2026, 4, 1), dp::day, "30", QDate(2026, 4, 30), "", ""},
    };
    for (const auto& c : cases) {
        const dates::typedend e = dates::endtyping(QString::fromUtf8(c.text), c.into, c.was, first, last);
        EXPECT_EQ(e.date, c.want) << c.text;
        EXPECT_EQ(e.words, QString::fromUtf8(c.words)) << c.text;
        EXPECT_EQ(e.kept, QString::fromUtf8(c.kept)) << c.text;
        // The text kept, read again, is told in the same words.
        if (!c.want.isValid()) {
            EXPECT_EQ(dates::endtyping(e.kept, c.into, c.was, first, last).words, e.words) << c.text;
        }
    }
}

// A long text pasted is quoted by its start, so that the words fit on a screen; it is kept whole.
TEST(dates, endtyping_quotes_a_long_text_by_its_start) {
    const QDate was(2026, 11, 29), first(1752, 9, 14), last(9999, 12, 31);
    const QString longtext = QString("2026-02-30").repeated(50); // 500 characters
    const QString cut = longtext.left(dates::quotedmost - 1) + QChar(0x2026);
    for (const auto into : {std::optional<dates::datepart>(), std::optional(dates::datepart::day),
                            std::optional(dates::datepart::year)}) {
        const dates::typedend e = dates::endtyping(longtext, into, was, first, last);
        EXPECT_FALSE(e.date.isValid());
        EXPECT_EQ(e.words, cut + " is not a date. Please type it as YYYY-MM-DD.");
        EXPECT_EQ(e.kept, longtext);
    }
    // Digits alone, typed into the year: the same cut.
    const QString digits = QString("1").repeated(300);
    EXPECT_EQ(dates::endtyping(digits, dates::datepart::year, was, first, last).words,
              digits.left(dates::quotedmost - 1) + QChar(0x2026) +
                  " is not a date: please type the year with four digits.");
    // A text of the longest length quoted whole stays whole; a character of two code units is
    // not cut in half.
    const QString forty = QString("x").repeated(dates::quotedmost);
    EXPECT_EQ(dates::endtyping(forty, std::nullopt, was, first, last).words,
              forty + " is not a date. Please type it as YYYY-MM-DD.");
    const QString wide =
        QString("x").repeated(dates::quotedmost - 2) + QString::fromUtf8("\xF0\x9F\x98\x80") + "tail";
    EXPECT_EQ(dates::endtyping(wide, std::nullopt, was, first, last).words,
              QString("x").repeated(dates::quotedmost - 2) + QChar(0x2026) +
                  " is not a date. Please type it as YYYY-MM-DD.");
}

TEST(dates, clampday_and_lastday) {
    struct cc {
        int y, m, d;
        QDate want;
    };
    const cc cases[] = {
        {2024, 2, 31, QDate(2024, 2, 29)},  {2023, 2, 31, QDate(2023, 2, 28)},
        {2024, 2, 29, QDate(2024, 2, 29)},  {2023, 2, 29, QDate(2023, 2, 28)},
        {1900, 2, 29, QDate(1900, 2, 28)},  {2000, 2, 30, QDate(2000, 2, 29)},
        {2024, 4, 31, QDate(2024, 4, 30)},  {2024, 1, 14, QDate(2024, 1, 14)},
        {2024, 1, 1, QDate(2024, 1, 1)},    {2024, 13, 31, QDate(2025, 1, 31)},
        {2024, 14, 31, QDate(2025, 2, 28)}, {2024, 25, 5, QDate(2026, 1, 5)},
        {2024, 0, 31, QDate(2023, 12, 31)}, {2024, -1, 30, QDate(2023, 11, 30)},
        {2024, -12, 1, QDate(2022, 12, 1)}, {2024, 12, 40, QDate(2024, 12, 31)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dates::clampday(c.y, c.m, c.d), c.want) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_FALSE(dates::clampday(2024, 1, 0).isValid());

    EXPECT_EQ(dates::lastday(2024, 2), QDate(2024, 2, 29));
    EXPECT_EQ(dates::lastday(2100, 2), QDate(2100, 2, 28));
    EXPECT_EQ(dates::lastday(2024, 12), QDate(2024, 12, 31));
    EXPECT_EQ(dates::lastday(2024, 13), QDate(2025, 1, 31));
    // A monthly schedule on day 31 keeps returning to the 31st after short months.
    QDate prev(2024, 1, 31);
    const QDate want[] = {QDate(2024, 2, 29), QDate(2024, 3, 31), QDate(2024, 4, 30), QDate(2024, 5, 31)};
    for (const QDate& w : want) {
        prev = dates::clampday(prev.year(), prev.month() + 1, 31);
        EXPECT_EQ(prev, w);
    }
}

// While a number is typed into a part, the box shows the whole date with the typed digits in
// that part; the text shown, read as a whole date, is the date the typing gives (or, like it,
// none). Any other typing shows as typed; nothing typed shows the date as it was.
TEST(dates, showntyping_is_the_date_a_step_takes) {
    using dp = dates::datepart;
    const QDate was(2026, 12, 28), first(1752, 9, 14), last(9999, 12, 31);
    const struct {
        std::optional<dp> into;
        const char* typed;
        const char* shown;
        int at, cursor;
    } cases[] = {
        {dp::day, "5", "2026-12-5", 8, 9},      {dp::day, "05", "2026-12-05", 8, 10},
        {dp::day, "32", "2026-12-32", 8, 10},   {dp::day, " 5 ", "2026-12-5", 7, 9},
        {dp::day, "202", "202", 0, 3},          {dp::day, "2025-3-4", "2025-3-4", 0, 8},
        {dp::day, "15-", "15-", 0, 3},          {dp::day, "", "2026-12-28", 10, 10},
        {dp::month, "3", "2026-3-28", 5, 6},    {dp::month, "0", "2026-0-28", 5, 6},
        {dp::month, "2", "2026-2-28", 5, 6},    {dp::month, "13", "2026-13-28", 5, 7},
        {dp::month, "", "2026-12-28", 7, 7},    {dp::year, "2", "2-12-28", 0, 1},
        {dp::year, "2025", "2025-12-28", 0, 4}, {dp::year, "20251", "20251", 0, 5},
        {std::nullopt, "5", "5", 0, 1},         {std::nullopt, "2025-1", "2025-1", 0, 6},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const dates::typingshown s = dates::showntyping(typed, c.into, was);
        EXPECT_EQ(s.text, QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(s.at, c.at) << c.typed;
        EXPECT_EQ(s.cursor, c.cursor) << c.typed;
        const QDate taken = dates::endtyping(typed, c.into, was, first, last).date;
        EXPECT_EQ(dates::fromtyped(s.text), taken) << c.typed;
    }
    // A date the box cannot write shows the typing as it is.
    EXPECT_EQ(dates::showntyping(QStringLiteral("5"), dp::day, QDate()).text, QStringLiteral("5"));
}

// A number typed into a part of a text that gives no date stands in that part's run of digits,
// the rest of the text kept, whatever the runs' lengths; a text without three runs shows no parts.
TEST(dates, showntyping_into_a_part_of_a_text) {
    using dp = dates::datepart;
    const struct {
        const char* whole;
        dp into;
        const char* typed;
        const char* shown; // empty: the text shows no parts
        int at, cursor;
    } cases[] = {
        {"2026-02-31", dp::day, "28", "2026-02-28", 8, 10},
        {"2026-02-31", dp::day, "", "2026-02-31", 10, 10},
        {"2026-02-31", dp::month, "3", "2026-3-31", 5, 6},
        {"2026-4-31", dp::day, "3", "2026-4-3", 7, 8},
        {"2026-4-31", dp::year, "2025", "2025-4-31", 0, 4},
        {"25-12-31", dp::year, "", "25-12-31", 2, 2},
        {"2026-02-31", dp::day, "2026-03-01", "2026-03-01", 0, 10},
        {"2026/2/31", dp::month, "03", "2026/03/31", 5, 7},
        {"2026-13", dp::day, "5", "", 0, 0},
        {"20260231", dp::day, "5", "", 0, 0},
    };
    for (const auto& c : cases) {
        const QString whole = QString::fromUtf8(c.whole);
        EXPECT_EQ(dates::partsoftext(whole).has_value(), *c.shown != 0) << c.whole;
        if (!*c.shown) continue;
        const dates::typingshown s = dates::showntyping(QString::fromUtf8(c.typed), c.into, whole);
        EXPECT_EQ(s.text, QString::fromUtf8(c.shown)) << c.whole << " " << c.typed;
        EXPECT_EQ(s.at, c.at) << c.whole << " " << c.typed;
        EXPECT_EQ(s.cursor, c.cursor) << c.whole << " " << c.typed;
    }
    // Every cursor position of "2026-02-31": a separator counts with the part before it.
    const auto parts = dates::partsoftext(QStringLiteral("2026-02-31"));
    ASSERT_TRUE(parts);
    for (int pos = 0; pos <= 10; ++pos)
        EXPECT_EQ(dates::partatcursor(*parts, pos), pos <= 4   ? dp::year
                                                    : pos <= 7 ? dp::month
                                                               : dp::day)
            << pos;
}
