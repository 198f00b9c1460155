// The ledger side of the main window: the grid with its totals and status bar, the start and
// input dates, delete and edit of a listed entry, the ledger toolbar, print and export.
#include "app/md.h"
#include "books/gui/edithost.h"
#include "books/gui/entrypanel.h"
#include "books/ledgeritem.h"
#include "ledger/entry.h"
#include "ledger/gui/editfrm.h"
#include "ledger/gui/printledger.h"
#include "ledger/ledgerexport.h"
#include "ledger/ledgerlist.h"
#include "platform/dates.h"
#include "platform/dbwait.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "search/gui/chartfrm.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"
#include "shell/startread.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <atomic>
#include <climits>

namespace gildfern {

void main::clearledger() {
    keeper.clear();
    busyshown = false;
    flex->setrows(1);
    Label9->clear(); // no month's figures
    for (QLineEdit* t : {yeartext1, yeartext2, yeartext3})
        t->clear();
    SBarpanel1->clear();
    if (!md().jangbuconn.isopen()) alldisplaycode(); // an empty list
}

void main::displaygrid() {
    fill(true);
}

ledger::listkeeper::view main::listview() const {
    return {DTPicker2->taken(), Check1->isChecked(), md().moneyformat};
}

void main::fill(bool widthslater) {
    db::connection& book = md().jangbuconn;
    if (!book.isopen()) { // no book could be opened: nothing to list, nothing to say again
        clearledger();
        return;
    }
    const ledger::listkeeper::view v = listview();
    keeper.setbandcolour(md().usercolor[12]);
    // The month the start read beside the password check serves the first fill, when the book
    // is still as it was read.
    const std::unique_ptr<startread::ahead> ahead = std::move(startahead);
    if (ahead && !ahead->locked && ahead->view == v && ahead->bookpath == book.path() &&
        keeper.adopt(book, std::move(ahead->list), v)) {
        showtotals(v.from, ahead->totals);
    } else {
        // The month read beside the check cannot serve: the open's upkeep, held for it until the
        // window shows, is made first, so that a book without the notes of its writes gains them
        // and its long list is filled beside the window.
        if (ahead && !loadingahead && md().tidyheld) {
            md().tidyheld = false;
            md().tidybook();
        }
        const ledger::totals t = showtotals(v.from);
        if (widthslater && keeper.ask(book, v, t.balance())) {
            // A long list is filled beside the window and shown once taken (bookwritten); the
            // rows of another book are not shown meanwhile, those of this one stay as they were.
            if (!keeper.ready()) showlist();
            busyshown = false;
            sbarchang();
            return;
        }
        if (!widthslater) keeper.fill(book, v, t.balance(), false);
    }
    showlist();
    if (keeper.widthspending()) startwidths();
    // Also with nothing listed: the day sums must not stay from the last list.
    busyshown = false;
    sbarchang();
}

ledger::totals main::showtotals(const QDate& from) {
    const ledger::totals t = ledger::readtotals(md().jangbuconn, from);
    showtotals(from, t);
    return t;
}

void main::showtotals(const QDate& from, const ledger::totals& t) {
    const QString& fmt = md().moneyformat;
    Label9->setText(ledger::monthcaption(from));
    yeartext1->setText(t.monthincome.format(fmt));
    yeartext2->setText(t.monthexpense.format(fmt));
    yeartext3->setText(t.balance().format(fmt));
    refitstrip();
}

void main::showlist() {
    const ledger::listing& rows = keeper.list();
    const int n = static_cast<int>(rows.size());
    flex->setredraw(false);
    flex->clear();
    flex->setformat(ledger::gridformat);
    flex->setcols(ledger::gridcols);
    // The texts and the band colour are made only for the cells the grid draws, in the pattern
    // and colour of this fill (listview, setbandcolour).
    flex->settextsource(&rows);
    flex->setrows(n + 1);
    flex->setfixedalignment(Qt::AlignCenter);
    if (n > 0) {
        flex->setrow(1);
        flex->setcolsel(1);
    }
    flex->setredraw(true);
}

void main::showchanged() {
    flex->setrows(int(keeper.list().size()) + 1);
    flex->clear(); // every cell's text anew from the list
    flex->refitwidths();
    if (flex->rows() > 1) {
        flex->setrow(1);
        flex->setcolsel(1);
    }
}

bool main::listsaved(std::int64_t key, const ledger::bookstamp& before) {
    // Only the one entry was written since the list was read: it is put into the list.
    db::connection& book = md().jangbuconn;
    const ledger::listkeeper::view v = listview();
    if (!keeper.ready() || !(keeper.listed() == v) || !book.isopen()) return false;
    // The save waited its moment for the book already: what follows it waits for no lock. A book
    // another program holds again (busy, thrown) leaves the list to follow the save once it is free.
    const db::nowait atonce(book);
    std::optional<ledger::row> entry = ledger::readentry(book, key);
    if (!entry) return false;
    const ledger::totals t = showtotals(v.from);
    // The keeper notes the list current before the grid measures its texts: a list taken for
    // stale hands the grid no text, and its columns would fit the titles only.
    if (!keeper.saved(book, before, v, *entry, t.balance())) return false;
    showchanged();
    sbarchang();
    return true;
}

bool main::listmoved() {
    // The book is as it was listed: only the entries between the two dates are read or dropped.
    db::connection& book = md().jangbuconn;
    if (!keeper.ready() || !book.isopen()) return false;
    const ledger::listkeeper::view v = listview();
    const ledger::totals t = showtotals(v.from);
    if (!keeper.movedto(book, v, t.balance())) return false;
    showlist();
    if (keeper.widthspending()) startwidths();
    busyshown = false;
    sbarchang();
    return true;
}

void main::runsteps() {
    std::vector<std::function<void()>> now;
    {
        const std::lock_guard<std::mutex> hold(stepslock);
        now.swap(steps);
    }
    for (const std::function<void()>& step : now)
        step();
}

void main::poststep(std::function<void()> step) {
    {
        const std::lock_guard<std::mutex> hold(stepslock);
        steps.push_back(std::move(step));
    }
    emit stepsposted(QPrivateSignal());
}

void main::startwidths() {
    keeper.startwidths(
        db::beside(md().jangbuconn, md().databasekey()),
        [this](std::function<void()> step) { poststep(std::move(step)); },
        [this](bool fitted) {
            if (fitted) {
                flex->refitwidths();
                return;
            }
            // Cut short: passed again on the thread when the book was not written; otherwise a
            // write cut the pass, and the refill for it passes over the list again on its thread.
            // Nothing is read here but the book's stamp.
            if (!keeper.widthscut(md().jangbuconn)) bookwritten();
        });
}

void main::notewrite() {
    // Many writes in a row make one look, after them.
    static std::atomic<bool> queued{false};
    if (!QCoreApplication::instance() || queued.exchange(true)) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            queued = false;
            if (forms::loaded<main>()) forms::get<main>().bookwritten();
        },
        Qt::QueuedConnection);
}

