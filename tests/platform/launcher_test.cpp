/*
 * Checks that hooks can take the place of real program and URL starts, and that without one the
 * calculator is looked up along PATH. The PATH tests swap the variable through a guard that
 * restores it at scope end. The programs found there are shell scripts that write their name to a
 * marker file, which tells the test which one ran.
 */
#include "platform/launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace launcher = gildfern::launcher;

namespace {

// Sets PATH for one test and puts the old one back.
class pathguard {
  public:
    // The old value is read in the initialiser, before the body overwrites PATH.
    explicit pathguard(const QByteArray& path) : old(qgetenv("PATH")) { qputenv("PATH", path); }
    ~pathguard() { qputenv("PATH", old); }

  private:
    QByteArray old;
};

// A fake calculator that writes its name into a marker file.
void fakeprogram(const QString& dir, const QString& name, const QString& marker) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("#!/bin/sh\necho %1 > '%2'\n").arg(name, marker).toUtf8());
    // Closed before the script is started: this flushes its text, and Linux refuses to execute a
    // file still open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

TEST(launcher, hooksreplacethestarts) {
    int calls = 0;
    // Answers true on the first call and false on the second, so both results must come from the
    // hook itself.
    launcher::setcalculatorhook([&] { return ++calls == 1; });
    EXPECT_TRUE(launcher::calculator());
    EXPECT_FALSE(launcher::calculator());
    EXPECT_EQ(calls, 2);
    // Cleared here because the hook refers to a local variable, and the later tests need the real
    // start.
    launcher::setcalculatorhook(nullptr);

    std::vector<QUrl> seen;
    launcher::seturlhook([&](const QUrl& u) {
        seen.push_back(u);
        return true;
    });
    EXPECT_TRUE(launcher::openurl(QUrl("https://example.org/")));
    EXPECT_TRUE(launcher::openfile("/opt/gild fern/help/help.htm"));
    launcher::seturlhook(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], QUrl("https://example.org/"));
    EXPECT_TRUE(seen[1].isLocalFile());
    EXPECT_EQ(seen[1].toLocalFile(), "/opt/gild fern/help/help.htm");
    // Without a hook and without a GUI application nothing can be opened.
    EXPECT_FALSE(launcher::openurl(QUrl("https://example.org/")));
}

TEST(launcher, nocalculatoronpath) {
    QTemporaryDir empty;
    for (const QByteArray& path : {QByteArray(), empty.path().toUtf8()}) {
        pathguard guard(path);
        EXPECT_FALSE(launcher::calculator()) << path.constData();
    }
}

TEST(launcher, startsthefirstcalculatorfound) {
    QTemporaryDir dir;
    const QString marker = dir.filePath("started");
    // Both programs exist and xcalc is made first, so a kcalc marker shows the launcher's own
    // order of preference.
    for (const char* name : {"xcalc", "kcalc"})
        fakeprogram(dir.path(), name, marker);
    {
        // The scripts run under this narrowed PATH because they name /bin/sh in full and echo is
        // built into the shell.
        pathguard guard(dir.path().toUtf8());
        ASSERT_TRUE(launcher::calculator());
    }
    // The program runs detached: wait until it has written its name.
    for (int i = 0; i < 500 && QFileInfo(marker).size() == 0; ++i)
        QThread::msleep(20);
    // Reached after at most 500 waits of 20 ms, about ten seconds. A missing marker has size 0, as
    // has one the shell created but has not yet filled.
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), "kcalc");
}
