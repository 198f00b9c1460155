/*
 * Lets the user fill in one insurance policy and stores it as a new record or over an existing
 * one. The constructor builds the controls with today's dates and the first list items; activation
 * then colours the window, blanks the boxes and, for an edit, has textdisplay load the policy. The
 * request comes from the overview window: insurmode picks create or edit and insureditnum names
 * the policy, so both must be set before showfrom. inputsave_click checks the input, saves it, has
 * the overview refill its lists and closes the window through done, which unloads it.
 */
#include "assets/gui/zjasaninsur1.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/insurancerecords.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/numberbox.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace gildfern {

void zjasaninsur1::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasaninsur1>(), opener);
}

zjasaninsur1::zjasaninsur1() {
    setObjectName(QStringLiteral("zjasaninsur1"));
    setWindowTitle(QStringLiteral("Insurance"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    resize(flexgrid::twips(7635), flexgrid::twips(5910));
    auto* outer = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(this), "Frame1");
    auto* grid = new QGridLayout(Frame1);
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
    Text5 = box("Text5", 25);
    Text6 = box("Text6", 75);
    Text7 = box("Text7", 75);
    Text8 = box("Text8", 75);
    Text9 = box("Text9", 75);
    for (QLineEdit* t : {Text6, Text7, Text8})
        t->setAlignment(Qt::AlignRight);
    Text10 = named(new QPlainTextEdit(Frame1), "Text10");
    assetentry::boxlook(Text10);
    // Pointers to the members let one loop create the four lists, and a later loop wire them. The
    // item set follows the list's number: 1 state, 2 type, 3 payment type, 4 class.
    QComboBox** combos[4] = {&Combo1, &Combo2, &Combo3, &Combo4};
    for (int i = 0; i < 4; ++i) {
        *combos[i] = new QComboBox(Frame1);
        (*combos[i])->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        (*combos[i])->addItems(assets::insuranceitems(i + 1));
    }
    DTPicker1 = datepicker(Frame1, "DTPicker1");
    DTPicker2 = datepicker(Frame1, "DTPicker2");
    // Shared by the three helpers below; each places its label first and steps the row with its
    // last item. The first five calls fill rows 0 to 4, so the two dates land on row 5 and the
    // memo on row 11.
    int row = 0;
    auto label = [&](const char* t) { return assetentry::label(QString::fromLatin1(t), Frame1); };
    auto wide = [&](const char* t, QWidget* w) {
        grid->addWidget(label(t), row, 0, Qt::AlignRight);
        grid->addWidget(w, row++, 1, 1, 3);
    };
    // The required boxes come back as a layout, which addWidget does not accept, so they need a
    // helper of their own.
    auto widelayout = [&](const char* t, QLayout* l) {
        grid->addWidget(label(t), row, 0, Qt::AlignRight);
        grid->addLayout(l, row++, 1, 1, 3);
    };
    auto pair = [&](const char* a, QWidget* wa, const char* b, QWidget* wb) {
        grid->addWidget(label(a), row, 0, Qt::AlignRight);
        grid->addWidget(wa, row, 1);
        grid->addWidget(label(b), row, 2, Qt::AlignRight);
        grid->addWidget(wb, row++, 3);
    };
    widelayout("Company name:", assetentry::required(Text1));
    widelayout("Insurance name:", assetentry::required(Text2));
    wide("Insurance account:", Text3);
    wide("Contractor:", Text4);
    wide("Insured:", Text5);
    pair("Issue date:", DTPicker1, "Expire date:", DTPicker2);
    pair("State:", Combo1, "Type:", Combo2);
    pair("Payment type:", Combo3, "Class:", Combo4);
    pair("Total num of payments:", Text6, "Payments paid:", Text7);
    widelayout("Total paid:", assetentry::required(Text8));
    wide("Contact num:", Text9);
    wide("Memo:", Text10);
    outer->addWidget(Frame1);
    inputsave = named(new QPushButton(QStringLiteral("Add(F5)"), this), "inputsave");
    // A dialog presses its auto-default button on Enter. Without this, Enter in a text box would
    // also save instead of just moving to the next field.
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave, 0, Qt::AlignHCenter);
    connect(inputsave, &QPushButton::clicked, this, &zjasaninsur1::inputsave_click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &zjasaninsur1::inputsave_click);
    for (QLineEdit* t : {Text6, Text7})
        numberbox(t, numberform::plain);
    amountbox(Text8, numberform::plain);
    // The target is the connection's context object, so the link ends when the target is
    // destroyed.
    auto enter = [this](QLineEdit* from, QWidget* to) {
        connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
    };
    enter(Text1, Text2);
    enter(Text2, Text3);
    enter(Text3, Text4);
    enter(Text4, Text5);
    enter(Text5, DTPicker1);
    enter(Text6, Text7);
    enter(Text7, Text8);
    enter(Text8, Text9);
    enter(Text9, Text10);
    // Reads moves when a handler runs, not when it is wired, so the handlers can be connected here
    // while the flag is still false.
    auto on = [this] { return moves; };
    assetentry::onclose(DTPicker1, this, on, [this] { DTPicker2->setFocus(); });
    assetentry::onclose(DTPicker2, this, on, [this] { Combo1->setFocus(); });
    // A choice in list i moves on to after[i]: Combo1 to Combo2, and Combo4 to Text6, where the
    // Enter chain resumes. Qt emits activated only for a user's choice, so setCurrentIndex does
    // not trigger these moves.
    QWidget* after[4] = {Combo2, Combo3, Combo4, Text6};
    for (int i = 0; i < 4; ++i) {
        QWidget* next = after[i];
        connect(*combos[i], &QComboBox::activated, next, [this, next] {
            if (moves) next->setFocus();
        });
    }
    // ---- the load
    paint::centre(this);
    DTPicker1->setDate(clock::today());
    DTPicker2->setDate(clock::today());
    for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4})
        c->setCurrentIndex(0);
    moves = true;
}

