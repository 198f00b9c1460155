#include "app/md.h"

#include "app/config.h"
#include "app/datafiles.h"
#include "app/dataopen.h"
#include "app/keptcount.h"
#include "app/keptnews.h"
#include "app/keptremake.h"
#include "app/keptsums.h"
#include "app/links.h"
#include "platform/dbwait.h"
#include "platform/filekeys.h"
#include "platform/msgbox.h"
#include "platform/regularfile.h"
#include "platform/runend.h"
#include "platform/tell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <optional>

namespace gildfern {

namespace {

std::function<void(int)> endhook;

QString missing(const QString& path) {
    return path + QStringLiteral(" file does not exist. Program will end!");
}

void missingend(const QString& path) {
    msgbox::ok(missing(path));
    endprogram();
}

std::optional<int> ended;

// The master and settings files are opened once, at start: what was removed or replaced is
// opened again only by a new start.
db::filewords startfile(const std::string& name) {
    db::filewords w;
    w.closed = name + " is not open.";
    w.gone = name +
             " was removed or replaced while Gildfern was running. Close Gildfern, restore the file if it "
             "is missing, then start Gildfern again.";
    w.busy = name + " is locked by another program.";
    w.failed = name + " could not be read or written.";
    return w;
}

} // namespace

db::filewords bookwords() {
    db::filewords w;
    w.closed = nobookopen;
    // Choosing the book opens its file again, whatever now lies under its name.
    w.gone =
        "The account book's file was removed or replaced while Gildfern was running. Restore the file if "
        "it is missing, then choose the account book again.";
    w.busy = "The account book is locked by another program.";
    w.failed = "The account book could not be read or written.";
    return w;
}

db::filewords masterwords() {
    return startfile("The master file (Kmaster.mdb), which holds the list of account books,");
}

db::filewords settingswords() {
    return startfile("The settings file (KVS.mdb)");
}

appstate::appstate() = default;
appstate::~appstate() = default;

appstate& md() {
    static appstate state;
    return state;
}

void setendprogramhook(std::function<void(int)> hook) {
    endhook = std::move(hook);
}

void endprogram(int code) {
    // No exit handler may run under a thread that still reads: they are stopped and joined first.
    runend::stopall(!endhook);
    if (endhook) {
        endhook(code);
        return;
    }
    if (!ended) ended = code;
    QCoreApplication::exit(*ended);
}

bool programending() {
    return ended.has_value();
}

int endcode() {
    return ended.value_or(0);
}

void appstate::reset() {
    ended.reset();
    runend::resume();
    db::filekeys::forget();
    for (db::connection& c : connections())
        c.close();
    keptbooks_.clear();
    QString folder = programfolder;
    this->~appstate();
    new (this) appstate();
    programfolder = folder;
}

std::vector<db::connection*> appstate::openconnections() {
    std::vector<db::connection*> out;
    for (db::connection& c : connections())
        if (c.isopen()) out.push_back(&c);
    for (auto k = keptbooks_.rbegin(); k != keptbooks_.rend(); ++k)
        if ((*k)->isopen()) out.push_back(k->get());
    return out;
}

void appstate::letgo(db::connection& c) {
    if (c.isopen() && !c.stillthere())
        keep(c);
    else
        c.close();
}

void appstate::keep(db::connection& c) {
    auto kept = std::make_unique<db::connection>(bookwords());
    kept->swap(c); // c is closed now: it held the connection kept
    kept->releasememory();
    const QString path = kept->path();
    QString name;
    for (std::size_t k = 0; k < jangbufiles.size() && k < jangbunames.size() && name.isEmpty(); ++k)
        if (datafiles::bookfile(programfolder, jangbufiles[k]) == path) name = jangbunames[k];
    const QString file = QFileInfo(path).fileName();
    // A book no longer listed (another program's change) is named by its file only.
    gonenews_ << (name.isEmpty()
                      ? QStringLiteral("The file of an account book")
                      : QStringLiteral("The file of the account book [") + name + QLatin1Char(']')) +
                     QStringLiteral(" was removed or replaced while Gildfern was running: ") + path +
                     QStringLiteral(
                         "\n\nGildfern keeps the account book as it had it open until Gildfern ends, "
                         "and a backup (Basic Work, Backup, or Backup when you exit) holds it. Make "
                         "a backup now: its message names the file that holds the account book. To "
                         "get the account book back as it was, close Gildfern and copy that file, as ") +
                     file + QStringLiteral(", into ") + datafiles::datafolder(programfolder) +
                     QLatin1Char('.');
    keptbooks_.push_back(std::move(kept));
}

QString appstate::upkeepnews() {
    const QString t = upkeepnews_.join(QStringLiteral("\n\n"));
    upkeepnews_.clear();
    return t;
}

QString appstate::gonenews() {
    const QString t = (gonenews_ + upkeepnews_).join(QStringLiteral("\n\n"));
    gonenews_.clear();
    upkeepnews_.clear();
    return t;
}

QString appstate::failurewords(const QString& why, const QString& then) {
    QString t = then.isEmpty() ? why : why + QStringLiteral("\n\n") + then;
    if (const QString gone = gonenews(); !gone.isEmpty()) t += QStringLiteral("\n\n") + gone;
    return t;
}

void appstate::forgetbook(const QString& path) {
    if (path.isEmpty()) return;
    for (db::connection* c : {&jangbuconn, &sparebook})
        if (c->path() == path) c->close();
    std::erase_if(keptbooks_, [&](const std::unique_ptr<db::connection>& k) { return k->path() == path; });
}

bool appstate::fileexist(const QString& path) {
    // Opened only when it is a regular file, and without waiting: not a named pipe, not a device.
    return regularfile::readable(path);
}

QString appstate::databasekey() const {
    return config::run().databasepassword;
}

void appstate::opensetupdb() {
    const QString p = datafiles::settingsfile(programfolder);
    const dataopen::outcome o = dataopen::open(setupconn, p, databasekey(), dataopen::settingstables());
    if (o.ok()) return;
    if (o.what == dataopen::fault::missing) {
        missingend(p);
        return;
    }
    msgbox::ok(dataopen::describe(p, o, config::run()) + QStringLiteral(" Program will end!"),
               QStringLiteral("DB ERROR"));
    endprogram();
}

void appstate::openmasterdb() {
    const QString p = datafiles::masterfile(programfolder);
    const dataopen::outcome o = dataopen::open(masterconn, p, databasekey(), dataopen::mastertables());
    if (o.ok()) return;
    if (o.what == dataopen::fault::missing) {
        missingend(p);
        return;
    }
    msgbox::okcancel(dataopen::describe(p, o, config::run()) + QStringLiteral(" Program will end!"),
                     QStringLiteral("Driver Error"));
    endprogram();
}

QString appstate::currentbookfile() const {
    if (jangbuindex < 0 || jangbuindex >= static_cast<int>(jangbufiles.size())) return QString();
    return datafiles::bookfile(programfolder, jangbufiles[jangbuindex]);
}

QString appstate::openbookat(int position, const QString& locked) {
    jangbuindex = position;
    const QString p = currentbookfile();
    // The book open now stays open as the spare, and the spare serves again when it holds the
    // book asked for: switching back and forth derives no key. The spare keeps no page cache.
    backcount_ = {};
    if (jangbuconn.isopen() && jangbuconn.path() != p) {
        const std::optional<std::int64_t> left = countleft();
        const countcarried spare =
            sparebook.isopen() && sparebook.openid() == sparecount_.openid ? sparecount_ : countcarried{};
        jangbuconn.swap(sparebook);
        sparebook.releasememory();
        sparecount_ = left ? countcarried{sparebook.openid(), *left} : countcarried{};
        if (jangbuconn.path() != p) letgo(jangbuconn);
        if (spare.openid != 0 && jangbuconn.isopen()) backcount_ = {jangbuconn.openid(), spare.version};
    }
    // A book whose file was removed or replaced meanwhile is neither read as the book again nor
    // dropped: the run's copy is kept, and the caller tells the user.
    for (db::connection* c : {&jangbuconn, &sparebook})
        if (c->isopen() && !c->stillthere()) keep(*c);
    const bool named = position >= 0 && position < static_cast<int>(jangbunames.size());
    const QString head = QStringLiteral("The account book [") + (named ? jangbunames[position] : QString()) +
                         QStringLiteral("] could not be opened.\n\n");
    if (p.isEmpty()) {
        letgo(jangbuconn);
        const bool listed = position >= 0 && position < static_cast<int>(jangbufiles.size());
        return head + QStringLiteral("Its file name \"") + (listed ? jangbufiles[position] : QString()) +
               QStringLiteral("\" is not the name of a book file.");
    }
    // Checked as an open checks the file; a file replaced under the name is opened anew.
    std::optional<dataopen::outcome> o = dataopen::reuse(jangbuconn, dataopen::booktables());
    if (!o && p == locked) {
        o = dataopen::outcome{dataopen::fault::busy, {}}; // waited for once already
    } else if (!o) {
        // A key being derived ahead for this file (the book list's) is waited for by the open,
        // not derived a second time.
        o = dataopen::open(jangbuconn, p, databasekey(), dataopen::booktables());
    }
    if (!o->ok()) return head + dataopen::describe(p, *o, config::run());
    ensurekepttotals();
    return QString();
}

void appstate::ensurekepttotals() {
    // A book made before its totals were kept gains them now; one that cannot (read only) is
    // summed on each read instead, and one another program holds gains them when it is free.
    tidyopen_ = jangbuconn.openid();
    tidykeys_ = true;
    tidylater_ = false;
    tidycannot_ = false;
    counting_.reset();
    remaking_.reset();
    remakenext_ = {};
    countedat_ = -1;
    countnext_ = {};
    // Counted beside the window (the start counts none beside the password check), unless it was
    // counted while open before the switch that left it for the spare: then counted again only when
    // another program committed since (tidycount compares the data_version).
    counted_ = false;
    tidycounts_ = 3;
    if (backcount_.openid != 0 && backcount_.openid == jangbuconn.openid()) {
        counted_ = true;
        tidycounts_ = 0;
        countedat_ = backcount_.version;
    }
    backcount_ = {};
    tidybook();
}

std::optional<std::int64_t> appstate::countleft() {
    db::connection& b = jangbuconn;
    if (!b.isopen() || b.openid() != tidyopen_ || !counted_ || counting_ || remaking_ || tidycounts_ > 0 ||
        countedat_ < 0 || tidycannot_ || tidylater_ || b.intransaction())
        return std::nullopt;
    try {
        const db::waitguard atonce(b, db::lockwait::none());
        if (b.scalar(QStringLiteral("PRAGMA data_version")) != countedat_ || !booktotals::haskeptsums(b))
            return std::nullopt;
    } catch (const db::error&) {
        return std::nullopt;
    }
    return countedat_;
}

bool appstate::tidycount() {
    db::connection& b = jangbuconn;
    // Whether the count at hand found the kept figures wrong on a book open for a while: what shows
    // them is told, once the upkeep below has made them again.
    const auto tell = [&](bool trusted) {
        if (!trusted || booktotals::haskeptsums(b) || !figureschanged) return;
        if (!QCoreApplication::instance()) { // no event loop: told at once
            figureschanged();
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                if (md().figureschanged) md().figureschanged();
            },
            Qt::QueuedConnection);
    };
    const auto take = [&](const booktotals::countverdict& v) {
        const bool trusted = booktotals::haskeptsums(b);
        booktotals::takecount(b, v);
        tell(trusted);
    };
    if (counting_) {
        if (!counting_->done()) return false;
        const std::optional<booktotals::countverdict> v = counting_->verdict();
        counting_.reset();
        const auto now = std::chrono::steady_clock::now();
        countnext_ = now + 3 * (now - countstart_);
        if (v) {
            try {
                // Taken without waiting: a commit of another program under way makes the count
                // stale anyway, and it is counted again after it.
                const db::waitguard atonce(b, db::lockwait::none());
                take(*v);
                tidycounts_ = 0;
                counted_ = true;
            } catch (const db::error&) {
                // The book was busy as the count was taken (another program's write): counted
                // again at a later upkeep, never lost, and nothing leaves the upkeep's timer.
                tidycounts_ = std::max(tidycounts_, 1);
            }
        } else {
            --tidycounts_; // busy or stopped: tried again, a few times
        }
        return false;
    }
    try {
        const db::waitguard atonce(b, db::lockwait::none());
        // Another program's commit since the last count (a direct write of the kept tables, or a
        // trigger of its own connection that writes them, leave no trace in the book's schema): the
        // book is counted again, as at its open.
        const std::int64_t seen = b.scalar(QStringLiteral("PRAGMA data_version"));
        if (seen != countedat_) {
            if (countedat_ >= 0) {
                tidycounts_ = std::max(tidycounts_, 1);
                counted_ = false;
            }
            countedat_ = seen;
        }
        if (tidycounts_ <= 0) return false;
        const bool trusted = booktotals::haskeptsums(b);
        if (booktotals::countifcheap(b, booktotals::countatonce)) {
            tidycounts_ = 0;
            counted_ = true;
            tell(trusted);
            return false;
        }
    } catch (const db::error&) {
        --tidycounts_;
        return false;
    }
    // tried at a later upkeep, or now, once the upkeep's write is made (the count's read would hold
    // the book from that write's commit)
    return std::chrono::steady_clock::now() >= countnext_;
}

