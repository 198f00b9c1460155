/*
 * Checks that the help commands hand the launcher the right two addresses, in the order called,
 * with a hook catching them, and that the help page in the source tree names the main keys and
 * pulls in nothing from outside itself.
 */
#include "ledger/help.h"
#include "platform/launcher.h"
#include "support/datafolder.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace gildfern;

TEST(help, opensthepagebesidetheprogramandthehomepage) {
    testkit::datafolder folder;
    std::vector<QUrl> opened;
    // Returning true reports each address as opened, which is what lets both commands below
    // succeed.
    launcher::seturlhook([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(ledger::openhelp());
    EXPECT_TRUE(ledger::connecthomepage());
    // The hook holds a reference to the local list, so it comes off before the first assertion
    // that could leave the test early.
    launcher::seturlhook(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.folder() + QStringLiteral("/help/help.htm")));
    EXPECT_EQ(opened[1], QUrl(ledger::homepageaddress));
}

TEST(help, pageisplainhtmlwithoutexternalresources) {
    QFile f(QStringLiteral(GILDFERN_SOURCE_DIR "/help/help.htm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Gildfern")));
    for (const char* key : {"F1", "F5", "F6", "F7", "F8", "Backup"})
        EXPECT_TRUE(page.contains(QLatin1String(key))) << key;
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("<script|src\\s*=|<link|url\\("),
                                                  QRegularExpression::CaseInsensitiveOption)));
}
