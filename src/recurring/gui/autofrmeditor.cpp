// The rule window's entry frame: the save with its checks, edit mode, the code list and the
// list-code picker.
#include "app/md.h"
#include "books/codelist.h"
#include "books/gui/codeboxes.h"
#include "books/gui/entrypanel.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/tell.h"
#include "recurring/gui/autofrm.h"
#include "recurring/ruleeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace gildfern {

namespace {

constexpr int rulesmode = 3; // this window's codeviewmode

void failed(const QString& what, const std::exception& e) {
    tell(what, e);
}

} // namespace

// Emptying a filled code box fires Text4_change(), which puts the groups back into the code list.
// Day, dates and the no-end tick stay as they are, ready for the next rule.
void autofrm::emptyboxes() {
    for (QLineEdit* b : {Text1, Text2, Text3, Text4})
        b->clear();
    Text5->clear();
}

// Reads the frame, checks it, then adds or rewrites. A date that cannot be read, or a refused
// check, returns before anything is written and leaves the typed values in place.
void autofrm::inputsave_click() {
    const auto day1 = dateof(Picker1);
    if (!day1) return;
    const auto day2 = dateof(Picker2);
    if (!day2) return;
    // The values are matched to the fields by position, so their order must follow ruleinput. The
    // combo index becomes a day by adding 1.
    const recurring::ruleinput in{
        Text1->text(), Text2->text(), Text3->text(),       Text4->text(),       Combo1->currentIndex() + 1,
        *day1,         *day2,         Check1->isChecked(), Text5->toPlainText()};
    try {
        const recurring::rulecheck c = recurring::checkrule(md().jangbuconn, in);
        if (!c.ok) {
            msgbox::ok(c.message);
            // The enum value serves as the index: rulebox must number these boxes from 0 in this
            // order, and none must be tested first because it stands for no box.
            QLineEdit* boxes[] = {Text1, Text2, Text3, Text4};
            if (c.focus != recurring::rulebox::none) boxes[int(c.focus)]->setFocus();
            return;
        }
        // Key 0 asks for a new rule, any other key for a rewrite. A result of 0 means no rule was
        // saved; the code then goes on to empty the boxes and reread the list, so a vanished rule
        // disappears from it.
        if (recurring::saverule(md().jangbuconn, in, c, clock::today(), autoeditmode == 1 ? editnum : 0) == 0)
            msgbox::ok(
                QStringLiteral("This pre-registered item is no longer in the account book; nothing was "
                               "saved."));
        emptyboxes();
        Text1->setFocus();
        displaygrid();
    } catch (const std::exception& e) {
        failed(QStringLiteral("The pre-registered item could not be saved."), e);
        return;
    }
    // An exception returns above, so a failed write keeps the edit mode and the key for another
    // try.
    if (autoeditmode == 1) noedit();
}

void autofrm::editflex() {
    autoeditmode = 1;
    Frame1->setTitle(QStringLiteral("Edit Pre-registered Inc/Exp"));
    inputsave->setText(QStringLiteral("Edit(F5)"));
    Text1->setFocus();
    editnum = currentrule();
    // Nothing typed earlier stays in a box whose field is empty.
    emptyboxes();
    // Stays empty both when the read throws and when the key has no rule; the single test below
    // then undoes the switch to edit mode.
    std::optional<recurring::rule> r;
    try {
        r = recurring::loadrule(md().jangbuconn, editnum);
    } catch (const std::exception& e) {
        failed(QStringLiteral("The pre-registered item could not be read."), e);
    }
    if (!r) {
        noedit();
        return;
    }
    // A stored date that is not valid leaves the picker on the date it already showed.
    if (r->stday.isValid()) Picker1->setDate(r->stday);
    if (r->endday.isValid()) Picker2->setDate(r->endday);
    Text1->setText(r->item);
    if (r->suip) Text2->setText(r->suip->plain());
    if (r->jichul) Text3->setText(r->jichul->plain());
    // A stored day outside the list is pulled to its nearest end: 0 selects index 0 (day 1), 45
    // selects index 30 (day 31).
    Combo1->setCurrentIndex(std::clamp(r->autoday, 1, 31) - 1);
    const bool noend = r->inputtype != 1;
    if (Check1->isChecked() != noend) {
        Check1->setChecked(noend);
        Check1_click();
    }
    Text5->setPlainText(r->bigo);
    // Setting the code also refreshes the code list through Text4_change().
    Text4->setText(r->code);
}

void autofrm::noedit() {
    autoeditmode = 0;
    editnum = 0;
    Frame1->setTitle(QStringLiteral("Add Pre-registered Inc/Exp"));
    inputsave->setText(QStringLiteral("Add(F5)"));
    emptyboxes();
    Text1->setFocus();
}

void autofrm::displaycode() {
    if (Text4->text().isEmpty()) {
        alldisplaycode();
        return;
    }
    fillcodelist(flex2, recurring::codeformat, listcodes::sublist(md().jangbuconn, Text4->text()), true);
}

void autofrm::alldisplaycode() {
    fillcodelist(flex2, recurring::codeformat, listcodes::grouplist(md().jangbuconn), true);
}

// Runs inside a Qt signal, where an exception must not escape into the event loop, so it is
// reported here. displaycode() itself lets errors through.
void autofrm::Text4_change() {
    try {
        displaycode();
    } catch (const std::exception& e) {
        failed(QStringLiteral("The list codes could not be read."), e);
    }
}

// Row 0 is the heading. Setting the code refills this same grid through Text4_change(), so the
// text is fetched before the list changes.
void autofrm::flex2_click() {
    const int r = flex2->row();
    if (r >= 1) Text4->setText(flex2->text(r, 0));
}

void autofrm::Label6_click() {
    Text4->clear();
    // clear() emits no signal when the box is already empty, so the list is refreshed explicitly.
    Text4_change();
    opencodeview();
}

void autofrm::opencodeview() {
    showcodeview(rulesmode, inputsave, this);
}

void autofrm::Check1_click() {
    Picker2->setEnabled(!Check1->isChecked());
}

// Returning true consumes the event, as for an Enter that moved the focus or a click on the label.
// The focus event is passed on, so the code box still receives its focus normally while the
// picker's opening is left to openwhensettled().
bool autofrm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) break;
        if (focusnext(watched, {Text1, Text2, Text3, Text4, inputsave})) return true;
        break;
    }
    case QEvent::FocusIn:
        if (watched == Text4) openwhensettled(Text4, this, [this] { opencodeview(); });
        break;
    case QEvent::MouseButtonRelease:
        if (watched == Label6) {
            Label6_click();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gildfern
