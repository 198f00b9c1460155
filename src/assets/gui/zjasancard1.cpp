/*
 * Enters a new card or edits a stored one. zjasanfrm steers it: activation empties the boxes and,
 * if its cardmode is 0, textdisplay loads the record named by cardeditnum. Year, month, days and
 * period are stored as list positions and not as text, so the order and the start of each list are
 * part of the stored data. The two days of the demand period set each other through Combo7_click
 * and Combo8_click. A save checks first, then adds or updates, lets the register redraw and closes
 * the window.
 */
#include "assets/gui/zjasancard1.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "assets/cards.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/zjasanfrm.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"
#include "platform/numbercheck.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace gildfern {

namespace {
// Position 0 is the 1st and position 30 the 31st. Records keep the position, so an entry put in
// front would move the day of every stored card.
QStringList daylist() {
    QStringList l;
    for (int d = 1; d <= 31; ++d)
        l << QString::number(d) + QStringLiteral(" day");
    return l;
}
const QString cardonlytext = QStringLiteral("* card only");
// Positions 0 to 2 are what payday1 and payday3 hold; the order must stay.
const QStringList periodmonths = {QStringLiteral("2 months before"), QStringLiteral("previous month"),
                                  QStringLiteral("this month")};
// A stored position outside its list leaves the list as it is.
void select(QComboBox* c, int pos) {
    if (pos >= 0 && pos < c->count()) c->setCurrentIndex(pos);
}
} // namespace

void zjasancard1::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasancard1>(), opener);
}

