#include "platform/dayspan.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

struct dayspanfixture : ::testing::Test {
    QTemporaryDir dir;
    db::connection c;
    void SetUp() override {
        c.open(dir.path() + "/a.mdb", "K1-KEY", true);
        c.script("CREATE TABLE t (idx INTEGER PRIMARY KEY, iday TEXT); CREATE INDEX t_iday ON t (iday);");
    }
    bool spans(const char* from, const char* until) {
        return db::spansmost(c, "t", QDate::fromString(from, Qt::ISODate),
                             QDate::fromString(until, Qt::ISODate));
    }
};

} // namespace

// The book runs from 2000-01-01 to 2009-12-31 (3,653 days): from a tenth of it on, a range
// spans most of it.
TEST_F(dayspanfixture, rangeagainstthefirstandlastday) {
    EXPECT_FALSE(spans("", "")) << "an empty table";
    c.exec("INSERT INTO t (iday) VALUES ('2000-01-01'), ('2004-06-30'), (NULL), ('2009-12-31')");
    const struct {
        const char *from, *until;
        bool want;
    } cases[] = {
        {"", "", true},                      // every day
        {"", "2000-05-01", false},           // before a day early in the book
        {"", "2001-01-01", true},            // a year: a tenth
        {"", "2000-12-31", false},           // a day less
        {"2009-01-01", "", false},           // the last year counts up to the last day
        {"2008-12-01", "2010-01-01", true},  //
        {"2009-06-01", "2009-07-01", false}, // a month
        {"1990-01-01", "1995-01-01", false}, // before the book
        {"2011-01-01", "", false},           // after it
        {"1990-01-01", "2030-01-01", true},  // around it
    };
    for (const auto& k : cases)
        EXPECT_EQ(spans(k.from, k.until), k.want) << k.from << " .. " << k.until;
}

TEST_F(dayspanfixture, daysthatarenodatesareeverything) {
    c.exec("INSERT INTO t (iday) VALUES ('2000-01-01'), ('x')");
    EXPECT_TRUE(spans("2000-01-01", "2000-01-02"));
}
