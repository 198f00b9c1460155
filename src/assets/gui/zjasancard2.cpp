/*
 * Builds the register window and keeps its two grids, its entry boxes and the shared selection in
 * step. Choosing a card stores its key in the overview's cardeditnum; viewdisbank reads that key
 * back, lists the purchases and then calls detail_card for the quotas of the selected row. The row
 * keys go into listidx and into md()'s settleidx and quotaidx, with a filler at entry 0 so that
 * grid row r is entry r; the settlement window and the quota editor find their rows through the
 * md() vectors. Two fields steer the date and list handlers: loadnow holds back list reads during
 * the load, and paydaymode tells which day the quota schedule is built on.
 */
#include "assets/gui/zjasancard2.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "assets/cardexport.h"
#include "assets/gui/assetlook.h"
#include "assets/gui/bookframe.h"
#include "assets/gui/zjasancard3.h"
#include "assets/gui/zjasancard4.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/records.h"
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
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace gildfern {

void zjasancard2::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasancard2>(), opener);
}

// The flag is set before the window is built because activation reads it to prefill the payee and
// payment, and done reads it to choose the way back. Without a card record the method returns
// before touching the flag.
void zjasancard2::showfrommain(form* opener) {
    if (!recordsexist(assets::family::card, opener)) return;
    md().jasanfrommain = 1;
    showfrom(opener);
}