zjasancard1::zjasancard1() {
    setObjectName(QStringLiteral("zjasancard1"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(this), "Frame1");
    auto* f = new QFormLayout(Frame1);
    auto text = [this](const char* name, int limit) {
        auto* t = named(new QLineEdit(Frame1), name);
        if (limit > 0) limitlength(t, limit);
        return t;
    };
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = named(new QComboBox(Frame1), name);
        c->addItems(items);
        return c;
    };
    Text1 = text("Text1", 25);
    Text2 = text("Text2", 25);
    Text3 = text("Text3", 25);
    Text4 = text("Text4", 25);
    QStringList years;
    const int thisyear = clock::today().year();
    // The list must begin at 2001 because a record stores the position: 23 stands for 2024. The
    // upper end moves with the current year, so in 2024 it runs to 2038, and growing there leaves
    // stored positions valid.
    for (int y = 2001; y <= thisyear + 14; ++y)
        years << QString::number(y);
    Combo1 = combo("Combo1", years);
    Combo2 = combo("Combo2", {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                              QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                              QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                              QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")});
    Combo3 = combo("Combo3", daylist());
    Text5 = text("Text5", 10);
    Combo5 = combo("Combo5", periodmonths);
    Combo7 = combo("Combo7", daylist());
    Combo6 = combo("Combo6", periodmonths);
    Combo8 = combo("Combo8", daylist());
    Combo4 = combo("Combo4", {});
    Text6 = text("Text6", 75);
    Text7 = text("Text7", 75);
    Text8 = text("Text8", 75);
    DTPicker1 = datepicker(Frame1, "DTPicker1");
    Text9 = named(new QPlainTextEdit(Frame1), "Text9");
    Text9->setTabChangesFocus(true);
    Text9->setFixedHeight(flexgrid::twips(900));
    auto row = [](std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : ws)
            h->addWidget(w);
        return h;
    };
    // The captions the activation leaves in their design colour.
    auto kept = [this](const char* caption) {
        return assetentry::label(QString::fromLatin1(caption), Frame1);
    };
    f->addRow(QStringLiteral("Company name:"), assetentry::required(Text1));
    f->addRow(QStringLiteral("Name:"), assetentry::required(Text2));
    f->addRow(QStringLiteral("Card number:"), assetentry::marked(Text3, cardonlytext));
    f->addRow(kept("Password:"), Text4);
    f->addRow(QStringLiteral("Expire date:"), row({Combo1, Combo2}));
    f->addRow(QStringLiteral("Settling day:"),
              row({Combo3, plainlabel(QStringLiteral("CYC:"), Frame1), Text5}));
    f->addRow(kept("Demand period:"), row({Combo5, Combo7, kept("~"), Combo6, Combo8}));
    f->addRow(QStringLiteral("Account num:"), assetentry::required(Combo4));
    f->addRow(QStringLiteral("Card limit:"), Text6);
    f->addRow(kept("Withdrawal limit:"), Text7);
    f->addRow(kept("Card loan limit:"), Text8);
    f->addRow(kept("Issue date:"), DTPicker1);
    f->addRow(QStringLiteral("Memo:"), Text9);
    outer->addWidget(Frame1);
    inputsave = named(new QPushButton(QStringLiteral("Add(F5)"), this), "inputsave");
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave);

    // Combo1 is only a target: the loop stops one short of the end, so the cast to QLineEdit meets
    // the four text boxes and never the list.
    const QList<QWidget*> chain = {Text1, Text2, Text3, Text4, Combo1};
    for (int i = 0; i + 1 < chain.size(); ++i)
        connect(static_cast<QLineEdit*>(chain[i]), &QLineEdit::returnPressed, this,
                [next = chain[i + 1]] { next->setFocus(); });
    connect(Text5, &QLineEdit::returnPressed, this, [this] { Combo5->setFocus(); });
    connect(Text6, &QLineEdit::returnPressed, this, [this] { Text7->setFocus(); });
    connect(Text7, &QLineEdit::returnPressed, this, [this] { Text8->setFocus(); });
    connect(Text8, &QLineEdit::returnPressed, this, [this] { DTPicker1->setFocus(); });
    // A choice in a list carries the focus onward, but not before the load has finished.
    auto moves = [this](QComboBox* c, QWidget* next) {
        connect(c, &QComboBox::activated, this, [this, next] {
            if (loadready == 1) next->setFocus();
        });
    };
    moves(Combo1, Combo2);
    moves(Combo2, Combo3);
    moves(Combo3, Text5);
    moves(Combo5, Combo7);
    moves(Combo6, Combo8);
    moves(Combo4, Text6);
    // The two day lists have methods of their own in place of a plain jump, since a choice there
    // also changes the other day.
    connect(Combo7, &QComboBox::activated, this, &zjasancard1::Combo7_click);
    connect(Combo8, &QComboBox::activated, this, &zjasancard1::Combo8_click);
    // The limits take numbers only; a lone sign is no number here.
    for (QLineEdit* t : {Text6, Text7, Text8})
        connect(t, &QLineEdit::textChanged, this, [t](const QString& s) {
            // This runs at each change of the text, not only at typing: limits that textdisplay
            // puts in pass the same check, and the clear below raises the signal once more with an
            // empty text.
            if (assets::islimitnumber(s)) return;
            msgbox::ok(numberrefusal(s));
            // The whole entry is dropped, not just the last character.
            t->clear();
            t->setFocus();
        });
    connect(inputsave, &QPushButton::clicked, this, &zjasancard1::inputsave_click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { inputsave_click(); });

    // ---- the load
    loadready = 0;
    paint::centre(this);
    // The position is the distance from the first year of the list: 2024 gives 23.
    Combo1->setCurrentIndex(thisyear - 2001);
    DTPicker1->setDate(clock::today());
    Combo2->setCurrentIndex(0);
    Combo3->setCurrentIndex(0);
    // A new card starts with the whole previous month: both months at position 1, the days at 0
    // and 30, which are the 1st and the 31st.
    Combo5->setCurrentIndex(1);
    Combo6->setCurrentIndex(1);
    Combo7->setCurrentIndex(0);
    Combo8->setCurrentIndex(30);
    zjasanfrm& ov = forms::get<zjasanfrm>();
    // The accounts stand in the order of the register's rows, from row 1. textdisplay and the save
    // depend on this to get from a key to a position and back.
    for (int r = 1; r < ov.flex1->rows(); ++r)
        Combo4->addItem(ov.flex1->text(r, 1) + QStringLiteral("  ") + ov.flex1->text(r, 4) +
                        QStringLiteral("  ") + ov.flex1->text(r, 3));
    if (Combo4->count() > 0) Combo4->setCurrentIndex(0);
    // From here on the jumps between the lists and the link of the two days work; until now they
    // return without acting.
    loadready = 1;
}

