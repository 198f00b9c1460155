#include "shell/startread.h"

#include "app/datafiles.h"
#include "app/dataopen.h"
#include "app/keptsums.h"
#include "app/md.h"
#include "books/accountbooks.h"
#include "ledger/mainoptions.h"
#include "platform/dbwait.h"
#include "recurring/duerule.h"

#include <optional>

namespace gildfern::startread {

namespace {

// The pass that finds the columns' widths runs here while the password is checked, which it
// seldom outlasts; only a month longer than this leaves it to the width thread.
constexpr std::int64_t passbeside = 20000;

std::unique_ptr<ahead> lockedahead(std::unique_ptr<ahead> a) {
    md().jangbuconn.close();
    a->locked = true; // what was read of it is not taken
    return a;
}

} // namespace

std::unique_ptr<ahead> read(const QDate& today, const std::atomic<bool>* stop) {
    appstate& m = md();
    if (m.jangbuconn.isopen()) return nullptr; // only at the start, with no book open
    auto a = std::make_unique<ahead>();
    try {
        {
            // The load reads the master file again and waits there for a lock: not here as well.
            const db::nowait atonce(m.masterconn);
            const std::vector<books::bookentry> listed = books::readbooks(m.masterconn);
            if (listed.empty()) return nullptr;
            a->bookpath = datafiles::bookfile(m.programfolder, listed.front().file);
            if (a->bookpath.isEmpty()) return nullptr;
            // The options as the load reads them, without adding a missing row (the load does).
            const std::optional<ledger::mainorder> order = ledger::findmainorder(m.masterconn);
            a->view.from = QDate(today.year(), today.month(), 1);
            a->view.newestfirst = order ? order->sortrecent : true;
            a->view.moneyformat = order ? ledger::moneypattern(*order) : ledger::moneypattern(false);
        }
        // A key still being derived is waited for by the open, not derived a second time; the
        // stop ends that wait and the wait for the book's lock.
        const dataopen::outcome o =
            dataopen::open(m.jangbuconn, a->bookpath, m.databasekey(), dataopen::booktables(), stop);
        if (stop && stop->load()) {
            m.jangbuconn.close();
            return nullptr;
        }
        if (o.what == dataopen::fault::busy) return lockedahead(std::move(a));
        if (!o.ok()) return nullptr;
        a->openid = m.jangbuconn.openid();
        a->stamp = ledger::stampof(m.jangbuconn);
        // The reads end at the stop too, in their wait for a lock as in their steps.
        std::optional<db::background> stoppable;
        if (stop) stoppable.emplace(m.jangbuconn, stop);
        const ledger::readsnapshot snapshot(m.jangbuconn); // the totals, the list and the due check agree
        // The totals of a book kept before they held under any writer's settings are checked
        // here, not after the check, where it gains what makes them hold. The kept totals are not
        // counted against the items here, which would make the start wait: they are counted
        // beside the window once it shows.
        booktotals::checkahead(m.jangbuconn);
        a->totals = ledger::readtotals(m.jangbuconn, a->view.from);
        a->list.moneyformat = a->view.moneyformat;
        a->list.fillwidthslater(m.jangbuconn, a->view.from, a->totals.balance(), a->view.newestfirst,
                                passbeside);
        // The due check of the opening reads the rules and what they made, nothing else; shown or
        // told only by the load, after the password was found right.
        a->today = today;
        try {
            a->due = recurring::isautodue(m.jangbuconn, today);
        } catch (const std::exception&) {
            if (stop && stop->load()) throw;
        }
    } catch (const db::error& e) {
        m.jangbuconn.close();
        // A lock on the book met by its reads, after the wait every read makes for it.
        if (e.kind() == db::faultkind::busy && !a->bookpath.isEmpty() && a->view.from.isValid())
            return lockedahead(std::move(a));
        return nullptr;
    } catch (const std::exception&) {
        m.jangbuconn.close();
        return nullptr;
    }
    return a;
}

void drop(std::unique_ptr<ahead>& a) {
    if (!a) return;
    a.reset();
    md().jangbuconn.close();
}

void upkept(ahead* a, db::connection& book, const ledger::bookstamp& before, const ledger::bookstamp& after,
            bool notesmade) {
    if (!a || a->locked || !book.isopen() || book.openid() != a->openid || book.path() != a->bookpath) return;
    try {
        const db::nowait atonce(book);
        const ledger::readsnapshot read(book); // the stamp and the notes as one read finds them
        if (!(ledger::stampof(book) == after)) return;
        // The month and the due check were read on this connection from the stamp on.
        if (a->stamp == before) a->stamp = after;
        if (a->list.asof(before)) a->list.upkept(book, notesmade);
    } catch (...) {
        // not known now: the month is read again, as for any write
    }
}

std::optional<bool> duenow(const ahead* a, db::connection& book, const QDate& today) {
    if (!a || !a->due || a->locked || a->today != today || !book.isopen() || book.openid() != a->openid ||
        book.path() != a->bookpath)
        return std::nullopt;
    try {
        const db::nowait atonce(book);
        if (!(ledger::stampof(book) == a->stamp)) return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    return a->due;
}

} // namespace gildfern::startread
