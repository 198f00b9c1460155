// Every end of the session keeps what the run holds: SIGTERM and SIGHUP (a logout, a shutdown, a
// closed terminal), SIGINT and SIGQUIT (Ctrl+C and Ctrl+\ in the terminal that started it) and the
// display going away end the program through its own ending, which backs up a book whose file was
// removed under the run (nobody can answer the exit window's question then) and removes the data
// folder's lock file. The program runs on Xvfb with openbox.
#include "app/config.h"
#include "app/datafiles.h"
#include "platform/db.h"
#include "platform/money.h"
#include "xdesktop.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

using namespace gildfern;

namespace {

using namespace desktoptest;

// How the session ends: a signal sent to the program, or (signal 0) its display going away.
struct ending {
    int signal;
    const char* name;
};
void PrintTo(const ending& e, std::ostream* os) {
    *os << e.name;
}

class sessionend : public ::testing::TestWithParam<ending> {};

TEST_P(sessionend, keepsthelastcopyandremovesthelock) {
    for (const char* t : {"Xvfb", "openbox"})
        if (tool(t).isEmpty()) GTEST_SKIP() << t << " is not installed";
    ASSERT_FALSE(tool("xdotool").isEmpty()) << "xdotool is not installed (gildfern.sh installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = programcopy(dir.path(), QStringLiteral(GILDFERN_PROGRAM));
    ASSERT_FALSE(folder.isEmpty());
    const QString key = config::readatstart(folder).values.value().databasepassword;
    datafiles::make(QStringLiteral(GILDFERN_SCHEMA_DIR), folder, key);
    const QString book = datafiles::bookfile(folder, QStringLiteral("master"));
    {
        db::connection master;
        master.open(datafiles::masterfile(folder), key);
        master.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Home', 'master', 1)");
        db::connection b;
        b.open(book, key);
        b.exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, 'kept item', ?, '1a')",
               QDate::currentDate(), money::fromwhole(5));
    }

    desktop d(dir.path());
    const QString failed = d.start(1280, 1024);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    QProcess program;
    program.setProcessEnvironment(d.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(folder + QStringLiteral("/gildfern"), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    struct stopper {
        QProcess& p;
        ~stopper() { stop(p); }
    } stopprogram{program};
    const qint64 pid = program.processId();

    // The password, once, then the main window alone.
    const QString password = config::readatstart(folder).values.value().initialpassword;
    QStringList answered;
    const auto main = waitfor<window>(90000, [&]() -> std::optional<window> {
        const std::vector<window> shown = shownwindows(d, pid);
        for (const window& w : shown)
            if (w.name == QLatin1String("Password") && !answered.contains(w.id)) {
                d.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), w.id});
                d.xdotool(
                    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), password});
                d.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
                answered << w.id;
                return std::nullopt;
            }
        if (shown.size() == 1 && shown.front().name.contains(QLatin1String(" Ver"))) return shown.front();
        return std::nullopt;
    });
    ASSERT_TRUE(main.has_value()) << "the main window did not show";

    const QString lock = datafiles::datafolder(folder) + QStringLiteral("/gildfern.lock");
    ASSERT_TRUE(QFile::exists(lock));
    ASSERT_TRUE(QFile::remove(book)); // another program removes the open book's file
    const bool display = GetParam().signal == 0;
    if (display)
        d.endserver();
    else
        ::kill(pid_t(pid), GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(program.exitCode(), display ? 1 : 0);
    EXPECT_FALSE(QFile::exists(lock));
    const QString copy = folder + QStringLiteral("/backup/data/Ktempmaster.mdb");
    ASSERT_TRUE(QFile::exists(copy)) << "no backup of the removed book";
    db::connection kept;
    kept.open(copy, key);
    EXPECT_EQ(kept.scalar("SELECT count(*) FROM nayegtable WHERE Item = 'kept item'"), 1);
}

INSTANTIATE_TEST_SUITE_P(everyend, sessionend,
                         ::testing::Values(ending{SIGTERM, "sigterm"}, ending{SIGHUP, "sighup"},
                                           ending{SIGINT, "sigint"}, ending{SIGQUIT, "sigquit"},
                                           ending{0, "displaygone"}),
                         [](const ::testing::TestParamInfo<ending>& i) { return std::string(i.param.name); });

} // namespace
