#include "books/codelist.h"
#include "ledger/entry.h"
#include "platform/dbwait.h"
#include "support/datafolder.h"
#include "support/lockholder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace gildfern;
using ledger::entrybox;

namespace {

struct entryfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }
    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living'), ('2', NULL)");
        book().exec(
            "INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Food'), ('1b', NULL), "
            "('1_', 'Odd')");
    }
};

struct checkcase {
    const char *item, *income, *expense, *code;
    const char* message; // nullptr: passes
    entrybox focus;
};

const char* const nosublist = "Please fill in the Code List that is currently being used on the field!";

const checkcase cases[] = {
    {"", "", "5", "1a", "Please fill in the Item field!", entrybox::item},
    {"   ", "", "5", "1a", "Please fill in the Item field!", entrybox::item},
    {"Lunch", " ", "", "1a", "Please fill in the Income or the Expense field!", entrybox::expense},
    {"Lunch", "5", "5", "1a", "Please fill in one of the following fields : Income, Expense!",
     entrybox::expense},
    {"Lunch", "", "5", "1", "The entered List Code is wrong!", entrybox::code},
    {"Lunch", "", "5", " 1a", "The entered List Code is wrong!", entrybox::code},
    {"Lunch", "", "5", "  ", "Please fill in the Code List field!", entrybox::code},
    {"Lunch", "", "5", "1z", nosublist, entrybox::code},
    {"Lunch", "", "5", "1b", nosublist, entrybox::code},
    {"Lunch", "", "5", "1%", nosublist, entrybox::code},
    {"Lunch", "", "5", "0a",
     "The entered or selected Code List is an Income. Please enter the Code List on the Income field.",
     entrybox::expense},
    {"Lunch", "5", "", "1a",
     "The entered or selected Code List is an Expense. Please enter the Code List on the Expense field.",
     entrybox::income},
    {"Lunch", "", "-", "1a", "Please use numbers only!", entrybox::expense},
    {"Pay", "+", "", "0a", "Please use numbers only!", entrybox::income},
    {"Lunch", "", "50", "1A", nullptr, entrybox::item},
};

} // namespace

TEST_F(entryfixture, checksruninorder) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "|" + c.income + "|" + c.expense + "|" + c.code);
        const auto r = ledger::checkentry(book(), {c.item, c.income, c.expense, c.code});
        EXPECT_EQ(r.ok, c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(r.message, QString(c.message));
            EXPECT_EQ(r.focus, c.focus);
        }
    }
}

// Without the book every check runs as with it, in the same order, but for the code naming a sub
// list of the book, which is taken as it is typed.
TEST_F(entryfixture, checksalonerefusewhattheyrefusewiththebook) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + "|" + c.income + "|" + c.expense + "|" + c.code);
        const ledger::entryinput in{c.item, c.income, c.expense, c.code};
        const auto alone = ledger::checkalone(in);
        const auto full = ledger::checkentry(book(), in);
        if (full.message == QString(nosublist)) {
            EXPECT_TRUE(alone.ok);
            continue;
        }
        EXPECT_EQ(alone.ok, full.ok);
        EXPECT_EQ(alone.message, full.message);
        EXPECT_EQ(alone.focus, full.focus);
    }
}

TEST_F(entryfixture, saveaddsonerowanddeleteremovesit) {
    const ledger::entryinput in{"  Lunch", "", "1,234.5", "1A"};
    const auto checked = ledger::checkentry(book(), in);
    ASSERT_TRUE(checked.ok);
    const auto idx = ledger::addentry(book(), QDate(2003, 6, 1), in, checked);
    db::statement s =
        book().query("SELECT iday, Item, suip, jichul, code FROM nayegtable WHERE idx = ?", idx);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text("iday"), "2003-06-01");
    EXPECT_EQ(s.text("Item"), "  Lunch");
    EXPECT_TRUE(s.isnull("suip"));
    EXPECT_EQ(s.amount("jichul"), *money::parse("1234.5"));
    EXPECT_EQ(s.text("code"), "1a"); // the stored spelling of the sub list
    EXPECT_TRUE(ledger::deleteentry(book(), idx));
    EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable"), 0);
}

// A save typed into the window never waits long for another program's lock, whatever its
// connection or caller would wait: it is handed back locked, to be held and tried again.
TEST_F(entryfixture, asavewaitsamomentatmostforalock) {
    const db::waitguard patient(book(), db::lockwait::plain(10000));
    for (const auto held : {testkit::lockholder::kind::writers, testkit::lockholder::kind::all}) {
        const testkit::lockholder other(book().path(), data.key(), held);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(ledger::trysave(book(), QDate(2003, 6, 1), {"Lunch", "", "5", "1a"}).how,
                  ledger::savetry::result::locked);
        EXPECT_LT(t.elapsed(), 5000); // bounds a failure only: the connection would wait 10 s
    }
    EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable"), 0);
}

