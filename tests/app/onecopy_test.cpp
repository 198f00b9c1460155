// One copy per data folder: the second claim is refused and writes nothing; a lock left by a
// process that was killed does not block the next start.
#include "app/datafiles.h"
#include "app/onecopy.h"
#include "support/scripted.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace gildfern;

TEST(onecopy, secondclaimistakenandthelockgoeswiththeprocess) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    const QString data = datafiles::datafolder(dir.path());

    // A process that holds the folder and is then killed, as a crash would end it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char c = onecopy::take(data) == onecopy::claim::mine ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    const QFileInfo lock(data + "/" + onecopy::lockname());
    const auto written = lock.lastModified();
    EXPECT_EQ(onecopy::take(data), onecopy::claim::taken);
    {
        testkit::scriptedresponder boxes;
        boxes.expect("Gildfern is already open on this data folder.");
        EXPECT_FALSE(onecopy::startordecline(dir.path()));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.lasttext(), "Gildfern is already open on this data folder.");
        EXPECT_EQ(boxes.lasttitle(), "Gildfern");
    }
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{onecopy::lockname()});
    EXPECT_EQ(QFileInfo(lock.filePath()).size(), 0);
    EXPECT_EQ(QFileInfo(lock.filePath()).lastModified(), written);

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    testkit::scriptedresponder boxes;
    EXPECT_TRUE(onecopy::startordecline(dir.path())); // this process holds it from now on
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(onecopy::take(data), onecopy::claim::taken);
}

TEST(onecopy, nodatafoldernolock) {
    QTemporaryDir dir;
    EXPECT_EQ(onecopy::take(dir.path() + "/data"), onecopy::claim::unavailable);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/data"));
}