void zjasancard1::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    paint::back(Frame1, u[41]);
    paint::fore(Frame1, u[42]);
    // The marks stay orange and some captions keep their design colour.
    static const QStringList kept = {QStringLiteral("Card loan limit:"), QStringLiteral("Withdrawal limit:"),
                                     QStringLiteral("Password:"),        QStringLiteral("Issue date:"),
                                     QStringLiteral("Demand period:"),   QStringLiteral("~"),
                                     assetentry::requiredtext(),         cardonlytext};
    // Labels are recognised by their text. A caption reworded in the constructor must be reworded
    // in kept as well, or it takes the user's colour.
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        if (!kept.contains(l->text())) paint::fore(l, u[42]);
    }
    paint::back(inputsave, u[6]);
    // Emptying comes before loading, so that a record which cannot be found or read does not leave
    // older texts standing. It happens at each activation.
    cleanfromnow();
    if (forms::get<zjasanfrm>().cardmode != 0) {
        setWindowTitle(QStringLiteral("Create new card/check"));
        inputsave->setText(QStringLiteral("Add(F5)"));
    } else {
        setWindowTitle(QStringLiteral("Edit card/check"));
        inputsave->setText(QStringLiteral("Edit(F5)"));
        // A record that could not be read is not edited: a save would write the empty boxes over it.
        if (!guarded([&] { textdisplay(); }))
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    Text1->setFocus();
}

// Only the texts are emptied. The lists and the issue date keep what the constructor set, which
// gives a new card its defaults.
void zjasancard1::cleanfromnow() {
    for (QLineEdit* t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8})
        t->clear();
    Text9->clear();
}

void zjasancard1::textdisplay() {
    const auto a = assets::loadcard(md().setupconn, forms::get<zjasanfrm>().cardeditnum);
    // No record leaves the boxes empty and the window open. A save from there finds nothing to
    // update and says that the card no longer exists.
    if (!a) return;
    select(Combo1, a->usey);
    select(Combo2, a->usem);
    select(Combo3, a->payday);
    // payday1 and payday2 are month and day of the start, payday3 and payday4 those of the end.
    // The save uses the same pairs, and both places must agree.
    select(Combo5, a->payday1);
    select(Combo7, a->payday2);
    select(Combo6, a->payday3);
    select(Combo8, a->payday4); // the end day is set last, as stored
    const auto& keys = md().bankidx;
    bool found = false;
    // The stored key is looked up among the accounts: found in slot 3, it selects position 2. Both
    // lengths bound the loop, so neither the keys nor the list is overrun if they differ.
    for (int r = 1; r < int(keys.size()) && r <= Combo4->count(); ++r)
        if (keys[size_t(r)] == a->accountnum) {
            Combo4->setCurrentIndex(r - 1);
            found = true;
            break;
        }
    // The paying account is gone: no account is chosen for the user, they pick one.
    if (!found) {
        // The placeholder text shows only while nothing is selected, so it needs the -1 that
        // follows. With that position the save reports to checkcard that no account is chosen.
        Combo4->setPlaceholderText(assets::bankgonetext);
        Combo4->setCurrentIndex(-1);
    }
    // A record without a valid issue date keeps the day set by the constructor, which is today.
    if (a->balday.isValid()) DTPicker1->setDate(a->balday);
    Text1->setText(a->cardoff);
    Text2->setText(a->cardname);
    Text3->setText(a->cardnum);
    Text4->setText(a->cardpw);
    Text5->setText(a->cycnum);
    Text6->setText(a->limitcard);
    Text7->setText(a->hyunm);
    Text8->setText(a->daem);
    Text9->setPlainText(a->bigo);
}

