// The program on a real window manager (Xvfb with openbox), which the offscreen platform cannot
// stand in for: started on a fresh data folder whose due rule and reminder show their windows
// before the main window, the main window opens maximised and inside the screen, and comes back
// so after the Search window, which hides it, closes; the asset overview opens with its frame on
// the screen; and the main window's list shows the date of a new book's first entry whole in the
// maximised window. Skipped where Xvfb or openbox is missing.
#include "app/config.h"
#include "app/datafiles.h"
#include "platform/db.h"
#include "platform/money.h"
#include "xdesktop.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace gildfern;

// Test names and messages show a screen as its size, and texts as texts.
void PrintTo(const QSize& s, std::ostream* out) {
    *out << s.width() << "x" << s.height();
}
void PrintTo(const QString& s, std::ostream* out) {
    *out << '"' << s.toStdString() << '"';
}

namespace {

using namespace desktoptest;

struct placement {
    bool maximised = false;
    QRect client; // the window's area, frame left out, in screen coordinates
};

placement placed(const desktop& d, const QString& id) {
    placement p;
    const QString state = d.run({tool("xprop"), QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
    p.maximised = state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) &&
                  state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
    const QString info = d.run({tool("xwininfo"), QStringLiteral("-id"), id});
    const auto field = [&](const char* name) {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QString::fromLatin1(name)));
        return re.match(info).captured(1).toInt();
    };
    p.client = QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                     field("Height"));
    return p;
}

// The window with the frame the window manager put around it (its extents are set once it has
// framed the window); an empty rectangle until then.
QRect framed(const desktop& d, const QString& id) {
    const QString extents =
        d.run({tool("xprop"), QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpression re(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch m = re.match(extents);
    if (!m.hasMatch()) return QRect();
    return placed(d, id).client.marginsAdded(
        QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt()));
}

bool ismain(const window& w) {
    return w.name.contains(QLatin1String(" Ver"));
}

// A data folder with what makes both start-up lists show: a monthly rule due since last month
// and a reminder for tomorrow; long names and eight-digit amounts make the main window's boxes
// as wide as they get.
void filldata(const QString& folder) {
    const QString key = config::readatstart(folder).values.value().databasepassword;
    datafiles::make(QStringLiteral(GILDFERN_SCHEMA_DIR), folder, key);
    const QDate today = QDate::currentDate();
    {
        db::connection master;
        master.open(datafiles::masterfile(folder), key);
        master.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES (?, 'master', 1)",
                    QStringLiteral("Household of Alexandra Whitfield-Montgomery and family 가계부"));
    }
    {
        db::connection book;
        book.open(datafiles::bookfile(folder, QStringLiteral("master")), key);
        book.exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Living')");
        book.exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Rent')");
        const QDate start(today.addMonths(-1).year(), today.addMonths(-1).month(), 1);
        book.exec("INSERT INTO myautoin (autoday, Item, jichul, code, InputType, stday, endday, regday) "
                  "VALUES (1, 'Monthly rent', ?, '1a', 0, ?, '2099-12-31', ?)",
                  money::fromwhole(1250000), start, start);
        book.exec("INSERT INTO nayegtable (iday, Item, suip, code) VALUES (?, ?, ?, '0a')", today,
                  QStringLiteral("Yearly bonus from Whitfield-Montgomery Engineering International"),
                  money::fromwhole(98765432));
        book.exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, '1a')", today,
                  QStringLiteral("Down payment"), money::fromwhole(87654321));
    }
    {
        db::connection setup;
        setup.open(datafiles::settingsfile(folder), key);
        setup.exec("INSERT INTO dan1 (ilsi, num1, num2) VALUES (?, 1, 3)", today.addDays(1));
    }
}

class maximised : public ::testing::TestWithParam<QSize> {};

