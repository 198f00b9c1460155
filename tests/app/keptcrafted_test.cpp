// Books whose stored schema texts go on past their one statement, as a crafted or damaged file
// holds them: nothing of what follows runs as the book opens, whatever it would do (attach and
// write another file, empty another book with the program's own key, count for ever), and the open
// ends well within its bound.
#include "app/keptsums.h"
#include "ledger/ledgergrid.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

struct craft {
    const char* name;
    const char* row;  // the schema row whose text is crafted
    const char* tail; // what its text goes on with ("%1": a file beside the book, "%2": another
                      // book, "%3": the key)
    bool told;        // the user is told of a trigger that cannot be checked (the totals summed)
};

struct keptsumscrafted : ::testing::TestWithParam<craft> {
    testkit::datafolder data;
    testkit::scriptedresponder boxes;
    db::connection& book() { return md().jangbuconn; }
    void SetUp() override { data.openall(); }
    std::int64_t items(const QString& path) {
        db::connection c;
        c.open(path, data.key());
        return c.scalar(QStringLiteral("SELECT count(*) FROM nayegtable"));
    }
};

} // namespace

TEST_P(keptsumscrafted, nothingpastthestatementruns) {
    const craft& c = GetParam();
    const QString written = data.folder() + QStringLiteral("/written.db");
    const QString other = data.folder() + QStringLiteral("/other.db");
    book().script(QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-01-15', 'a', "
                                 "100, '0a'), ('2000-01-16', "
                                 "'b', 7, '0a');"));
    ASSERT_TRUE(QFile::copy(book().path(), other));
    ASSERT_EQ(items(other), 2);
    {
        // Another program's objects, as the engine writes them; then their texts are crafted.
        db::connection crafter;
        crafter.open(book().path(), data.key());
        crafter.script(QStringLiteral(
            "CREATE TABLE other_t (x);"
            "CREATE TRIGGER other_reads AFTER INSERT ON codesub BEGIN SELECT n FROM nayegbooksum; END;"
            "CREATE TRIGGER other_x AFTER INSERT ON other_t BEGIN SELECT n FROM nayegbooksum; END;"));
        const std::int64_t version = crafter.scalar(QStringLiteral("PRAGMA schema_version"));
        crafter.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        crafter.exec(QStringLiteral("UPDATE sqlite_master SET sql = sql || ? WHERE name = ?"),
                     QString::fromLatin1(c.tail).arg(written, other, data.key()), QString::fromLatin1(c.row));
        crafter.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
        crafter.exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    }
    if (c.told) boxes.expect(QStringLiteral("which names them and which Gildfern could not check"));
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(md().reopenjangbu());
    EXPECT_EQ(booktotals::haskeptsums(book()), !c.told);
    const ledger::totals t = ledger::readtotals(book(), QDate(2000, 1, 15));
    EXPECT_EQ(t.allincome, moneysum::fromwide(107));
    book().exec(QStringLiteral("INSERT INTO other_t VALUES (1)")); // the trigger the engine loaded
    book().exec(QStringLiteral(
        "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-01-17', 'c', 1, '0a')"));
    EXPECT_EQ(ledger::readtotals(book(), QDate(2000, 1, 15)).allincome, moneysum::fromwide(108));
    EXPECT_LT(took.elapsed(), 60000); // bounds a hang only
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_EQ(items(other), 2);
    EXPECT_EQ(QDir(data.folder()).entryList(QDir::Files).filter(QStringLiteral("written")).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    books, keptsumscrafted,
    ::testing::Values(
        craft{"trigger_attach", "other_x",
              "; ATTACH '%1' AS w; CREATE TABLE w.t (x); INSERT INTO w.t VALUES (1);", true},
        craft{"trigger_otherbook", "other_x", "; ATTACH '%2' AS o KEY '%3'; DELETE FROM o.nayegtable;", true},
        craft{"trigger_forever", "other_x",
              "; WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT count(*) FROM r;",
              true},
        craft{"trigger_comment", "other_x", " -- a note; /* and another */ ;", false},
        // The trigger on a table whose text is not one statement cannot be checked either.
        craft{"table_attach", "other_t", "; ATTACH '%1' AS w; CREATE TABLE w.t (x);", true},
        craft{"table_otherbook", "other_t", "; ATTACH '%2' AS o KEY '%3'; DELETE FROM o.nayegtable;", true},
        craft{"table_forever", "other_t",
              "; WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT count(*) FROM r;",
              true}),
    [](const ::testing::TestParamInfo<craft>& i) { return std::string(i.param.name); });
