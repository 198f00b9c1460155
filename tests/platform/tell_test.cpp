/*
 * Checks how a failure reaches the user: tell, guarded and guardedalone put the caller's sentence,
 * a blank line and a short reason into one message box. A scriptedresponder takes the place of the
 * boxes; a test queues the text it expects, runs the step, then compares the count and the texts.
 * Two scopes change the outcome: tellonce silences a reason already told, and msgbox::hold throws
 * instead of showing a box.
 */
#include "platform/db.h"
#include "platform/guarded.h"
#include "platform/launcher.h"
#include "support/scripted.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using namespace gildfern;

namespace {

// A statement the database refuses, thrown as the data layer throws it.
db::error failedstatement() {
    db::connection c;
    QTemporaryDir dir;
    c.open(dir.filePath("t.db"), QStringLiteral("k"), true);
    try {
        // The missing table makes the engine refuse the statement, whatever values are bound to
        // it.
        c.exec(QStringLiteral("UPDATE nosuchtable SET a = ? WHERE b = ?"), 1, 2);
    } catch (const db::error& e) {
        // Returned by value, so the error outlives the connection and the temporary folder.
        return e;
    }
    // Reached only if exec does not throw; this text lacks "no such table", so the first check of
    // the test below would then fail.
    return db::error(0, "not thrown");
}

} // namespace

TEST(tell, databasefailureinplainwordswithoutthestatement) {
    const db::error e = failedstatement();
    // The engine's words and the statement are kept for standard error.
    EXPECT_NE(std::string(e.what()).find("no such table: nosuchtable [UPDATE nosuchtable"),
              std::string::npos);
    const QString general = QString::fromStdString(db::filewords().failed);
    EXPECT_EQ(shortreason(e), general);

    testkit::scriptedresponder boxes;
    boxes.expect("The budget could not be saved.");
    tell(QStringLiteral("The budget could not be saved."), e);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.lasttext(), "The budget could not be saved.\n\n" + general);
}

TEST(tell, guardedturnseveryexceptionintoamessage) {
    const db::error dberror = failedstatement();
    // One kind of exception and the words its box has to end with. The database error gets the
    // general sentence, the overflow error its own text.
    struct failure {
        std::function<void()> steps;
        QString reason;
    };
    const failure cases[] = {
        {[&] { throw dberror; }, QString::fromStdString(db::filewords().failed)},
        {[] { throw std::bad_alloc(); }, QStringLiteral("There is not enough memory.")},
        {[] { throw std::overflow_error("amount out of range"); }, QStringLiteral("amount out of range")},
        {[] { throw 42; }, QString()},
    };
    for (const failure& f : cases) {
        testkit::scriptedresponder boxes;
        boxes.expect("The order could not be changed.");
        EXPECT_FALSE(guarded(f.steps, QStringLiteral("The order could not be changed.")));
        ASSERT_EQ(boxes.count(), 1);
        const QString text = boxes.lasttext();
        EXPECT_TRUE(text.startsWith(QStringLiteral("The order could not be changed."))) << text.toStdString();
        // The thrown int carries no words, so its reason is a null QString, which any text ends
        // with; for that case the opening sentence is what counts.
        EXPECT_TRUE(text.endsWith(f.reason)) << text.toStdString();
        // In what() the statement follows the engine's words in square brackets, so a bracket here
        // would mean that SQL reached the user.
        EXPECT_FALSE(text.contains(u'[')) << text.toStdString();
    }
    testkit::scriptedresponder boxes;
    boxes.expect("The step could not be completed.");
    EXPECT_FALSE(guarded([] { throw std::runtime_error("x"); })); // a general sentence without words
    EXPECT_EQ(boxes.lasttext(), QStringLiteral("The step could not be completed.\n\nx"));
    // A step without a value gives plain true, and the count below stays at 1 because success
    // shows no box.
    EXPECT_TRUE(guarded([] {}));
    EXPECT_EQ(boxes.count(), 1);
}

