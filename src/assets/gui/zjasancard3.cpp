/*
 * Edits one quota picked in the register's quota view. Each activation empties the boxes and loads
 * the quota into held, and saving checks the entries against held before handing both to
 * savequota. The key is found through the register's flex2 row and md().quotaidx, so the register
 * has to be loaded for a quota to be found. After a save attempt that ran through, the register's
 * list is read again so that it shows the stored state.
 */
#include "assets/gui/zjasancard3.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/zjasancard2.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gildfern {

namespace {
// The quota selected in the card register's quota view, 0 when there is none.
std::int64_t selectedquota() {
    if (!forms::loaded<zjasancard2>()) return 0;
    const int r = forms::get<zjasancard2>().flex2->row();
    const auto& q = md().quotaidx;
    // The header row hits the filler entry 0, and rows behind the last key, such as the total,
    // fail the size test. Both therefore give 0, the same as no selection.
    return r >= 0 && size_t(r) < q.size() ? q[size_t(r)] : 0;
}
} // namespace

// The window is dropped after the modal call returns, so each edit starts with a newly built
// editor.
void zjasancard3::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasancard3>(), opener);
    forms::unload<zjasancard3>();
}

zjasancard3::zjasancard3() {
    setObjectName(QStringLiteral("zjasancard3"));
    setWindowTitle(QStringLiteral("Edit Card/Check transaction"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    DTPicker2 = datepicker(this, "DTPicker2");
    Text1 = named(new QLineEdit(this), "Text1");
    limitlength(Text1, 25);
    Text2 = named(new QLineEdit(this), "Text2");
    Text3 = named(new QLineEdit(this), "Text3");
    Text2->setAlignment(Qt::AlignRight);
    Text3->setAlignment(Qt::AlignRight);
    Text4 = named(new QPlainTextEdit(this), "Text4");
    Text4->setTabChangesFocus(true);
    Text4->setFixedHeight(flexgrid::twips(675));
    DTPicker1 = datepicker(this, "DTPicker1");
    Check1 = named(new QCheckBox(QStringLiteral("Change to 'not settled'"), this), "Check1");
    f->addRow(QStringLiteral("Transaction date:"), DTPicker2);
    f->addRow(QStringLiteral("Payee(F1):"), Text1);
    f->addRow(QStringLiteral("Payment(F2):"), Text2);
    f->addRow(QStringLiteral("Service charge(F3):"), Text3);
    f->addRow(QStringLiteral("Memo(F4):"), Text4);
    f->addRow(QStringLiteral("Settling date:"), DTPicker1);
    f->addRow(Check1);
    outer->addLayout(f);
    inputsave = named(new QPushButton(QStringLiteral("Edit(F5)"), this), "inputsave");
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave);
    amountbox(Text2, numberform::withsign);
    amountbox(Text3, numberform::withsign);
    connect(inputsave, &QPushButton::clicked, this, &zjasancard3::inputsave_click);
    assetentry::returnchain(this, {Text1, Text2, Text3}, Text4);
    assetentry::editorkeys(this, {Text1, Text2, Text3}, Text4, [this] { inputsave_click(); });
    paint::centre(this);
}

// Everything is emptied, held included, before the read. A failed read thus cannot leave the
// values of an earlier quota on screen to be saved again.
void zjasancard3::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        paint::fore(l, u[42]);
    }
    paint::back(Check1, u[41]);
    paint::fore(Check1, u[42]);
    paint::back(inputsave, u[6]);
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    held.reset();
    // A quota that could not be read is not edited.
    if (!guarded([&] { held = assets::loadquota(md().setupconn, selectedquota()); })) {
        // The rejection is queued so that it runs from the event loop, after this activation has
        // finished, and not in the middle of it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (held) {
        DTPicker1->setDate(held->payday);
        DTPicker2->setDate(held->cardday);
        Text1->setText(held->item);
        Text2->setText(held->usemoney.plain());
        // A quota without a service charge leaves the box empty, as cleared above.
        if (held->susum) Text3->setText(held->susum->plain());
        Text4->setPlainText(held->memo);
        Check1->setChecked(false);
        // Setting back to "not settled" is offered only for a quota that is already settled.
        Check1->setVisible(held->ispay != 0);
    } else {
        // Nothing to set back to not settled.
        Check1->setChecked(false);
        Check1->setVisible(false);
    }
    Text1->setFocus();
}

// Saves the edit. Three outcomes are kept apart: a failed call leaves the window open with its
// entries, a quota that has vanished gives a message and rejects, and a stored edit accepts.
void zjasancard3::inputsave_click() {
    const auto day1 = dateof(DTPicker1);
    if (!day1) return;
    const auto day2 = dateof(DTPicker2);
    if (!day2) return;
    // The check box counts only while it is offered. isHidden tells whether it was hidden
    // explicitly and does not depend on the window itself being on screen, as isVisible would.
    const assets::quotaedit e{*day1,
                              *day2,
                              Text1->text(),
                              Text2->text(),
                              Text3->text(),
                              Text4->toPlainText(),
                              !Check1->isHidden() && Check1->isChecked()};
    // checkquota gets the loaded row for comparison, or null if no quota was found. Box numbers 1
    // to 3 stand for Text1 to Text3 and decide where the focus goes.
    if (const auto no = assets::checkquota(e, held ? &*held : nullptr)) {
        msgbox::ok(no.message);
        (no.box == 1 ? Text1 : no.box == 2 ? Text2 : Text3)->setFocus();
        return;
    }
    bool saved = false;
    if (!guarded([&] { saved = assets::savequota(md().setupconn, held, e); })) return;
    // Comes before the test of saved, so that a quota which no longer exists also disappears from
    // the register behind the message.
    if (forms::loaded<zjasancard2>()) guardedalone([&] { forms::get<zjasancard2>().viewdisbank(); });
    if (!saved) {
        msgbox::ok(QStringLiteral("This quota no longer exists; nothing was saved."));
        reject();
        return;
    }
    accept();
}

} // namespace gildfern
