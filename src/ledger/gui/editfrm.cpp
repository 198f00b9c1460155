/*
 * Edits one ledger item: loads it by its number, checks what was typed, writes it back and has the
 * opener's list shown again. md().editfrmmode decides where the number comes from and which code
 * list follows the code box. The first activation loads the row through vieweditc, and
 * md().skipfocus keeps later ones from loading it over typed text. codeready is 0 during that
 * load, so that filling the code box is not taken for typing. save compares the book with the
 * loaded copy before it writes, and closing by any route ends in done, which unloads the form.
 */
#include "ledger/gui/editfrm.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "books/codelist.h"
#include "books/gui/codeboxes.h"
#include "books/gui/edithost.h"
#include "books/gui/entrypanel.h"
#include "books/ledgeritem.h"
#include "ledger/entry.h"
#include "platform/dates.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gildfern {

namespace {

constexpr int editormode = 2; // this window's codeviewmode

const QString groupformat = QStringLiteral("^Code   |<List                            ");
const QString subformat = QStringLiteral("^Code|<Sub List                            ");

} // namespace

editfrm::editfrm() {
    setObjectName(QStringLiteral("editfrm"));
    setWindowTitle(QStringLiteral("Edit"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(flexgrid::twips(4575), flexgrid::twips(3015));

    auto label = [this](const char* name, const QString& text) {
        auto* l = plainlabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto box = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Label1 = label("Label1", QStringLiteral("Date:"));
    DTPicker1 = datepicker(this, "DTPicker1");
    Label2 = label("Label2", QStringLiteral("Item(F1):"));
    Text1 = box("Text1");
    limitlength(Text1, 50);
    Label3 = label("Label3", QStringLiteral("Income(F2):"));
    Text2 = box("Text2");
    Label4 = label("Label4", QStringLiteral("Expense(F3):"));
    Text3 = box("Text3");
    Label5 = label("Label5", QStringLiteral("Code(F4):"));
    Text4 = box("Text4");
    Text4->setMaxLength(2);
    for (QLineEdit* b : {Text2, Text3, Text4})
        b->setAlignment(Qt::AlignRight);
    inputsave = new QPushButton(QStringLiteral("Edit(F5)"), this);
    inputsave->setObjectName(QStringLiteral("inputsave"));

    auto* fields = new QFormLayout;
    fields->addRow(Label1, DTPicker1);
    fields->addRow(Label2, Text1);
    fields->addRow(Label3, Text2);
    fields->addRow(Label4, Text3);
    fields->addRow(Label5, Text4);
    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addWidget(inputsave, 0, Qt::AlignHCenter);

    // Fixed colours: this window does not follow the user colours.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    tahoma.setBold(true);
    for (QLineEdit* b : {Text1, Text2, Text3, Text4}) {
        b->setFont(tahoma);
        paint::back(b, colours::rgb(255, 255, 255));
        paint::fore(b, colours::rgb(128, 128, 255));
    }
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5})
        paint::fore(l, colours::rgb(0, 0, 192));

    amountbox(Text2, numberform::withsign);
    amountbox(Text3, numberform::withsign);
    // textChanged is also emitted when vieweditc fills the box by setText, which is why
    // codechanged looks at codeready.
    connect(Text4, &QLineEdit::textChanged, this, [this] { codechanged(); });
    connect(inputsave, &QPushButton::clicked, this, [this] { save(); });
    // The filter sees Enter before the box does, and sees the focus come into Text4.
    for (QLineEdit* b : {Text1, Text2, Text3, Text4})
        b->installEventFilter(this);
    registercodebox(editormode, Text4);

    // Makes the next activation load the row; that activation then sets it to 1.
    md().skipfocus = 0;
    paint::centre(this);
}

void editfrm::activation() {
    // Held at 0 until the row is in the boxes: in mode 2 the code list is then filled once, by the
    // displaycode call below, and not also by codechanged.
    codeready = 0;
    const colour back = colours::rgb(244, 250, 255);
    paint::back(this, back);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5})
        paint::back(l, back);
    paint::back(inputsave, md().basecolor[12]);
    // The window is activated again whenever it gets the focus back, for instance after the code
    // picker closes; loading again then would wipe the edits.
    if (md().skipfocus == 0) {
        vieweditc();
        md().skipfocus = 1;
    }
    codeready = 1;
    if (md().editfrmmode == 2) displaycode();
}

void editfrm::vieweditc() {
    if (md().editfrmmode == 1) {
        editidx = up().editfrmnum();
    } else {
        searchhost& host = currentsearchhost();
        // The host's functions may be unset. The number is then 0, and whatever loaditem finds for
        // it decides whether there is a row to edit.
        editidx = host.editfrmnum ? host.editfrmnum() : 0;
        if (host.showcodelist) host.showcodelist(true);
    }
    loaded = books::loaditem(md().jangbuconn, editidx);
    const std::optional<books::ledgeritem>& row = loaded;
    // Without a row the boxes stay empty and loaded stays unset, which save reports as an item
    // that is gone.
    if (!row) return;
    DTPicker1->setDate(row->iday);
    Text1->setText(row->item);
    // An amount the row does not have leaves its box empty.
    if (row->suip) Text2->setText(row->suip->plain());
    if (row->jichul) Text3->setText(row->jichul->plain());
    Text4->setText(row->code);
}

void editfrm::alldisplaycode() {
    flexgrid* g = currentsearchhost().flex2;
    if (g) fillcodelist(g, groupformat, listcodes::grouplist(md().jangbuconn), false);
}