void appstate::startcount() {
    countstart_ = std::chrono::steady_clock::now();
    // The count's news comes back to the window, where the upkeep takes it.
    counting_ = std::make_unique<booktotals::countbeside>(db::beside(jangbuconn, databasekey()), [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { md().tidybook(); }, Qt::QueuedConnection);
    });
}

namespace {

bool tidyqueued = false; // outlives a reset of the state, as the timer does

void queuetidy() {
    if (tidyqueued || !QCoreApplication::instance()) return;
    tidyqueued = true;
    QTimer::singleShot(1000, QCoreApplication::instance(), [] {
        tidyqueued = false;
        md().tidybook();
    });
}

} // namespace

// At the open the upkeep also counts the kept totals against the items (at once on a short book,
// beside the window on a long one, and on the book the start read beside the password check) and
// fills them again when they do not agree; a book it cannot write whose totals are summed for it is
// told with the open's message (upkeepnews).
void appstate::tidybook() {
    db::connection& b = jangbuconn;
    if (!b.isopen() || exiting || programending()) return;
    queuetidy(); // again while a book is open
    // Never inside a transaction of the window's own (a box shown in the middle of one).
    if (tidyheld || b.intransaction()) return;
    if (b.openid() != tidyopen_) { // opened anew without an open's upkeep: its parts only
        tidyopen_ = b.openid();
        tidykeys_ = false;
        tidycannot_ = false;
        tidycounts_ = 0;
        counted_ = false;
        counting_.reset();
        remaking_.reset();
        remakenext_ = {};
    }
    if (tidycannot_) return;
    if (remakebeside()) return;
    const bool countbeside = tidycount();
    if (remakebeside()) return; // the count just taken found the totals wrong
    int failure = 0;
    booktotals::upkeepwrite wrote;
    const booktotals::upkeep done = booktotals::tidy(b, tidykeys_, &failure, &wrote);
    if (wrote.keepslists && listsstand) listsstand(wrote.before, wrote.after, wrote.notesmade);
    switch (done) {
    case booktotals::upkeep::done:
        tidykeys_ = false;
        tidylater_ = false;
        tellothers();
        break;
    case booktotals::upkeep::later:
        tidylater_ = true;
        break;
    case booktotals::upkeep::cannot:
        tidylater_ = false;
        tidycannot_ = true;
        tellcannot(failure);
        break;
    }
    if (countbeside) startcount();
}

