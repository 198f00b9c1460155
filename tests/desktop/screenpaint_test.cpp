// The grids' sideways scroll on a real display (Xvfb with openbox): the window tests of it run
// there, where the screen keeps the pixels a scroll moves, and read the screen through X.
// Skipped where Xvfb or openbox is missing.
#include "xdesktop.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gildfern::desktoptest;

TEST(onawindowmanager, sidewaysscrollshowsafreshpaint) {
    for (const char* t : {"Xvfb", "openbox"})
        if (tool(t).isEmpty()) GTEST_SKIP() << t << " is not installed";
    ASSERT_FALSE(tool("xdotool").isEmpty()) << "xdotool is not installed (gildfern.sh installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    desktop d(dir.path());
    const QString failed = d.start(1280, 1024);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    // The pointer in the screen's corner, away from the windows: no tool tip over a grid.
    d.xdotool({QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")});
    QProcess test;
    test.setProcessEnvironment(d.environment());
    test.setProcessChannelMode(QProcess::MergedChannels);
    test.start(QStringLiteral(GILDFERN_SIDEWAYSTEST), {});
    ASSERT_TRUE(test.waitForStarted(5000));
    const bool ended = test.waitForFinished(80000);
    const QString said = QString::fromLocal8Bit(test.readAll());
    if (!ended) stop(test);
    ASSERT_TRUE(ended) << "the window test did not end\n" << said.toStdString();
    EXPECT_EQ(test.exitCode(), 0) << said.toStdString();
}
