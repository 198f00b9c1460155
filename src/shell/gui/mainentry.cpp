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

} // namespace

void main::inputsave_click() {
    if (!bookopen()) return;
    const auto day = dateof(DTPicker1);
    if (!day || !dateof(DTPicker2)) return; // the list the entry goes into starts at the start date
    const ledger::entryinput in{Text1->text(), Text2->text(), Text3->text(), Text4->text()};
    guardedalone([&] {
        const ledger::entrycheck c = ledger::checkentry(md().jangbuconn, in);
        if (!c.ok) {
            msgbox::ok(c.message);
            QLineEdit* const boxes[] = {Text1, Text2, Text3, Text4};
            boxes[static_cast<int>(c.focus)]->setFocus();
            return;
        }
        const ledger::bookstamp before = ledger::stampof(md().jangbuconn);
        const std::int64_t key = ledger::addentry(md().jangbuconn, *day, in, c);
        for (QLineEdit* t : {Text1, Text2, Text3, Text4})
            t->clear();
        Text1->setFocus();
        // An entry the list cannot simply add (dated before its newest day, or saved after another
        // program's write) is followed as a write of its day; failing that the list is read again.
        if (!listsaved(key, before) && !refresh()) displaygrid();
        if (md().inputorder == 1) Text1->setFocus();
    });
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