bool appstate::remakebeside() {
    db::connection& b = jangbuconn;
    const auto now = std::chrono::steady_clock::now();
    if (remaking_) {
        if (!remaking_->done()) return true;
        const booktotals::remakebeside::outcome o = remaking_->result();
        remaking_.reset();
        remakenext_ = now + 3 * (now - remakestart_);
        switch (o.how) {
        case booktotals::upkeep::done:
            // The window's own upkeep follows at once, with nothing dear left to make.
            tidylater_ = false;
            tellothers();
            return false;
        case booktotals::upkeep::later:
            tidylater_ = true;
            return true;
        case booktotals::upkeep::cannot:
            tidylater_ = false;
            tidycannot_ = true;
            tellcannot(o.failure);
            return true;
        }
        return true;
    }
    std::optional<booktotals::countverdict> distrust;
    try {
        // Whether the totals are to be made again, and what that would cost, waiting for no lock:
        // a book another program holds is left to the window's own upkeep, which finds it busy.
        const db::waitguard atonce(b, db::lockwait::none());
        if (!booktotals::sumsowed(b) || booktotals::keyspan(b) <= booktotals::remakeatonce) return false;
        distrust = booktotals::distrustof(b);
    } catch (const db::error&) {
        return false;
    }
    tidylater_ = true; // owed until it is in
    if (now < remakenext_) return true;
    remakestart_ = now;
    // Its news comes back to the window, where the upkeep takes it.
    remaking_ = std::make_unique<booktotals::remakebeside>(db::beside(b, databasekey()), distrust, [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { md().tidybook(); }, Qt::QueuedConnection);
    });
    return true;
}

