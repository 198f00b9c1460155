#include "platform/dates.h"
#include "search/foundread.h"
#include "search/freesearch.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gildfern;

namespace {

std::string shown(const std::vector<search::founditem>& rows) {
    std::string out;
    for (const search::founditem& f : rows)
        out += std::to_string(f.idx) + " " + f.iday.toString(Qt::ISODate).toStdString() + " [" +
               f.item.toStdString() + "] " + (f.suip ? std::to_string(f.suip->raw()) : "-") + " " +
               (f.jichul ? std::to_string(f.jichul->raw()) : "-") + " " + f.codename.toStdString() + "\n";
    return out;
}

bool same(const std::vector<search::founditem>& a, const std::vector<search::founditem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].idx != b[i].idx || a[i].iday != b[i].iday || a[i].item != b[i].item ||
            a[i].suip != b[i].suip || a[i].jichul != b[i].jichul || a[i].codename != b[i].codename)
            return false;
    return true;
}

// A book of awkward items that the read orders and names itself: texts that differ only in case
// (SQL folds ASCII letters only), non-ASCII texts whose byte order differs from their UTF-16
// order, equal days and texts, Null and empty days, items and codes, codes without a sub-list
// row or in another case than their sub list's, numbers stored in the text columns, texts
// holding a NUL, days longer than a date, and amounts that are Null or stored as text.
const char* const awkwardsubs[] = {"'1a', 'Lunch'",  "'1B', 'Dinner'", "'É1', 'Accent'", "12, NULL",
                                   "NULL, 'Nobody'", "'x', ''",        "'1c', 'Ünïcode'"};
const char* const awkwarditems[] = {
    "'2024-02-01', 'apple', NULL, 100, '1a'",
    "'2024-02-01', 'Apple', NULL, 101, '1A'",
    "'2024-02-01', 'APPLE', NULL, 102, '1b'",
    "'2024-02-01', 'apple', NULL, 103, '1a'",
    "'2024-02-01', 'banana', 5, NULL, '1c'",
    "'2024-02-01', '_a', NULL, 1, '1a'",
    "'2024-02-01', '[a', NULL, 1, '1a'",
    "'2024-02-01', '`a', NULL, 1, '1a'",
    "'2024-02-01', 'Za', NULL, 1, '1a'",
    "'2024-02-01', 'éa', NULL, 1, 'é1'", // NOCASE keeps é and É apart: no sub list
    "'2024-02-01', 'Éa', NULL, 1, 'É1'",
    "'2024-02-01', 'ｚa', NULL, 1, '1a'",
    "'2024-02-01', '😀a', NULL, 1, '1a'",
    "'2024-02-01', 'a', NULL, 2, 12",
    "'2024-02-01', 'a', NULL, 3, '12'",
    "'2024-02-01', '', NULL, 4, '1a'",
    "'2024-02-01', NULL, NULL, 5, '1a'",
    "'2024-02-01', CAST(X'610062' AS TEXT), NULL, 6, '1a'",
    "'2024-02-01', CAST(X'610061' AS TEXT), NULL, 7, '1a'",
    "'2024-02-01', CAST(X'6100' AS TEXT), NULL, 7, '1a'",
    "'2024-02-01', 'a', NULL, 8, NULL",
    "'2024-02-01', 'a', NULL, 9, '9z'",
    "'2024-02-01', 'a', NULL, 10, 'x'",
    "'2024-02-01', 10, NULL, 11, '1a'",
    "'2024-02-01', 9, NULL, 12, '1a'",
    "'2024-02-01', 'a', 'abc', '7', '1a'",
    "NULL, 'a', NULL, 13, '1a'",
    "'', 'a', NULL, 14, '1a'",
    "'2024-1-5', 'a', NULL, 15, '1a'",
    "'2024-02-10', 'a', NULL, 16, '1a'",
    "'2023-12-31', 'Apple', NULL, 17, '1B'",
    "'2024-02-10', 'A', 18, NULL, '1b'",
    "'2024-02-10', 'a', NULL, 19, '1a'",
    "'2024-02-10', 'x1', NULL, 19, '1B'",
    "20240201, 'a', NULL, 20, '1a'",
    "'2024-02-01 and more', 'a', NULL, 21, '1a'",
    "'2024-02-01 and more!', 'a', NULL, 22, '1a'",
    "'2024-02-01 and mor', 'a', NULL, 23, '1a'",
    "'2024-02-01 and m', 'a', NULL, 24, '1a'",
    "'2024-02-01 and ', 'a', NULL, 25, '1a'",
    "CAST(X'323032342D30322D303100' AS TEXT), 'a', NULL, 26, '1a'",
    "CAST(X'323032342D30322D3031000000000041' AS TEXT), 'a', NULL, 27, '1a'",
};

struct bookcase {
    const char* name;
    std::vector<const char*> subs, items;
    bool ownorder; // read and ordered here; else the statement runs once an unusual value is read
};

