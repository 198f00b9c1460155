#include "app/md.h"

#include "app/config.h"
#include "app/datafiles.h"
#include "ledger/keptsums.h"
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <cstdlib>
#include <fstream>

namespace gildfern {

namespace {

std::function<void(int)> endhook;

QString missing(const QString& path) {
    return path + QStringLiteral(" file does not exist. Program will end!");
}

[[noreturn]] void missingend(const QString& path) {
    msgbox::ok(missing(path));
    endprogram();
}

} // namespace

appstate& md() {
    static appstate state;
    return state;
}

void setendprogramhook(std::function<void(int)> hook) {
    endhook = std::move(hook);
}

void endprogram(int code) {
    if (endhook) endhook(code);
    std::exit(code);
}

void appstate::reset() {
    jangbuconn.close();
    masterconn.close();
    setupconn.close();
    QString folder = programfolder;
    auto due = isautodue;
    auto show = showautofrmsave;
    this->~appstate();
    new (this) appstate();
    programfolder = folder;
    isautodue = due;
    showautofrmsave = show;
}

bool appstate::fileexist(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    std::ifstream f(QFile::encodeName(path).constData(), std::ios::binary);
    return f.is_open();
}

QString appstate::databasekey() const {
    return config::databasepassword(programfolder);
}

void appstate::opensetupdb() {
    const QString p = datafiles::settingsfile(programfolder);
    if (!fileexist(p)) missingend(p);
    try {
        setupconn.open(p, databasekey());
    } catch (const db::error&) {
        msgbox::ok(p + QStringLiteral(" file cannot be opened. Program will end!"),
                   QStringLiteral("DB ERROR"));
        endprogram();
    }
}

void appstate::openmasterdb() {
    const QString p = datafiles::masterfile(programfolder);
    if (!fileexist(p)) missingend(p);
    try {
        masterconn.open(p, databasekey());
    } catch (const db::error&) {
        msgbox::okcancel(QStringLiteral("Microsoft Access Driver is corrupt or MDAC 2.5 is not installed."),
                         QStringLiteral("Driver Error"));
        endprogram();
    }
}

QString appstate::currentbookfile() const {
    if (jangbuindex < 0 || jangbuindex >= static_cast<int>(jangbufiles.size())) return QString();
    return datafiles::bookfile(programfolder, jangbufiles[jangbuindex]);
}

void appstate::bookcorrupt() {
    const QString name = (jangbuindex >= 0 && jangbuindex < static_cast<int>(jangbufiles.size()))
                             ? jangbufiles[jangbuindex]
                             : QString();
    msgbox::ok(datafiles::datafolder(programfolder) + QStringLiteral("/Ktemp") + name +
                   QStringLiteral(".mdb file is a corrupt file."),
               QStringLiteral("DB ERROR"));
    endprogram();
}

void appstate::openbookat(int position) {
    jangbuindex = position;
    const QString p = currentbookfile();
    if (p.isEmpty()) throw db::error(0, "bad book file name");
    if (!fileexist(p)) missingend(p);
    jangbuconn.open(p, databasekey());
    ensurekepttotals();
}

void appstate::ensurekepttotals() {
    // A book made before its totals were kept gains them now; one that cannot (read only) is
    // summed on each read instead.
    ledger::ensurekeptsums(jangbuconn);
}

void appstate::openfirstjangbu() {
    try {
        jangbunames.clear();
        jangbufiles.clear();
        jangbunums.clear();
        {
            db::statement s = masterconn.query(
                QStringLiteral("SELECT num, jangname, FileName FROM jangtable ORDER BY bigo ASC LIMIT 1"));
            while (s.next()) {
                jangbunames.push_back(s.text("jangname"));
                jangbufiles.push_back(s.text("FileName"));
                jangbunums.push_back(s.integer("num"));
            }
        }
        if (jangbufiles.empty()) {
            msgbox::ok(QStringLiteral("No account book is registered. Program will end!"),
                       QStringLiteral("DB ERROR"));
            endprogram();
        }
        openbookat(0);
        autocheck(0);
    } catch (const db::error&) {
        bookcorrupt();
    }
}

void appstate::reopenjangbu() {
    try {
        jangbuconn.close();
        openbookat(jangbuindex);
        autocheck(0);
    } catch (const db::error&) {
        bookcorrupt();
    }
}

void appstate::openjangbu() {
    const QString p = currentbookfile();
    if (p.isEmpty()) throw db::error(0, "bad book file name");
    if (!fileexist(p)) missingend(p);
    jangbuconn.open(p, databasekey());
    ensurekepttotals();
}

void appstate::closejangbu() {
    if (!jangbuconn.isopen()) throw db::error(0, "the account book is not open");
    jangbuconn.close();
}

void appstate::closejangbu2() {
    closejangbu();
}

void appstate::autocheck(int mode) {
    autoviewmode = mode;
    if (isautodue && isautodue() && showautofrmsave) showautofrmsave();
}

void appstate::waitms(int ms) {
    if (ms <= 0) return;
    QElapsedTimer t; // monotonic: a wait across midnight still ends after ms
    t.start();
    while (t.elapsed() < ms) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
}

} // namespace gildfern