QString appstate::booknamed(const QString& path) const {
    for (std::size_t k = 0; k < jangbufiles.size() && k < jangbunames.size(); ++k)
        if (datafiles::bookfile(programfolder, jangbufiles[k]) == path) return jangbunames[k];
    return QString();
}

void appstate::tellcannot(int failure) {
    // Only totals that are summed from the items for it are worth a word (a book read only whose
    // totals are kept right is not), and only once in the run for each book.
    db::connection& b = jangbuconn;
    try {
        if (booktotals::haskeptsums(b)) return;
    } catch (const db::error&) {
    }
    if (toldcannot_.contains(b.path())) return;
    toldcannot_ << b.path();
    upkeepnews_ << keptnews::cannotrepair(booknamed(b.path()), b.path(), failure);
}

void appstate::tellothers() {
    db::connection& b = jangbuconn;
    if (toldothers_.contains(b.path())) return;
    booktotals::others o;
    try {
        o = booktotals::othersof(b);
    } catch (const db::error&) {
        return; // asked again at the next upkeep
    }
    if (!o.any()) return;
    toldothers_ << b.path();
    upkeepnews_ << keptnews::othersinway(booknamed(b.path()), o);
}

void appstate::forgetbooks() {
    jangbunames.clear();
    jangbufiles.clear();
    jangbunums.clear();
    jangbuindex = 0;
    jangbuname.clear();
}