void main::bookwritten() {
    if (copying) return; // asked again by the next tick, once the copy has its rows
    switch (keeper.poll(md().jangbuconn, listview())) {
    case ledger::listkeeper::news::none:
        if (busyshown) {
            // The lock went and nothing was written meanwhile: the day sums come back.
            busyshown = false;
            try {
                const db::nowait atonce(md().jangbuconn);
                sbarchang();
            } catch (...) {
                tellbusy();
            }
        }
        return;
    case ledger::listkeeper::news::busy:
        tellbusy();
        return;
    case ledger::listkeeper::news::refill:
        refresh();
        return;
    }
}

bool main::refresh() {
    db::connection& book = md().jangbuconn;
    const ledger::listkeeper::view v = listview();
    const QDate day = DTPicker1->taken();
    ledger::totals t;
    ledger::daysums sums;
    keeper.setbandcolour(md().usercolor[12]);
    const bool shown = keeper.ready();
    const std::uint64_t listed = keeper.list().fillnumber();
    const bool read = keeper.refresh(
        book, v,
        [&] {
            t = ledger::readtotals(book, v.from);
            sums = ledger::readdaysums(book, day);
            return t.balance();
        },
        true);
    if (!read) {
        tellbusy();
        return false;
    }
    // The rows of a large write are being read beside the window: the list and its figures
    // follow once they are in. A list whose fills there keep failing stays as it was, and the
    // status bar says the book cannot be read.
    if (keeper.following()) {
        if (keeper.unreadable()) tellbusy();
        return true;
    }
    showtotals(v.from, t);
    // The same list changed in place (its fill kept), or another list.
    if (shown && keeper.list().fillnumber() == listed)
        showchanged();
    else
        showlist();
    if (keeper.widthspending()) startwidths();
    busyshown = false;
    SBarpanel1->setText(ledger::sbartext(day, sums, md().moneyformat));
    return true;
}

