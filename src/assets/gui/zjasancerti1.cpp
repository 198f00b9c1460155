/*
 * Builds the entry form for one stock account and stores what is typed there. The constructor lays
 * out the boxes; activation then reads the overview's certimode, and for 0 has textdisplay load
 * the record certieditnum, so the overview must have set both before the form is shown.
 * inputsave_click gathers the boxes into a stockaccount, has it checked, adds or updates it and
 * lets the overview reread its lists. Accepting and rejecting both end in done, which unloads the
 * form.
 */
#include "assets/gui/zjasancerti1.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/stockrecords.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace gildfern {

void zjasancerti1::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasancerti1>(), opener);
}

zjasancerti1::zjasancerti1() {
    setObjectName(QStringLiteral("zjasancerti1"));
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
    Text1 = box("Text1", 25);
    Text2 = box("Text2", 25);
    Text3 = box("Text3", 25);
    Text4 = box("Text4", 25);
    Text5 = box("Text5", 75);
    Text6 = box("Text6", 75);
    Text5->setAlignment(Qt::AlignRight);
    Text6->setAlignment(Qt::AlignRight);
    DTPicker1 = datepicker(Frame1, "DTPicker1");
    Text7 = named(new QPlainTextEdit(Frame1), "Text7");
    assetentry::boxlook(Text7);
    auto label = [&](const char* t) { return assetentry::label(QString::fromLatin1(t), Frame1); };
    fields->addRow(label("Stock company:"), assetentry::required(Text1));
    fields->addRow(label("Title:"), assetentry::required(Text2));
    fields->addRow(label("Account number:"), Text3);
    fields->addRow(label("Proprietor:"), Text4);
    fields->addRow(label("Presumed stock price:"), Text5);
    fields->addRow(label("Rating amount:"), assetentry::required(Text6));
    fields->addRow(label("Final rating date:"), DTPicker1);
    fields->addRow(label("Memo:"), Text7);
    outer->addWidget(Frame1);
    inputsave = named(new QPushButton(QStringLiteral("Add(F5)"), this), "inputsave");
    // Without this, Enter in a line box would also press the button, as dialogs do by default;
    // here Enter moves along the chain below.
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave);
    connect(inputsave, &QPushButton::clicked, this, &zjasancerti1::inputsave_click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &zjasancerti1::inputsave_click);
    amountbox(Text5, numberform::plain);
    amountbox(Text6, numberform::plain);
    // The first six entries must stay line edits, because the loop casts them; the date picker is
    // a target and is not cast. With i = 5, Enter in Text6 goes to DTPicker1.
    QWidget* chain[] = {Text1, Text2, Text3, Text4, Text5, Text6, DTPicker1};
    for (int i = 0; i < 6; ++i) {
        QWidget* next = chain[i + 1];
        connect(static_cast<QLineEdit*>(chain[i]), &QLineEdit::returnPressed, next,
                [next] { next->setFocus(); });
    }
    assetentry::onclose(
        DTPicker1, this, [this] { return loaded; }, [this] { Text7->setFocus(); });
    // ---- the load
    paint::centre(this);
    // Today's date stands for a new account; cleanfromnow leaves it alone and textdisplay replaces
    // it when the stored date is valid.
    DTPicker1->setDate(clock::today());
    // Set last, so that the condition given to onclose stays false while the form is being built.
    loaded = true;
}

void zjasancerti1::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    paint::back(Frame1, u[41]);
    paint::fore(Frame1, u[42]);
    // Labels are matched by their text, so a caption changed in the constructor must be changed
    // here too or it loses this colour.
    static const QStringList recoloured = {
        "Title:", "Stock company:", "Account number:", "Presumed stock price:", "Memo:"};
    for (QLabel* l : Frame1->findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        if (recoloured.contains(l->text())) paint::fore(l, u[42]);
    }
    paint::back(inputsave, u[6]);
    cleanfromnow();
    // The reject on a failed read is queued: it runs from the event loop, after activation has
    // returned, and so does not unload the form in the middle of this method.
    if (forms::get<zjasanfrm>().certimode == 0) {
        setWindowTitle(QStringLiteral("Edit stock"));
        inputsave->setText(QStringLiteral("Edit(F5)"));
        // A record that could not be read is not edited: a save would write the empty boxes over it.
        if (!guarded([&] { textdisplay(); }))
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    } else {
        setWindowTitle(QStringLiteral("Create new stock"));
        inputsave->setText(QStringLiteral("Add(F5)"));
    }
    Text1->setFocus();
}

void zjasancerti1::cleanfromnow() {
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5, Text6})
        t->clear();
    Text7->clear();
}

void zjasancerti1::textdisplay() {
    const auto a = assets::loadstock(md().setupconn, forms::get<zjasanfrm>().certieditnum);
    // When no record comes back, the boxes stay as cleanfromnow left them.
    if (!a) return;
    if (a->phday.isValid()) DTPicker1->setDate(a->phday);
    Text1->setText(a->certioff);
    Text2->setText(a->accountname);
    Text3->setText(a->accountnum);
    Text4->setText(a->soname);
    Text5->setText(a->chumoney);
    Text6->setText(a->phmoney);
    Text7->setPlainText(a->bigo);
}

void zjasancerti1::inputsave_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    assets::stockaccount a;
    a.phday = *day;
    a.certioff = Text1->text();
    a.accountname = Text2->text();
    a.accountnum = Text3->text();
    a.soname = Text4->text();
    a.chumoney = Text5->text();
    a.phmoney = Text6->text();
    a.bigo = Text7->toPlainText();
    // A result that tests true is a refusal. Its box number picks the focus: 1 is Text1, 2 is
    // Text2, anything else Text6, the three boxes marked as required.
    if (const auto check = assets::checkstock(a)) {
        msgbox::ok(check.message);
        (check.box == 1 ? Text1 : check.box == 2 ? Text2 : Text6)->setFocus();
        return;
    }
    zjasanfrm& ov = forms::get<zjasanfrm>();
    // The first argument chooses between adding and updating. The key is put into the record just
    // for an update, whose false result leads to the message below. Unless the row is saved, the
    // form stays open with its entries.
    const bool saved = assetentry::saverow(
        ov.certimode == 1, [&] { assets::addstock(md().setupconn, a); },
        [&] {
            a.idx = ov.certieditnum;
            return assets::updatestock(md().setupconn, a);
        },
        QStringLiteral("The stock account no longer exists."), [&] { ov.disview(); });
    if (saved) accept();
}

void zjasancerti1::done(int r) {
    QDialog::done(r);
    // Comes last, so that no line here touches the form after it is given up.
    forms::unload<zjasancerti1>();
}

} // namespace gildfern
