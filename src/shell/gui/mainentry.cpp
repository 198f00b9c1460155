// The entry panel of the main window: the save with its checks, the Enter chain of both input
// orders, the code list beside the boxes and the openers of the list-code picker and editor.
#include "app/datafiles.h"
#include "app/md.h"
#include "books/codelist.h"
#include "books/gui/codeboxes.h"
#include "books/gui/codefrm.h"
#include "books/gui/entrypanel.h"
#include "ledger/entry.h"
#include "ledger/ledgerlist.h"
#include "platform/dbwait.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/tell.h"
#include "shell/gui/main.h"
#include "shell/gui/sessionend.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace gildfern {

namespace {

// The code list beside the entry panel.
const QString groupformat = QStringLiteral("^Code   |<Group List                             ");
const QString subformat = QStringLiteral("^Code   |<Sub List                                ");

} // namespace

void main::inputsave_click() {
    if (!bookopen()) return;
    const auto day = dateof(DTPicker1);
    if (!day || !dateof(DTPicker2)) return; // the list the entry goes into starts at the start date
    ledger::handed h{{Text1->text(), Text2->text(), Text3->text(), Text4->text()},
                     *day,
                     md().jangbuconn.openid(),
                     QDeadlineTimer(db::busytimeout()),
                     md().jangbuconn.path(),
                     md().jangbuname};
    const auto refuse = [this](const ledger::entrycheck& c) {
        msgbox::ok(c.message);
        QLineEdit* const boxes[] = {Text1, Text2, Text3, Text4};
        boxes[static_cast<int>(c.focus)]->setFocus();
    };
    // Items handed over before wait for the book: this one goes in after them, checked now as a
    // save made at once is, so that what refuses it is told while the user is still at it. Empty
    // boxes hand over nothing: the note says what waits.
    if (saves.waiting()) {
        if (h.in.item.isEmpty() && h.in.income.isEmpty() && h.in.expense.isEmpty() && h.in.code.isEmpty())
            return;
        const std::optional<ledger::entrycheck> c =
            guarded([&] { return ledger::checknow(md().jangbuconn, h.in); }); // told: kept in the boxes
        if (!c) return;
        if (!c->ok) {
            refuse(*c);
            return;
        }
        holdforbook(std::move(h));
        return;
    }
    // The lock is waited for a moment at most here (db::savewaitms), less than any write of the
    // window waits; a book still locked takes the item over, and the boxes the next one.
    const std::optional<ledger::savetry> t =
        guarded([&] { return ledger::trysave(md().jangbuconn, h.day, h.in); }); // told: kept in the boxes
    if (!t) return;
    switch (t->how) {
    case ledger::savetry::result::locked:
        holdforbook(std::move(h));
        return;
    case ledger::savetry::result::refused:
        refuse(t->check);
        return;
    case ledger::savetry::result::saved:
        saves.boxestaken();
        saved(*t, true);
        saves.offerback(); // the next item that could not land, into the boxes just emptied
        return;
    }
}

void main::holdforbook(ledger::handed h) {
    saves.hand(std::move(h));
    saves.boxestaken();
    // The item is the program's now: the boxes are the next item's, as after a save.
    for (QLineEdit* box : {Text1, Text2, Text3, Text4})
        box->clear();
    Text1->setFocus();
    showsaving();
    saves.offerback();
}

void main::attachsaves() {
    ledger::pendingsave::window w;
    w.book = []() -> db::connection& { return md().jangbuconn; };
    w.saved = [this](const ledger::savetry& t) { saved(t, false); };
    w.boxesempty = [this] {
        return Text1->text().isEmpty() && Text2->text().isEmpty() && Text3->text().isEmpty() &&
               Text4->text().isEmpty();
    };
    w.boxes = [this] {
        return ledger::entryinput{Text1->text(), Text2->text(), Text3->text(), Text4->text()};
    };
    w.putback = [this](const ledger::pendingsave::ended& e) { putback(e); };
    w.shown = [this](bool before) { showsaving(before); };
    w.end = [] { sessionended(); };
    saves.attach(std::move(w));
    saves.setlisted([](const QString& path) {
        for (const QString& f : md().jangbufiles)
            if (datafiles::bookfile(md().programfolder, f) == path) return true;
        return false;
    });
}