bool appstate::openfirstjangbu(const QString& lockedfirst,
                               const std::function<std::optional<bool>()>& knowndue) {
    // The first book may be open already, read while the password was checked (the start): it
    // is checked and taken as an open would, not opened again. Any other book is closed.
    jangbunames.clear();
    jangbufiles.clear();
    jangbunums.clear();
    jangbuindex = 0;
    try {
        db::statement s = masterconn.query(
            QStringLiteral("SELECT num, jangname, FileName FROM jangtable ORDER BY bigo ASC"));
        while (s.next()) {
            jangbunames.push_back(s.text("jangname"));
            jangbufiles.push_back(s.text("FileName"));
            jangbunums.push_back(s.integer("num"));
        }
    } catch (const std::exception& e) {
        letgo(jangbuconn);
        jangbunames.clear();
        jangbufiles.clear();
        jangbunums.clear();
        tell(QStringLiteral("The list of account books could not be read: no account book is open."), e);
        if (const QString gone = gonenews(); !gone.isEmpty()) msgbox::ok(gone);
        return false;
    }
    if (jangbufiles.empty() || jangbuconn.path() != datafiles::bookfile(programfolder, jangbufiles.front()))
        letgo(jangbuconn);
    if (jangbufiles.empty()) {
        msgbox::ok(failurewords(QStringLiteral("No account book is registered."), QString()),
                   QStringLiteral("DB ERROR"));
        return false;
    }
    // A book that cannot be opened keeps the user from none of the others.
    QStringList failed;
    for (int k = 0; k < static_cast<int>(jangbufiles.size()); ++k) {
        const QString why = openbookat(k, k == 0 ? lockedfirst : QString());
        if (why.isEmpty()) {
            if (!failed.isEmpty())
                msgbox::ok(failurewords(failed.join(QStringLiteral("\n\n")) +
                                            QStringLiteral("\n\nThe account book [") + jangbunames[k] +
                                            QStringLiteral("] was opened instead."),
                                        QString()),
                           QStringLiteral("DB ERROR"));
            else if (const QString gone = gonenews(); !gone.isEmpty())
                msgbox::ok(gone);
            autocheck(0, knowndue ? knowndue() : std::nullopt);
            return true;
        }
        failed << why;
    }
    jangbuindex = 0;
    msgbox::ok(failurewords(failed.join(QStringLiteral("\n\n")) +
                                QStringLiteral("\n\nNo account book could be opened."),
                            QString()),
               QStringLiteral("DB ERROR"));
    return false;
}

