#include "platform/db.h"
#include "platform/filekeys.h"
#include "platform/keyderiver.h"
#include "platform/regularfile.h"
#include "platform/runend.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <optional>
#include <pthread.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace gildfern;
namespace fk = db::filekeys;

namespace {

struct filekeysfixture : ::testing::Test {
    QTemporaryDir dir;
    QString file(const char* n) { return dir.path() + "/" + n; }
    void SetUp() override { fk::forget(); }
    void TearDown() override { fk::forget(); }

    // A file as the data layer writes one, holding one row with item.
    void make(const QString& path, const QString& key, const char* item) {
        db::connection c;
        c.open(path, key, true);
        c.script("CREATE TABLE t (idx INTEGER PRIMARY KEY, Item TEXT);");
        c.exec("INSERT INTO t (Item) VALUES (?)", QString(item));
    }
    static QString item(db::connection& c) {
        db::statement s = c.query("SELECT Item FROM t");
        return s.next() ? s.text("Item") : QString();
    }
};

// The flags the kernel shows for the mapping that holds address (VmFlags in /proc/self/smaps).
QStringList vmflags(const void* address) {
    QFile f("/proc/self/smaps");
    if (!f.open(QIODevice::ReadOnly)) return {};
    const auto at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    QTextStream in(&f);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const int dash = line.indexOf('-'), space = line.indexOf(' ');
        bool first = false, last = false;
        if (dash > 0 && space > dash) {
            const quintptr from = line.left(dash).toULongLong(&first, 16);
            const quintptr to = line.mid(dash + 1, space - dash - 1).toULongLong(&last, 16);
            if (first && last) {
                inside = from <= at && at < to;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:")) return line.mid(8).split(' ', Qt::SkipEmptyParts);
    }
    return {};
}

// Whether another process could take the file's write lock now: the engine's readers hold a read
// lock on its shared bytes, which a writer's exclusive lock must cover. Asked of the kernel by a
// child process, to which this process's own locks are another's.
bool otherscouldwrite(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(p.constData(), O_RDWR);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0x40000002; // the engine's shared bytes, after its pending and reserved bytes
        l.l_len = 510;
        const bool free = fd >= 0 && ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type == F_UNLCK;
        ::_exit(free ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace

// The locks the engine holds on a file belong to the whole process: a look at the file while one of
// its reads is in it (its salt read for a key, whether it can be read) must not drop them, or
// another program could write the book under that read.
TEST_F(filekeysfixture, alookatthefilekeepsthelocksofareadinit) {
    make(file("a.mdb"), "pw", "a");
    db::connection reader;
    reader.open(file("a.mdb"), "pw");
    reader.exec("BEGIN");
    EXPECT_EQ(item(reader), "a");
    ASSERT_FALSE(otherscouldwrite(file("a.mdb")));
    fk::salt s{};
    EXPECT_TRUE(fk::readsalt(file("a.mdb"), s));
    EXPECT_FALSE(otherscouldwrite(file("a.mdb")));
    EXPECT_TRUE(fk::prepare(file("a.mdb"), "pw"));
    EXPECT_FALSE(otherscouldwrite(file("a.mdb")));
    EXPECT_TRUE(regularfile::readable(file("a.mdb")));
    EXPECT_FALSE(otherscouldwrite(file("a.mdb")));
    reader.exec("COMMIT");
    EXPECT_TRUE(otherscouldwrite(file("a.mdb")));
}

// The kept keys lie in pages that are locked in memory and left out of core dumps, as the kernel
// reports them; more keys than one page holds are all kept and served as kept; forget() gives
// the pages back and no key is served after it.
TEST_F(filekeysfixture, keptkeysinlockedpages) {
    const int many = 120;
    const auto saltof = [](int i) {
        fk::salt s{};
        s[0] = static_cast<unsigned char>(i);
        s[15] = 0x77;
        return s;
    };
    for (int i = 0; i < many; ++i) {
        fk::rawkey k{};
        k.fill(static_cast<unsigned char>(i));
        ASSERT_TRUE(fk::keep("pw", saltof(i), k));
    }
    for (int i = 0; i < many; ++i) {
        fk::keytext t;
        ASSERT_TRUE(fk::lookup("pw", saltof(i), t));
        const QByteArray hex = QByteArray(1, char(i)).toHex();
        EXPECT_EQ(QByteArray(t.text, fk::keytext::size), "x'" + hex.repeated(32) + "'") << i;
    }
    const void* at = fk::keptmemory();
    ASSERT_NE(at, nullptr);
    const QStringList flags = vmflags(at);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers' runtimes take mlock over and lock nothing.
    EXPECT_TRUE(flags.contains("lo")) << flags.join(' ').toStdString(); // locked
#endif
    EXPECT_TRUE(flags.contains("dd")) << flags.join(' ').toStdString(); // not dumped
    fk::forget();
    EXPECT_EQ(fk::keptmemory(), nullptr);
    fk::keytext t;
    EXPECT_FALSE(fk::lookup("pw", saltof(0), t));
}

// The open that a kept key serves reads the salt from the file the engine opened: a file put
// under the name after the key was kept that is empty or too short to be a database is refused
// as none, and stays as it was (no new database is made where a data file was expected).
TEST_F(filekeysfixture, afileemptiedunderakeptkeyisrefused) {
    const QByteArray contents[] = {QByteArray(), QByteArray("SQLite")};
    for (const QByteArray& bytes : contents) {
        fk::forget();
        const QString path = file("book.mdb");
        QFile::remove(path);
        make(path, "pw", "first");
        ASSERT_TRUE(fk::prepare(path, "pw"));
        {
            QFile other(file("other.mdb"));
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            ASSERT_EQ(other.write(bytes), bytes.size());
        }
        ASSERT_EQ(std::rename(QFile::encodeName(file("other.mdb")).constData(),
                              QFile::encodeName(path).constData()),
                  0);
        const std::uint64_t before = fk::opens();
        db::connection conn;
        std::optional<db::error> refused;
        try {
            conn.open(path, "pw");
        } catch (const db::error& e) {
            refused = e;
        }
        ASSERT_TRUE(refused) << bytes.size();
        EXPECT_EQ(refused->code(), SQLITE_NOTADB);
        EXPECT_FALSE(conn.isopen());
        EXPECT_EQ(fk::opens(), before);
        EXPECT_EQ(QFileInfo(path).size(), bytes.size());
        EXPECT_FALSE(QFile::exists(path + "-journal"));
    }
}

// The loop of our own gives what the library's PBKDF2 gives with the file format's parameters, and
// gives up when told to stop.
TEST(filekeys, derivesasthelibrarydoes) {
    // A password within the hash's block is its key as it is, a longer one its digest: both
    // sides of that, and the block's length itself.
    const QByteArray passwords[] = {"6045",
                                    "a longer password: ümlaut and 식비",
                                    QByteArray(63, 'p'),
                                    QByteArray(64, 'q'),
                                    QByteArray(65, 'r'),
                                    QByteArray(200, 's')};
    fk::salt s;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<unsigned char>(i * 37 + 11);
    for (const QByteArray& p : passwords) {
        fk::rawkey ours{}, theirs{};
        ASSERT_TRUE(fk::derive(p, s, ours));
        ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(p.constData(), int(p.size()), s.data(), int(s.size()), 64000,
                                         int(theirs.size()), theirs.data()),
                  1);
        EXPECT_EQ(ours, theirs) << p.constData();
    }
    const std::atomic<bool> stop{true};
    fk::rawkey stopped{};
    EXPECT_FALSE(fk::derive("6045", s, stopped, &stop));
    EXPECT_EQ(stopped, fk::rawkey{});
}

// The loop of our own is there so that a stop is heard while a derivation runs (the library's call
// runs to its end once begun): a derivation stopped on its thread a tenth of the way in spends a
// small part of what a whole derivation takes after the stop. Both are measured in the processor
// time of the deriving thread, which a busy machine does not stretch as it stretches the clock on
// the wall; a stop that the machine delayed past the derivation's end is tried again.
TEST(filekeys, aderivationstoppedonitsthreadendsatonce) {
    fk::salt s;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<unsigned char>(i * 53 + 7);
    using std::chrono::nanoseconds;
    const auto timeof = [](clockid_t c) {
        timespec t{};
        clock_gettime(c, &t);
        return nanoseconds(std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec);
    };
    fk::rawkey key{};
    const nanoseconds began = timeof(CLOCK_THREAD_CPUTIME_ID);
    ASSERT_TRUE(fk::derive("6045", s, key));
    const nanoseconds whole = timeof(CLOCK_THREAD_CPUTIME_ID) - began;

    for (int attempt = 0; attempt < 5; ++attempt) {
        // The thread stays until its clock was read at the stop.
        std::atomic<bool> stop{false}, deriving{false}, ended{false}, read{false};
        bool derived = true;
        nanoseconds total{}; // the deriving thread's time at its end
        std::thread t([&] {
            fk::rawkey k{};
            deriving = true;
            derived = fk::derive("6045", s, k, &stop);
            total = timeof(CLOCK_THREAD_CPUTIME_ID);
            ended = true;
            while (!read)
                std::this_thread::yield();
        });
        clockid_t theirs{};
        if (pthread_getcpuclockid(t.native_handle(), &theirs) != 0) {
            stop = true;
            read = true;
            t.join();
            FAIL() << "the deriving thread's clock cannot be read";
        }
        while (!deriving)
            std::this_thread::yield();
        while (!ended && timeof(theirs) < whole / 10)
            std::this_thread::yield();
        stop = true;
        const nanoseconds atstop = ended ? nanoseconds::max() : timeof(theirs);
        read = true;
        t.join();
        if (derived || atstop == nanoseconds::max()) continue; // the stop came after the end
        EXPECT_LT(total - atstop, whole / 3)
            << "a whole derivation: " << whole.count() / 1000
            << " us, the stopped one after its stop: " << (total - atstop).count() / 1000 << " us";
        return;
    }
    FAIL() << "no derivation was stopped on its way in five tries";
}

// A kept key serves an open of its file, which then reads it; whatever else lies under the name
// (another salt, or a file changed between the salt's read and the open) and a wrong password are
// opened, or refused, as without a kept key.
TEST_F(filekeysfixture, akeptkeyservesonlyitsfile) {
    enum class meanwhile { nothing, replaced, changed, wrongpassword };
    const struct {
        meanwhile what;
        const char* read; // nullptr: the open fails
        int served;
    } cases[] = {
        {meanwhile::nothing, "first", 1},
        {meanwhile::replaced, "second", 0},
        {meanwhile::changed, "first", 0},
        {meanwhile::wrongpassword, nullptr, 0},
    };
    for (const auto& c : cases) {
        fk::forget();
        const QString path = file("book.mdb");
        QFile::remove(path);
        make(path, "pw", "first");
        ASSERT_TRUE(fk::prepare(path, "pw"));
        QString password = "pw";
        switch (c.what) {
        case meanwhile::nothing:
            break;
        case meanwhile::replaced:
            make(file("other.mdb"), "pw", "second");
            ASSERT_EQ(std::rename(QFile::encodeName(file("other.mdb")).constData(),
                                  QFile::encodeName(path).constData()),
                      0);
            break;
        case meanwhile::changed: {
            fk::salt s;
            ASSERT_TRUE(fk::readsalt(path, s));
            fk::rawkey stale{};
            stale.fill(0x5a);
            fk::keep("pw", s, stale);
            break;
        }
        case meanwhile::wrongpassword:
            password = "PW";
            break;
        }
        const std::uint64_t before = fk::opens();
        db::connection conn;
        if (c.read) {
            ASSERT_NO_THROW(conn.open(path, password)) << int(c.what);
            EXPECT_EQ(fk::opens() - before, std::uint64_t(c.served)) << int(c.what);
            EXPECT_EQ(item(conn), QString(c.read)) << int(c.what);
            conn.exec("INSERT INTO t (Item) VALUES ('written')"); // the raw key writes as it reads
            conn.close();
            conn.open(path, password);
            EXPECT_EQ(conn.scalar("SELECT count(*) FROM t"), 2);
            conn.close();
        } else {
            std::optional<db::error> kept, none;
            try {
                conn.open(path, password);
            } catch (const db::error& e) {
                kept = e;
            }
            fk::forget();
            try {
                conn.open(path, password);
            } catch (const db::error& e) {
                none = e;
            }
            ASSERT_TRUE(kept && none);
            EXPECT_EQ(kept->code(), none->code());
            EXPECT_EQ(kept->words(), none->words());
            EXPECT_EQ(kept->code(), SQLITE_NOTADB);
            EXPECT_FALSE(conn.isopen());
            EXPECT_EQ(fk::opens(), before);
        }
    }
}

// An open that finds no key kept or under way derives it itself and keeps it only once it opened
// the file with it: a later open of the file, also on another thread, derives none and is served
// the key; a wrong password, a stopped open and a file that is none keep nothing, and leave no
// derivation claimed.
TEST_F(filekeysfixture, anopenkeepsthekeythatopenedthefile) {
    enum class how { right, wrongpassword, stopped, notadatabase };
    const struct {
        how what;
        bool opens;
    } cases[] = {
        {how::right, true},
        {how::wrongpassword, false},
        {how::stopped, false},
        {how::notadatabase, false},
    };
    for (const auto& c : cases) {
        fk::forget();
        const QString path = file("book.mdb");
        QFile::remove(path);
        make(path, "pw", "first");
        if (c.what == how::notadatabase) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'z'));
        }
        fk::salt s{};
        ASSERT_TRUE(fk::readsalt(path, s));
        const QString password = c.what == how::wrongpassword ? "PW" : "pw";
        const std::atomic<bool> stop{c.what == how::stopped};
        const std::uint64_t derived = fk::derivations();
        db::connection conn;
        bool opened = true;
        try {
            conn.open(path, password, false, &stop);
        } catch (const db::error& e) {
            opened = false;
            if (c.what == how::stopped) {
                EXPECT_EQ(e.code(), SQLITE_INTERRUPT);
            }
        }
        EXPECT_EQ(opened, c.opens) << int(c.what);
        fk::keytext t;
        EXPECT_EQ(fk::lookup(password.toUtf8(), s, t), c.opens) << int(c.what);
        EXPECT_FALSE(fk::deriving(password.toUtf8(), s)) << int(c.what);
        EXPECT_EQ(fk::derivations(), derived) << int(c.what); // the deriver's count: none of its own
        if (!c.opens) continue;
        EXPECT_EQ(item(conn), "first");
        const std::uint64_t served = fk::opens();
        std::thread beside([&] {
            db::connection other;
            other.open(path, password);
            EXPECT_EQ(item(other), "first");
        });
        beside.join();
        EXPECT_EQ(fk::opens(), served + 1);
    }
}

