// The check of another program's triggers reads a stored text as one statement: what follows it
// may be blanks, comments and semicolons only, and a trigger is told by what the engine compiles
// it to, each alone.
#include "app/keptwriters.h"

#include <gtest/gtest.h>

using namespace gildfern::booktotals;

TEST(keptwriters, astoredtextisonestatement) {
    const struct {
        const char* rest;
        bool alone;
    } cases[] = {
        {"", true},
        {"  \n\t ;; ", true},
        {" -- a note\n /* and another */ ;", true},
        {" /* unclosed to the end", true},
        {" -- to the end", true},
        {"; ATTACH 'x' AS y", false},
        {" -- a note\n DELETE FROM t", false},
        {" /* */ VACUUM", false},
        {"/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nothingafter(c.rest), c.alone) << c.rest;
    EXPECT_TRUE(nothingafter(nullptr));
}

TEST(keptwriters, eachtriggeristoldbywhatitcompilesto) {
    const std::vector<schemarow> schema = {
        {"table", "nayegbooksum", "nayegbooksum",
         "CREATE TABLE nayegbooksum (n, suiphi, suiplo, jichulhi, jichullo)"},
        {"table", "items", "items", "CREATE TABLE items (a, b)"},
        {"view", "v", "v", "CREATE VIEW v AS SELECT a, msum(b) AS b FROM items GROUP BY a"},
        {"trigger", "reads", "items",
         "CREATE TRIGGER reads AFTER INSERT ON items BEGIN SELECT n FROM nayegbooksum; END"},
        {"trigger", "instead", "v",
         "CREATE TRIGGER instead INSTEAD OF UPDATE ON v BEGIN UPDATE nayegbooksum SET n = NEW.b; END"},
        {"trigger", "intext", "v",
         "CREATE TRIGGER intext INSTEAD OF INSERT ON v BEGIN INSERT INTO items VALUES ('nayegbooksum', 1); "
         "END"},
        {"trigger", "crafted", "items",
         "CREATE TRIGGER crafted AFTER DELETE ON items BEGIN SELECT n FROM nayegbooksum; END; ATTACH 'x' AS "
         "y"},
        {"trigger", "unknown", "items",
         "CREATE TRIGGER unknown AFTER UPDATE ON items BEGIN SELECT other_fn(n) FROM nayegbooksum; END"},
    };
    std::vector<const schemarow*> others;
    for (const schemarow& r : schema)
        if (r.type == QLatin1String("trigger")) others.push_back(&r);
    const std::map<QString, keptwrite> w = keptwriters(schema, others);
    EXPECT_EQ(w.count(QStringLiteral("reads")), 0u);
    EXPECT_EQ(w.count(QStringLiteral("intext")), 0u);
    ASSERT_EQ(w.count(QStringLiteral("instead")), 1u);
    EXPECT_FALSE(w.at(QStringLiteral("instead")).unread);
    EXPECT_TRUE(w.at(QStringLiteral("instead")).tables.contains(QStringLiteral("nayegbooksum")));
    for (const char* unread : {"crafted", "unknown"}) {
        ASSERT_EQ(w.count(QString::fromLatin1(unread)), 1u) << unread;
        EXPECT_TRUE(w.at(QString::fromLatin1(unread)).unread) << unread;
    }
}

// The answer for a schema checked before is the one the check gives, whatever was checked between:
// a trigger changed to write, to read only, or to fail to compile, a table losing the column a
// trigger names, each told as such the first time and again when the same texts come back.
TEST(keptwriters, aschemacheckedbeforeisansweredasachangedoneischecked) {
    const schemarow kept{"table", "nayegbooksum", "nayegbooksum",
                         "CREATE TABLE nayegbooksum (n, suiphi, suiplo, jichulhi, jichullo)"};
    const struct {
        const char* name;
        const char* items; // the table the trigger is on
        const char* trigger;
        const char* writes; // "": writes nothing kept; "unread": could not be checked
    } cases[] = {
        {"writes", "CREATE TABLE items (a, b)",
         "CREATE TRIGGER t AFTER INSERT ON items BEGIN UPDATE nayegbooksum SET n = NEW.a; END",
         "nayegbooksum"},
        {"reads", "CREATE TABLE items (a, b)",
         "CREATE TRIGGER t AFTER INSERT ON items BEGIN SELECT n FROM nayegbooksum; END", ""},
        {"fails to compile", "CREATE TABLE items (a, b)",
         "CREATE TRIGGER t AFTER INSERT ON items BEGIN UPDATE nayegbooksum SET n = nofn(NEW.a); END",
         "unread"},
        {"a column gone", "CREATE TABLE items (b)",
         "CREATE TRIGGER t AFTER INSERT ON items BEGIN UPDATE nayegbooksum SET n = NEW.a; END", "unread"},
        {"on another column", "CREATE TABLE items (a, b)",
         "CREATE TRIGGER t AFTER UPDATE OF b ON items BEGIN UPDATE nayegbooksum SET n = NEW.b; END",
         "nayegbooksum"},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (round ? " (again)" : ""));
            const std::vector<schemarow> schema = {
                kept, {"table", "items", "items", c.items}, {"trigger", "t", "items", c.trigger}};
            const std::vector<const schemarow*> others = {&schema.back()};
            const std::map<QString, keptwrite> w = keptwriters(schema, others);
            if (QByteArray(c.writes).isEmpty()) {
                EXPECT_EQ(w.count(QStringLiteral("t")), 0u);
                continue;
            }
            ASSERT_EQ(w.count(QStringLiteral("t")), 1u);
            EXPECT_EQ(w.at(QStringLiteral("t")).unread, QByteArray(c.writes) == "unread");
            EXPECT_TRUE(w.at(QStringLiteral("t")).tables.contains(QStringLiteral("nayegbooksum")));
        }
}
