// The real program started on a window manager with something under the name of gildfern.ini that
// is no settings file (a named pipe, a link to /dev/zero, a sparse file of 10 GB): each start
// names the file and what it is in a box within seconds, ends when the box is answered, and leaves
// no lock behind, so the next start with a valid file reaches its password window as a start with
// a valid file does from the outset. Skipped where Xvfb or openbox is missing.
#include "app/config.h"
#include "app/datafiles.h"
#include "support/nofiles.h"
#include "xdesktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace gildfern;
using namespace gildfern::desktoptest;

namespace {

struct startcase {
    const char* what;
    std::function<void(const QString& ini)> make;
    const char* fault; // after the file's path in the box; nullptr: a valid file, the start goes on
};

void validini(const QString& ini) {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; the settings of this copy\n[login]\ninitialpassword=6045\n");
    // Private, or its start warns that others can read it.
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
}

const startcase cases[] = {
    {"a valid file", validini, nullptr},
    {"a named pipe", [](const QString& ini) { testkit::makepipe(ini); }, " is a named pipe, not a file."},
    {"a link to /dev/zero", [](const QString& ini) { testkit::makelink("/dev/zero", ini); },
     " is a link to a device, not a file."},
    {"a sparse file of 10 GB",
     [](const QString& ini) {
         QFile f(ini);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_TRUE(f.resize(qint64(10) << 30));
     },
     " is larger than 1 MB"},
};

// One start of the program, stopped at the end whatever happened.
// What it says goes to a file, which is read whenever the test looks.
struct run {
    QProcess p;
    QString errfile;
    run(const desktop& d, const QString& binary, const QString& folder)
        : errfile(folder + QStringLiteral("/stderr.txt")) {
        QFile::remove(errfile);
        p.setProcessEnvironment(d.environment());
        p.setStandardErrorFile(errfile);
        p.start(binary, {});
    }
    ~run() { stop(p); }
    QString said() const {
        QFile f(errfile);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
};

// The names of the windows the process shows, for a failure message.
std::string names(const desktop& d, qint64 pid) {
    QStringList l;
    for (const window& w : shownwindows(d, pid))
        l << w.name;
    return l.join(QStringLiteral(", ")).toStdString();
}

// The first shown window of the process named name, within ms.
std::optional<window> shown(const desktop& d, qint64 pid, const QString& name, int ms) {
    return waitfor<window>(ms, [&]() -> std::optional<window> {
        for (const window& w : shownwindows(d, pid))
            if (w.name == name) return w;
        return std::nullopt;
    });
}

} // namespace

TEST(startfiles, asettingsfilethatisnofileisnamedandthestartends) {
    for (const char* t : {"Xvfb", "openbox"})
        if (tool(t).isEmpty()) GTEST_SKIP() << t << " is not installed";
    ASSERT_FALSE(tool("xdotool").isEmpty()) << "xdotool is not installed (gildfern.sh installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = programcopy(dir.path(), QStringLiteral(GILDFERN_PROGRAM));
    ASSERT_FALSE(folder.isEmpty()) << "the program could not be copied";
    const QString binary = folder + QStringLiteral("/gildfern");
    datafiles::make(QStringLiteral(GILDFERN_SCHEMA_DIR), folder, config::defaultdatabasepassword());
    const QString ini = config::inipath(folder);

    desktop d(dir.path());
    const QString failed = d.start(1280, 1024);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();

    // A start with a valid file reaches the password window: no copy holds the data folder.
    const auto startsasusual = [&](const char* after) {
        QFile::remove(ini);
        validini(ini);
        run next(d, binary, dir.path());
        ASSERT_TRUE(next.p.waitForStarted(5000));
        EXPECT_TRUE(shown(d, next.p.processId(), QStringLiteral("Password"), 30000).has_value())
            << "after " << after << ": " << names(d, next.p.processId()) << "; " << next.said().toStdString();
        EXPECT_EQ(next.p.state(), QProcess::Running) << after;
        EXPECT_FALSE(next.said().contains(QLatin1String("already open"))) << after;
    };

    for (const startcase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ini);
        c.make(ini);
        if (!c.fault) {
            startsasusual(c.what);
            continue;
        }
        {
            run bad(d, binary, dir.path());
            ASSERT_TRUE(bad.p.waitForStarted(5000));
            // The box comes within seconds (generous for a loaded machine); its text is said on
            // the standard error too, where the test can read it.
            const std::optional<window> box = shown(d, bad.p.processId(), QStringLiteral("Gildfern"), 20000);
            ASSERT_TRUE(box.has_value()) << "no box; the program said: " << bad.said().toStdString();
            const QString said = bad.said();
            EXPECT_TRUE(said.contains(QStringLiteral("gildfern: ") + ini + QString::fromUtf8(c.fault)))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QLatin1String("Correct it and start Gildfern again.")))
                << said.toStdString();
            d.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box->id});
            d.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            ASSERT_TRUE(bad.p.waitForFinished(10000)) << "the program did not end after the box";
            EXPECT_EQ(bad.p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(bad.p.exitCode(), 1);
        }
        startsasusual(c.what);
    }
}
