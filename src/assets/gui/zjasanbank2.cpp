/*
 * Lists one account's transactions and takes new ones, with an optional copy into the open account
 * book. The overview's bankeditnum names the account: the constructor and Combo1_click set it up,
 * and viewdisbank reads it to fill the grid and the row keys that delete and edit depend on. A
 * save passes its checks in turn before anything is written, then lists again. The flag
 * jasanfrommain records who opened the window and decides what done does on closing.
 */
#include "assets/gui/zjasanbank2.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "assets/assetexport.h"
#include "assets/bankbook.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/assetlook.h"
#include "assets/gui/bookframe.h"
#include "assets/gui/zjasanbank3.h"
#include "assets/gui/zjasanbank4.h"
#include "assets/gui/zjasanbank5.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/records.h"
#include "books/gui/codeboxes.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

namespace {
// Used both to register the code box and to open the code view; the two calls must pass the same
// mode.
constexpr int registermode = 4; // this window's codeviewmode
}

void zjasanbank2::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasanbank2>(), opener);
}

void zjasanbank2::showfrommain(form* opener) {
    // Checked before the flag is set: returning afterwards would leave jasanfrommain at 1 with no
    // window whose done resets it.
    if (!recordsexist(assets::family::bank, opener)) return;
    // Set before showfrom because the constructor reads it to decide whether to take over the main
    // window's texts.
    md().jasanfrommain = 1;
    showfrom(opener);
}