TEST_P(maximised, mainwindowismaximisedandinsidethescreen) {
    for (const char* t : {"Xvfb", "openbox"})
        if (tool(t).isEmpty()) GTEST_SKIP() << t << " is not installed";
    for (const char* t : {"xdotool", "xprop", "xwininfo"})
        ASSERT_FALSE(tool(t).isEmpty()) << t << " is not installed (gildfern.sh installs it)";
    const QSize screen = GetParam();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = programcopy(dir.path(), QStringLiteral(GILDFERN_PROGRAM));
    ASSERT_FALSE(folder.isEmpty()) << "the program could not be copied";
    const QString binary = folder + QStringLiteral("/gildfern");
    filldata(folder);

    desktop d(dir.path());
    const QString failed = d.start(screen.width(), screen.height());
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();

    QProcess program;
    program.setProcessEnvironment(d.environment());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(binary, {});
    ASSERT_TRUE(program.waitForStarted(5000));
    struct stopper {
        QProcess& p;
        ~stopper() { stop(p); }
    } stopprogram{program};
    const qint64 pid = program.processId();

    // Activates a window and sends it keys; the next step waits until the window is gone.
    const auto answer = [&](const window& w, const QStringList& keys) {
        d.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), w.id});
        d.xdotool(keys);
        waitfor<bool>(15000, [&]() -> std::optional<bool> {
            for (const window& s : shownwindows(d, pid))
                if (s.id == w.id) return std::nullopt;
            return true;
        });
    };
    const QString password = config::readatstart(folder).values.value().initialpassword;
    QStringList answered;
    // A window is answered once: on a loaded machine it may still show a while after its answer
    // (the password check takes its time), and answering it again would type into the next one.
    QStringList answeredids;
    const auto main = waitfor<window>(90000, [&]() -> std::optional<window> {
        const std::vector<window> shown = shownwindows(d, pid);
        for (const window& w : shown) {
            if (answeredids.contains(w.id)) continue;
            if (w.name == QLatin1String("Password")) {
                d.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), w.id});
                d.xdotool(
                    {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), password});
                answer(w, {QStringLiteral("key"), QStringLiteral("Return")});
                answered << w.name;
                answeredids << w.id;
                return std::nullopt;
            }
            // The due list (its title is the one the list has always had) closes with its OK;
            // the reminder list with Esc.
            if (w.name == QStringLiteral("자동입력 내용")) {
                answer(w, {QStringLiteral("key"), QStringLiteral("Return")});
                answered << QStringLiteral("due list");
                answeredids << w.id;
                return std::nullopt;
            }
            if (w.name == QLatin1String("Popup Schedule")) {
                answer(w, {QStringLiteral("key"), QStringLiteral("Escape")});
                answered << w.name;
                answeredids << w.id;
                return std::nullopt;
            }
        }
        if (shown.size() == 1 && ismain(shown.front())) return shown.front();
        return std::nullopt;
    });
    ASSERT_TRUE(program.state() == QProcess::Running) << "the program ended";
    ASSERT_TRUE(main.has_value()) << "the main window did not show alone; answered: "
                                  << answered.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(answered, QStringList({QStringLiteral("Password"), QStringLiteral("due list"),
                                     QStringLiteral("Popup Schedule")}));

    const QRect whole(QPoint(0, 0), screen);
    // The window manager maximises a window as it maps it, a moment after it shows.
    const auto settled = [&](const QString& id) {
        return waitfor<placement>(15000, [&]() -> std::optional<placement> {
            const placement p = placed(d, id);
            if (p.maximised && whole.contains(p.client) && p.client.width() > screen.width() * 9 / 10)
                return p;
            return std::nullopt;
        });
    };
    const auto first = settled(main->id);
    const placement now = first ? *first : placed(d, main->id);
    const auto describe = [&](const placement& p) {
        return QStringLiteral("%1 at %2,%3 %4x%5 on %6x%7")
            .arg(p.maximised ? QStringLiteral("maximised") : QStringLiteral("not maximised"))
            .arg(p.client.x())
            .arg(p.client.y())
            .arg(p.client.width())
            .arg(p.client.height())
            .arg(screen.width())
            .arg(screen.height())
            .toStdString();
    };
    ASSERT_TRUE(first.has_value()) << describe(now);

    // The Search window hides the main window while it is open; closing it brings the main
    // window back as it was.
    d.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main->id});
    d.xdotool({QStringLiteral("key"), QStringLiteral("alt+s"), QStringLiteral("s")});
    const auto search = waitfor<window>(30000, [&]() -> std::optional<window> {
        for (const window& w : shownwindows(d, pid))
            if (w.name == QLatin1String("Search")) return w;
        return std::nullopt;
    });
    ASSERT_TRUE(search.has_value()) << "the Search window did not open";
    answer(*search, {QStringLiteral("key"), QStringLiteral("Escape")});
    const auto back = waitfor<window>(30000, [&]() -> std::optional<window> {
        const std::vector<window> shown = shownwindows(d, pid);
        if (shown.size() == 1 && ismain(shown.front())) return shown.front();
        return std::nullopt;
    });
    ASSERT_TRUE(back.has_value()) << "the main window did not come back after Search";
    const auto again = settled(back->id);
    ASSERT_TRUE(again.has_value()) << describe(placed(d, back->id));
    EXPECT_EQ(again->client, first->client);

    // The asset overview, about as tall as the small screen, opens with its frame on the screen,
    // the title bar included.
    d.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), back->id});
    d.xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
    const auto assets = waitfor<window>(30000, [&]() -> std::optional<window> {
        for (const window& w : shownwindows(d, pid))
            if (w.name == QLatin1String("Assets management")) return w;
        return std::nullopt;
    });
    ASSERT_TRUE(assets.has_value()) << "the asset overview did not open";
    QRect frame;
    const auto inside = waitfor<QRect>(15000, [&]() -> std::optional<QRect> {
        frame = framed(d, assets->id);
        if (frame.isValid() && whole.contains(frame)) return frame;
        return std::nullopt;
    });
    EXPECT_TRUE(inside.has_value()) << "frame at " << frame.x() << "," << frame.y() << " " << frame.width()
                                    << "x" << frame.height();
}

// The window test of the first save, run on the window manager on the small screen: there the
// main window is maximised by openbox, not by the offscreen platform's own rules.
TEST(onawindowmanager, firstsaveshowswholedate) {
    for (const char* t : {"Xvfb", "openbox"})
        if (tool(t).isEmpty()) GTEST_SKIP() << t << " is not installed";
    ASSERT_FALSE(tool("xprop").isEmpty()) << "xprop is not installed (gildfern.sh installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    desktop d(dir.path());
    const QString failed = d.start(1024, 768);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    QProcess test;
    test.setProcessEnvironment(d.environment());
    test.setProcessChannelMode(QProcess::MergedChannels);
    test.start(QStringLiteral(GILDFERN_MAINTEST), {QStringLiteral("firstsaveshowswholedate")});
    ASSERT_TRUE(test.waitForStarted(5000));
    const bool ended = test.waitForFinished(60000);
    const QString said = QString::fromLocal8Bit(test.readAll());
    if (!ended) stop(test);
    ASSERT_TRUE(ended) << "the window test did not end\n" << said.toStdString();
    EXPECT_EQ(test.exitCode(), 0) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(screens, maximised, ::testing::Values(QSize(1024, 768), QSize(1280, 1024)),
                         [](const ::testing::TestParamInfo<QSize>& i) {
                             return "at" + std::to_string(i.param.width()) + "x" +
                                    std::to_string(i.param.height());
                         });

} // namespace