// The deriver keeps the key of each listed file; the end of the run stops and joins its thread
// and wipes every kept key, and starts no new derivation after it.
TEST_F(filekeysfixture, keyderiverjoinedattheendoftherun) {
    std::vector<QString> paths;
    for (const char* n : {"a.mdb", "b.mdb", "c.mdb", "d.mdb"}) {
        make(file(n), "pw", n);
        paths.push_back(file(n));
    }
    const auto kept = [&] {
        int n = 0;
        for (const QString& p : paths) {
            fk::salt s;
            fk::keytext t;
            n += fk::readsalt(p, s) && fk::lookup("pw", s, t) ? 1 : 0;
        }
        return n;
    };
    db::keyderiver d;
    d.start(paths, "pw");
    d.wait();
    EXPECT_EQ(kept(), 4);

    fk::forget();
    d.start(paths, "pw");
    runend::stopall(true); // at once, while it derives
    EXPECT_EQ(kept(), 0);
    d.start(paths, "pw"); // the run is ending: nothing starts
    d.wait();
    EXPECT_EQ(kept(), 0);
    runend::resume();
}

// No key is derived twice: a derivation under way is not begun again by another deriver or by
// prepare, an open that awaits it takes the key it keeps, and a stopped one lets the next claim
// it anew.
TEST_F(filekeysfixture, akeyunderwayisnotderivedagain) {
    std::vector<QString> paths;
    for (const char* n : {"a.mdb", "b.mdb", "c.mdb"}) {
        make(file(n), "pw", n);
        paths.push_back(file(n));
    }
    fk::salt a{};
    ASSERT_TRUE(fk::readsalt(paths[0], a));
    // Claimed by someone else: prepare skips it, has no key, and derives nothing.
    ASSERT_TRUE(fk::claim("pw", a));
    EXPECT_FALSE(fk::claim("pw", a));
    EXPECT_TRUE(fk::deriving("pw", a));
    EXPECT_TRUE(fk::claim("other", a)); // another password is another key
    fk::settle("other", a);
    const std::uint64_t derived = fk::derivations();
    EXPECT_FALSE(fk::prepare(paths[0], "pw"));
    EXPECT_EQ(fk::derivations(), derived);
    // An open that awaits the derivation under way waits until it is settled.
    std::atomic<bool> awaited{false};
    std::thread opener([&] {
        fk::await(paths[0], "pw");
        awaited = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(awaited.load());
    fk::rawkey key{};
    ASSERT_TRUE(fk::derive("pw", a, key));
    fk::keep("pw", a, key);
    fk::settle("pw", a);
    opener.join();
    EXPECT_TRUE(awaited.load());
    EXPECT_FALSE(fk::deriving("pw", a));
    EXPECT_FALSE(fk::claim("pw", a)); // kept: nothing to claim
    {
        const std::uint64_t served = fk::opens();
        db::connection c;
        c.open(paths[0], "pw");
        EXPECT_EQ(item(c), "a.mdb");
        EXPECT_EQ(fk::opens(), served + 1);
    }
    // Every open awaits a derivation under way itself and takes the key it keeps; its stop ends
    // the wait at once, the file not opened.
    fk::salt c2{};
    ASSERT_TRUE(fk::readsalt(paths[2], c2));
    ASSERT_TRUE(fk::claim("pw", c2));
    {
        std::atomic<bool> stop{false};
        db::connection c;
        std::optional<db::error> stopped;
        std::thread stoppedopen([&] {
            try {
                c.open(paths[2], "pw", false, &stop);
            } catch (const db::error& e) {
                stopped = e;
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop = true;
        stoppedopen.join();
        EXPECT_TRUE(stopped.has_value());
        EXPECT_FALSE(c.isopen());
    }
    {
        const std::uint64_t served = fk::opens();
        db::connection c;
        std::atomic<bool> opened{false};
        std::thread awaiting([&] {
            c.open(paths[2], "pw");
            opened = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(opened.load());
        fk::rawkey key2{};
        EXPECT_TRUE(fk::derive("pw", c2, key2));
        fk::keep("pw", c2, key2);
        fk::settle("pw", c2);
        awaiting.join();
        EXPECT_EQ(item(c), "c.mdb");
        EXPECT_EQ(fk::opens(), served + 1);
    }

    // Two derivers on the same list at once derive each key once between them.
    fk::forget();
    const std::uint64_t before = fk::derivations();
    {
        db::keyderiver one, two;
        one.start(paths, "pw");
        two.start(paths, "pw");
        one.wait();
        two.wait();
    }
    for (const QString& p : paths) { // the waits are over: none is under way, each is kept
        fk::salt s{};
        fk::keytext t;
        ASSERT_TRUE(fk::readsalt(p, s));
        EXPECT_FALSE(fk::deriving("pw", s));
        EXPECT_TRUE(fk::lookup("pw", s, t));
    }
    EXPECT_EQ(fk::derivations(), before + paths.size());

    // A derivation stopped midway is settled, kept nothing, and may be claimed again.
    fk::forget();
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(fk::prepare(paths[1], "pw", &stop));
    fk::salt b{};
    ASSERT_TRUE(fk::readsalt(paths[1], b));
    EXPECT_FALSE(fk::deriving("pw", b));
    EXPECT_TRUE(fk::claim("pw", b));
    fk::settle("pw", b);
}
