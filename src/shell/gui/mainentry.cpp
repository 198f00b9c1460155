// The entry panel of the main window: the save with its checks, the Enter chain of both input
// orders, the code list beside the boxes and the openers of the list-code picker and editor.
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

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace gildfern {

namespace {

// The code list beside the entry panel.
const QString groupformat = QStringLiteral("^Code   |<Group List                             ");
const QString subformat = QStringLiteral("^Code   |<Sub List                                ");

// A save that met a lock is tried again this often, each try waiting this long for it, in ms.
constexpr int retryevery = 50;
constexpr int retrywait = 20;

} // namespace

void main::inputsave_click() {
    if (!bookopen()) return;
    // A save that waits for the book is made once: F5 meanwhile adds nothing.
    if (savewait) return;
    const auto day = dateof(DTPicker1);
    if (!day || !dateof(DTPicker2)) return; // the list the entry goes into starts at the start date
    savewait = waitingsave{{Text1->text(), Text2->text(), Text3->text(), Text4->text()},
                           *day,
                           md().jangbuconn.openid(),
                           QDeadlineTimer(db::busytimeout())};
    trysave(true);
}

void main::trysave(bool first) {
    if (!savewait) return;
    db::connection& book = md().jangbuconn;
    // The book was switched or closed meanwhile: the item is not saved into another one.
    if (!book.isopen() || book.openid() != savewait->book) {
        savewaitover();
        return;
    }
    // Here the lock is waited for a moment at most (db::interfacewaitms) at F5, as any write of the
    // window waits; the tries after it wait less, so the window paints and takes keys between them.
    const std::optional<ledger::savetry> t = guarded([&] {
        std::optional<db::waitguard> brief;
        if (!first) brief.emplace(book, db::lockwait::plain(retrywait));
        return ledger::trysave(book, savewait->day, savewait->in);
    });
    if (!t) { // told
        savewaitover();
        return;
    }
    if (t->how == ledger::savetry::result::locked && !savewait->until.hasExpired()) {
        if (first) {
            for (QLineEdit* box : {Text1, Text2, Text3, Text4})
                box->setReadOnly(true);
            // The day sums come back once the book is free (bookwritten).
            SBarpanel1->setText(QStringLiteral("The account book is busy: another program is writing it. "
                                               "The item is saved as soon as the book is free."));
            busyshown = true;
        }
        if (!saveagain) {
            saveagain = new QTimer(this);
            saveagain->setSingleShot(true);
            connect(saveagain, &QTimer::timeout, this, [this] { trysave(false); });
        }
        saveagain->start(retryevery);
        return;
    }
    savewaitover();
    switch (t->how) {
    case ledger::savetry::result::locked:
        // The item stays in its boxes for a save once the book is free.
        SBarpanel1->setText(QStringLiteral("The account book is busy: another program is writing it."));
        busyshown = true;
        tell(QStringLiteral("The item was not saved."), *t->lock);
        return;
    case ledger::savetry::result::refused: {
        msgbox::ok(t->check.message);
        QLineEdit* const boxes[] = {Text1, Text2, Text3, Text4};
        boxes[static_cast<int>(t->check.focus)]->setFocus();
        return;
    }
    case ledger::savetry::result::saved:
        saved(*t);
        return;
    }
}

void main::savewaitover() {
    savewait.reset();
    if (saveagain) saveagain->stop();
    for (QLineEdit* box : {Text1, Text2, Text3, Text4})
        box->setReadOnly(false);
}

void main::saved(const ledger::savetry& t) {
    for (QLineEdit* box : {Text1, Text2, Text3, Text4})
        box->clear();
    Text1->setFocus();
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
    if (md().inputorder == 1) Text1->setFocus();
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
    if (savewait) return; // the code box holds the item being saved
    const int r = flex2->row();
    if (r < 1) return;
    const QString code = flex2->text(r, 0);
    if (Text4->text() == code)
        Text4_change(); // the same text raises no change of its own
    else
        Text4->setText(code);
}

void main::Image2_click() {
    if (savewait || !bookopen()) return; // the code box holds the item being saved
    Text4->clear();
    guardedalone([&] { alldisplaycode(); });
    openpicker();
}

void main::Text4_gotfocus() {
    // No book open: the box takes the focus without a picker (no codes to pick, and no message
    // each time the focus passes through it).
    if (md().autocodeview == 0 || !Text4->hasFocus() || !md().jangbuconn.isopen() || savewait) return;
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
