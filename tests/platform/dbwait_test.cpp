#include "platform/db.h"
#include "platform/dbwait.h"
#include "support/lockholder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using namespace gildfern;

namespace {

// How a write meets another connection's held write lock: the connection's own wait, or one a
// guard pushed; both a few seconds long.
enum class waitfrom { open, guard };

constexpr int fewseconds = 4000;

struct lockedwrite {
    bool written = false;
    qint64 ms = 0; // how long the write took, lock wait included
};

// A write on a connection of its own while the file's writes are held by another.
lockedwrite writeinto(const QString& path, waitfrom how, const std::function<void()>& started = {}) {
    db::connection c;
    {
        const testkit::shortbusy wait(fewseconds);
        c.open(path, "K");
    }
    std::optional<db::waitguard> pushed;
    if (how == waitfrom::guard) pushed.emplace(c, db::lockwait::plain(fewseconds));
    if (started) started();
    QElapsedTimer took;
    took.start();
    lockedwrite w;
    try {
        c.exec("INSERT INTO t (Item) VALUES ('w')");
        w.written = true;
    } catch (const db::error& e) {
        EXPECT_EQ(e.kind(), db::faultkind::busy) << e.what();
    }
    w.ms = took.elapsed();
    return w;
}

struct waitfixture : ::testing::TestWithParam<waitfrom> {
    QTemporaryDir dir;
    QString path = dir.path() + "/w.mdb";
    void SetUp() override {
        db::connection c;
        c.open(path, "K", true);
        c.script("CREATE TABLE t (idx INTEGER PRIMARY KEY AUTOINCREMENT, Item TEXT);");
    }
};

} // namespace

// The thread that runs the event loop gives up after a moment, whatever wait the connection has;
// nothing is written. Without an event loop there is no such thread.
TEST_P(waitfixture, theinterfacethreadwaitsamomentatmost) {
    EXPECT_FALSE(db::oninterfacethread());
    int argc = 1;
    char name[] = "dbwait_test";
    char* argv[] = {name};
    const QCoreApplication app(argc, argv);
    ASSERT_TRUE(db::oninterfacethread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = db::oninterfacethread(); }).join();
    EXPECT_FALSE(elsewhere);

    const testkit::lockholder held(path, "K", testkit::lockholder::kind::writers);
    const lockedwrite w = writeinto(path, GetParam());
    EXPECT_FALSE(w.written);
    // A moment, however slow the machine: well short of the connection's seconds.
    EXPECT_LT(w.ms, fewseconds / 2) << w.ms << " ms";
}

// A thread in the background waits the connection's whole wait: a lock held a good while longer
// than the interface thread's moment is waited out, and the write goes through.
TEST_P(waitfixture, abackgroundthreadwaitsthewholewait) {
    int argc = 1;
    char name[] = "dbwait_test";
    char* argv[] = {name};
    const QCoreApplication app(argc, argv);
    std::optional<testkit::lockholder> held;
    held.emplace(path, "K", testkit::lockholder::kind::writers);
    std::atomic<bool> writing{false};
    lockedwrite w;
    std::thread background([&] { w = writeinto(path, GetParam(), [&] { writing = true; }); });
    while (!writing)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(4 * db::interfacewaitms));
    held.reset(); // the other writer lets go
    background.join();
    EXPECT_TRUE(w.written);
    EXPECT_GT(w.ms, db::interfacewaitms) << w.ms << " ms";
    db::connection c;
    c.open(path, "K");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM t"), 1);
}

INSTANTIATE_TEST_SUITE_P(waits, waitfixture, ::testing::Values(waitfrom::open, waitfrom::guard),
                         [](const ::testing::TestParamInfo<waitfrom>& i) {
                             return i.param == waitfrom::open ? "open" : "guard";
                         });
