#include "support/scripted.h"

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
    EXPECT_EQ(s.records()[0].box.text, "Num:1\n\nAre you sure you want to delete?");
    EXPECT_TRUE(s.last().box.isinput);
    EXPECT_EQ(s.lasttitle(), "Gildfern");
    EXPECT_EQ(s.unscripted(), 0);
    EXPECT_EQ(s.pending(), 0);
}

TEST(scriptedresponder, emptyqueueanswersbydefaultandsaysso) {
    scriptedresponder s;
    EXPECT_EQ(msgbox::okcancel("a"), msgbox::answer::ok);
    EXPECT_EQ(msgbox::yesno("b"), msgbox::answer::yes);
    EXPECT_EQ(msgbox::input("c", QString(), "default"), std::nullopt);
    EXPECT_EQ(s.texts(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(s.unscripted(), 3);
}

TEST(scriptedresponder, restorestheresponderbeforeit) {
    scriptedresponder outer;
    {
        scriptedresponder inner;
        msgbox::ok("inner");
        EXPECT_EQ(inner.count(), 1);
    }
    msgbox::ok("outer");
    EXPECT_EQ(outer.count(), 1);
    EXPECT_EQ(outer.lasttext(), "outer");
}
