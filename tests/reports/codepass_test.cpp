#include "platform/dates.h"
#include "reports/codepass.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gildfern;
using namespace gildfern::reports;

namespace {

QDate d(const char* s) {
    return dates::fromymd(QString::fromLatin1(s));
}

// The sums of one range grouped by SQL, as the statement through the code index reads them.
summap bysql(db::connection& c, const dayrange& r) {
    QString sql = QStringLiteral("SELECT code, msum(suip), msum(jichul) FROM nayegtable");
    if (r.first.isValid() && r.second.isValid())
        sql += QStringLiteral(" WHERE iday >= ? AND iday < ?");
    else if (r.first.isValid())
        sql += QStringLiteral(" WHERE iday >= ?");
    else if (r.second.isValid())
        sql += QStringLiteral(" WHERE iday < ?");
    db::statement s = c.prepare(sql + QStringLiteral(" GROUP BY code"));
    int i = 0;
    if (r.first.isValid()) s.bind(++i, r.first);
    if (r.second.isValid()) s.bind(++i, r.second);
    summap m;
    while (s.next()) {
        codesums& x = m[s.text(0).toLower()];
        x.suip = s.opttotal(1);
        x.jichul = s.opttotal(2);
    }
    return m;
}

std::string show(const summap& m) {
    std::map<QString, codesums> sorted(m.begin(), m.end());
    std::string out;
    const auto side = [](const std::optional<moneysum>& v) {
        return v ? moneysum::widetext(v->raw()).toStdString() : std::string("null");
    };
    for (const auto& [code, s] : sorted)
        out += "[" + code.toStdString() + "] " + side(s.suip) + " / " + side(s.jichul) + "\n";
    return out;
}

struct codepassfixture : ::testing::Test {
    QTemporaryDir dir;
    db::connection c;
    void SetUp() override {
        c.open(dir.path() + "/a.mdb", "K1-KEY", true);
        c.script(
            "CREATE TABLE nayegtable (idx INTEGER PRIMARY KEY AUTOINCREMENT, iday TEXT, Item TEXT COLLATE "
            "NOCASE, suip INTEGER, jichul INTEGER, code TEXT COLLATE NOCASE);"
            "CREATE INDEX nayegtable_iday ON nayegtable (iday);"
            "CREATE INDEX nayegtable_code ON nayegtable (code);");
        const char* items =
            "INSERT INTO nayegtable (iday, suip, jichul, code) VALUES "
            "('2020-01-05', 100, NULL, '0a'), ('2020-03-01', 50, NULL, '0A'), ('2021-06-30', 7, NULL, '0a'),"
            "('2020-02-10', NULL, 30, '1b'), ('2020-02-11', NULL, NULL, '1c'), ('2021-12-31', NULL, 4, '1B'),"
            // codes SQL keeps apart although their lower case is the same: the later group stands
            "('2020-04-01', NULL, 11, '1é'), ('2020-05-01', NULL, 13, '1É'),"
            "('2020-04-02', NULL, 17, CAST(x'31ff' AS TEXT)), ('2020-04-03', NULL, 19, CAST(x'31fe' AS "
            "TEXT)),"
            "('2020-06-01', 1, 2, NULL), ('2020-06-02', 3, 4, ''),"
            "(NULL, 5, 6, '2a'), ('2022-01-01', NULL, 8, '2a'),"
            // beyond the range of an amount
            "('2021-01-01', NULL, 9223372036854775807, '3z'), ('2021-01-02', NULL, 9223372036854775807, "
            "'3Z')";
        c.exec(items);
    }
};

} // namespace

// Each range summed in one pass (several together, and each alone) gives what the statement
// grouped by SQL gives.
TEST_F(codepassfixture, onepassgivesthegroupedsums) {
    const std::vector<dayrange> ranges = {
        {QDate(), QDate()},                 // the whole book
        {d("2020-01-01"), d("2021-01-01")}, // a year
        {d("2020-02-01"), d("2020-03-01")}, // a month
        {d("2021-01-01"), QDate()},         // open at the end
        {QDate(), d("2020-05-01")},         // open at the start
        {d("2030-01-01"), d("2031-01-01")}, // no items
    };
    const std::optional<std::vector<summap>> all = sumsinonepass(c, ranges);
    ASSERT_TRUE(all.has_value());
    const std::vector<summap> mixed = sumsbycode(c, ranges);
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const std::string want = show(bysql(c, ranges[k]));
        EXPECT_EQ(show((*all)[k]), want) << "together, range " << k;
        const std::optional<std::vector<summap>> one = sumsinonepass(c, {ranges[k]});
        ASSERT_TRUE(one.has_value());
        EXPECT_EQ(show((*one)[0]), want) << "alone, range " << k;
        EXPECT_EQ(show(mixed[k]), want) << "index or pass, range " << k;
    }
}

// Codes this pass cannot group as SQL does are left to SQL, with the same sums.
TEST_F(codepassfixture, oddcodesaregroupedbysql) {
    const char* cases[] = {
        "INSERT INTO nayegtable (iday, suip, code) VALUES ('2020-01-01', 1, x'3161')", // a blob
        "INSERT INTO nayegtable (iday, suip, code) VALUES ('2020-01-01', 1, '1' || char(0) || 'x')",
    };
    for (const char* sql : cases) {
        db::transaction t(c); // rolled back at the end of each case
        c.exec(sql);
        const dayrange all{QDate(), QDate()};
        EXPECT_FALSE(sumsinonepass(c, {all}).has_value()) << sql;
        EXPECT_EQ(show(sumsbycode(c, {all})[0]), show(bysql(c, all))) << sql;
    }
}
