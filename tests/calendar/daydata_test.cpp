/*
 * Data kept per day is tested against real database files: memos in the master file's diary table,
 * reminders in dan1 and cell colours in dan2 of the settings file. savedaypage writes to both
 * files, so several tests check that one side is right when the other is skipped or fails. The
 * later tests cover which reminders are due on a given day and how a day's title line is put
 * together.
 */
#include "calendar/daydata.h"
#include "calendar/daymemo.h"
#include "calendar/monthview.h"
#include "calendar/reminders.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

using namespace gildfern;

namespace {

QDate day(const char* ymd) {
    return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate);
}

class daydatatest : public ::testing::Test {
  protected:
    testkit::datafolder folder;
    db::connection& master() { return md().masterconn; }
    db::connection& setup() { return md().setupconn; }
    void SetUp() override { folder.openmaster(); }
    // Reads the stored column directly, because daymemo converts line ends and would hide what is
    // really in the file. The two markers keep a row with a NULL memo apart from a day that has no
    // row.
    QString memo(const char* d) {
        db::statement s = master().query("SELECT Memo FROM diary WHERE inputday = ?", day(d));
        return s.next() ? (s.isnull(0) ? QStringLiteral("<null>") : s.text(0)) : QStringLiteral("<none>");
    }
};

} // namespace

TEST_F(daydatatest, reminderstore) {
    const QDate d = day("2024-05-10");
    EXPECT_FALSE(calendar::storereminder(setup(), d, false, 3)); // no row, not ticked: nothing
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan1"), 0);

    EXPECT_TRUE(calendar::storereminder(setup(), d, true, 3));
    auto r = calendar::readreminder(setup(), d);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->on);
    EXPECT_EQ(r->daysbefore, 3);

    EXPECT_TRUE(calendar::storereminder(setup(), d, false, 5)); // switched off: the row stays
    r = calendar::readreminder(setup(), d);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->on);
    // Switching off still takes over the new number of days, here 5 in place of 3.
    EXPECT_EQ(r->daysbefore, 5);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan1"), 1);
    // The day is stored as plain ISO text without a time, so an exact comparison finds it.
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan1 WHERE ilsi = '2024-05-10'"), 1);
}

TEST_F(daydatatest, cellcolours) {
    const QDate d = day("2024-05-10");
    calendar::setdaycolour(setup(), d, calendar::colourfield::back, std::nullopt); // default on no row
    // Choosing the default colour on a day without a row still creates one, with both colours
    // NULL.
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan2 WHERE gul IS NULL AND gul2 IS NULL"), 1);
    // Each call changes just the column of its own field, so the two colours build up in the one
    // row made above. The count at the end shows that no call added a second row.
    calendar::setdaycolour(setup(), d, calendar::colourfield::fore, colour(0x123456));
    calendar::setdaycolour(setup(), d, calendar::colourfield::back, colour(77));
    auto c = calendar::readdaycolours(setup(), d);
    EXPECT_EQ(c.back, std::optional<colour>(77));
    EXPECT_EQ(c.fore, std::optional<colour>(0x123456));
    calendar::setdaycolour(setup(), d, calendar::colourfield::fore, std::nullopt);
    c = calendar::readdaycolours(setup(), d);
    EXPECT_EQ(c.back, std::optional<colour>(77));
    EXPECT_FALSE(c.fore);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan2"), 1);
}