zjasanbank2::zjasanbank2() {
    setObjectName(QStringLiteral("zjasanbank2"));
    setWindowTitle(QStringLiteral("Account transaction"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label9 = named(new QLabel(QStringLiteral("Account name:"), this), "Label9");
    Combo1 = named(new QComboBox(this), "Combo1");
    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    const char* words[4] = {"Delete", "Edit", "Excel", "Calc"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = Toolbar2->addAction(QString::fromLatin1(words[i]));
        a->setObjectName(QString::fromLatin1(words[i]));
        // Buttons count from 1, so "Delete" at i = 0 calls Toolbar2_click(1) and "Calc" at i = 3
        // calls it with 4. Reordering the words means changing the switch there too.
        connect(a, &QAction::triggered, this, [this, i] { Toolbar2_click(i + 1); });
    }
    top->addWidget(Label9);
    top->addWidget(Combo1, 1);
    top->addWidget(Toolbar2);
    outer->addLayout(top);
    flex = named(new flexgrid(this), "flex");
    flex->setnamecol(2, flexgrid::keepchars); // the payee
    flex->setfitwidth(true);
    outer->addWidget(flex, 1);
    Label1 = named(new QLabel(this), "Label1");
    outer->addWidget(Label1);

    auto* bottom = new QHBoxLayout;
    Frame2 = named(new QGroupBox(this), "Frame2");
    auto* entry = new QFormLayout(Frame2);
    DTPicker1 = datepicker(Frame2, "DTPicker1");
    Text9 = named(new QLineEdit(Frame2), "Text9");
    limitlength(Text9, 25);
    Text11 = named(new QLineEdit(Frame2), "Text11");
    Text12 = named(new QLineEdit(Frame2), "Text12");
    Text11->setAlignment(Qt::AlignRight);
    Text12->setAlignment(Qt::AlignRight);
    Text14 = named(new QPlainTextEdit(Frame2), "Text14");
    Text14->setTabChangesFocus(true);
    Text14->setFixedHeight(flexgrid::twips(900));
    entry->addRow(QStringLiteral("Date:"), DTPicker1);
    entry->addRow(QStringLiteral("Payee:"), Text9);
    entry->addRow(QStringLiteral("Deposit:"), Text11);
    entry->addRow(QStringLiteral("Payment:"), Text12);
    entry->addRow(QStringLiteral("Memo:"), Text14);
    bottom->addWidget(Frame2, 1);

    auto* right = new QVBoxLayout;
    bookframe b = makebookframe(this);
    Frame1 = b.frame;
    Check2 = b.check;
    combojangbu = b.books;
    Text13 = b.code;
    right->addWidget(Frame1);
    inputsave = named(new QPushButton(QStringLiteral("Save"), this), "inputsave");
    inputsave->setAutoDefault(false);
    Command1 = named(new QPushButton(QStringLiteral("Bank to bank transaction"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Search"), this), "Command2");
    for (QPushButton* p : {inputsave, Command1, Command2}) {
        p->setAutoDefault(false);
        right->addWidget(p);
    }
    bottom->addLayout(right);
    outer->addLayout(bottom);

    amountbox(Text11, numberform::withsign);
    amountbox(Text12, numberform::withsign);
    connect(inputsave, &QPushButton::clicked, this, &zjasanbank2::inputsave_click);
    connect(Command1, &QPushButton::clicked, this, [this] { zjasanbank4::showfrom(this); });
    connect(Command2, &QPushButton::clicked, this, [this] { zjasanbank5::showfrom(this); });
    connect(Combo1, &QComboBox::activated, this, &zjasanbank2::Combo1_click);
    connect(Check2, &QCheckBox::clicked, this, &zjasanbank2::Check2_click);
    connect(combojangbu, &QComboBox::activated, this, &zjasanbank2::combojangbu_click);
    // Each change is passed on to the main window's code, including the emptying of the box after
    // a save.
    connect(Text13, &QLineEdit::textChanged, this, [](const QString& t) { up().setcode(t); });
    registercodebox(registermode, Text13);
    Text13->installEventFilter(this);
    connect(DTPicker1, &QDateEdit::editingFinished, this, [this] { Text9->setFocus(); });
    assetentry::registerkeys(this, {Text9, Text11, Text12, Text13, Check2, inputsave, flex},
                             {[this] { flex_edit(); }, [this] { flex_delete(); },
                              [this] { inputsave_click(); }, [this] { opencodeview(); }});

    // ---- the load
    md().bankeditfrom = 1;
    DTPicker1->setDate(clock::today());
    viewjangbu();
    // The entry starts without a copy; activation enables the frame again if the stored tick asks
    // for it.
    setbookframeenabled(b, false);
    flex->setfocusrect(false);
    zjasanfrm& ov = forms::get<zjasanfrm>(); // loaded hidden when it is not open
    // Row 0 is the overview's header. Overview row r becomes combo index r - 1, the offset that
    // the next selection and Combo1_click both count on.
    for (int r = 1; r < ov.flex1->rows(); ++r)
        Combo1->addItem(ov.flex1->text(r, 1) + QLatin1Char('-') + ov.flex1->text(r, 2));
    Combo1->setCurrentIndex(ov.flex1->row() - 1);
    // Called directly because activated is emitted for a user's choice, not for setCurrentIndex.
    // This makes bankeditnum agree with the selected account and fills the grid.
    Combo1_click();
    if (md().jasanfrommain == 1) {
        if (const auto t = up().readtexts()) {
            Text9->setText(t->item.left(25));
            Text11->setText(t->income);
            Text12->setText(t->expense);
        }
    }
}

void zjasanbank2::activation() {
    // Set again on activation, as the editor asks this value which window holds its transaction
    // key; 2 stands for the search window.
    md().bankeditfrom = 1;
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label9, Frame1, Frame2, Check2}) {
        paint::back(w, u[41]);
        paint::fore(w, u[42]);
    }
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        paint::fore(l, u[42]);
    }
    paint::back(Command1, u[6]);
    paint::back(Command2, u[6]);
    assetlook::paintgrid(flex);
    guardedalone([&] {
        viewdisbank();
        // Ticked when it was ticked last time; the box is never unticked here.
        if (assets::readsavebox(md().setupconn, 1) == 1) Check2->setChecked(true);
        // setChecked does not emit clicked, so the handler is run by hand to enable or disable the
        // book list and code box to match.
        Check2_click();
    });
    Text9->setFocus();
}

void zjasanbank2::viewjangbu() {
    fillbooks(combojangbu);
}

// Index i belongs to key i + 1, as entry 0 is skipped: the third account, index 2, takes
// bankidx[3]. No selection or an index past the keys changes nothing. The key goes into the
// overview, where viewdisbank and inputsave_click pick it up.
void zjasanbank2::Combo1_click() {
    const int i = Combo1->currentIndex();
    const auto& keys = md().bankidx;
    if (i < 0 || size_t(i + 1) >= keys.size()) return;
    forms::get<zjasanfrm>().bankeditnum = keys[size_t(i + 1)];
    guardedalone([&] { viewdisbank(); });
}

// Reads the whole register before touching the grid, so if the read throws, the old rows and their
// keys still belong together. Callers wrap it for that case.
void zjasanbank2::viewdisbank() {
    const std::int64_t bank = forms::get<zjasanfrm>().bankeditnum;
    const bool newest = up().sortrecent().value_or(false);
    const assets::registerview v = assets::readregister(md().setupconn, bank, newest, md().moneyformat);
    assetlook::fill(flex, assets::registerformat, v.cells);
    listed = int(v.keys.size());
    // Shifted by one to match the grid: three transactions give four entries, with 0 unused and
    // rows 1 to 3 holding keys. listed is then 3, and a row below them has no key.
    bankrowidx.assign(v.keys.size() + 1, 0);
    for (size_t r = 0; r < v.keys.size(); ++r)
        bankrowidx[r + 1] = v.keys[r];
    Label1->setText(QStringLiteral("Balance : ") + v.balance.format(md().moneyformat));
    setWindowTitle(v.caption());
}

void zjasanbank2::Check2_click() {
    // The braces fill a bookframe by position: frame, check, books, code.
    setbookframeenabled({Frame1, Check2, combojangbu, Text13}, Check2->isChecked());
    // Written on each call, so the tick is remembered for the next opening; activation reads it
    // back under the same number, 1.
    guardedalone([&] { assets::storesavebox(md().setupconn, 1, Check2->isChecked() ? 1 : 0); });
}

void zjasanbank2::combojangbu_click() {
    choosebook(combojangbu);
}

// Checks run from cheapest to dearest: date, entry, ledger code, then balances. The first refusal
// stops the save with the boxes untouched. The account itself is only confirmed by the write.
void zjasanbank2::inputsave_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    assets::banktx tx;
    assets::refusal no = assets::checkentry(Text9->text(), Text11->text(), Text12->text(), tx);
    std::optional<assets::ledgercopy> copy;
    if (!no && Check2->isChecked()) {
        const auto c = checkcopycode(Text13);
        if (!c) return; // the check could not run: told, and nothing is written
        no = c->no;
        // An accepted entry has a deposit or a payment, so the copy takes the deposit if there is
        // one, else the payment. It carries the code as returned by the check, not as typed.
        if (!no) copy = assets::ledgercopy{*day, Text9->text(), tx.in ? *tx.in : *tx.out, c->stored};
    }
    if (no) {
        msgbox::ok(no.message);
        // The deposit box is the fallback for a refusal that names none of the boxes listed.
        QWidget* focus = no.focus == assets::box::payee     ? static_cast<QWidget*>(Text9)
                         : no.focus == assets::box::payment ? static_cast<QWidget*>(Text12)
                         : no.focus == assets::box::code    ? static_cast<QWidget*>(Text13)
                         : no.focus == assets::box::book    ? static_cast<QWidget*>(combojangbu)
                                                            : static_cast<QWidget*>(Text11);
        focus->setFocus();
        return;
    }
    tx.banknum = forms::get<zjasanfrm>().bankeditnum;
    tx.day = *day;
    tx.memo = Text14->toPlainText();
    // Two layers: an empty optional means the check could not run, while a value that tests true
    // is a refusal with its message. Both end the save.
    const auto big = guarded([&] { return assets::checkbalances(md().setupconn, {tx}); });
    if (!big) return;
    if (*big) {
        msgbox::ok(big->message);
        (tx.in ? Text11 : Text12)->setFocus();
        return;
    }
    // The transaction and its copy go in one call; the copy is aimed at the book open in the main
    // window, the one the code was checked against. Without a tick, copy is empty.
    const auto known = guarded([&] {
        return assets::writebank(md().setupconn, {tx}, copy, {md().jangbuconn.path(), md().databasekey()});
    });
    if (!known) return;
    if (!*known) {
        msgbox::ok(assets::createfirst(assets::family::bank));
        return;
    }
    // The date stays, so several entries for one day can follow each other. The code is cleared
    // only if it was used.
    for (QLineEdit* t : {Text9, Text11, Text12})
        t->clear();
    Text14->clear();
    if (Check2->isChecked()) Text13->clear();
    Text9->setFocus();
    guardedalone([&] { viewdisbank(); });
}

bool zjasanbank2::istransactionrow(int r) const {
    return r >= 1 && r <= listed;
}

void zjasanbank2::flex_delete() {
    const int r = flex->row();
    // The header, the total row and no selection have no key in bankrowidx, so they must be turned
    // away before it is indexed.
    if (!istransactionrow(r)) return;
    if (msgbox::okcancel(QStringLiteral("Are you sure you want to delete number ") + flex->text(r, 0) +
                             QLatin1Char('?'),
                         QStringLiteral("Delete")) != msgbox::answer::ok)
        return;
    // One guarded step: if the delete throws, the list is not read again and still shows the row.
    guardedalone([&] {
        assets::deletebanktx(md().setupconn, bankrowidx[size_t(r)]);
        viewdisbank();
    });
}

void zjasanbank2::flex_edit() {
    const int r = flex->row();
    if (!istransactionrow(r)) return;
    // Must be set before the editor opens, since it fetches the key from here. The editor itself
    // calls viewdisbank after a save.
    thiseditnum = bankrowidx[size_t(r)];
    zjasanbank3::showfrom(this);
}

void zjasanbank2::Toolbar2_click(int button) {
    switch (button) {
    case 1:
        flex_delete();
        break;
    case 2:
        flex_edit();
        break;
    case 3:
        // Any row below the header will do, the total included, because the whole grid is exported
        // under the window title set by viewdisbank.
        if (flex->row() >= 1) assets::make_asset_excel(windowTitle(), assetlook::texts(flex));
        break;
    case 4:
        launcher::calculatorortell();
        break;
    }
}

void zjasanbank2::opencodeview() {
    showcodeview(registermode, inputsave, this);
}

bool zjasanbank2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text13 && event->type() == QEvent::FocusIn && md().autocodeview != 0) {
        // Queued so that the focus change is finished before the code view opens; opening it
        // inside the filter would interrupt the event, which still goes to the base class below.
        QMetaObject::invokeMethod(
            this, [this] { opencodeview(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Opened from the main window, it only resets the flag; otherwise it hands control back to the
// overview. The flag has to be cleared here, or the next opening from the overview would count as
// one from the main window.
void zjasanbank2::done(int r) {
    QDialog::done(r);
    if (md().jasanfrommain == 1)
        md().jasanfrommain = 0;
    else
        returnjasan();
    forms::unload<zjasanbank2>();
}

} // namespace gildfern
