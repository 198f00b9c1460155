// The key derivation's thread never holds up the thread that starts or stops it: not over a listed
// book whose file is a named pipe (or a link to one), and not when a call of the system keeps the
// thread from seeing the stop.
#include "platform/db.h"
#include "platform/filekeys.h"
#include "platform/keyderiver.h"
#include "platform/runend.h"
#include "support/nofiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace gildfern;
namespace fk = db::filekeys;
using namespace std::chrono_literals;

namespace {

bool kept(const QString& path, const char* password) {
    fk::salt s;
    fk::keytext t;
    return fk::readsalt(path, s) && fk::lookup(password, s, t);
}

} // namespace

// The main window starts the derivation over the listed books each time it reads the list, and
// the end of the run stops it: each ends at once, and the books behind the pipes get their keys.
TEST(keyderiver, listedbooksthatarenamedpipesholdupneithertherefillnortheend) {
    fk::forget();
    QTemporaryDir dir;
    const QString pipe = dir.path() + "/Ktempmaster2.mdb", linked = dir.path() + "/Ktempmaster3.mdb",
                  book = dir.path() + "/Ktempmaster4.mdb";
    testkit::makepipe(pipe);
    testkit::makelink(pipe, linked);
    {
        db::connection c;
        c.open(book, "pw", true);
        c.script("CREATE TABLE t (x INTEGER);");
    }
    const std::vector<QString> listed{pipe, linked, book};
    const testkit::watchdog dog("the key derivation over named pipes", 20s);
    QElapsedTimer t;
    {
        db::keyderiver d;
        t.start();
        d.start(listed, "pw");
        d.start(listed, "pw"); // the list read again: the first derivation is stopped and joined
        EXPECT_LT(t.elapsed(), 2000);
        d.wait();
        EXPECT_TRUE(kept(book, "pw"));
        EXPECT_FALSE(kept(pipe, "pw"));

        fk::forget();
        d.start(listed, "pw");
        t.start();
        runend::stopall(true);
        EXPECT_LT(t.elapsed(), 2000);
        runend::resume();
    }
    fk::forget();
}

// A thread held up in the system (a file on a mount that no longer answers) does not see the stop:
// the stop waits a moment, then lets it go, and so does the end of the run; the thread, when it
// comes back, touches nothing of the deriver that is gone.
TEST(keyderiver, athreadheldupinthesystemislefttoitselfbythestopandtheend) {
    struct held {
        std::atomic<int> entered{0};
        std::atomic<bool> release{false};
        std::atomic<int> left{0};
    };
    const auto h = std::make_shared<held>();
    const testkit::watchdog dog("a stop over a held-up derivation", 20s);
    const auto waitfor = [](const std::atomic<int>& n, int v) {
        while (n.load() < v)
            std::this_thread::sleep_for(1ms);
    };
    QElapsedTimer t;
    {
        db::keyderiver d([h](const QString&, const QString&, const std::atomic<bool>*) {
            ++h->entered;
            while (!h->release.load()) // deaf to the stop, as a call of the system is
                std::this_thread::sleep_for(1ms);
            ++h->left;
            return false;
        });
        d.start({"a"}, "pw");
        waitfor(h->entered, 1);
        t.start();
        d.start({"b"}, "pw"); // the refill lets the held thread go and starts anew
        EXPECT_GE(t.elapsed(), db::keyderiver::patience.count() - 5);
        EXPECT_LT(t.elapsed(), db::keyderiver::patience.count() + 1500);
        waitfor(h->entered, 2);
        t.start();
        runend::stopall(true);
        EXPECT_LT(t.elapsed(), db::keyderiver::patience.count() + 1500);
        runend::resume();
    } // the deriver is gone while both threads are still held
    h->release = true;
    waitfor(h->left, 2);
}
