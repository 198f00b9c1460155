// What the user is told when the kept totals cannot be made again: the cause the engine reported,
// in the user's words, with what to do; never the engine's own words.
#include "app/keptnews.h"
#include "support/scripted.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace gildfern;

TEST(keptnews, arepairsfailurenamesitsrealcause) {
    const struct {
        int failure;
        const char* cause;
    } cases[] = {
        {SQLITE_READONLY, "its file is read-only"},
        {SQLITE_FULL, "its disk has no free space left"},
        {SQLITE_CORRUPT, "its file is damaged"},
        {SQLITE_NOTADB, "its file is damaged"},
        {SQLITE_BUSY, "another program held it locked"},
        {SQLITE_LOCKED, "another program held it locked"},
        {SQLITE_IOERR, "the disk could not read or write it"},
        {SQLITE_PERM, "may not write its file or its folder"},
        {SQLITE_CANTOPEN, "may not write its file or its folder"},
        {-1, "removed or replaced while Gildfern was running"},
        {SQLITE_ERROR, "its file could not be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        const QString t =
            keptnews::cannotrepair(QStringLiteral("Home"), QStringLiteral("/d/b.mdb"), c.failure);
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.cause))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("[Home]")));
        EXPECT_TRUE(t.contains(QStringLiteral("/d/b.mdb")));
        EXPECT_EQ(testkit::enginewords(t), QString());
        // Another cause is worded otherwise: no sentence stands for every failure.
        if (c.failure != SQLITE_ERROR) {
            EXPECT_FALSE(t.contains(QStringLiteral("its file could not be written")));
        }
    }
}

TEST(keptnews, anotherprogramsobjectsarenamed) {
    booktotals::others o;
    o.writers << QStringLiteral("sync_count");
    o.unread << QStringLiteral("odd one");
    o.misfits << QStringLiteral("view nayegdaysum");
    const QString t = keptnews::othersinway(QStringLiteral("Home"), o);
    for (const char* part :
         {"[Home]", "\"sync_count\", which writes them", "\"odd one\", which names them",
          "a view named \"nayegdaysum\"", "leaves it as it is", "sums the account book's figures"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(part))) << part;
    EXPECT_EQ(testkit::enginewords(t), QString());
}
