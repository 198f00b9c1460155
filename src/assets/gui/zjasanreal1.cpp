/*
 * Lets the user fill in one real-estate or other asset and stores it as a new record or over an
 * existing one. The constructor prepares the controls, activation colours and blanks them and
 * calls textdisplay for an edit, and inputsave_click checks the input, saves it and has the
 * overview refill its lists. The overview window holds the shared state: realmode and realeditnum
 * must be set before showfrom, and both are read again when saving.
 */
#include "assets/gui/zjasanreal1.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/overview.h"
#include "assets/realrecords.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace gildfern {

void zjasanreal1::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasanreal1>(), opener);
}

zjasanreal1::zjasanreal1() {
    setObjectName(QStringLiteral("zjasanreal1"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(this), "Frame1");
    auto* fields = new QFormLayout(Frame1);
    auto box = [&](const char* name, int limit) {
        auto* t = named(new QLineEdit(Frame1), name);
        limitlength(t, limit);
        assetentry::boxlook(t);
        return t;
    };
    // The position in realtypes is what gets stored as the asset's type, so reordering that list
    // would change the meaning of existing records.
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    for (const QString& t : assets::realtypes)
        Combo1->addItem(t);
    Text1 = box("Text1", 25);
    Text2 = box("Text2", 25);
    Text3 = box("Text3", 25);
    Text4 = box("Text4", 25);
    Text3->setAlignment(Qt::AlignRight);
    Text4->setAlignment(Qt::AlignRight);
    DTPicker1 = datepicker(Frame1, "DTPicker1");
    DTPicker2 = datepicker(Frame1, "DTPicker2");
    Text5 = named(new QPlainTextEdit(Frame1), "Text5");
    assetentry::boxlook(Text5);
    auto label = [&](const char* t) { return assetentry::label(QString::fromLatin1(t), Frame1); };
    fields->addRow(label("Type:"), Combo1);
    fields->addRow(label("Name of asset:"), assetentry::required(Text1));
    fields->addRow(label("Owner/Tenant:"), Text2);
    fields->addRow(label("Issue date:"), DTPicker1);
    fields->addRow(label("Rating amount:"), assetentry::required(Text3));
    fields->addRow(label("Final rating date:"), DTPicker2);
    fields->addRow(label("Loan amount:"), Text4);
    fields->addRow(label("Memo:"), Text5);
    outer->addWidget(Frame1);
    inputsave = named(new QPushButton(QStringLiteral("Add(F5)"), this), "inputsave");
    // Keeps Enter in a text box from pressing the button, since a dialog clicks an auto-default
    // button on Enter.
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave);
    connect(inputsave, &QPushButton::clicked, this, &zjasanreal1::inputsave_click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &zjasanreal1::inputsave_click);
    amountbox(Text3, numberform::plain);
    amountbox(Text4, numberform::plain);
    // Enter and the pickers together form one path: Text1, Text2, DTPicker1, Text3, DTPicker2,
    // Text4, Text5.
    auto enter = [this](QLineEdit* from, QWidget* to) {
        connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
    };
    enter(Text1, Text2);
    enter(Text2, DTPicker1);
    enter(Text3, DTPicker2);
    enter(Text4, Text5);
    // Evaluated when a picker's handler runs, so wiring it before loaded is set does no harm.
    auto ready = [this] { return loaded; };
    assetentry::onclose(DTPicker1, this, ready, [this] { Text3->setFocus(); });
    assetentry::onclose(DTPicker2, this, ready, [this] { Text4->setFocus(); });
    connect(Combo1, &QComboBox::activated, this, [this] {
        if (loaded) Text1->setFocus();
    });
    // ---- the load
    paint::centre(this);
    DTPicker1->setDate(clock::today());
    DTPicker2->setDate(clock::today());
    Combo1->setCurrentIndex(0);
    // Set last, so the starting dates and type above cannot move the focus.
    loaded = true;
}