TEST(tell, guardedvalueonlyfromstepsthatran) {
    testkit::scriptedresponder boxes;
    // For a step that returns a value, guarded hands it back in an optional, so a result such as 0
    // or false stays distinct from a failure.
    const std::optional<int> got = guarded([] { return 7; });
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, 7);
    EXPECT_EQ(boxes.count(), 0);

    // A check that throws gives no answer at all, not a default one that reads as a pass.
    boxes.expect("The code could not be checked.");
    // The return type has to be spelled out: the body only throws, so it would otherwise be
    // deduced as void and guarded would see a step without a value.
    const std::optional<QString> refusal =
        guarded([]() -> QString { throw db::notopen("No account book is open.", "SELECT 1"); },
                QStringLiteral("The code could not be checked."));
    EXPECT_FALSE(refusal);
    ASSERT_EQ(boxes.count(), 1);
    // notopen shows its own words, unlike the refused statement above, but the SQL passed with
    // them stays out of the box.
    EXPECT_EQ(boxes.lasttext(), QStringLiteral("The code could not be checked.\n\nNo account book is open."));

    // A step nothing depends on is told the same way.
    boxes.expect("The list could not be shown.");
    guardedalone([] { throw std::runtime_error("busy"); }, QStringLiteral("The list could not be shown."));
    EXPECT_EQ(boxes.count(), 2);
}

TEST(tell, calculatornotfoundnamestheprograms) {
    testkit::scriptedresponder boxes;
    launcher::setcalculatorhook([] { return true; });
    launcher::calculatorortell();
    EXPECT_EQ(boxes.count(), 0);
    launcher::setcalculatorhook([] { return false; });
    boxes.expect("No calculator could be started.");
    launcher::calculatorortell();
    // Taken out before the ASSERT, which leaves the test when it fails and would let the hook
    // reach later tests.
    launcher::setcalculatorhook(nullptr);
    ASSERT_EQ(boxes.count(), 1);
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc"})
        EXPECT_TRUE(boxes.lasttext().contains(QLatin1String(name))) << name;
}

TEST(tell, oneactiontellsonereasononce) {
    const auto fail = [](const char* words, const char* reason) {
        guardedalone([&] { throw std::runtime_error(reason); }, QString::fromLatin1(words));
    };
    testkit::scriptedresponder boxes;
    {
        const tellonce action;
        boxes.expect("The books could not be changed.");
        fail("The books could not be changed.", "locked");
        {
            // The inner scope shares what the outer one has told: "locked" stays silent here
            // although the sentence is new, because the reason decides and not the sentence.
            const tellonce refill; // a step of the same action
            fail("The list could not be read.", "locked");
        }
        // Still silent, so the end of the inner scope has not cleared the outer one's memory.
        fail("The list could not be read.", "locked");
        boxes.expect("The totals could not be read.");
        fail("The totals could not be read.", "gone"); // another reason is told
        EXPECT_EQ(boxes.texts(), (QStringList{"The books could not be changed.\n\nlocked",
                                              "The totals could not be read.\n\ngone"}));
    }
    boxes.expect("The list could not be read."); // the next action hears it again
    fail("The list could not be read.", "locked");
    boxes.expect("The list could not be read."); // and outside an action every failure is told
    fail("The list could not be read.", "locked");
    // Two boxes inside the action, "locked" and "gone", and one for each of the two failures after
    // it.
    EXPECT_EQ(boxes.count(), 4);
}

// Under a hold no box shows: a guarded step's failure, a plain box and an input throw `held`
// past every handler, and the hold notes it (also the outer one of two); after it boxes show.
TEST(tell, aholdshowsnoboxandnotesit) {
    testkit::scriptedresponder boxes;
    const std::function<void()> asks[] = {
        [] { guardedalone([] { throw std::runtime_error("disk"); }, QStringLiteral("Not saved.")); },
        [] { msgbox::ok(QStringLiteral("Saved.")); },
        [] { static_cast<void>(msgbox::input(QStringLiteral("Name?"))); },
    };
    for (const auto& ask : asks) {
        msgbox::hold outer;
        {
            msgbox::hold inner;
            // guardedalone catches the runtime_error of the first ask, but the `held` raised when
            // it tries to show its box has to come through it.
            EXPECT_THROW(ask(), msgbox::held);
            EXPECT_TRUE(inner.asked());
        }
        // Read after the inner hold is gone: the note has to reach the outer one by then or
        // earlier.
        EXPECT_TRUE(outer.asked());
    }
    {
        // A hold under which nothing asks for a box reports false, so asked() tells the two
        // outcomes apart.
        const msgbox::hold quiet;
        EXPECT_FALSE(quiet.asked());
    }
    EXPECT_EQ(boxes.count(), 0);
    boxes.expect("Saved.");
    msgbox::ok(QStringLiteral("Saved."));
    EXPECT_EQ(boxes.count(), 1);
}
