#include "ledger/pendingsave.h"
#include "platform/dbwait.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"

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
        return {{name, "", "5", code},  QDate(2003, 6, 1), book().openid(),
                QDeadlineTimer(waitms), book().path(),     "Sample"};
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

namespace {

// The entry boxes of a window as the owner sees them, and every item given back into them.
struct boxes {
    ledger::entryinput now;
    QStringList givenback;
    ledger::pendingsave::window window(db::connection& book) {
        ledger::pendingsave::window w;
        w.book = [&book]() -> db::connection& { return book; };
        w.boxesempty = [this] {
            return now.item.isEmpty() && now.income.isEmpty() && now.expense.isEmpty() && now.code.isEmpty();
        };
        w.boxes = [this] { return now; };
        w.putback = [this](const ended& e) {
            now = e.item.in;
            givenback << e.item.in.item;
        };
        return w;
    }
};

} // namespace

// Items that could not land are held, never dropped, and come back into the boxes one at a time,
// in their order, only while the boxes are empty: nothing the user typed is replaced and nothing
// asks which item to keep. F5 taking the boxes lets the next one come back.
TEST_F(pendingfixture, itemsthatcouldnotlandcomebackoneatatime) {
    ledger::pendingsave saves;
    boxes b;
    saves.attach(b.window(book()));
    b.now.item = "typed since";
    {
        const testkit::lockholder other(book().path(), data.key(), held::writers);
        for (const char* name : {"milk", "bread", "eggs"})
            saves.hand(item(name, "1a", 0));
        saves.tick();
    }
    EXPECT_FALSE(saves.waiting());
    EXPECT_EQ(saves.back().size(), 3u);
    EXPECT_TRUE(b.givenback.isEmpty()); // the boxes hold what was typed since
    EXPECT_TRUE(saves.holding());
    QStringList order;
    for (int round = 0; round < 3; ++round) {
        b.now = {}; // F5 took them (saved or handed over)
        saves.boxestaken();
        saves.offerback();
        saves.offerback(); // the boxes hold it now: nothing more comes back
        ASSERT_EQ(b.givenback.size(), round + 1);
        EXPECT_TRUE(saves.inboxes().has_value());
    }
    EXPECT_EQ(b.givenback, (QStringList{"milk", "bread", "eggs"}));
    EXPECT_TRUE(saves.back().empty());
    EXPECT_EQ(count("milk") + count("bread") + count("eggs"), 0);
}

// Leaving the book is refused while an item of it is held (told, once, by name); an item of
// another listed book does not hold this one; boxes the user emptied hold the item given back no
// more. The session's end takes everything still held, the boxes' values as they read then.
TEST_F(pendingfixture, aheldbookisnotleftandthesessionsendkeepseverything) {
    testkit::scriptedresponder said;
    ledger::pendingsave saves;
    boxes b;
    saves.attach(b.window(book()));
    saves.setlisted([](const QString&) { return true; });
    b.now.item = "typed since";
    {
        const testkit::lockholder other(book().path(), data.key(), held::writers);
        saves.hand(item("milk", "1a", 0));
        saves.tick();
    }
    said.expect("The item 2003-06-01, \"milk\", expense 5, list code 1a was not saved in the account book "
                "[Sample].");
    EXPECT_FALSE(saves.leave());
    b.now = {};
    saves.offerback();
    EXPECT_EQ(b.givenback, QStringList{"milk"});
    said.expect("The item 2003-06-01, \"milk\", expense 5, list code 1a is back in the boxes");
    EXPECT_FALSE(saves.leave());
    // The run's end offers to keep it for the next start: every answer but Yes goes back.
    for (const msgbox::answer a : {msgbox::answer::no, msgbox::answer::cancel, msgbox::answer::yes}) {
        said.expect("Do you want to keep it for the next start and end Gildfern?", a);
        EXPECT_EQ(saves.leave(true), a == msgbox::answer::yes);
        EXPECT_TRUE(saves.inboxes().has_value()); // held either way, for the caller to keep
    }
    b.now = {};
    EXPECT_TRUE(saves.leave()); // emptied by the user
    EXPECT_FALSE(saves.holding());

    ledger::handed elsewhere = item("bread");
    elsewhere.bookpath = "/elsewhere/master9.mdb";
    saves.takekept({elsewhere});
    EXPECT_TRUE(saves.leave());
    b.now.item = "kept";
    saves.offerback(); // another book's: it waits for that book
    EXPECT_TRUE(b.givenback == QStringList{"milk"});
    EXPECT_FALSE(saves.comesbackhere(elsewhere));
    saves.setlisted([](const QString&) { return false; }); // its book no longer listed: any book's boxes
    EXPECT_TRUE(saves.comesbackhere(elsewhere));
    b.now = {};
    saves.offerback();
    EXPECT_EQ(b.givenback, (QStringList{"milk", "bread"}));
    saves.setlisted([](const QString&) { return true; });

    b.now = {}; // emptied by the user
    saves.takekept({item("eggs")});
    saves.offerback();
    b.now.expense = "7"; // corrected in the boxes
    {
        const testkit::lockholder other(book().path(), data.key(), held::writers);
        saves.hand(item("cheese", "1a", 0));
        const std::vector<ledger::handed> kept = saves.atsessionend(false);
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].in.item, "eggs");
        EXPECT_EQ(kept[0].in.expense, "7");
        EXPECT_EQ(kept[1].in.item, "cheese");
    }
    EXPECT_FALSE(saves.holding());
    EXPECT_EQ(count("cheese"), 0);
}