bool appstate::mayleave() {
    // Once the run's ending has begun no book opens; before, the items handed over with F5 land in
    // the open book first, or it stays open (told).
    return !exiting && !programending() && up().leavebook();
}

bool appstate::reopenjangbu(const QString& then) {
    if (!mayleave()) return false;
    const QString why = openbookat(jangbuindex);
    if (!why.isEmpty()) {
        msgbox::ok(failurewords(why, then), QStringLiteral("DB ERROR"));
        return false;
    }
    if (const QString gone = gonenews(); !gone.isEmpty()) msgbox::ok(gone);
    autocheck(0);
    return true;
}

bool appstate::switchjangbu(int position, const QString& then) {
    if (!mayleave()) return false;
    const QString before = jangbuconn.isopen() ? jangbuconn.path() : QString();
    const QString why = openbookat(position);
    if (why.isEmpty()) {
        if (const QString gone = gonenews(); !gone.isEmpty()) msgbox::ok(gone);
        autocheck(0);
        return true;
    }
    // The book switched from waits as the spare: it is the open one again, while still listed.
    int back = -1;
    if (!before.isEmpty() && sparebook.isopen() && sparebook.path() == before)
        for (int k = 0; k < static_cast<int>(jangbufiles.size()) && back < 0; ++k)
            if (datafiles::bookfile(programfolder, jangbufiles[k]) == before) back = k;
    if (back < 0) {
        msgbox::ok(failurewords(why, then), QStringLiteral("DB ERROR"));
        return false;
    }
    letgo(jangbuconn);
    jangbuconn.swap(sparebook);
    jangbuindex = back;
    msgbox::ok(failurewords(why + QStringLiteral("\n\nThe account book [") + jangbunames[back] +
                                QStringLiteral("] stays open."),
                            QString()),
               QStringLiteral("DB ERROR"));
    return false;
}

void appstate::openjangbu() {
    const QString p = currentbookfile();
    if (p.isEmpty()) throw db::error(0, "bad book file name");
    letgo(jangbuconn); // closed by the caller, or kept when its file went
    const dataopen::outcome o = dataopen::open(jangbuconn, p, databasekey(), dataopen::booktables());
    if (!o.ok()) throw db::error(0, dataopen::describe(p, o, config::run()).toStdString());
    ensurekepttotals();
}

void appstate::closejangbu() {
    letgo(sparebook);
    jangbuconn.mustbeopen();
    letgo(jangbuconn);
}

void appstate::closejangbu2() {
    closejangbu();
}

void appstate::autocheck(int mode, std::optional<bool> known) {
    autoviewmode = mode;
    bool due = false;
    try {
        due = known ? *known : up().isautodue();
    } catch (const std::exception& e) {
        tell(QStringLiteral("The pre-registered items of the account book could not be checked."), e);
        return;
    }
    if (due) up().showautofrmsave();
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