void main::showsaving(bool before) {
    if (!savingnote) return;
    QStringList said;
    if (saves.waiting()) {
        const std::size_t n = saves.items().size();
        const QString what = n == 1 ? ledger::handedwords(saves.items().front())
                                    : QStringLiteral("%1 items, the first %2")
                                          .arg(n)
                                          .arg(ledger::handedwords(saves.items().front()));
        said << (before ? QStringLiteral("Saving %1 before going on: another program is writing the account "
                                         "book.")
                        : QStringLiteral("Saving %1 as soon as the account book is free: another program is "
                                         "writing it. You can type the next item."))
                    .arg(what);
    }
    if (!saves.back().empty()) {
        // Held until the boxes are empty, or until its own book is open.
        const ledger::handed& first = saves.back().front().item;
        const QString what = ledger::handedwords(first);
        said << (saves.comesbackhere(first)
                     ? QStringLiteral("The item %1 was not saved: it comes back into the boxes once they are "
                                      "empty.")
                           .arg(what)
                     : QStringLiteral("The item %1 waits for the account book [%2]: choose that account book "
                                      "to have it back in the boxes.")
                           .arg(what, first.bookname));
        if (saves.back().size() > 1)
            said << QStringLiteral("%1 more items wait after it.").arg(saves.back().size() - 1);
    }
    if (said.isEmpty()) {
        savingnote->hide();
        SBarpanel1->show();
        return;
    }
    const QString full = said.join(QLatin1Char(' '));
    // Cut to the bar's room (a long item would widen the window); the tooltip holds it whole.
    const int room = std::max(120, statusBar()->width() - SBarpanel2->width() - SBarpanel3->width() - 32);
    savingnote->setToolTip(full);
    savingnote->setText(savingnote->fontMetrics().elidedText(full, Qt::ElideRight, room));
    SBarpanel1->hide();
    savingnote->show();
}

void main::putback(const ledger::pendingsave::ended& e) {
    const ledger::handed& h = e.item;
    QLineEdit* const boxes[] = {Text1, Text2, Text3, Text4};
    // Its own date with it: a second F5 saves it as it was typed.
    if (DTPicker1->taken() != h.day) DTPicker1->setDate(h.day);
    Text1->setText(h.in.item);
    Text2->setText(h.in.income);
    Text3->setText(h.in.expense);
    Text4->setText(h.in.code);
    const bool refused = e.what == ledger::pendingsave::ended::how::refused;
    boxes[static_cast<int>(refused ? e.t.check.focus : ledger::entrybox::item)]->setFocus();
    const QString words = ledger::handedwords(h);
    QString told = refused ? QStringLiteral("The item %1 was not saved: %2").arg(words, e.t.check.message)
                           : QStringLiteral("The item %1 was not saved.\n\n%2").arg(words, e.why);
    if (md().jangbuconn.isopen() && h.bookpath != md().jangbuconn.path())
        told +=
            QStringLiteral("\n\nIt was typed for the account book [%1], which is not open.").arg(h.bookname);
    // Told after its values are in the boxes: meanwhile no other item comes back into them.
    msgbox::ok(told + QStringLiteral("\n\nIts values are back in the boxes: press F5 to save it."));
}

bool main::leavebook(bool ending) {
    return saves.leave(ending);
}