const std::vector<bookcase>& bookcases() {
    static const std::vector<bookcase> cases = {
        {"awkward texts, days and codes",
         {std::begin(awkwardsubs), std::end(awkwardsubs)},
         {std::begin(awkwarditems), std::end(awkwarditems)},
         true},
        {"no sub lists", {}, {"'2024-02-01', 'a', NULL, 1, '1a'"}, true},
        {"no items", {"'1a', 'Lunch'"}, {}, true},
        {"two sub-list rows of one code",
         {"'1a', 'Lunch'", "'1A', 'Meal'", "'1b', 'Dinner'"},
         {"'2024-02-01', 'a', NULL, 1, '1a'", "'2024-02-01', 'b', NULL, 2, '1b'"},
         false},
        {"an item text stored as a blob",
         {"'1a', 'Lunch'"},
         {"'2024-02-01', X'61', NULL, 1, '1a'", "'2024-02-01', 'a', NULL, 2, '1a'"},
         false},
        {"a day stored as a blob",
         {"'1a', 'Lunch'"},
         {"X'323032342D30322D3031', 'a', NULL, 1, '1a'", "'2024-02-01', 'a', NULL, 2, '1a'"},
         false},
        {"an item code stored as a blob",
         {"'1a', 'Lunch'"},
         {"'2024-02-01', 'a', NULL, 1, X'3161'", "'2024-02-01', 'a', NULL, 2, '1a'"},
         false},
        {"a sub-list code stored as a blob",
         {"X'3161', 'Lunch'", "'1b', 'Dinner'"},
         {"'2024-02-01', 'a', NULL, 1, X'3161'", "'2024-02-01', 'a', NULL, 2, '1b'"},
         false},
        {"a sub-list code holding a NUL",
         {"CAST(X'310061' AS TEXT), 'Lunch'", "'1b', 'Dinner'"},
         {"'2024-02-01', 'a', NULL, 1, CAST(X'310062' AS TEXT)", "'2024-02-01', 'a', NULL, 2, '1b'"},
         false},
    };
    return cases;
}

search::options searchby(const char* item, const char* from = nullptr, const char* to = nullptr) {
    search::options o;
    o.item = QString::fromUtf8(item);
    if (from) {
        o.usedate = true;
        o.from = QDate::fromString(from, Qt::ISODate);
        o.to = QDate::fromString(to, Qt::ISODate);
    }
    return o;
}

std::vector<search::options> searches() {
    std::vector<search::options> s = {searchby("a"), searchby("1"), searchby("", "1900-01-01", "2999-12-31"),
                                      searchby("", "2024-02-01", "2024-02-01"),
                                      searchby("p", "2023-01-01", "2024-12-31")};
    search::options group;
    group.usecode = true;
    group.group = QStringLiteral("1");
    s.push_back(group);
    search::options amount;
    amount.amount = QStringLiteral("0");
    amount.kind = search::amountkind::both;
    amount.cmp = search::comparison::atleast;
    s.push_back(amount);
    return s;
}

} // namespace

// The search orders and names its rows itself exactly as its statement does (the day, the item
// text as its column compares it, the key; only items whose code has a sub-list row), and leaves
// books it cannot reproduce to the statement.
TEST(foundread, liststhestatementsrowsinitsorder) {
    testkit::datafolder data;
    data.openall();
    db::connection& book = md().jangbuconn;
    for (const bookcase& c : bookcases()) {
        book.exec("DELETE FROM codesub");
        book.exec("DELETE FROM nayegtable");
        for (const char* v : c.subs)
            book.exec(
                QStringLiteral("INSERT INTO codesub (code, CodeName) VALUES (%1)").arg(QString::fromUtf8(v)));
        for (const char* v : c.items)
            book.exec(QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (%1)")
                          .arg(QString::fromUtf8(v)));
        for (const search::options& o : searches())
            for (const bool newestfirst : {true, false})
                for (const bool wide : {false, true}) {
                    const search::prepared p = search::preparesearch(o, newestfirst, wide);
                    ASSERT_EQ(p.refused, search::refusal::none);
                    // What the statement itself lists.
                    const std::vector<search::founditem> want = search::readstatement(book, p);
                    const auto own = search::readinorder(book, p, newestfirst);
                    const std::string where = std::string(c.name) + ": " + p.sql.toStdString();
                    // The search for "a" reads every unusual value of a case.
                    if (c.ownorder || o.item == QLatin1String("a")) {
                        ASSERT_EQ(own.has_value(), c.ownorder) << where;
                    }
                    if (own) {
                        EXPECT_TRUE(same(*own, want)) << where << "\n"
                                                      << shown(*own) << "--\n"
                                                      << shown(want);
                    }
                    if (!wide) {
                        const search::result r = search::runsearch(book, o, newestfirst);
                        EXPECT_TRUE(same(r.rows, want)) << where << "\n"
                                                        << shown(r.rows) << "--\n"
                                                        << shown(want);
                    }
                }
    }
}

// The awkward book lists items in every search, so the comparison above compares something.
TEST(foundread, theawkwardbookisfound) {
    testkit::datafolder data;
    data.openall();
    db::connection& book = md().jangbuconn;
    for (const char* v : awkwardsubs)
        book.exec(
            QStringLiteral("INSERT INTO codesub (code, CodeName) VALUES (%1)").arg(QString::fromUtf8(v)));
    for (const char* v : awkwarditems)
        book.exec(QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (%1)")
                      .arg(QString::fromUtf8(v)));
    for (const search::options& o : searches())
        EXPECT_GE(search::runsearch(book, o, true).rows.size(), 2u) << o.item.toStdString();
    // A code is matched with its sub list without regard to ASCII case only.
    const auto a = search::runsearch(book, searchby("a"), true).rows;
    const auto has = [&](const char* item, const char* name) {
        return std::any_of(a.begin(), a.end(), [&](const search::founditem& f) {
            return f.item == QString::fromUtf8(item) && f.codename == QString::fromUtf8(name);
        });
    };
    EXPECT_TRUE(has("Apple", "Lunch"));
    EXPECT_TRUE(has("APPLE", "Dinner"));
    EXPECT_TRUE(has("Éa", "Accent"));
    EXPECT_FALSE(has("éa", "Accent"));
}