zjasancard2::zjasancard2() {
    setObjectName(QStringLiteral("zjasancard2"));
    setWindowTitle(QStringLiteral("Card/Check transaction"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = named(new QLabel(QStringLiteral("Name:"), this), "Label1");
    Combo1 = named(new QComboBox(this), "Combo1");
    Combo3 = named(new QComboBox(this), "Combo3");
    Combo3->addItems({QStringLiteral("not settled"), QStringLiteral("show all")});
    Combo4 = named(new QComboBox(this), "Combo4");
    Command1 = named(new QPushButton(QStringLiteral("Settle all"), this), "Command1");
    Command1->setAutoDefault(false);
    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    const char* words2[3] = {"Delete", "Excel", "Calc"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = Toolbar2->addAction(QString::fromLatin1(words2[i]));
        a->setObjectName(QString::fromLatin1(words2[i]));
        // The handlers count buttons from 1, so the position in the word list decides the action:
        // "Delete" is 1, "Excel" 2 and "Calc" 3. Reordering the words without the handler would
        // swap the actions.
        connect(a, &QAction::triggered, this, [this, i] { Toolbar2_click(i + 1); });
    }
    top->addWidget(Label1);
    top->addWidget(Combo1, 1);
    top->addWidget(plainlabel(QStringLiteral("Condition:"), this));
    top->addWidget(Combo3);
    top->addWidget(plainlabel(QStringLiteral("Settled date:"), this));
    top->addWidget(plainlabel(QStringLiteral("Until"), this));
    top->addWidget(Combo4);
    top->addWidget(Command1);
    top->addWidget(Toolbar2);
    outer->addLayout(top);
    flex = named(new flexgrid(this), "flex");
    flex->setnamecol(2, flexgrid::keepchars); // the payee
    outer->addWidget(flex, 1);

    auto* bottom = new QHBoxLayout;
    Frame2 = named(new QGroupBox(QStringLiteral("Card/Check transaction"), this), "Frame2");
    auto* entry = new QFormLayout(Frame2);
    DTPicker1 = datepicker(Frame2, "DTPicker1");
    Text1 = named(new QLineEdit(Frame2), "Text1");
    limitlength(Text1, 25);
    Text2 = named(new QLineEdit(Frame2), "Text2");
    Text3 = named(new QLineEdit(Frame2), "Text3");
    Text2->setAlignment(Qt::AlignRight);
    Text3->setAlignment(Qt::AlignRight);
    Combo2 = named(new QComboBox(Frame2), "Combo2");
    Text4 = named(new QPlainTextEdit(Frame2), "Text4");
    Text4->setTabChangesFocus(true);
    Text4->setFixedHeight(flexgrid::twips(700));
    DTPicker2 = datepicker(Frame2, "DTPicker2");
    entry->addRow(QStringLiteral("Transaction date:"), DTPicker1);
    entry->addRow(QStringLiteral("Payee:"), Text1);
    entry->addRow(QStringLiteral("Payment:"), Text2);
    entry->addRow(QStringLiteral("service charge:"), Text3);
    entry->addRow(QStringLiteral("Division:"), Combo2);
    entry->addRow(QStringLiteral("Memo:"), Text4);
    entry->addRow(QStringLiteral("Settling date:"), DTPicker2);
    inputsave = named(new QPushButton(QStringLiteral("Save"), Frame2), "inputsave");
    inputsave->setAutoDefault(false);
    entry->addRow(inputsave);
    bottom->addWidget(Frame2);
    auto* right = new QVBoxLayout;
    Label12 = named(new QLabel(QStringLiteral("Quota description:"), this), "Label12");
    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    const char* words1[3] = {"Settle", "Edit", "Excel"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = Toolbar1->addAction(QString::fromLatin1(words1[i]));
        a->setObjectName(QString::fromLatin1(words1[i]));
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_click(i + 1); });
    }
    auto* quotatop = new QHBoxLayout;
    quotatop->addWidget(Label12, 1);
    quotatop->addWidget(Toolbar1);
    right->addLayout(quotatop);
    flex2 = named(new flexgrid(this), "flex2");
    right->addWidget(flex2, 1);
    bottom->addLayout(right, 1);
    outer->addLayout(bottom, 1);

    amountbox(Text2, numberform::withsign);
    amountbox(Text3, numberform::withsign);
    connect(Combo1, &QComboBox::activated, this, &zjasancard2::Combo1_click);
    connect(Combo3, &QComboBox::activated, this, &zjasancard2::Combo3_click);
    connect(Combo4, &QComboBox::activated, this, &zjasancard2::Combo4_click);
    connect(Command1, &QPushButton::clicked, this, &zjasancard2::Command1_click);
    connect(inputsave, &QPushButton::clicked, this, &zjasancard2::inputsave_click);
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { DTPicker1_change(); });
    connect(DTPicker2, &QDateEdit::dateChanged, this, [this] { DTPicker2_change(); });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Text2->setFocus(); });
    connect(Text2, &QLineEdit::returnPressed, this, [this] { Text3->setFocus(); });
    connect(Text3, &QLineEdit::returnPressed, this, [this] { Combo2->setFocus(); });
    // The plain caption is set first because detail_card returns early when there are no quotas
    // and then leaves Label12 as it finds it.
    connect(flex, &flexgrid::currentchanged, this, [this](int, int) {
        setlabel12();
        detail_card();
    });
    connect(flex, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            flex->swallowkey();
            flex_delete(true);
        }
    });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { inputsave_click(); });

    // ---- the load
    loadnow = 1;
    // Fills months before anything lists purchases: viewdisbank asks months for the cutoff that
    // belongs to Combo4's index.
    combosavepay();
    Combo3->setCurrentIndex(0);
    // With loadnow at 1 this just sets the state of Command1. The list is first read further down,
    // by Combo1_click, once a card is chosen.
    Combo3_click();
    Combo2->addItem(QStringLiteral("Full payment"));
    // An item's index is its number of months: 0 is full payment, 3 is three quotas.
    // inputsave_click stores the index itself as halbu, so no item may be inserted or reordered
    // here.
    for (int k = 1; k <= 60; ++k)
        Combo2->addItem(QString::number(k) + QStringLiteral("개월"));
    Combo2->setCurrentIndex(0);
    flex->setfocusrect(false);
    flex2->setfocusrect(false);
    zjasanfrm& ov = forms::get<zjasanfrm>(); // loaded hidden when it is not open
    // Item i comes from overview row i + 1, and Combo1_click looks up cardidx at i + 1 as well, so
    // the items have to keep the order of the overview's rows.
    for (int r = 1; r < ov.flex2->rows(); ++r)
        Combo1->addItem(ov.flex2->text(r, 2));
    // Overview row 1 becomes item 0; a selection on the header row gives -1, and Combo1_click then
    // returns without listing. Setting the index from code does not emit activated, which is why
    // the handler is called by hand.
    Combo1->setCurrentIndex(ov.flex2->row() - 1);
    Combo1_click();
    // Mode 5 makes DTPicker2_change return at once, so today's date is a mere starting value here
    // and builds no schedule. DTPicker1_change below computes the real settling date.
    paydaymode = 5;
    {
        const QSignalBlocker b(DTPicker2);
        DTPicker2->setDate(clock::today());
    }
    DTPicker2_change();
    paydaymode = 0;
    {
        // QDateEdit emits dateChanged only when the date really changes. Blocking the signal and
        // calling the handler directly makes it run exactly once, whatever date the picker held.
        const QSignalBlocker b(DTPicker1);
        DTPicker1->setDate(clock::today());
    }
    DTPicker1_change();
    loadnow = 0;
}