void main::refreshorfill() {
    bool followed = false;
    try {
        followed = refresh();
    } catch (const db::error& e) {
        if (e.kind() != db::faultkind::busy) throw;
    }
    if (!followed && !keeper.busy()) displaygrid();
}

void main::tellbusy() {
    busyshown = true;
    SBarpanel1->setText(keeper.busy()
                            ? QStringLiteral("The account book is busy: another program is writing it. "
                                             "The list shows it as it was.")
                            : QStringLiteral("The account book could not be read just now. The list "
                                             "shows it as it was."));
}

void main::finishpending() {
    // A list filled beside the window starts its width pass once taken, and a write found
    // meanwhile is read after it: each round takes what the last one started.
    for (int round = 0; round < 8; ++round) {
        waitwidths();
        // A write read beside the window, or a fill, is taken now (its step is among those posted).
        keeper.waitfollow();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        bookwritten();
        if (!keeper.following() && !keeper.widthspending()) break;
    }
    flex->settlewidths();
}

void main::sbarchang() {
    db::connection& book = md().jangbuconn;
    if (!book.isopen()) {
        SBarpanel1->clear();
        return;
    }
    const QDate d = DTPicker1->taken();
    // The day's sums shown are those of the list shown: read only while the list is the book as it
    // is now. A list that has not followed a write yet, or holds one back while its rows are read
    // beside the window, shows none until it takes it; the refresh that takes it reads them with it.
    std::optional<ledger::daysums> sums;
    {
        const ledger::readsnapshot read(book);
        if (!keeper.ready() || keeper.current(book)) sums = ledger::readdaysums(book, d);
    }
    if (!sums) {
        SBarpanel1->clear();
        notewrite();
        return;
    }
    SBarpanel1->setText(ledger::sbartext(d, *sums, md().moneyformat));
}

void main::DTPicker1_change() {
    try {
        sbarchang();
    } catch (...) {
        SBarpanel1->clear(); // no sums of another day under the new date
        tellcurrent(QStringLiteral("The totals of the day could not be read."));
    }
}

void main::DTPicker2_change() {
    try {
        if (!listmoved()) displaygrid();
        afterstartchange();
    } catch (...) {
        // Neither the items nor the totals of the last start date stay under the new one.
        clearledger();
        tellcurrent(QStringLiteral("The account book could not be listed."));
    }
}

void main::afterstartchange() {
    if (md().skipfocus == 1) {
        md().skipfocus = 0; // the focus stays where the picker left it
        return;
    }
    if (md().inputorder == 1) Text1->setFocus();
}

void main::flex_delete() {
    if (!bookopen()) return;
    // The row as the user chose it, before the question: its event loop lets the list change.
    const int r = flex->row();
    const ledger::row seen = keeper.chosen(r);
    if (seen.idx == 0) return;
    if (!confirmitemdelete(QString::number(r), seen.day, seen.item)) return;
    const std::optional<ledger::asseen> found =
        guarded([&] { return ledger::deleteasseen(md().jangbuconn, seen); },
                QStringLiteral("The item could not be deleted."));
    if (!found) return;
    if (*found != ledger::asseen::same)
        msgbox::ok(books::notasseen(seen.item, seen.day, *found, QStringLiteral("Nothing was deleted.")));
    // The list follows the delete in place, as it follows any write of a few days (its widths
    // kept); failing that it is read again. A book locked again by then leaves the list as it was,
    // the status bar saying so, and the list follows once the book is free.
    guardedalone([&] { refreshorfill(); }, QStringLiteral("The account book could not be listed."));
}

