#include "app/links.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace gildfern;

// Before the program's start sets the links, a call up ends the run naming the call: a window
// cannot act on nothing unnoticed.
TEST(linksdeathtest, anunsetcallendstherunnamingit) {
    EXPECT_DEATH(
        {
            setunsetcallhandler(nullptr);
            setlinks(nullptr);
            up().opensearch(nullptr);
        },
        "opensearch was called before the program's start set the links");
}

// With a handler (a test program's), an unset call reaches it by name and then answers as the
// main window does while it is not loaded.
TEST(links, anunsetcallreachesthehandlerandanswersasanunloadedmainwindow) {
    std::vector<std::string> calls;
    const auto before = setunsetcallhandler([&](const char* call) { calls.emplace_back(call); });
    links* set = setlinks(nullptr);
    std::function<void()> changed;
    EXPECT_FALSE(up().sortrecent());
    EXPECT_EQ(up().editfrmnum(), 0);
    EXPECT_EQ(up().codebox(changed), nullptr);
    EXPECT_FALSE(up().readtexts());
    EXPECT_FALSE(up().isautodue());
    up().sbarchang();
    setlinks(set);
    setunsetcallhandler(before);
    EXPECT_EQ(calls, (std::vector<std::string>{"sortrecent", "editfrmnum", "codebox", "readtexts",
                                               "isautodue", "sbarchang"}));
}
