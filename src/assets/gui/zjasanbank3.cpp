/*
 * Changes one stored bank transaction for two callers, the account register and the search window.
 * bankeditfrom in md() says which of them holds the transaction's key, and that same caller is
 * refreshed after a save. Activation loads the record into the boxes; inputsave_click checks them,
 * looks the record up again and updates it. A failed or refused save keeps the window open, while
 * a transaction that has vanished closes it.
 */
#include "assets/gui/zjasanbank3.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/bankbook.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/zjasanbank2.h"
#include "assets/gui/zjasanbank5.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gildfern {

void zjasanbank3::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasanbank3>(), opener);
}

zjasanbank3::zjasanbank3() {
    setObjectName(QStringLiteral("zjasanbank3"));
    setWindowTitle(QStringLiteral("Edit"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    DTPicker1 = datepicker(this, "DTPicker1");
    Text1 = named(new QLineEdit(this), "Text1");
    limitlength(Text1, 25);
    Text2 = named(new QLineEdit(this), "Text2");
    Text3 = named(new QLineEdit(this), "Text3");
    Text2->setAlignment(Qt::AlignRight);
    Text3->setAlignment(Qt::AlignRight);
    Text4 = named(new QPlainTextEdit(this), "Text4");
    Text4->setTabChangesFocus(true);
    f->addRow(QStringLiteral("Date:"), DTPicker1);
    f->addRow(QStringLiteral("Payee(F1):"), Text1);
    f->addRow(QStringLiteral("Deposit(F2):"), Text2);
    f->addRow(QStringLiteral("Payment(F3):"), Text3);
    f->addRow(QStringLiteral("Memo(F4):"), Text4);
    outer->addLayout(f);
    inputsave = named(new QPushButton(QStringLiteral("Edit(F5)"), this), "inputsave");
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave);
    amountbox(Text2, numberform::withsign);
    amountbox(Text3, numberform::withsign);
    connect(inputsave, &QPushButton::clicked, this, &zjasanbank3::inputsave_click);
    assetentry::returnchain(this, {Text1, Text2, Text3}, Text4);
    assetentry::editorkeys(this, {Text1, Text2, Text3}, Text4, [this] { inputsave_click(); });
    paint::centre(this);
}

// Asks the opener afresh on each call, so loading, checking and updating hit the same record only
// while the opener's thiseditnum and bankeditfrom stay unchanged.
std::int64_t zjasanbank3::key() const {
    if (md().bankeditfrom == 2) return forms::get<zjasanbank5>().thiseditnum;
    return forms::get<zjasanbank2>().thiseditnum;
}

void zjasanbank3::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        paint::fore(l, u[42]);
    }
    paint::back(inputsave, u[6]);
    // Cleared first because loading fills only the amounts the record has: for a pure deposit
    // Text3 is not written and would keep an old payment.
    for (QLineEdit* t : {Text1, Text2, Text3})
        t->clear();
    Text4->clear();
    // A record that could not be read is not edited: a save would write the empty boxes over it.
    if (!guarded([&] {
            const auto tx = assets::loadbanktx(md().setupconn, key());
            // A missing record is not a failed read: the lambda ends normally and the window stays
            // open with empty boxes.
            if (!tx) return;
            // A stored day that is not valid leaves the picker at the date it already shows.
            if (tx->day.isValid()) DTPicker1->setDate(tx->day);
            Text1->setText(tx->item);
            if (tx->in) Text2->setText(tx->in->plain());
            if (tx->out) Text3->setText(tx->out->plain());
            Text4->setPlainText(tx->memo);
        }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    Text1->setFocus();
}

// Checks the boxes first, then does the balance check and the update in one guarded step. The two
// flags carry the result out of it, because a refusal there and a missing record need different
// endings.
void zjasanbank3::inputsave_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    assets::banktx tx;
    const assets::refusal no = assets::checkedit(Text1->text(), Text2->text(), Text3->text(), tx);
    if (no) {
        msgbox::ok(no.message);
        (no.focus == assets::box::payee     ? Text1
         : no.focus == assets::box::deposit ? Text2
                                            : Text3)
            ->setFocus();
        return;
    }
    tx.day = *day;
    tx.memo = Text4->toPlainText();
    bool saved = false, refused = false;
    if (!guarded([&] {
            // The form does not know the account, so banknum is taken from the stored record; the
            // balance check needs it. If the record is gone the check is skipped and saved tells
            // the outcome.
            if (const auto held = assets::loadbanktx(md().setupconn, key())) {
                tx.banknum = held->banknum;
                if (const auto big = assets::checkbalances(md().setupconn, {tx}, key())) {
                    msgbox::ok(big.message);
                    (tx.in ? Text2 : Text3)->setFocus();
                    // Already told to the user, so the code after the guarded step must return
                    // without refreshing or closing.
                    refused = true;
                    return;
                }
            }
            saved = assets::updatebanktx(md().setupconn, key(), tx);
        }) ||
        refused)
        return;
    // Refreshed even if nothing was saved, so that a transaction deleted meanwhile also leaves the
    // opener's list.
    if (md().bankeditfrom == 2)
        forms::get<zjasanbank5>().displaygrid();
    else
        guardedalone([&] { forms::get<zjasanbank2>().viewdisbank(); });
    if (!saved) {
        // Deleted meanwhile: the lists above are refreshed without it.
        msgbox::ok(QStringLiteral("This transaction no longer exists; nothing was saved."));
        reject();
        return;
    }
    accept();
}

// Unloaded after closing, so the next edit starts with a new window.
void zjasanbank3::done(int r) {
    QDialog::done(r);
    forms::unload<zjasanbank3>();
}

} // namespace gildfern