void zjasancard2::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        paint::fore(l, u[42]);
    }
    paint::back(Frame2, u[41]);
    paint::fore(Frame2, u[42]);
    paint::back(Command1, u[6]);
    assetlook::paintgrid(flex);
    assetlook::paintgrid(flex2);
    if (md().jasanfrommain == 1) {
        // The text is cut to the 25 that the constructor also sets as the limit of Text1.
        if (const auto t = up().readtexts()) {
            Text1->setText(wholecharacters(t->item.left(25)));
            Text2->setText(t->expense);
        }
    }
    setlabel12();
    guardedalone([&] { detail_card(); });
    Text1->setFocus();
}

void zjasancard2::setlabel12() {
    Label12->setText(QStringLiteral("View Quota description of num ") + flex->text(flex->row(), 0));
}

// Rebuilds the month choices from today's date. months and the items of Combo4 must be replaced
// together, since viewdisbank turns the combo's index into a cutoff through months. The refill
// does not emit activated, so the list is not read again.
void zjasancard2::combosavepay() {
    months = assets::makeuntilmonths(clock::today());
    Combo4->clear();
    Combo4->addItems(months.items);
    Combo4->setCurrentIndex(months.selected);
}

// "Settle all" is offered only under the "not settled" condition, item 0. The purchases are listed
// again unless the load is still running.
void zjasancard2::Combo3_click() {
    Command1->setEnabled(Combo3->currentIndex() == 0);
    if (loadnow != 1) guardedalone([&] { viewdisbank(); });
}

void zjasancard2::Combo4_click() {
    if (loadnow != 1) guardedalone([&] { viewdisbank(); });
}

// Switches to another card in a fixed order: the settling terms are read first, and cardeditnum
// changes only after that read succeeded, so viewdisbank and inputsave_click never work with a
// card whose terms could not be read. The caption is reset up front, and an index without a key in
// cardidx ends the method there.
void zjasancard2::Combo1_click() {
    Label12->setText(QStringLiteral("Quota description"));
    const int i = Combo1->currentIndex();
    const auto& keys = md().cardidx;
    if (i < 0 || size_t(i + 1) >= keys.size()) return;
    zjasanfrm& ov = forms::get<zjasanfrm>();
    const std::int64_t before = ov.cardeditnum;
    const auto s = guarded([&] { return assets::readsettling(md().setupconn, keys[size_t(i + 1)]); });
    if (!s) {
        // The chosen card's terms are unknown: no purchase is entered under the previous card's.
        const auto at = std::find(keys.begin() + 1, keys.end(), before);
        const QSignalBlocker block(Combo1);
        // The search starts behind the filler entry, and the final - 1 turns an entry back into a
        // combo index: a previous card at entry 3 selects item 2. If its key is no longer there,
        // nothing is selected.
        Combo1->setCurrentIndex(at == keys.end() ? -1 : int(at - keys.begin()) - 1);
        return;
    }
    ov.cardeditnum = keys[size_t(i + 1)];
    if (*s) {
        settling = **s;
        md().cardpayday = (*s)->S;
    }
    guardedalone([&] { viewdisbank(); });
    // The settling date depends on the card's terms, so it and the schedule are worked out again
    // for the transaction date already entered.
    DTPicker1_change();
}

