// The real program started twice on one data folder, at the same moment and one after the other:
// one copy runs on to its password window, the other says that the program is already open there
// and touches nothing.
#include "app/config.h"
#include "app/datafiles.h"
#include "platform/db.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

using namespace gildfern;

namespace {

const QByteArray declined = "Gildfern is already open on this data folder.";

// The program in a folder of its own (its data folder lies beside it), made from the schema.
struct install {
    QTemporaryDir dir{QStringLiteral(GILDFERN_BUILD_DIR "/twocopies-XXXXXX")};
    QString program;
    install() {
        program = dir.path() + "/gildfern";
        // A hard link keeps the binary's folder here without copying it; a copy where links fail.
        if (::link(GILDFERN_PROGRAM, QFile::encodeName(program).constData()) != 0)
            QFile::copy(GILDFERN_PROGRAM, program);
        datafiles::make(GILDFERN_SCHEMA_DIR, dir.path(),
                        config::readatstart(dir.path()).values.value().databasepassword);
    }
    std::unique_ptr<QProcess> start() const {
        auto p = std::make_unique<QProcess>();
        p->start(program, {});
        return p;
    }
    // The password window's load has repaired the book list: that copy got past its start. One
    // connection is kept for the looks: an open derives the key while it holds the file's read
    // lock, and opening at every look would hold the lock most of the time, against that repair.
    mutable std::unique_ptr<db::connection> watch;
    bool pastload() const {
        try {
            if (!watch) {
                watch = std::make_unique<db::connection>();
                watch->open(datafiles::masterfile(dir.path()),
                            config::readatstart(dir.path()).values.value().databasepassword);
            }
            return watch->scalar("SELECT count(*) FROM jangtable") == 1;
        } catch (const db::error&) {
            watch.reset();
            return false;
        }
    }
    // Names, sizes and times of the files of the data folder.
    QStringList snapshot() const {
        QStringList l;
        for (const QFileInfo& f :
             QDir(datafiles::datafolder(dir.path())).entryInfoList(QDir::Files | QDir::Hidden))
            l << f.fileName() + ' ' + QString::number(f.size()) + ' ' +
                     QString::number(f.lastModified().toMSecsSinceEpoch());
        return l;
    }
};

// How long a copy may take to start: under the address sanitizer, with the other tests of a
// parallel run beside it, a start has taken more than 20 s.
constexpr int startwait = 90000;

// Waits until the process has said it is already open (and keeps what it wrote to stderr).
bool saysdeclined(QProcess& p, QByteArray& err, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError();
        if (err.contains(declined)) return true;
    }
    return false;
}

void stop(QProcess& p) {
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

class twocopies_test : public QObject {
    Q_OBJECT
  private slots:
    void startedtogether() {
        for (int round = 0; round < 3; ++round) {
            install in;
            auto a = in.start();
            auto b = in.start();
            QVERIFY(a->waitForStarted() && b->waitForStarted());
            QElapsedTimer t;
            t.start();
            QByteArray erra, errb;
            QProcess* declinedby = nullptr;
            while (!declinedby && t.elapsed() < 20000) {
                if (saysdeclined(*a, erra, 50))
                    declinedby = a.get();
                else if (saysdeclined(*b, errb, 50))
                    declinedby = b.get();
            }
            QVERIFY2(declinedby, (erra + errb).constData());
            QProcess& runner = declinedby == a.get() ? *b : *a;
            QTRY_VERIFY_WITH_TIMEOUT(in.pastload(), startwait);
            QCOMPARE(runner.state(), QProcess::Running);
            const QByteArray runnererr =
                (declinedby == a.get() ? errb : erra) + runner.readAllStandardError();
            QVERIFY2(!runnererr.contains("terminate") && !runnererr.contains(declined),
                     runnererr.constData());
            stop(*a);
            stop(*b);
        }
    }

    void secondstartwritesnothing() {
        install in;
        auto first = in.start();
        QTRY_VERIFY_WITH_TIMEOUT(in.pastload(), startwait);
        // The first copy may still be finishing its own start-up writes (the settings file is
        // opened and its colours written after the book list, seconds later under a
        // sanitizer): wait until its files have been quiet for six seconds.
        QStringList before = in.snapshot();
        QElapsedTimer quiet;
        quiet.start();
        for (int i = 0; i < 120 && quiet.elapsed() < 6000; ++i) {
            QTest::qWait(500);
            const QStringList now = in.snapshot();
            if (now != before) quiet.restart();
            before = now;
        }
        auto second = in.start();
        QByteArray err;
        QVERIFY(saysdeclined(*second, err));
        QCOMPARE(in.snapshot(), before);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*second);
        stop(*first);
        // A copy that was killed leaves no lock behind: the next start runs.
        auto third = in.start();
        QVERIFY(third->waitForStarted());
        QTest::qWait(1500);
        err = third->readAllStandardError();
        QVERIFY2(!err.contains(declined), err.constData());
        QCOMPARE(third->state(), QProcess::Running);
        stop(*third);
    }
};

QTEST_GUILESS_MAIN(twocopies_test)
#include "twocopies_test.moc"
