#include "platform/caption.h"

#include <QKeySequence>
#include <gtest/gtest.h>

using namespace gildfern;

// Every "&" doubled, so that a caption shows the text as typed and takes no keyboard shortcut.
TEST(caption, storedtextshowsastyped) {
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {
        {"road tolls & ferry", "road tolls && ferry"},
        {"&Home", "&&Home"},
        {"R&D&&", "R&&D&&&&"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString written = ascaption(QString::fromUtf8(c.stored));
        EXPECT_EQ(written, QString::fromUtf8(c.written)) << c.stored;
        EXPECT_TRUE(QKeySequence::mnemonic(written).isEmpty()) << c.stored;
    }
}