// The shown day's memo is replaced by the page text, which already contains the old memo. The
// other days get the text appended after their own memo, or alone if that is empty, NULL or has no
// row. With "Old" loaded and "New" typed, 19 March goes from "own, line" to "own, line, Old, New",
// while 5 March becomes "Old, New".
TEST_F(daydatatest, repeatsavewriteseachmemoonce) {
    master().exec("INSERT INTO diary (inputday, Memo) VALUES ('2024-03-05', 'Old'), ('2024-03-12', ''), "
                  "('2024-03-19', 'own\nline'), ('2024-03-26', NULL)");
    calendar::pagesave p;
    // The shown day must be set before the text is built below, because the memo is read for that
    // day.
    p.shown = day("2024-03-05");
    p.repeat = true;
    p.days = {day("2024-03-05"), day("2024-03-12"), day("2024-03-19"), day("2024-03-26"), day("2024-04-02")};
    p.text = calendar::daymemo(master(), p.shown) + "\nNew"; // the page loads the day's memo, the user adds
    calendar::savedaypage(master(), setup().path(), folder.key(), p);
    EXPECT_EQ(memo("2024-03-05"), QString("Old\r\nNew")); // not Old, Old, New
    EXPECT_EQ(memo("2024-03-12"), QString("Old\r\nNew"));
    EXPECT_EQ(memo("2024-03-19"), QString("own\r\nline\r\nOld\r\nNew"));
    EXPECT_EQ(memo("2024-03-26"), QString("Old\r\nNew"));
    EXPECT_EQ(memo("2024-04-02"), QString("Old\r\nNew"));
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan1"), 0); // not ticked: no reminder row

    // An empty box adds empty rows and leaves the memos alone, the shown day's too.
    p.text.clear();
    p.days = {day("2024-03-05"), day("2024-04-09")};
    p.remind = true;
    p.daysbefore = 2;
    calendar::savedaypage(master(), setup().path(), folder.key(), p);
    EXPECT_EQ(memo("2024-03-05"), QString("Old\r\nNew"));
    EXPECT_EQ(memo("2024-04-09"), QString("<null>"));
    // The reminder is stored for the shown day even though the empty text changed no memo: 1 for
    // on, 2 for the days before.
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan1 WHERE ilsi = '2024-03-05' AND num1 = 1 AND num2 = 2"),
              1);
}

TEST_F(daydatatest, afailingmemowriteleavesnoreminder) {
    setup().exec("INSERT INTO dan1 (ilsi, num1, num2) VALUES ('2024-03-05', 1, 4)");
    // The diary is empty here, so saving a memo needs an insert, and the trigger aborts it. That
    // makes the memo half of savedaypage fail on demand.
    master().exec("CREATE TRIGGER refuse BEFORE INSERT ON diary BEGIN SELECT RAISE(ABORT, 'refused'); END");
    for (const bool repeat : {false, true}) {
        // A fresh page for each pass, so that nothing from the first one carries over.
        calendar::pagesave p;
        p.shown = day(repeat ? "2024-03-06" : "2024-03-05");
        p.remind = !repeat; // switch the stored reminder off, or add one
        p.daysbefore = 9;
        p.repeat = repeat;
        p.days = {p.shown};
        p.text = "memo";
        EXPECT_THROW(calendar::savedaypage(master(), setup().path(), folder.key(), p), db::error);
    }
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan1"), 1);
    // The first pass asked for 9 days on the day that already had 4. The row still holding 4 shows
    // that a failed memo write leaves no reminder change behind.
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan1 WHERE num1 = 1 AND num2 = 4"), 1);
    EXPECT_EQ(master().scalar("SELECT count(*) FROM diary"), 0);
    // Both files stay usable on their own connections.
    EXPECT_TRUE(calendar::storereminder(setup(), day("2024-03-07"), true, 1));
}

TEST_F(daydatatest, memolinesarestoredwithcrlfandreadeitherway) {
    calendar::savedaymemo(master(), day("2024-03-05"), "one\ntwo\r\nthree");
    // Storing turns a lone LF into CR LF but leaves an existing pair alone, so "two" is not
    // followed by a doubled CR.
    EXPECT_EQ(memo("2024-03-05"), QString("one\r\ntwo\r\nthree"));
    EXPECT_EQ(calendar::daymemo(master(), day("2024-03-05")), QString("one\ntwo\nthree"));
    master().exec("INSERT INTO diary (inputday, Memo) VALUES ('2024-03-06', 'lf\nonly')");
    EXPECT_EQ(calendar::daymemo(master(), day("2024-03-06")), QString("lf\nonly"));
}

