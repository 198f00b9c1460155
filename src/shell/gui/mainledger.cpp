// The ledger side of the main window: the grid with its totals and status bar, the start and
// input dates, delete and edit of a listed entry, the ledger toolbar, print and export.
#include "app/md.h"
#include "books/gui/edithost.h"
#include "books/gui/entrypanel.h"
#include "ledger/entry.h"
#include "ledger/gui/editfrm.h"
#include "ledger/gui/printledger.h"
#include "ledger/ledgerexport.h"
#include "platform/dates.h"
#include "platform/guarded.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "search/gui/chartfrm.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace gildfern {

void main::clearledger() {
    dropwidths();
    listready = false;
    flex->setrows(1);
    rows.clear();
    Label9->clear(); // no month's figures
    for (QLineEdit* t : {yeartext1, yeartext2, yeartext3})
        t->clear();
    SBarpanel1->clear();
    if (!md().jangbuconn.isopen()) alldisplaycode(); // an empty list
}

void main::displaygrid() {
    fill(true);
}

void main::fill(bool widthslater) {
    db::connection& book = md().jangbuconn;
    dropwidths();
    listready = false;
    if (!book.isopen()) { // no book could be opened: nothing to list, nothing to say again
        clearledger();
        return;
    }
    const QDate from = DTPicker2->date();
    const ledger::totals t = showtotals(from);
    rows.moneyformat = md().moneyformat;
    if (widthslater)
        rows.fillwidthslater(book, from, t.balance(), Check1->isChecked());
    else
        rows.fill(book, from, t.balance(), Check1->isChecked());
    showlist();
    keeplist(from);
    if (rows.widthspending()) startwidths();
    // Also with nothing listed: the day sums must not stay from the last list.
    sbarchang();
}

ledger::totals main::showtotals(const QDate& from) {
    const QString& fmt = md().moneyformat;
    const ledger::totals t = ledger::readtotals(md().jangbuconn, from);
    Label9->setText(ledger::monthcaption(from));
    yeartext1->setText(t.monthincome.format(fmt));
    yeartext2->setText(t.monthexpense.format(fmt));
    yeartext3->setText(t.balance().format(fmt));
    fitstrip();
    return t;
}

void main::showlist() {
    const int n = static_cast<int>(rows.size());
    flex->setredraw(false);
    flex->clear();
    flex->setformat(ledger::gridformat);
    flex->setcols(ledger::gridcols);
    // The texts and the band colour are made only for the cells the grid draws, in the pattern
    // and colour of this fill.
    rows.moneyformat = md().moneyformat;
    rows.bandcolour = md().usercolor[12];
    flex->settextsource(&rows);
    flex->setrows(n + 1);
    flex->setfixedalignment(Qt::AlignCenter);
    if (n > 0) {
        flex->setrow(1);
        flex->setcolsel(1);
    }
    flex->setredraw(true);
}

void main::keeplist(const QDate& from) {
    listedfrom = from;
    listednewest = Check1->isChecked();
    listedstamp = ledger::stampof(md().jangbuconn);
    rows.markcurrent();
    listready = true;
}

bool main::listcurrent(const ledger::bookstamp& stamp) const {
    return listready && stamp == listedstamp && listednewest == Check1->isChecked() &&
           rows.moneyformat == md().moneyformat;
}

bool main::listsaved(std::int64_t key, const ledger::bookstamp& before) {
    // Only the one entry was written since the list was read: it is put into the list.
    if (!listcurrent(before) || listedfrom != DTPicker2->date()) return false;
    listready = false;
    std::optional<ledger::row> entry = ledger::readentry(md().jangbuconn, key);
    if (!entry) return false;
    const ledger::totals t = showtotals(listedfrom);
    if (!rows.whole()) {
        // A list read a page at a time takes an entry of its newest day or later in place.
        if (!rows.addnewest(md().jangbuconn, *entry, t.balance())) return false;
    } else {
        ledger::addtolist(rows.rows(), listednewest, listedfrom, std::move(*entry), t.balance());
    }
    // The list is of the book as it is now before the grid measures its texts: a list taken
    // for stale hands the grid no text, and its columns would fit the titles only.
    keeplist(listedfrom);
    showlist();
    sbarchang();
    return true;
}

bool main::listmoved() {
    // The book is as it was listed: only the entries between the two dates are read or dropped.
    if (!listready || !md().jangbuconn.isopen() || !listcurrent(ledger::stampof(md().jangbuconn)))
        return false;
    listready = false;
    const QDate from = DTPicker2->date();
    const ledger::totals t = showtotals(from);
    if (!rows.whole()) {
        if (!rows.movefrom(md().jangbuconn, from, t.balance())) return false;
    } else {
        // A short list of a book that keeps its sums may grow long: a fill decides how to read it.
        if (rows.keepssums() && from < listedfrom) return false;
        ledger::movestart(md().jangbuconn, rows.rows(), listednewest, listedfrom, from, t.balance());
    }
    keeplist(from); // before the grid measures, as above
    showlist();
    sbarchang();
    return true;
}

void main::dropwidths() {
    ++listgen;
    widths.cancel();
}

void main::startwidths() {
    const std::uint64_t generation = listgen;
    widths.start(rows.widthpass(), db::opening{md().jangbuconn.path(), md().databasekey()},
                 [this, generation](std::shared_ptr<ledger::listing> done, bool ok) {
                     QMetaObject::invokeMethod(
                         this, [this, generation, done, ok] { widthsdone(generation, *done, ok); },
                         Qt::QueuedConnection);
                 });
}

void main::widthsdone(std::uint64_t generation, const ledger::listing& done, bool ok) {
    if (generation != listgen || !rows.widthspending()) return;
    if (ok) rows.takewidths(done);
    if (rows.widthspending()) {
        // Not read in the background (a write interrupted it, or the file could not be opened
        // a second time): the list is filled with its widths at once, as a long list always was.
        if (!guarded([&] { fill(false); })) clearledger();
        return;
    }
    flex->refitwidths();
}

void main::finishpending() {
    waitwidths();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    flex->settlewidths();
}

void main::sbarchang() {
    if (!md().jangbuconn.isopen()) {
        SBarpanel1->clear();
        return;
    }
    const QDate d = DTPicker1->date();
    SBarpanel1->setText(ledger::sbartext(d, ledger::readdaysums(md().jangbuconn, d), md().moneyformat));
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
    const int r = flex->row();
    if (r < 1 || r >= static_cast<int>(mainidx.size())) return;
    if (!confirmitemdelete(flex, r)) return;
    const std::int64_t key = mainidx[r];
    guardedalone([&] {
        ledger::deleteentry(md().jangbuconn, key);
        displaygrid();
    });
}

void main::flex_edit() {
    if (!bookopen()) return;
    const int r = flex->row();
    if (r < 1 || r >= static_cast<int>(mainidx.size())) return;
    md().editfrmmode = 1;
    editfrmnum = mainidx[r];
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

void main::make_jangbu_excel() {
    guardedalone([&] { ledger::make_jangbu_excel(rows.all(), DTPicker2->date(), md().moneyformat); });
}

void main::printmenu_click() {
    if (!bookopen()) return;
    guardedalone([&] { ledger::printledger(rows.all(), md().moneyformat, this); });
}

} // namespace gildfern
