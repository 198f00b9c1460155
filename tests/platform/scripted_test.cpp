/*
 * Drives message boxes from a test: answers queued on a responder are used up in order by the
 * msgbox calls, and each box is recorded for inspection. A responder takes the boxes over while it
 * lives and hands them back to the one before it when its scope ends. Leftover answers fail the
 * test at that same point, so several cases build the responder inside the statement given to
 * EXPECT_NONFATAL_FAILURE, which passes only on exactly one failure containing the given text.
 */
#include "platform/db.h"
#include "support/scripted.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace gildfern;
using testkit::scriptedresponder;

TEST(scriptedresponder, answersinorderandrecordseachbox) {
    scriptedresponder s;
    s.answer(msgbox::answer::cancel).type("Rent");
    EXPECT_EQ(msgbox::okcancel(msgbox::lines({"Num:1", "Are you sure you want to delete?"}), "Delete"),
              msgbox::answer::cancel);
    EXPECT_EQ(msgbox::input("Name:"), std::optional<QString>("Rent"));
    ASSERT_EQ(s.count(), 2);
    EXPECT_EQ(s.records()[0].box.title, "Delete");
    EXPECT_EQ(s.records()[0].box.kind, msgbox::buttons::okcancel);
    // Entries given to lines() are joined with an empty line between them, hence the two newlines.
    EXPECT_EQ(s.records()[0].box.text, "Num:1\n\nAre you sure you want to delete?");
    EXPECT_TRUE(s.last().box.isinput);
    EXPECT_EQ(s.lasttitle(), "Gildfern");
    EXPECT_EQ(s.unscripted(), 0);
    EXPECT_EQ(s.pending(), 0);
}

TEST(scriptedresponder, emptyqueueanswersbydefaultandsaysso) {
    scriptedresponder s;
    // Without this call, each box that meets an empty queue would fail the test.
    s.anyanswer();
    EXPECT_EQ(msgbox::okcancel("a"), msgbox::answer::ok);
    EXPECT_EQ(msgbox::yesno("b"), msgbox::answer::yes);
    // An unscripted input comes back as nullopt, as if dismissed, not as the default text offered.
    EXPECT_EQ(msgbox::input("c", QString(), "default"), std::nullopt);
    EXPECT_EQ(s.texts(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(s.unscripted(), 3);
}

TEST(scriptedresponder, restorestheresponderbeforeit) {
    scriptedresponder outer;
    outer.expect("outer");
    {
        scriptedresponder inner;
        inner.expect("inner");
        msgbox::ok("inner");
        EXPECT_EQ(inner.count(), 1);
    }
    msgbox::ok("outer");
    EXPECT_EQ(outer.count(), 1);
    EXPECT_EQ(outer.lasttext(), "outer");
}

TEST(scriptedresponder, failsthetestonaboxnobodyexpected) {
    {
        scriptedresponder s;
        s.answer(msgbox::answer::ok);
        msgbox::ok("expected");
        EXPECT_NONFATAL_FAILURE(msgbox::yesno("Delete?", "Delete"),
                                "unexpected message box: [Delete] Delete?");
        // The failure does not stop the caller: the unexpected box still gets the default yes and
        // is recorded.
        EXPECT_EQ(s.last().answered.button, msgbox::answer::yes);
    }
    // Outside a scripted responder too.
    EXPECT_NONFATAL_FAILURE(msgbox::ok("stray"), "no scripted responder: [Gildfern] stray");
}

TEST(scriptedresponder, expectedboxmustbetheonethatcomes) {
    {
        scriptedresponder s;
        // An expectation matches part of the text: "delete?" is found in the longer question.
        s.expect("delete?", msgbox::answer::no).expectinput("Name:", "Rent");
        EXPECT_EQ(msgbox::yesno("Are you sure you want to delete?"), msgbox::answer::no);
        EXPECT_EQ(msgbox::input("Name:"), std::optional<QString>("Rent"));
    }
    scriptedresponder s;
    s.expect("Please use numbers only!");
    // The mismatched box uses up its expectation; left queued, it would add a second failure when
    // s goes out of scope.
    EXPECT_NONFATAL_FAILURE(msgbox::ok("The amount is too large!"),
                            "expected a message box saying \"Please use numbers only!\", got: [Gildfern] The "
                            "amount is too large!");
}

TEST(scriptedresponder, failsthetestonananswerthatwasnotused) {
    EXPECT_NONFATAL_FAILURE(
        {
            scriptedresponder s;
            s.answer(msgbox::answer::no).answer(msgbox::answer::ok);
            msgbox::yesno("first");
        },
        "1 queued message-box answer(s) not used");
    // Two boxes are expected and one comes, so one answer is still reported after clear().
    EXPECT_NONFATAL_FAILURE(
        {
            scriptedresponder s; // clearing a responder does not hide a box that never came
            s.expect("first").expect("second");
            msgbox::ok("first");
            s.clear();
        },
        "1 queued message-box answer(s) not used");
    {
        scriptedresponder s; // a test that lets any answer do fails on neither
        s.anyanswer().answer(msgbox::answer::ok).answer(msgbox::answer::ok);
        msgbox::ok("one");
    }
}

TEST(scriptedresponder, failsthetestonaboxwiththeengineswords) {
    const char* shown[] = {"The entry could not be saved.\n\nattempt to write a readonly database",
                           "The memo could not be stored.\n\ndatabase or disk is full",
                           "The list could not be read.\n\nno such table: codesub",
                           "The book could not be opened: file is not a database"};
    for (const char* text : shown) {
        scriptedresponder s;
        // The expectation matches all four texts, so the engine's wording is the only failure left
        // to report.
        s.expect("could not");
        EXPECT_NONFATAL_FAILURE(msgbox::ok(text), "database engine's words");
    }
    // An empty result means no engine wording was found, even for a message about a full disk.
    EXPECT_EQ(testkit::enginewords(QString::fromUtf8(db::diskfull)), QString());
    EXPECT_EQ(testkit::enginewords("The account book is locked by another program."), QString());
}