bool main::stillasseen(const ledger::row& seen) {
    const std::optional<ledger::asseen> found =
        guarded([&] { return ledger::checkseen(md().jangbuconn, seen); },
                QStringLiteral("The item could not be read."));
    if (!found) return false;
    if (*found == ledger::asseen::same) return true;
    msgbox::ok(
        books::notasseen(seen.item, seen.day, *found,
                         QStringLiteral("It is not opened; the list now shows the account book as it is.")));
    guardedalone([&] { displaygrid(); }, QStringLiteral("The account book could not be listed."));
    return false;
}

void main::flex_edit() {
    if (!bookopen()) return;
    const ledger::row seen = keeper.chosen(flex->row());
    if (seen.idx == 0 || !stillasseen(seen)) return;
    md().editfrmmode = 1;
    editfrmnum = seen.idx;
    forms::showmodal(forms::get<editfrm>(), this);
}

void main::Toolbar2_click(int button) {
    if (button != 6 && !bookopen()) return; // only the calculator needs no book
    switch (button) {
    case 1:
        flex_delete();
        break;
    case 2:
        flex_edit();
        break;
    case 3:
        if (flex->row() >= 1) make_jangbu_excel();
        break;
    case 4:
        searchfrm::openfrommain(this); // free search; this window hides while it is open
        break;
    case 5:
        chartfrm::openfrommain(this);
        break;
    case 6:
        cal_shell();
        break;
    default:
        break;
    }
}

void main::cal_shell() {
    launcher::calculatorortell();
}

std::optional<std::vector<ledger::row>> main::rowsshown(const QString& words) {
    // What goes out is what the list shows: a book written since the list was read is listed
    // again first, so that the user sees what is copied. A long list is read with a progress
    // dialog the user can cancel; meanwhile the list is not refilled under the copy.
    QProgressDialog progress(QStringLiteral("Reading the listed items..."), QStringLiteral("Cancel"), 0,
                             int(std::min<std::size_t>(keeper.list().size(), INT_MAX)), this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(200);
    progress.setAutoReset(false);
    bool stopped = false;
    const auto step = [&](std::size_t done, std::size_t of) {
        progress.setMaximum(int(std::min<std::size_t>(of, INT_MAX)));
        progress.setValue(int(std::min<std::size_t>(done, INT_MAX)));
        stopped = progress.wasCanceled();
        return !stopped;
    };
    for (int tries = 0; tries < 3; ++tries) {
        if (keeper.poll(md().jangbuconn, listview(), false) == ledger::listkeeper::news::refill) refresh();
        copying = true;
        const auto rows = guarded(
            [&]() -> std::optional<std::vector<ledger::row>> {
                try {
                    return keeper.shownrows(md().jangbuconn, step);
                } catch (const ledger::copystopped&) {
                    return std::nullopt;
                }
            },
            words);
        copying = false;
        if (!rows || stopped) return std::nullopt; // said, or the user's own Cancel
        if (*rows) return std::move(**rows);
    }
    msgbox::ok(words + QStringLiteral(" Another program keeps changing the account book; please try again "
                                      "in a moment."));
    return std::nullopt;
}

void main::make_jangbu_excel() {
    if (!bookopen()) return;
    const auto from = dateof(DTPicker2); // a start date typed moves the list first
    if (!from) return;
    const auto rows = rowsshown(QStringLiteral("The list could not be exported."));
    if (!rows) return;
    guardedalone([&] { ledger::make_jangbu_excel(*rows, *from, md().moneyformat); });
}

void main::printmenu_click() {
    if (!bookopen() || !dateof(DTPicker2)) return;
    guardedalone([&] {
        ledger::printledger(
            keeper.list().size(),
            [this] { return rowsshown(QStringLiteral("The list could not be printed.")); }, md().moneyformat,
            this);
    });
}

} // namespace gildfern
