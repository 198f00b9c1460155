/*
 * Takes the entry of a transfer between two bank accounts and writes it. The constructor fills
 * both account lists from the rows of the register's grid, so a list position plus one is the slot
 * of the same account in md().bankidx, and the save turns positions back into keys that way. The
 * save runs in fixed stages: the entry becomes rows, the optional ledger copy is checked, then the
 * balances, and only then does one call write everything. A refusal at any stage leaves the window
 * open with its contents; a successful write closes it, and closing unloads the form.
 */
#include "assets/gui/zjasanbank4.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "assets/bankbook.h"
#include "assets/gui/bookframe.h"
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
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace gildfern {

namespace {
// Registers Text13 in the constructor and opens the code view in opencodeview; both calls must use
// the same number.
constexpr int transfermode = 9; // this window's codeviewmode
}

void zjasanbank4::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasanbank4>(), opener);
}

zjasanbank4::zjasanbank4() {
    setObjectName(QStringLiteral("zjasanbank4"));
    setWindowTitle(QStringLiteral("Bank to bank transaction"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    resize(flexgrid::twips(5280), flexgrid::twips(4830));
    auto* outer = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    DTPicker1 = datepicker(this, "DTPicker1");
    Text9 = named(new QLineEdit(this), "Text9");
    limitlength(Text9, 25);
    Combo1 = named(new QComboBox(this), "Combo1");
    Combo2 = named(new QComboBox(this), "Combo2");
    Text11 = named(new QLineEdit(this), "Text11");
    Text1 = named(new QLineEdit(this), "Text1");
    Text11->setAlignment(Qt::AlignRight);
    Text1->setAlignment(Qt::AlignRight);
    Text14 = named(new QPlainTextEdit(this), "Text14");
    Text14->setTabChangesFocus(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    tahoma.setBold(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Text9, Text11, Text1, Text14}) {
        w->setFont(tahoma);
        paint::back(w, colours::rgb(255, 255, 255));
        paint::fore(w, colours::rgb(128, 128, 255));
    }
    f->addRow(QStringLiteral("Date:"), DTPicker1);
    f->addRow(QStringLiteral("Payee:"), Text9);
    f->addRow(QStringLiteral("From account:"), Combo1);
    f->addRow(QStringLiteral("To account:"), Combo2);
    f->addRow(QStringLiteral("Transfer amount:"), Text11);
    f->addRow(QStringLiteral("service charge:"), Text1);
    f->addRow(QStringLiteral("Memo:"), Text14);
    outer->addLayout(f);
    bookframe b = makebookframe(this);
    Frame1 = b.frame;
    Check2 = b.check;
    combojangbu = b.books;
    Text13 = b.code;
    // This window's code label is lower case.
    if (auto* fl = qobject_cast<QFormLayout*>(Frame1->layout()))
        if (auto* l = qobject_cast<QLabel*>(fl->labelForField(Text13))) l->setText(QStringLiteral("code:"));
    outer->addWidget(Frame1);
    inputsave = named(new QPushButton(QStringLiteral("Save"), this), "inputsave");
    inputsave->setAutoDefault(false);
    outer->addWidget(inputsave);

    amountbox(Text11, numberform::withsign);
    amountbox(Text1, numberform::withsign);
    connect(inputsave, &QPushButton::clicked, this, &zjasanbank4::inputsave_click);
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        setbookframeenabled({Frame1, Check2, combojangbu, Text13}, on);
    });
    connect(combojangbu, &QComboBox::activated, this, [this] { choosebook(combojangbu); });
    // The code is passed on at each change, not at the save, so closing the window without saving
    // does not put the earlier code back.
    connect(Text13, &QLineEdit::textChanged, this, [](const QString& t) { up().setcode(t); });
    registercodebox(transfermode, Text13);
    Text13->installEventFilter(this);
    connect(DTPicker1, &QDateEdit::editingFinished, this, [this] { Text9->setFocus(); });
    connect(Text9, &QLineEdit::returnPressed, this, [this] { Text11->setFocus(); });
    connect(Text11, &QLineEdit::returnPressed, this, [this] { Text1->setFocus(); });
    // The code box is a stop only while the ledger copy is ticked; otherwise Return goes straight
    // to Save.
    connect(Text1, &QLineEdit::returnPressed, this, [this] {
        if (Check2->isChecked())
            Text13->setFocus();
        else
            inputsave->setFocus();
    });
    connect(Text13, &QLineEdit::returnPressed, this, [this] { inputsave->setFocus(); });
    auto key = [this](int k, std::function<void()> fn) {
        auto* s = new QShortcut(QKeySequence(k), this);
        connect(s, &QShortcut::activated, this, std::move(fn));
    };
    key(Qt::Key_F5, [this] { inputsave_click(); });
    key(Qt::Key_F7, [this] { opencodeview(); });

    // ---- the load
    DTPicker1->setDate(clock::today());
    viewjangbu();
    // The frame starts disabled, and from then on only a toggle of Check2 changes that.
    setbookframeenabled(b, false);
    const zjasanfrm& ov = forms::get<zjasanfrm>();
    // Grid row 0 is left out, so the item at position i comes from row i + 1. The save relies on
    // this order.
    for (QComboBox* c : {Combo1, Combo2}) {
        for (int r = 1; r < ov.flex1->rows(); ++r)
            c->addItem(ov.flex1->text(r, 1) + QLatin1Char('-') + ov.flex1->text(r, 2));
        // Row 3 of the register gives position 2 in both lists, so both start on the same account.
        // A current row of 0 gives -1, which selects nothing.
        c->setCurrentIndex(ov.flex1->row() - 1);
    }
}