void zjasaninsur1::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    paint::back(Frame1, u[41]);
    paint::fore(Frame1, u[42]);
    // Labels are picked by their exact caption, so a caption changed in the constructor must be
    // changed here too or it loses its text colour. Captions not listed, such as "Contractor:",
    // get only the background.
    static const QStringList recoloured = {
        "Insurance name:", "Company name:", "Insurance account:",     "Issue date:", "Expire date:",
        "Payment type:",   "State:",        "Total num of payments:", "Memo:"};
    for (QLabel* l : Frame1->findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        if (recoloured.contains(l->text())) paint::fore(l, u[42]);
    }
    paint::back(inputsave, u[6]);
    // Must come before the load: textdisplay fills the boxes, and clearing afterwards would wipe
    // the policy.
    cleanfromnow();
    if (forms::get<zjasanfrm>().insurmode != 0) {
        setWindowTitle(QStringLiteral("Create new insurance"));
        inputsave->setText(QStringLiteral("Add(F5)"));
    } else {
        setWindowTitle(QStringLiteral("Edit Insurance"));
        inputsave->setText(QStringLiteral("Edit(F5)"));
        // A record that could not be read is not edited: a save would write the empty boxes over it.
        if (!guarded([&] { textdisplay(); }))
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    // Also runs after a failed load. The reject above is queued because it ends in done, which
    // unloads this window while activation would still be using it.
    Text1->setFocus();
}

// Leaves the lists and pickers alone; a new policy takes their starting values from the
// constructor.
void zjasaninsur1::cleanfromnow() {
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9})
        t->clear();
    Text10->clear();
}

// A policy that is not found returns early and leaves the boxes blank. A read that throws is left
// to the guarded call in activation.
void zjasaninsur1::textdisplay() {
    const auto p = assets::loadinsurance(md().setupconn, forms::get<zjasanfrm>().insureditnum);
    if (!p) return;
    // Focus moves are off while the lists and pickers are filled, then go back to their earlier
    // state rather than simply on.
    const bool was = moves;
    moves = false;
    // The item whose text equals the stored text; an unknown text leaves the list as it is.
    auto select = [](QComboBox* c, const QString& t) {
        const int i = c->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0) c->setCurrentIndex(i);
    };
    select(Combo1, p->isst);
    select(Combo2, p->isgubun);
    select(Combo3, p->napipkind);
    select(Combo4, p->inskind);
    // An invalid stored date leaves the picker at the date it already shows.
    if (p->gday.isValid()) DTPicker1->setDate(p->gday);
    if (p->mday.isValid()) DTPicker2->setDate(p->mday);
    Text1->setText(p->insoffice);
    Text2->setText(p->sangname);
    Text3->setText(p->jungnum);
    Text4->setText(p->rname);
    Text5->setText(p->pname);
    Text6->setText(p->mannum);
    Text7->setText(p->napnum);
    Text8->setText(p->naptotal);
    Text9->setText(p->name);
    Text10->setPlainText(p->bigo);
    moves = was;
}

// Either date without a value stops the save before anything is checked or written.
void zjasaninsur1::inputsave_click() {
    const auto day1 = dateof(DTPicker1);
    if (!day1) return;
    const auto day2 = dateof(DTPicker2);
    if (!day2) return;
    assets::insurancepolicy p;
    p.isst = Combo1->currentText();
    p.isgubun = Combo2->currentText();
    p.napipkind = Combo3->currentText();
    p.inskind = Combo4->currentText();
    p.gday = *day1;
    p.mday = *day2;
    p.insoffice = Text1->text();
    p.sangname = Text2->text();
    p.jungnum = Text3->text();
    p.rname = Text4->text();
    p.pname = Text5->text();
    p.mannum = Text6->text();
    p.napnum = Text7->text();
    p.naptotal = Text8->text();
    p.name = Text9->text();
    p.bigo = Text10->toPlainText();
    // A result here means a problem was found. Its box number picks the field to return to: 1 the
    // company name, 2 the insurance name, anything else the total paid.
    if (const auto check = assets::checkinsurance(p)) {
        msgbox::ok(check.message);
        (check.box == 1 ? Text1 : check.box == 2 ? Text2 : Text8)->setFocus();
        return;
    }
    zjasanfrm& ov = forms::get<zjasanfrm>();
    const bool saved = assetentry::saverow(
        ov.insurmode != 0, [&] { assets::addinsurance(md().setupconn, p); },
        [&] {
            // Only an update needs the key; it is taken from the overview at the moment of saving.
            p.idx = ov.insureditnum;
            return assets::updateinsurance(md().setupconn, p);
        },
        QStringLiteral("The insurance no longer exists."), [&] { ov.disview(); });
    // A save that did not succeed keeps the window open with the entries still in place.
    if (saved) accept();
}

// accept, reject and the close button all arrive here. The unload comes last so that QDialog has
// finished with the window first.
void zjasaninsur1::done(int r) {
    QDialog::done(r);
    forms::unload<zjasaninsur1>();
}

} // namespace gildfern
