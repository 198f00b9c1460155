#include "ledger/pendingsave.h"
#include "platform/dbwait.h"
#include "support/datafolder.h"
#include "support/lockholder.h"

#include <gtest/gtest.h>
#include <optional>

using namespace gildfern;
using ended = ledger::pendingsave::ended;
using held = testkit::lockholder::kind;

namespace {

struct pendingfixture : ::testing::Test {
    testkit::datafolder data;
    db::connection& book() { return md().jangbuconn; }
    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food')");
    }
    ledger::handed item(const char* name, const char* code = "1a", int waitms = 60000) {
        return {{name, "", "5", code}, QDate(2003, 6, 1), book().openid(), QDeadlineTimer(waitms)};
    }
    int count(const char* name) {
        return int(book().scalar("SELECT count(*) FROM nayegtable WHERE Item = ?", name));
    }
};

std::vector<ended::how> hows(const std::vector<ended>& e) {
    std::vector<ended::how> out;
    for (const ended& x : e)
        out.push_back(x.what);
    return out;
}

} // namespace

// Items handed over while another program holds the book wait in their order, each made once when
// it is free; one the check refuses then ends refused without holding up those behind it.
TEST_F(pendingfixture, helditemslandonceintheirorder) {
    ledger::pendingsave saves;
    {
        const testkit::lockholder other(book().path(), data.key(), held::all);
        saves.hand(item("milk"));
        saves.hand(item("odd", "9z"));
        saves.hand(item("bread"));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(saves.tryagain(book(), 5).empty());
        EXPECT_EQ(saves.items().size(), 3u);
    }
    const std::vector<ended> e = saves.tryagain(book(), 5);
    EXPECT_EQ(hows(e), (std::vector<ended::how>{ended::how::saved, ended::how::refused, ended::how::saved}));
    EXPECT_FALSE(saves.waiting());
    EXPECT_EQ(e[1].t.check.focus, ledger::entrybox::code);
    EXPECT_LT(e[0].t.key, e[2].t.key);
    EXPECT_EQ(count("milk"), 1);
    EXPECT_EQ(count("bread"), 1);
    EXPECT_TRUE(saves.tryagain(book(), 5).empty());
    EXPECT_EQ(count("milk"), 1);
}

// An item whose wait ran out with the book still locked, or whose book was closed or opened anew
// under it, is never written: it ends not saved, named, with what kept it out.
TEST_F(pendingfixture, anitemnotsavedistoldandneverwritten) {
    struct trycase {
        const char* name;
        bool reopen; // the book closed and opened again meanwhile
        bool runout; // its wait over while the lock holds
        QString why;
    };
    const trycase cases[] = {
        {"late", false, true, QString::fromStdString(book().words().busy)},
        {"moved", true, false,
         "The account book it was typed for was closed before the item could be saved."},
    };
    for (const trycase& c : cases) {
        SCOPED_TRACE(c.name);
        ledger::pendingsave saves;
        saves.hand(item(c.name, "1a", c.runout ? 0 : 60000));
        std::vector<ended> e;
        {
            const testkit::lockholder other(book().path(), data.key(), held::writers);
            if (c.reopen) {
                const QString path = book().path();
                book().close();
                book().open(path, data.key());
            }
            e = saves.tryagain(book(), 5);
        }
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].what, ended::how::notsaved);
        EXPECT_EQ(e[0].why, c.why);
        EXPECT_FALSE(saves.waiting());
        EXPECT_EQ(count(c.name), 0);
    }
    EXPECT_EQ(ledger::handedwords(item("Lunch")), "2003-06-01, \"Lunch\", expense 5, list code 1a");
}
