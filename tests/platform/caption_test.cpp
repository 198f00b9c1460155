#include "platform/caption.h"

#include <QKeySequence>
#include <QList>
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

// A caption fits its control: whole when it can; else the stored name cut with "…" between the
// texts around it; else the whole text cut. Measured here at 10 pixels a character.
TEST(caption, fitcaptioncutsthenamefirst) {
    const auto advance = [](const QString& t) { return 10.0 * double(t.toUcs4().size()); };
    const QString forty = QStringLiteral("Household goods, repairs and furnishings");
    ASSERT_EQ(forty.size(), 40);
    const struct {
        const char* before;
        QString name;
        const char* after;
        double room;
        const char* shown;
    } cases[] = {
        {"Del [", QStringLiteral("Rent"), "]", 100, "Del [Rent]"},
        {"Del [", QStringLiteral("Rent"), "]", 90, "Del [Re\u2026]"},
        {"Del [", forty, "]", 200, "Del [Household goo\u2026]"},
        {"Del [", forty, "]", 199, "Del [Household go\u2026]"},
        {"Num:1 ", forty, "", 170, "Num:1 Household\u2026"}, // no blank before the cut
        {"Del [", forty, "]", 70, "Del [\u2026]"},
        {"Del [", forty, "]", 65, "Del [\u2026"}, // not even the brackets: the whole text cut
        {"Doesn't Edit if : there is no information", QString(), "", 160, "Doesn't Edit if\u2026"},
        {"", QStringLiteral("\U0001F600\U0001F600\U0001F600"), "", 25, "\U0001F600\u2026"},
        {"Del [", forty, "]", 0, "\u2026"},
    };
    for (const auto& c : cases) {
        const QString shown =
            fitcaption(QString::fromUtf8(c.before), c.name, QString::fromUtf8(c.after), c.room, advance);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.before << " " << c.room;
        EXPECT_TRUE(advance(shown) <= c.room || shown == QStringLiteral("\u2026")) << c.room;
    }
}