void zjasanreal1::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    paint::back(Frame1, u[41]);
    paint::fore(Frame1, u[42]);
    // Matched against the exact captions given in the constructor, so the two must change
    // together. "Rating amount:" is not listed and gets only the background.
    static const QStringList recoloured = {
        "Owner/Tenant:",      "Type:",        "Issue date:", "Name of asset:",
        "Final rating date:", "Loan amount:", "Memo:"};
    for (QLabel* l : Frame1->findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        if (recoloured.contains(l->text())) paint::fore(l, u[42]);
    }
    paint::back(inputsave, u[6]);
    // Blanks the boxes before textdisplay fills them; the other order would erase the loaded
    // asset.
    cleanfromnow();
    if (forms::get<zjasanfrm>().realmode == 0) {
        setWindowTitle(QStringLiteral("Edit Real-Estate/Others"));
        inputsave->setText(QStringLiteral("Edit(F5)"));
        // A record that could not be read is not edited: a save would write the empty boxes over it.
        if (!guarded([&] { textdisplay(); }))
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    } else {
        setWindowTitle(QStringLiteral("Create new Real-Estate/Others"));
        inputsave->setText(QStringLiteral("Add(F5)"));
    }
    // Still runs when the load has failed, which is why the reject is queued: it leads to done and
    // the unload, and must wait until activation has returned.
    Text1->setFocus();
}

// The type and the two dates are not reset; for a new asset they stay as the constructor set them.
void zjasanreal1::cleanfromnow() {
    for (QLineEdit* t : {Text1, Text2, Text3, Text4})
        t->clear();
    Text5->clear();
}

void zjasanreal1::textdisplay() {
    const auto a = assets::loadreal(md().setupconn, forms::get<zjasanfrm>().realeditnum);
    if (!a) return;
    // The stored type is used as a list position only when it is in range. With four items, for
    // example, 0 to 3 are accepted, while -1 or 4 leaves the current choice.
    if (a->gubun >= 0 && a->gubun < Combo1->count()) Combo1->setCurrentIndex(a->gubun);
    // An invalid stored date leaves the picker unchanged.
    if (a->chday.isValid()) DTPicker1->setDate(a->chday);
    if (a->phday.isValid()) DTPicker2->setDate(a->phday);
    Text1->setText(a->jasanname);
    Text2->setText(a->souju);
    Text3->setText(a->realmoney);
    Text4->setText(a->daemoney);
    Text5->setPlainText(a->bigo);
}

// Stops without saving when either picker gives no date.
void zjasanreal1::inputsave_click() {
    const auto day1 = dateof(DTPicker1);
    if (!day1) return;
    const auto day2 = dateof(DTPicker2);
    if (!day2) return;
    assets::realasset a;
    // currentIndex is -1 when nothing is selected; that is stored as 0, the first type.
    a.gubun = std::max(0, Combo1->currentIndex());
    a.chday = *day1;
    a.phday = *day2;
    a.jasanname = Text1->text();
    a.souju = Text2->text();
    a.realmoney = Text3->text();
    a.daemoney = Text4->text();
    a.bigo = Text5->toPlainText();
    // A result means the input was refused: box 1 returns the focus to the asset name, any other
    // number to the rating amount.
    if (const auto check = assets::checkreal(a)) {
        msgbox::ok(check.message);
        (check.box == 1 ? Text1 : Text3)->setFocus();
        return;
    }
    zjasanfrm& ov = forms::get<zjasanfrm>();
    const bool saved = assetentry::saverow(
        ov.realmode == 1, [&] { assets::addreal(md().setupconn, a); },
        [&] {
            // The key is filled in only for an update, from the overview's current realeditnum.
            a.idx = ov.realeditnum;
            return assets::updatereal(md().setupconn, a);
        },
        QStringLiteral("The asset no longer exists."), [&] { ov.disview(); });
    // The window closes only after a successful save, so a failed one keeps the entries on screen.
    if (saved) accept();
}

// Saving, cancelling and the close button all end here, with the unload after QDialog's own work.
void zjasanreal1::done(int r) {
    QDialog::done(r);
    forms::unload<zjasanreal1>();
}

} // namespace gildfern
