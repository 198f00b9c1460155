/*
 * Shows one bank account's fields and writes them back as a new or changed record. The overview,
 * zjasanfrm, holds the shared state: bankmode tells adding from editing and bankeditnum names the
 * account. On activation the boxes are cleared and, for an edit, filled from the setup database. A
 * save checks the fields, writes, refreshes the overview and closes; a refused or failed save
 * leaves the window open with what was typed.
 */
#include "assets/gui/zjasanbank1.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/records.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace gildfern {

void zjasanbank1::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasanbank1>(), opener);
}

zjasanbank1::zjasanbank1() {
    setObjectName(QStringLiteral("zjasanbank1"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    resize(flexgrid::twips(6375), flexgrid::twips(5610));
    auto* outer = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(this), "Frame1");
    auto* fields = new QFormLayout(Frame1);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    tahoma.setBold(true);
    auto box = [&](const char* name, int limit) {
        auto* t = named(new QLineEdit(Frame1), name);
        limitlength(t, limit);
        t->setFont(tahoma);
        paint::back(t, colours::rgb(255, 255, 255));
        paint::fore(t, colours::rgb(128, 128, 255));
        return t;
    };
    // Returns a layout rather than the box, so the form row holds the box and its mark side by
    // side. The wording of the mark matters: activation recognises it by its text.
    auto required = [&](QLineEdit* t) {
        auto* row = new QHBoxLayout;
        row->addWidget(t);
        auto* star = plainlabel(QStringLiteral("* required"), Frame1);
        paint::fore(star, colours::rgb(255, 128, 0));
        row->addWidget(star);
        return row;
    };
    Text1 = box("Text1", 15);
    Text2 = box("Text2", 25);
    Text3 = box("Text3", 25);
    Text4 = box("Text4", 25);
    Text6 = box("Text6", 50);
    Text7 = box("Text7", 125);
    Text8 = box("Text8", 75);
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    Combo1->addItems({QStringLiteral("Include (Calculate as asset)"),
                      QStringLiteral("Don't include (Do not calculate as asset)")});
    Text10 = named(new QPlainTextEdit(Frame1), "Text10");
    Text10->setFont(tahoma);
    fields->addRow(QStringLiteral("Bank name:"), required(Text1));
    fields->addRow(QStringLiteral("Account name:"), required(Text2));
    fields->addRow(QStringLiteral("Depositor:"), required(Text3));
    fields->addRow(QStringLiteral("Account num:"), required(Text4));
    fields->addRow(QStringLiteral("Password:"), Text6);
    fields->addRow(QStringLiteral("Starting date:"), Text7);
    fields->addRow(QStringLiteral("Ending date:"), Text8);
    fields->addRow(QStringLiteral("Include to asset:"), Combo1);
    fields->addRow(QStringLiteral("Memo:"), Text10);
    outer->addWidget(Frame1);
    inputsave = named(new QPushButton(QStringLiteral("Add(F5)"), this), "inputsave");
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave);
    connect(inputsave, &QPushButton::clicked, this, &zjasanbank1::inputsave_click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &zjasanbank1::inputsave_click);
    // Enter moves on, passing over the "Include to asset:" box; in the memo it is a new line.
    QLineEdit* chain[] = {Text1, Text2, Text3, Text4, Text6, Text7, Text8};
    // The last pass, i = 6, leads from Text8 to the memo. The target is also the connection's
    // context object, so the link ends with it.
    for (int i = 0; i < 7; ++i) {
        QWidget* next = i + 1 < 7 ? static_cast<QWidget*>(chain[i + 1]) : static_cast<QWidget*>(Text10);
        connect(chain[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    paint::centre(this);
    Combo1->setCurrentIndex(0);
}

void zjasanbank1::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    paint::back(Frame1, u[41]);
    // The row labels have no members of their own, so they are told apart by their text. Changing
    // the wording of "Include to asset:" or "* required" in the constructor without changing it
    // here would give that label the ordinary colour.
    for (QLabel* l : Frame1->findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        if (l->text() == QStringLiteral("Include to asset:"))
            paint::fore(l, colours::rgb(0, 0, 192));
        else if (l->text() != QStringLiteral("* required"))
            paint::fore(l, u[42]);
    }
    paint::back(inputsave, u[6]);
    // Must come before textdisplay, which leaves the boxes alone when the account is missing; text
    // from an earlier activation would otherwise stay.
    cleanfromnow();
    if (forms::get<zjasanfrm>().bankmode == 0) {
        setWindowTitle(QStringLiteral("Edit account"));
        inputsave->setText(QStringLiteral("Edit(F5)"));
        // A record that could not be read is not edited: a save would write the empty boxes over it.
        if (!guarded([&] { textdisplay(); }))
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    } else {
        setWindowTitle(QStringLiteral("Create new account"));
        inputsave->setText(QStringLiteral("Add(F5)"));
    }
}

// Leaves Combo1 as it is; its starting choice comes from the constructor or from the loaded
// record.
void zjasanbank1::cleanfromnow() {
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text6, Text7, Text8})
        t->clear();
    Text10->clear();
}