// A try of the save: another program's lock, met by the check's read or by the write, leaves the
// book as it was and is handed back, not thrown; tried again once the book is free, the entry is
// added once. What needs no book to be refused is refused also when the book cannot be read. The
// check made as an entry is handed over to wait refuses what the save refuses, in the same words,
// and never throws a lock.
TEST_F(entryfixture, asavetriedagainafteralockaddsitonce) {
    using held = testkit::lockholder::kind;
    using result = ledger::savetry::result;
    const QString numbers = "Please use numbers only!";
    struct trycase {
        const char *item, *expense, *code;
        std::optional<held> lock;
        result how;
        QString told; // refused: the words
    } const tries[] = {
        {"Lunch", "5", "1a", held::writers, result::locked, {}},
        {"Lunch", "5", "1a", held::all, result::locked, {}},
        // the check reads on past a write
        {"Lunch", "5", "1z", held::writers, result::refused, nosublist},
        {"Lunch", "+", "1a", held::writers, result::refused, numbers},
        // no read at all: the code's sub list waits for the save, the rest is refused at once
        {"Lunch", "5", "1z", held::all, result::locked, {}},
        {"Lunch", "+", "1a", held::all, result::refused, numbers},
        {"", "5", "1a", held::all, result::refused, "Please fill in the Item field!"},
        {"Lunch", "5", "1z", std::nullopt, result::refused, nosublist},
        {"Lunch", "5", "1a", std::nullopt, result::saved, {}},
    };
    const db::waitguard quick(book(), db::lockwait::plain(50));
    int saved = 0;
    for (const trycase& t : tries) {
        SCOPED_TRACE(std::string(t.item) + "|" + t.expense + "|" + t.code +
                     (t.lock ? (*t.lock == held::all ? " all" : " writers") : " free"));
        const ledger::bookstamp before = ledger::stampof(book());
        std::optional<testkit::lockholder> other;
        if (t.lock) other.emplace(book().path(), data.key(), *t.lock);
        const ledger::entryinput in{t.item, "", t.expense, t.code};
        const ledger::entrycheck now = ledger::checknow(book(), in);
        EXPECT_EQ(now.ok, t.how != result::refused);
        EXPECT_EQ(now.message, t.told);
        const ledger::savetry r = ledger::trysave(book(), QDate(2003, 6, 1), in);
        EXPECT_EQ(r.how, t.how);
        EXPECT_EQ(r.lock.has_value(), t.how == result::locked);
        if (r.lock) {
            EXPECT_EQ(r.lock->words(), book().words().busy);
        }
        if (t.how == result::refused) {
            EXPECT_EQ(r.check.message, t.told);
        }
        other.reset();
        if (t.how == result::saved) {
            ++saved;
            EXPECT_EQ(r.before, before);
            EXPECT_EQ(book().scalar("SELECT max(idx) FROM nayegtable"), r.key);
        }
        EXPECT_EQ(book().scalar("SELECT count(*) FROM nayegtable"), saved);
    }
}

TEST_F(entryfixture, codelistsshownamedcodesonly) {
    auto codes = [](const std::vector<listcodes::codeentry>& l) {
        QStringList c;
        for (const auto& e : l)
            c << e.code + "=" + e.name;
        return c;
    };
    EXPECT_TRUE(listcodes::nameincomegroup(book()));
    EXPECT_EQ(codes(listcodes::grouplist(book())), QStringList({"0=Income", "1=Living"}));
    book().exec("UPDATE codekindtable SET \"Desc\" = 'Earnings' WHERE codekind = '0'");
    {
        // Another program's held write: met at once, nothing written, the naming for later.
        const testkit::lockholder other(book().path(), data.key(), testkit::lockholder::kind::writers);
        EXPECT_FALSE(listcodes::nameincomegroup(book()));
    }
    EXPECT_EQ(book().scalar("SELECT count(*) FROM codekindtable WHERE \"Desc\" = 'Earnings'"), 1);
    EXPECT_TRUE(listcodes::nameincomegroup(book()));
    EXPECT_EQ(
        book().scalar("SELECT count(*) FROM codekindtable WHERE codekind = '0' AND \"Desc\" = 'Income'"), 1);

    EXPECT_EQ(codes(listcodes::sublist(book(), "1")), QStringList({"1_=Odd", "1a=Food"}));
    EXPECT_EQ(codes(listcodes::sublist(book(), "1A")), QStringList({"1a=Food"}));
    EXPECT_EQ(codes(listcodes::sublist(book(), "1_")), QStringList({"1_=Odd"})); // "_" taken literally
    EXPECT_TRUE(listcodes::sublist(book(), "%").empty());
    EXPECT_TRUE(listcodes::sublist(book(), "'").empty());
}