// The start day chosen by the user decides the end day. Setting a position from code raises no
// activated signal, so this does not set off Combo8_click and the two cannot chase each other. For
// the same reason textdisplay can load a pair of days that are not linked.
void zjasancard1::Combo7_click() {
    if (loadready != 1) return;
    Combo8->setCurrentIndex(assets::linkedendday(Combo7->currentIndex()));
    Combo6->setFocus();
}

// The same link in the other direction: whichever day the user picks last decides the other one.
void zjasancard1::Combo8_click() {
    if (loadready != 1) return;
    Combo7->setCurrentIndex(assets::linkedstartday(Combo8->currentIndex()));
    Combo4->setFocus();
}

void zjasancard1::inputsave_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    zjasanfrm& ov = forms::get<zjasanfrm>();
    assets::cardaccount a;
    a.cardoff = Text1->text();
    a.cardname = Text2->text();
    // At this point only the company and the name are filled in, so the check can judge no other
    // field of the card. Having no accounts at all and having none chosen are passed as separate
    // facts.
    const assets::cardcheck c = assets::checkcard(a, Combo4->count() > 0, Combo4->currentIndex() >= 0);
    if (!c.message.isEmpty()) {
        msgbox::ok(c.message);
        // The number in box names the field at fault: 1 the company, 2 the name, 3 the account.
        // Any other number leaves the focus where it is.
        if (c.box == 1) Text1->setFocus();
        if (c.box == 2) Text2->setFocus();
        if (c.box == 3) Combo4->setFocus();
        return;
    }
    a.idx = ov.cardeditnum;
    a.cardnum = Text3->text();
    a.cardpw = Text4->text();
    a.cycnum = Text5->text();
    a.limitcard = Text6->text();
    a.hyunm = Text7->text();
    a.daem = Text8->text();
    a.bigo = Text9->toPlainText();
    // Positions are stored as they are, the counterpart of the select calls in textdisplay.
    a.usey = Combo1->currentIndex();
    a.usem = Combo2->currentIndex();
    a.payday = Combo3->currentIndex();
    a.payday1 = Combo5->currentIndex();
    a.payday2 = Combo7->currentIndex();
    a.payday3 = Combo6->currentIndex();
    a.payday4 = Combo8->currentIndex();
    const auto& keys = md().bankidx;
    // Position 2 reads slot 3, the reverse of the search in textdisplay. If the keys do not reach
    // that far, 0 is stored as the account.
    const size_t k = size_t(Combo4->currentIndex() + 1);
    a.accountnum = k < keys.size() ? keys[k] : 0;
    a.balday = *day;
    // The outer value is empty if the database call failed, the inner one false if the card was
    // gone. In both cases the window stays open with what was typed.
    const auto saved = guarded([&] {
        if (ov.cardmode != 0) {
            assets::addcard(md().setupconn, a);
        } else if (!assets::updatecard(md().setupconn, a)) {
            // Deleted meanwhile: nothing was written.
            msgbox::ok(QStringLiteral("The card no longer exists."));
            return false;
        }
        return true;
    });
    if (!saved || !*saved) return;
    // The register redraws after the write, so that it shows the new state, and before accept,
    // which ends in done and unloads this form.
    ov.disview();
    accept();
}

// Saving, Escape and the queued reject from activation all pass through here. The base call closes
// the dialog first and the form is unloaded last.
void zjasancard1::done(int r) {
    QDialog::done(r);
    forms::unload<zjasancard1>();
}

} // namespace gildfern
