/*
 * Checks how a text is judged as a number, from the plain yes or no of the two forms to the
 * refusal message and the box that shows it, which a scripted responder records.
 */
#include "platform/numbercheck.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

using namespace gildfern;

TEST(numbercheck, twoforms) {
    struct {
        const char* text;
        // Only a lone sign tells the forms apart: withsign accepts it, plain refuses it.
        bool withsign, plain;
    } const cases[] = {
        {"", true, true},      {"-", true, false},    {"+", true, false},
        {"-5", true, true},    {"+5", true, true},    {"1,234.50", true, true},
        {"-a", false, false},  {"--5", false, false}, {"5-", false, false},
        {"abc", false, false}, {"1e5", false, false}, {"99999999999999999", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isnumbertext(c.text, numberform::withsign), c.withsign);
        EXPECT_EQ(isnumbertext(c.text, numberform::plain), c.plain);
    }
    testkit::scriptedresponder boxes;
    EXPECT_TRUE(numbercheck("-", numberform::withsign));
    // An accepted text must raise no box, so this count comes before any is expected.
    EXPECT_EQ(boxes.count(), 0);
    boxes.expect("Please use numbers only!");
    EXPECT_FALSE(numbercheck("-", numberform::plain));
    EXPECT_EQ(boxes.lasttext(), "Please use numbers only!");
    EXPECT_EQ(boxes.lasttitle(), "Gildfern");
}

// A number past the largest amount is refused with the message that names the limit.
TEST(numbercheck, limit) {
    // The limit is 9223372036854775807, the largest signed 64-bit integer, over 10,000; .5808 is
    // one ten-thousandth past it.
    for (const char* text :
         {"922337203685478", "922,337,203,685,477.5808", "-922337203685477.5809", "99999999999999999999"})
        EXPECT_EQ(numberrefusal(QString::fromLatin1(text)), toolarge) << text;
    // Malformed text gets the other message, even 1e30, which would exceed the limit if exponents
    // were read.
    for (const char* text : {"12a", "-", "1e30", "9,9.9.9"})
        EXPECT_EQ(numberrefusal(QString::fromLatin1(text)), numbersonly) << text;
    EXPECT_TRUE(isnumbertext("922,337,203,685,477.5807", numberform::plain));
    EXPECT_EQ(toolarge, "The amount is too large! The largest amount is 922,337,203,685,477.5807.");
    testkit::scriptedresponder boxes;
    boxes.expect(toolarge);
    EXPECT_FALSE(numbercheck("999999999999999", numberform::withsign));
    // Comparing the whole list also catches a second box.
    EXPECT_EQ(boxes.texts(), QStringList{toolarge});
}