void main::saved(const ledger::savetry& t, bool typed) {
    if (typed) {
        for (QLineEdit* box : {Text1, Text2, Text3, Text4})
            box->clear();
        Text1->setFocus();
    }
    guardedalone(
        [&] {
            // An entry the list cannot simply add (dated before its newest day, or saved after
            // another program's write) is followed as a write of its day; failing that the list is
            // read again. A book locked again by then leaves the list as it was, the status bar
            // saying so, and the list follows once the book is free.
            bool followed = false;
            try {
                followed = listsaved(t.key, t.before);
            } catch (const db::error& e) {
                if (e.kind() != db::faultkind::busy) throw;
            }
            if (!followed && !refresh() && !keeper.busy()) displaygrid();
        },
        QStringLiteral("The item was saved; the account book could not be listed."));
    if (typed && md().inputorder == 1) Text1->setFocus();
}

void main::enterkey(QLineEdit* box) {
    if (md().inputorder == 1) {
        focusnext(box, {Text1, Text2, Text3, Text4, inputsave});
        return;
    }
    if (box == Text1)
        inputsave->setFocus();
    else if (box == Text2)
        Text3->setFocus();
    else if (box == Text3)
        Text1->setFocus();
    else if (Text4->text().isEmpty() || Text4->text().startsWith(u'0'))
        Text2->setFocus();
    else
        Text3->setFocus();
}

void main::Text4_change() {
    codelistowed = true;
    followcode();
}

void main::followcode() {
    if (!codelistowed) return;
    codelistowed = false;
    bool locked = false;
    guardedalone([&] {
        try {
            // A key typed must not wait for another program's commit.
            std::optional<db::nowait> quick;
            if (md().jangbuconn.isopen()) quick.emplace(md().jangbuconn);
            if (Text4->text().isEmpty())
                alldisplaycode();
            else
                displaycode();
        } catch (const db::error& e) {
            if (e.kind() != db::faultkind::busy) throw;
            locked = true;
        }
    });
    if (!locked) return;
    codelistowed = true;
    if (codelistqueued) return;
    codelistqueued = true;
    QTimer::singleShot(50, this, [this] {
        codelistqueued = false;
        followcode();
    });
}

void main::displaycode() {
    const QString t = Text4->text();
    if (t.isEmpty() || !md().jangbuconn.isopen()) {
        alldisplaycode();
        return;
    }
    fillcodelist(flex2, subformat, listcodes::sublist(md().jangbuconn, t), true);
}

void main::alldisplaycode() {
    if (!md().jangbuconn.isopen()) { // no book could be opened: an empty list
        fillcodelist(flex2, groupformat, {}, true);
        return;
    }
    fillcodelist(flex2, groupformat, listcodes::grouplist(md().jangbuconn), true);
}

void main::flex2_click() {
    const int r = flex2->row();
    if (r < 1) return;
    const QString code = flex2->text(r, 0);
    if (Text4->text() == code)
        Text4_change(); // the same text raises no change of its own
    else
        Text4->setText(code);
}

void main::Image2_click() {
    if (!bookopen()) return;
    Text4->clear();
    guardedalone([&] { alldisplaycode(); });
    openpicker();
}

void main::Text4_gotfocus() {
    // No book open: the box takes the focus without a picker (no codes to pick, and no message
    // each time the focus passes through it).
    if (md().autocodeview == 0 || !Text4->hasFocus() || !md().jangbuconn.isopen()) return;
    codepicked = 1;
    openpicker();
}

void main::openpicker() {
    md().skipfocus = 1;
    // The picker writes the chosen code into Text4; this window's activation follows its closing.
    showcodeview(1, inputsave, this);
}

void main::Image35_click() {
    if (!bookopen()) return;
    forms::showmodal(forms::get<codefrm>(), this);
}

void main::setfocustext() {
    if (!Text4->text().isEmpty() && md().inputorder == 0) {
        if (Text4->text().startsWith(u'0'))
            Text2->setFocus();
        else
            Text3->setFocus();
    }
    codepicked = 0;
}

} // namespace gildfern
