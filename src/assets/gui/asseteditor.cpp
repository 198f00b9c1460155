/*
 * Lets the user change one stored transaction of an asset family. The register sets thiseditnum
 * before the window opens; activation loads the row with that key into the boxes, and
 * inputsave_click checks the texts, rewrites the row under the same key, has the register refill
 * its list and closes. The owning record's key is not kept here but read from zjasanfrm at save
 * time. Database work runs inside guards, so a failing statement is shown instead of leaving the
 * window's handlers.
 */
#include "assets/gui/asseteditor.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/assettransactions.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/assetregister.h"
#include "assets/gui/zjasanfrm.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gildfern {

// Builds the window without reading the row. registerwindow is pure virtual here and must not be
// called while this base class is still being constructed, so loading waits for activation.
asseteditor::asseteditor(assets::family f) : family_(f) {
    setWindowTitle(QStringLiteral("Edit"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    resize(flexgrid::twips(4605), flexgrid::twips(3300));
    auto* outer = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight);
    DTPicker1 = datepicker(this, "DTPicker1");
    Text1 = named(new QLineEdit(this), "Text1");
    limitlength(Text1, 25);
    Text2 = named(new QLineEdit(this), "Text2");
    Text3 = named(new QLineEdit(this), "Text3");
    Text2->setAlignment(Qt::AlignRight);
    Text3->setAlignment(Qt::AlignRight);
    Text4 = named(new QPlainTextEdit(this), "Text4");
    Text4->setTabChangesFocus(true);
    Text4->setFixedHeight(flexgrid::twips(675));
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Text3, Text4}) {
        assetentry::boxlook(w);
        w->setFixedWidth(flexgrid::twips(3075));
    }
    fields->addRow(QStringLiteral("Date:"), DTPicker1);
    fields->addRow(QStringLiteral("Payee(F1):"), Text1);
    fields->addRow(QStringLiteral("Income(F2):"), Text2);
    fields->addRow(QStringLiteral("Expense(F3):"), Text3);
    fields->addRow(QStringLiteral("Memo(F4):"), Text4);
    outer->addLayout(fields);
    inputsave = named(new QPushButton(QStringLiteral("Edit(F5)"), this), "inputsave");
    // A QDialog makes its push buttons auto-default, so without this Return in a line box would
    // also press the button instead of just moving the focus along returnchain.
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave);
    amountbox(Text2, numberform::withsign);
    amountbox(Text3, numberform::withsign);
    connect(inputsave, &QPushButton::clicked, this, &asseteditor::inputsave_click);
    assetentry::returnchain(this, {Text1, Text2, Text3}, Text4);
    assetentry::editorkeys(this, {Text1, Text2, Text3}, Text4, [this] { inputsave_click(); });
    paint::centre(this);
}

void asseteditor::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        paint::fore(l, u[42]);
    }
    paint::back(inputsave, u[6]);
    // Emptied first because the load below sets income and expense only when the row has them; a
    // text left from an earlier row would otherwise stay and be saved.
    for (QLineEdit* t : {Text1, Text2, Text3})
        t->clear();
    Text4->clear();
    // A record that could not be read is not edited: a save would write the empty boxes over it.
    if (!guarded([&] {
            const auto tx = assets::loadassettx(md().setupconn, family_, registerwindow().thiseditnum);
            if (!tx) return;
            // A row without a valid date leaves the picker as it is.
            if (tx->day.isValid()) DTPicker1->setDate(tx->day);
            Text1->setText(tx->item);
            // A stored amount shows as a plain number, without group separators.
            if (tx->in) Text2->setText(tx->in->plain());
            if (tx->out) Text3->setText(tx->out->plain());
            Text4->setPlainText(tx->memo);
        }))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    Text1->setFocus();
}

// Leaves the window open on a missing date, a refusal or a failed write, so the typed texts are
// kept for another try.
void asseteditor::inputsave_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    assets::assettx tx;
    const assets::refusal no =
        assets::checkassetedit(family_, Text1->text(), Text2->text(), Text3->text(), tx);
    if (no) {
        msgbox::ok(no.message);
        (no.focus == assets::box::payee     ? Text1
         : no.focus == assets::box::deposit ? Text2
                                            : Text3)
            ->setFocus();
        return;
    }
    tx.owner = forms::get<zjasanfrm>().keyof(family_);
    tx.day = *day;
    tx.memo = Text4->toPlainText();
    // A row deleted meanwhile: nothing is written, the list is refilled all the same.
    if (!guarded([&] { assets::updateassettx(md().setupconn, family_, registerwindow().thiseditnum, tx); }))
        return; // the failure was shown; the stored row is unchanged
    // The update has run by now, so the refill has its own guard: a failure there is shown and the
    // window still closes.
    guardedalone([&] { registerwindow().viewdisbank(); });
    accept();
}

} // namespace gildfern