void zjasanbank4::viewjangbu() {
    fillbooks(combojangbu);
}

// The colours are read from md() again at each activation, so a changed colour set shows without
// building the window anew.
void zjasanbank4::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    paint::back(Frame1, u[41]);
    for (QWidget* w : std::initializer_list<QWidget*>{Check2}) {
        paint::back(w, u[41]);
        paint::fore(w, u[42]);
    }
    // The search goes down through all levels, so the captions inside Frame1 are coloured too.
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        paint::fore(l, u[42]);
    }
    Text9->setFocus();
}

void zjasanbank4::inputsave_click() {
    const auto day = dateof(DTPicker1);
    // A date box that gives no date ends the save before any other box is read.
    if (!day) return;
    assets::transferentry e;
    e.day = *day;
    e.payee = Text9->text();
    e.amount = Text11->text();
    e.charge = Text1->text();
    e.memo = Text14->toPlainText();
    const auto& keys = md().bankidx;
    // Position 0 reads slot 1, as slot 0 belongs to no list entry. With three accounts there are
    // four slots: position 2 reads slot 3, and position 3 would be turned away. The test for a
    // negative position has to come first, since -1 plus 1 would read slot 0. No valid choice
    // gives an empty value, which checktransfer receives as it is.
    auto chosen = [&](QComboBox* c) -> std::optional<std::int64_t> {
        const int i = c->currentIndex();
        if (i < 0 || size_t(i + 1) >= keys.size()) return std::nullopt;
        return keys[size_t(i + 1)];
    };
    e.from = chosen(Combo1);
    e.to = chosen(Combo2);
    assets::transferrows rows;
    // Amount and charge go in as typed text; the check fills rows, which the later stages use, so
    // it must come before them.
    assets::refusal no = assets::checktransfer(e, rows);
    std::optional<assets::ledgercopy> copy;
    // The code is checked only once the transfer itself has passed, so the user gets one message
    // at a time and the transfer's comes first.
    if (!no && Check2->isChecked()) {
        const auto c = checkcopycode(Text13);
        if (!c) return; // the check could not run: told, and nothing is written
        no = c->no;
        // The ledger copy takes the total that checktransfer worked out, not the amount typed.
        // With the box unticked, copy stays empty and goes to writebank that way.
        if (!no) copy = assets::ledgercopy{e.day, e.payee, rows.total, c->stored};
    }
    if (no) {
        msgbox::ok(no.message);
        switch (no.focus) {
        case assets::box::payee:
            Text9->setFocus();
            break;
        case assets::box::amount:
            Text11->setFocus();
            break;
        case assets::box::charge:
            Text1->setFocus();
            break;
        case assets::box::code:
            Text13->setFocus();
            break;
        case assets::box::book:
            combojangbu->setFocus();
            break;
        default:
            break; // the account checks leave the focus
        }
        return;
    }
    // Two answers in one: an empty outer value means the check itself failed, a filled inner one
    // is a refusal with its message.
    const auto big = guarded([&] { return assets::checkbalances(md().setupconn, rows.rows); });
    if (!big) return;
    if (*big) {
        msgbox::ok(big->message);
        Text11->setFocus();
        return;
    }
    // Here too the outer value tells whether the call ran through and the inner one whether the
    // accounts were still there. The ledger's path and key go along because its item belongs to
    // the same transaction as the bank rows.
    const auto known = guarded([&] {
        return assets::writebank(md().setupconn, rows.rows, copy,
                                 {md().jangbuconn.path(), md().databasekey()});
    });
    if (!known) return;
    if (!*known) {
        // An account deleted meanwhile: nothing was written, and the window stays.
        msgbox::ok(assets::createfirst(assets::family::bank));
        return;
    }
    // This ends in done, which unloads the form, so nothing that uses the window may follow.
    accept();
}

void zjasanbank4::opencodeview() {
    showcodeview(transfermode, inputsave, this);
}

// Opening is queued so that the focus change is finished before another window takes the focus.
// The event is still passed on, as the box needs it. With autocodeview at 0 the view opens by F7
// alone.
bool zjasanbank4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text13 && event->type() == QEvent::FocusIn && md().autocodeview != 0)
        QMetaObject::invokeMethod(
            this, [this] { opencodeview(); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

// Saving, Escape and the close button all come through here. The base call hides the dialog and
// sets its result first, while the form is still loaded.
void zjasanbank4::done(int r) {
    QDialog::done(r);
    forms::unload<zjasanbank4>();
}

} // namespace gildfern