// Reads the purchases of the current card up to the chosen month and refreshes everything that
// hangs on the list. It is called after each save, delete, edit or settlement, also from
// zjasancard3 and zjasancard4.
void zjasancard2::viewdisbank() {
    const std::int64_t card = forms::loaded<zjasanfrm>() ? forms::get<zjasanfrm>().cardeditnum : 0;
    // The card and cutoff are remembered because viewallcard in zjasancard4 reads its rows with
    // them. It thus settles what this list showed, even though the controls may have moved since.
    listcard = card;
    listcutoff = months.cutoff(Combo4->currentIndex());
    const assets::cardlist l =
        assets::readcardlist(md().setupconn, card, listcutoff, Combo3->currentIndex() == 0,
                             up().sortrecent().value_or(false), md().moneyformat);
    assetlook::fill(flex, assets::cardlistformat, l.cells);
    if (l.cells.empty()) flex->setrows(1);
    listidx.assign(1, 0);
    listidx.insert(listidx.end(), l.listidx.begin(), l.listidx.end());
    // Keys 17 and 23 become {0, 17, 23} with settlecount 2; viewallcard starts at entry 1 and
    // skips the filler.
    md().settleidx.assign(1, 0);
    md().settleidx.insert(md().settleidx.end(), l.settleidx.begin(), l.settleidx.end());
    md().settlecount = int(l.settleidx.size());
    setWindowTitle(QStringLiteral(" Card/Check transaction  "));
    // Comes last, since it looks up the selected row in the listidx just rebuilt.
    detail_card();
}

// With three purchases listidx has four entries, so rows 1 to 3 pass, while the header and any row
// behind the purchases are refused. Callers test this before indexing listidx.
bool zjasancard2::isgrouprow(int r) const {
    return r >= 1 && size_t(r) < listidx.size();
}

// Shows the quotas of the selected row. Whether it is a full payment is read from the text in
// column 9, so that wording must match what the list holds. For a row that is no purchase, v stays
// empty: flex2 gets no data and quotaidx shrinks to its filler, so no quota of the previous row
// can be picked by mistake.
void zjasancard2::detail_card() {
    const int R = flex->row();
    const bool full = flex->text(R, 9) == QStringLiteral("Full payment");
    assets::quotaview v;
    if (isgrouprow(R)) v = assets::readquotas(md().setupconn, listidx[size_t(R)], full, md().moneyformat);
    assetlook::fill(flex2, assets::quotagridformat, v.cells);
    auto& q = md().quotaidx;
    q.assign(1, 0);
    q.insert(q.end(), v.keys.begin(), v.keys.end());
    if (v.cells.empty()) return;
    Label12->setText((full ? QStringLiteral("View transaction num ") : QStringLiteral("View Quota num ")) +
                     flex->text(R, 0) + QStringLiteral(" ") + QStringLiteral("        Total amount used: ") +
                     flex->text(R, 3));
}

// Puts the settling date computed from the transaction date into DTPicker2. The signal is blocked
// and the handler called once by hand, so the schedule is rebuilt even when the date stays the
// same.
void zjasancard2::savepayday() {
    payddd = assets::settlingdate(DTPicker1->taken(), settling);
    {
        const QSignalBlocker b(DTPicker2);
        DTPicker2->setDate(payddd);
    }
    DTPicker2_change();
}

// Mode 0 lasts just for this calculation and bases the schedule on the card's own settling day.
// Leaving mode 1 behind means that a later change the user makes to DTPicker2 counts as a chosen
// date.
void zjasancard2::DTPicker1_change() {
    paydaymode = 0;
    savepayday();
    paydaymode = 1;
}

// Rebuilds payschedule. In mode 0 it starts from the computed date with the card's day settling.S;
// in mode 1 it starts from the date in the picker and repeats that date's day, so choosing 10
// March passes 10 as the day. Mode 5 leaves the schedule alone.
void zjasancard2::DTPicker2_change() {
    if (paydaymode == 5) return;
    if (paydaymode == 0)
        payschedule = assets::schedule(payddd, settling.S);
    else
        payschedule = assets::schedule(DTPicker2->taken(), DTPicker2->taken().day());
}