// Throws nothing of its own for a missing account: it returns with the boxes empty, which the
// caller does not count as a failed read. A later save then finds no record to update and says so.
void zjasanbank1::textdisplay() {
    const auto a = assets::loadbank(md().setupconn, forms::get<zjasanfrm>().bankeditnum);
    if (!a) return;
    // isuse doubles as the list index: 0 is include, 1 is don't include.
    Combo1->setCurrentIndex(a->isuse);
    Text1->setText(a->bankname);
    Text2->setText(a->tongname);
    Text3->setText(a->name);
    Text4->setText(a->accountnum);
    Text6->setText(a->pwd);
    Text7->setText(a->balday);
    Text8->setText(a->manday);
    Text10->setPlainText(a->memo);
}

void zjasanbank1::inputsave_click() {
    assets::bankaccount a;
    // Only index 1 gives 1; no selection, index -1, is stored as 0 like the first choice.
    a.isuse = Combo1->currentIndex() == 1 ? 1 : 0;
    a.bankname = Text1->text();
    a.tongname = Text2->text();
    a.name = Text3->text();
    a.accountnum = Text4->text();
    a.pwd = Text6->text();
    a.balday = Text7->text();
    a.manday = Text8->text();
    a.memo = Text10->toPlainText();
    const auto check = assets::checkbank(a);
    if (!check.message.isEmpty()) {
        msgbox::ok(check.message);
        QLineEdit* const boxes[] = {Text1, Text2, Text3, Text4};
        // box counts from 1, so 1 focuses Text1 and 4 focuses Text4; the array must keep the order
        // of the checks' numbering.
        boxes[check.box - 1]->setFocus();
        return;
    }
    zjasanfrm& ov = forms::get<zjasanfrm>();
    // Three outcomes: no value when the write failed, false when the account was gone, true when
    // it was written. Only true goes on to refresh and close.
    const auto saved = guarded([&] {
        if (ov.bankmode == 1) {
            assets::addbank(md().setupconn, a);
        } else {
            a.idx = ov.bankeditnum;
            if (!assets::updatebank(md().setupconn, a)) {
                msgbox::ok(QStringLiteral("The account no longer exists."));
                return false;
            }
        }
        return true;
    });
    if (!saved || !*saved) return;
    // Kept apart from the write: the account is already stored here, so trouble in redrawing the
    // overview must not be treated as a failed save.
    guardedalone([&] { ov.disview(); });
    accept();
}

// Unloading comes last, since it gives up this window; the next opening starts from the
// constructor.
void zjasanbank1::done(int r) {
    QDialog::done(r);
    forms::unload<zjasanbank1>();
}

} // namespace gildfern
