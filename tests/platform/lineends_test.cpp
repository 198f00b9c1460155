/*
 * Checks the three forms of a text's line ends against one table: CR LF as stored, a bare LF as
 * boxed, and a space for each line end as one line.
 */
#include "platform/lineends.h"

#include <gtest/gtest.h>

using namespace gildfern;

TEST(lineends, storedboxedandoneline) {
    const struct {
        const char *in, *stored, *boxed, *oneline;
    } cases[] = {
        {"a\nb", "a\r\nb", "a\nb", "a b"},
        {"a\r\nb\nc", "a\r\nb\r\nc", "a\nb\nc", "a b c"},
        {"\r\n\n", "\r\n\r\n", "\n\n", "  "},
        {"plain", "plain", "plain", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineends::stored(c.in), QString(c.stored)) << c.in;
        EXPECT_EQ(lineends::boxed(c.in), QString(c.boxed)) << c.in;
        EXPECT_EQ(lineends::oneline(c.in), QString(c.oneline)) << c.in;
        // Storing must be repeatable: an existing CR LF must not gain a second CR.
        EXPECT_EQ(lineends::stored(lineends::stored(c.in)), lineends::stored(c.in)) << c.in;
    }
}