// Checks and saves the purchase in the entry boxes. Both dates are taken before anything else,
// then checkpurchase fills p from the texts; each refusal leaves the entries in place, and those
// that name a box put the focus there.
void zjasancard2::inputsave_click() {
    const auto day1 = dateof(DTPicker1);
    if (!day1) return;
    const auto day2 = dateof(DTPicker2);
    if (!day2) return;
    assets::purchase p;
    const assets::purchasecheck no = assets::checkpurchase(Text1->text(), Text2->text(), Text3->text(), p);
    if (no) {
        msgbox::ok(no.message);
        (no.box == 1 ? Text1 : no.box == 2 ? Text2 : Text3)->setFocus();
        return;
    }
    p.cardnum = forms::get<zjasanfrm>().cardeditnum;
    p.cardday = *day1;
    p.halbu = Combo2->currentIndex();
    p.memo = Text4->toPlainText();
    // The later dates come from the schedule, while the first is the one in DTPicker2. The
    // fallback for an empty schedule makes sure that entry 0 exists before it is assigned.
    p.dates = payschedule;
    if (p.dates.empty()) p.dates = {*day2};
    p.dates[0] = *day2;
    // Runs after halbu is set because the shares depend on the number of quotas as well as on the
    // amounts.
    if (const auto big = assets::checkshares(p, money::decimalsof(md().moneyformat))) {
        msgbox::ok(big.message);
        (big.box == 2 ? Text2 : Text3)->setFocus();
        return;
    }
    const auto saved =
        guarded([&] { return assets::savepurchase(md().setupconn, p, money::decimalsof(md().moneyformat)); });
    // An empty result means the save did not go through, while 0 is answered with the request to
    // create a card first. The boxes are cleared in neither case, so the entry can be repeated.
    if (!saved) return;
    if (*saved == 0) {
        msgbox::ok(assets::createfirst(assets::family::card));
        return;
    }
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();
    Text1->setFocus();
    guardedalone([&] { viewdisbank(); });
    Combo2->setCurrentIndex(0);
}

// fromkey just shapes the question. The division text is taken before the question is asked and
// decides which kind of purchase deletepurchase removes; the list is read again only once that
// call has returned.
void zjasancard2::flex_delete(bool fromkey) {
    const int R = flex->row();
    if (!isgrouprow(R)) return;
    const QString division = flex->text(R, 9);
    if (msgbox::okcancel(assets::deletepurchasequestion(flex->text(R, 0), division, fromkey),
                         QStringLiteral("Delete")) != msgbox::answer::ok)
        return;
    guardedalone([&] {
        assets::deletepurchase(md().setupconn, listidx[size_t(R)],
                               division == QStringLiteral("Full payment"));
        viewdisbank();
    });
}

// More than one row means that something stands below the header. settlemode has to be set before
// showfrom, because the constructor of zjasancard4 reads it to choose between one quota and the
// whole list.
void zjasancard2::Command1_click() {
    if (flex->rows() > 1) {
        md().settlemode = 2;
        zjasancard4::showfrom(this);
    } else {
        msgbox::ok(QStringLiteral("No data to settle!"));
    }
}

void zjasancard2::Toolbar1_click(int button) {
    const int r = flex2->row();
    // The last row is the total, so three quotas give five rows and rows 1 to 3 count as quotas.
    const bool quotarow = r >= 1 && r < flex2->rows() - 1;
    if (button == 1) {
        if (!quotarow) return;
        if (flex2->text(r, 1) != QStringLiteral("Not settled")) {
            msgbox::ok(QStringLiteral("Settlement already complete!"));
            return;
        }
        md().settlemode = 1;
        zjasancard4::showfrom(this);
    } else if (button == 2) {
        // Only a quota of the shown purchase: the header and total rows name no quota of it.
        if (quotarow) zjasancard3::showfrom(this);
    } else if (button == 3) {
        if (flex2->rows() > 1)
            assets::make_quota_excel(
                assets::quotaexceltitle(flex2->rows(), flex->text(flex->row(), 0), Combo1->currentText()),
                assetlook::texts(flex2));
    }
}

void zjasancard2::Toolbar2_click(int button) {
    if (button == 1)
        flex_delete(false);
    else if (button == 2) {
        if (flex->row() >= 1)
            assets::make_card_excel(windowTitle() + QStringLiteral("  [Name:") + Combo1->currentText() +
                                        QLatin1Char(']'),
                                    assetlook::texts(flex));
    } else if (button == 3)
        launcher::calculatorortell();
}

// The flag set by showfrommain picks the way back: it is cleared after a start from the main
// window, otherwise returnjasan is called. The unload stays last because it gives up this window;
// the next showfrom builds it anew and runs the load again.
void zjasancard2::done(int r) {
    QDialog::done(r);
    if (md().jasanfrommain == 1)
        md().jasanfrommain = 0;
    else
        returnjasan();
    forms::unload<zjasancard2>();
}

} // namespace gildfern