void editfrm::displaycode() {
    // An empty code box lists the groups. Typing "1" lists the sub lists for "1", and deleting it
    // brings the groups back.
    if (Text4->text().isEmpty()) {
        alldisplaycode();
        return;
    }
    flexgrid* g = currentsearchhost().flex2;
    if (g) fillcodelist(g, subformat, listcodes::sublist(md().jangbuconn, Text4->text()), false);
}

void editfrm::codechanged() {
    const QString text = Text4->text();
    if (md().editfrmmode == 1) {
        // The main window's code box and code list follow what is typed here.
        if (text.isEmpty() || codeready == 1) delivercode(1, text);
    } else if (md().editfrmmode == 2) {
        if (codeready == 1) displaycode();
    }
}

void editfrm::save() {
    // Without a date nothing is checked or written, and the window stays open.
    const auto day = dateof(DTPicker1);
    if (!day) return;
    const ledger::entryinput in{Text1->text(), Text2->text(), Text3->text(), Text4->text()};
    // A failed read or write keeps the window open with everything typed, so that the save can be
    // tried again.
    ledger::entrycheck c;
    if (!guarded([&] { c = ledger::checkentry(md().jangbuconn, in); },
                 QStringLiteral("The entry could not be checked; nothing was saved.")))
        return;
    if (!c.ok) {
        msgbox::ok(c.message);
        QLineEdit* boxes[] = {Text1, Text2, Text3, Text4};
        // c.focus is used as an index, so the array must keep the order of its values: 0 is the
        // item box and 3 the code box.
        boxes[int(c.focus)]->setFocus();
        return;
    }
    books::ledgeritem item;
    item.idx = editidx;
    item.iday = *day;
    item.item = Text1->text();
    // The amounts and the code are the ones checkentry worked out, not the raw text of the boxes.
    item.suip = c.suip;
    item.jichul = c.jichul;
    item.code = c.code;
    if (!loaded) {
        // Gone before this window could load it.
        msgbox::ok(QStringLiteral("This item is no longer in the account book; nothing was saved."));
        showlistagain(QStringLiteral("The list could not be shown again."));
        reject();
        return;
    }
    // Two kinds of failure are kept apart: an empty result means the write itself failed, while a
    // value other than same means the book no longer holds the item as it was loaded.
    const std::optional<books::asseen> found =
        guarded([&] { return books::updateasseen(md().jangbuconn, *loaded, item); },
                QStringLiteral("The entry could not be saved; the account book keeps it as it was."));
    // The loaded copy still stands, so the same save can be tried again.
    if (!found) return;
    if (*found != books::asseen::same)
        msgbox::ok(books::notasseen(loaded->item, dates::ymd(loaded->iday), *found,
                                    QStringLiteral("Nothing was saved.")));
    // After a mismatch the window closes as well: it does not load the row a second time, so
    // another save would compare against the same outdated copy. Opening the editor again loads
    // the item as it is now.
    const bool saved = *found == books::asseen::same;
    // Must come before accept or reject, since both run done, which hides the search window's code
    // list and unloads this form.
    showlistagain(saved ? QStringLiteral("The entry was saved, but the list could not be shown again.")
                        : QStringLiteral("The list could not be shown again."));
    if (saved)
        accept();
    else
        reject();
}

// A failure in here is reported on its own with the caller's text and does not change whether the
// item counts as saved.
void editfrm::showlistagain(const QString& failed) {
    guardedalone(
        [&] {
            // The main window follows the book by itself; a search list is shown again here.
            if (md().editfrmmode == 2) {
                searchhost& host = currentsearchhost();
                // With searchfrmmode other than 0 the detail grid is shown again instead of the
                // plain one; reportrefresh is raised first, so that it is already set while that
                // grid is filled.
                if (md().searchfrmmode != 0) {
                    md().reportrefresh = 1;
                    if (host.displaygrid_detail) host.displaygrid_detail();
                } else if (host.displaygrid) {
                    host.displaygrid();
                }
            }
        },
        failed);
}

void editfrm::opencodeview() {
    showcodeview(editormode, inputsave, this);
}

void editfrm::done(int r) {
    // accept, reject, Esc and the close button all arrive here. The base class hides the dialog
    // and sets the result first; the unload comes last because it gives up the form.
    QDialog::done(r);
    if (md().editfrmmode == 2) {
        searchhost& host = currentsearchhost();
        if (host.showcodelist) host.showcodelist(false);
    }
    forms::unload<editfrm>(); // each opening loads its row afresh
}

void editfrm::keyPressEvent(QKeyEvent* e) {
    // The boxes are passed in the order of the keys on their labels, F1 for the item to F4 for the
    // code.
    if (selectboxbykey(e->key(), Text1, Text2, Text3, Text4)) return;
    switch (e->key()) {
    case Qt::Key_F5:
        save();
        return;
    case Qt::Key_F7:
        opencodeview();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only F5 and the button itself save: Enter elsewhere (the date) presses no default button.
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool editfrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves along this list, from the code box to the button. Returning true keeps the
        // key from the box and the dialog; when focusnext declines, the event takes its normal
        // way.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            focusnext(watched, {Text1, Text2, Text3, Text4, inputsave}))
            return true;
    } else if (event->type() == QEvent::FocusIn && watched == Text4) {
        // Entering the code box opens the picker by itself, but through openwhensettled, not from
        // inside the focus change that is still under way.
        openwhensettled(Text4, this, [this] { opencodeview(); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gildfern