TEST_F(daydatatest, perioddeletekeepsremindersandcolours) {
    for (const char* d : {"2024-03-04", "2024-03-05", "2024-03-06", "2024-03-07"})
        calendar::savedaymemo(master(), day(d), "m");
    calendar::storereminder(setup(), day("2024-03-05"), true, 1);
    calendar::setdaycolour(setup(), day("2024-03-05"), calendar::colourfield::back, colour(1));
    // Both ends of the period belong to it, so the same day given twice deletes one memo. The
    // return value counts the deleted rows: the next call covers three days but finds two, as 5
    // March is already gone.
    EXPECT_EQ(calendar::deletememos(master(), day("2024-03-05"), day("2024-03-05")), 1);
    EXPECT_EQ(calendar::deletememos(master(), day("2024-03-05"), day("2024-03-07")), 2);
    EXPECT_EQ(memo("2024-03-04"), QString("m"));
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan1"), 1);
    EXPECT_EQ(setup().scalar("SELECT count(*) FROM dan2"), 1);
}

TEST_F(daydatatest, messages) {
    EXPECT_EQ(
        calendar::deleteperiodquestion(day("2024-03-05"), day("2024-03-07")),
        QString("Deleted data cannot be restored.\n\nDelete all between period:Starting date(2024-03-05) "
                "~ Ending date(2024-03-07)\n\nAre you sure you want to delete?"));
    const QString m = calendar::endbeforestart(day("2024-03-07"), day("2024-03-05"));
    EXPECT_TRUE(m.contains("2024-03-05"));
    EXPECT_TRUE(m.contains("2024-03-07"));
}

TEST_F(daydatatest, duereminders) {
    // A reminder is due from its day minus num2 onwards if num1 is 1. 10 May with 3 days starts on
    // 7 May, and 1 June with 31 days starts on 1 May. The rows are inserted out of order, one
    // switched off and one with a time of day, to show that the result is sorted, leaves out the
    // first and drops the time of the second.
    setup().exec("INSERT INTO dan1 (ilsi, num1, num2) VALUES ('2024-05-10', 1, 3), ('2024-05-01', 1, 1), "
                 "('2024-04-01', 0, 1), ('2024-06-01', 1, 31), ('2024-05-08 10:00:00', 1, 1)");
    const struct {
        const char* today;
        std::vector<QDate> due;
    } cases[] = {
        {"2024-04-29", {}},
        {"2024-04-30", {day("2024-05-01")}},
        {"2024-05-06", {day("2024-05-01"), day("2024-06-01")}},
        {"2024-05-07", {day("2024-05-01"), day("2024-05-08"), day("2024-05-10"), day("2024-06-01")}},
        {"2030-01-01", {day("2024-05-01"), day("2024-05-08"), day("2024-05-10"), day("2024-06-01")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar::duereminders(setup(), day(c.today)), c.due) << c.today;
    EXPECT_TRUE(calendar::isdue(day("2024-05-10"), 3, day("2024-05-07")));
    EXPECT_FALSE(calendar::isdue(day("2024-05-10"), 3, day("2024-05-06")));
}

TEST_F(daydatatest, reminderrowandtitleline) {
    // A repeats every year and B belongs to 2024, so both appear on 10 May 2024; C belongs to 2023
    // and must stay out.
    master().exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES "
                  "('A', '0510', 'rep', 'plus', 'pday'), ('B', '0510', '2024', 'plus', 'pday'), "
                  "('C', '0510', '2023', 'plus', 'pday')");
    calendar::savedaymemo(master(), day("2024-05-10"), "line one\r\nline two\nthree");
    const calendar::reminderrow r = calendar::readreminderrow(master(), day("2024-05-10"));
    EXPECT_EQ(r.key, QString("2024-05-10"));
    EXPECT_EQ(r.title, calendar::shortdate(day("2024-05-10")) + "   A,B");
    // Each line end, CR LF or LF, becomes one space, so the memo fits on a single line.
    EXPECT_EQ(r.memo, QString("line one line two three"));
    // Without a celebration the line still ends in the three separating spaces.
    EXPECT_EQ(calendar::titleline(master(), day("2024-05-11")),
              calendar::shortdate(day("2024-05-11")) + "   ");
}
