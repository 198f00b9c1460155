/*
 * Shows the transactions of one asset record in a grid, with boxes below for adding a row and,
 * when Check2 is ticked, a copy of it for the open book's ledger. The current record's key lives
 * in zjasanfrm: Combo1_click writes it there, and viewdisbank and the saves read it back.
 * viewdisbank refills the grid and transidx together, and editing and deleting turn a grid row
 * into a stored key through transidx. The constructor loads the lists, activation then applies
 * colours and the remembered tick, and closing ends in returnjasan.
 */
#include "assets/gui/assetregister.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "assets/assetregisterexport.h"
#include "assets/assettransactions.h"
#include "assets/gui/assetentry.h"
#include "assets/gui/assetlook.h"
#include "assets/gui/bookframe.h"
#include "assets/gui/zjasanfrm.h"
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

using assets::family;

namespace {

// What differs between the families' windows; left, top and height are in twips and converted
// where they are used.
struct look {
    int left, top, height;
    const char* accountlabel;
    const char* booklabel;
    int titlecolumn; // the overview's column with the record's name
};

// The last return serves the family not named above, whose overview has the name in column 3
// instead of 2.
look lookof(family f) {
    if (f == family::insurance) return {645, 1065, 9315, "Name:", "Account book:", 2};
    if (f == family::realestate) return {765, 1065, 9315, "Name of asset:", "Account name:", 2};
    return {1125, 1065, 9345, "Title:", "Account book:", 3};
}

// Returns the vector in md() itself, not a copy, so the caller sees its present contents. Slots
// follow the overview's grid rows, which leaves slot 0 to the title row.
std::vector<std::int64_t>& overviewkeys(family f) {
    if (f == family::insurance) return md().insuridx;
    if (f == family::realestate) return md().realidx;
    return md().certiidx;
}

} // namespace

// Boxes and connections are made first and the data is loaded last, since the load fills the grid
// and boxes built above it. The first viewdisbank uses the key zjasanfrm already holds;
// Combo1_click at the end fills the grid again when the overview has a current row.
assetregister::assetregister(family f) : family_(f) {
    const look lk = lookof(f);
    setWindowTitle(assets::registercaption(f));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    move(flexgrid::twips(lk.left), flexgrid::twips(lk.top));
    resize(flexgrid::twips(9930), flexgrid::twips(lk.height));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label9 = named(new QLabel(QString::fromLatin1(lk.accountlabel), this), "Label9");
    Combo1 = named(new QComboBox(this), "Combo1");
    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    const char* words[4] = {"Delete", "Edit", "Excel", "Calc"};
    // Toolbar2_click counts from 1, so "Delete" at i = 0 arrives as button 1 and "Calc" at i = 3
    // as button 4. The order of the words must match its switch.
    for (int i = 0; i < 4; ++i) {
        QAction* a = Toolbar2->addAction(QString::fromLatin1(words[i]));
        a->setObjectName(QString::fromLatin1(words[i]));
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
    for (QWidget* w : std::initializer_list<QWidget*>{Text9, Text11, Text12, Text14})
        assetentry::boxlook(w);
    const char* labels[5] = {"Date:", "Payee:", "Income:", "Expense:", "Memo:"};
    QWidget* fields[5] = {DTPicker1, Text9, Text11, Text12, Text14};
    // The object names run from Label2 for "Date:" (i = 0) to Label6 for "Memo:" (i = 4).
    for (int i = 0; i < 5; ++i) {
        auto* l = named(new QLabel(QString::fromLatin1(labels[i]), Frame2), "");
        l->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        entry->addRow(l, fields[i]);
    }
    bottom->addWidget(Frame2, 1);

    auto* right = new QVBoxLayout;
    bookframe b = makebookframe(this);
    Frame1 = b.frame;
    Check2 = b.check;
    combojangbu = b.books;
    Text13 = b.code;
    // The cast is unchecked, so makebookframe has to give its frame a QFormLayout. The labels are
    // found through their fields and may be null when a field has no label, hence the tests below.
    auto* fl = static_cast<QFormLayout*>(Frame1->layout());
    Label7 = qobject_cast<QLabel*>(fl->labelForField(combojangbu));
    if (Label7) {
        Label7->setObjectName(QStringLiteral("Label7"));
        Label7->setText(QString::fromLatin1(lk.booklabel));
    }
    if (auto* l8 = qobject_cast<QLabel*>(fl->labelForField(Text13)))
        l8->setObjectName(QStringLiteral("Label8"));
    right->addWidget(Frame1);
    inputsave = named(new QPushButton(QStringLiteral("SAVE (F5)"), this), "inputsave");
    inputsave->setAutoDefault(false);
    right->addWidget(inputsave);
    right->addStretch(1);
    bottom->addLayout(right);
    outer->addLayout(bottom);

    amountbox(Text11, numberform::withsign);
    amountbox(Text12, numberform::withsign);
    connect(inputsave, &QPushButton::clicked, this, &assetregister::inputsave_click);
    connect(Combo1, &QComboBox::activated, this, &assetregister::Combo1_click);
    connect(Check2, &QCheckBox::clicked, this, &assetregister::Check2_click);
    connect(combojangbu, &QComboBox::activated, this, &assetregister::combojangbu_click);
    // Every change of the code box, the empty text included, reaches the main window's code box.
    connect(Text13, &QLineEdit::textChanged, this, [](const QString& t) { up().setcode(t); });
    registercodebox(assets::codemode(f), Text13);
    Text13->installEventFilter(this);
    assetentry::onclose(
        DTPicker1, this, [] { return true; }, [this] { Text9->setFocus(); });
    // Both lists are filled by position. The four steps have the same type, so swapping two of
    // them would still compile but, for example, make the Delete key open the editor.
    assetentry::registerkeys(this, {Text9, Text11, Text12, Text13, Check2, inputsave, flex},
                             {[this] { flex_edit(); }, [this] { flex_delete(); },
                              [this] { inputsave_click(); }, [this] { opencodeview(); }});

    // ---- the load
    DTPicker1->setDate(clock::today());
    guardedalone([&] { viewdisbank(); });
    viewjangbu();
    setbookframeenabled(b, false);
    flex->setfocusrect(false);
    zjasanfrm& ov = forms::get<zjasanfrm>(); // loaded hidden when it is not open
    flexgrid* list = ov.list(f);
    for (int r = 1; r < list->rows(); ++r)
        Combo1->addItem(list->text(r, lk.titlecolumn));
    // Combo entry i stands for overview row i + 1: with row 3 current, index 2 is selected and
    // Combo1_click takes key slot 3. With row 0 the index is -1 and Combo1_click returns at once.
    // It is called by hand because setCurrentIndex does not emit activated.
    Combo1->setCurrentIndex(list->row() - 1);
    Combo1_click();
}

void assetregister::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[41]);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Check2}) {
        paint::back(w, u[41]);
        paint::fore(w, u[42]);
    }
    for (QLabel* l : findChildren<QLabel*>()) {
        paint::back(l, u[41]);
        paint::fore(l, u[42]);
    }
    assetlook::paintgrid(flex);
    guardedalone([&] {
        // Ticked when it was left ticked; the box is never unticked here.
        if (assets::readsavebox(md().setupconn, assets::saveboxfield(family_)) == 1) Check2->setChecked(true);
        // setChecked does not emit clicked, so the handler is called directly to bring the book
        // frame in line with the tick; it also stores the state again.
        Check2_click();
    });
    Text9->setFocus();
}

void assetregister::viewjangbu() {
    fillbooks(combojangbu);
}

// Makes the chosen record current for the overview, this window and the editor alike, then lists
// its transactions. An index without a key slot changes nothing.
void assetregister::Combo1_click() {
    const int i = Combo1->currentIndex();
    const auto& keys = overviewkeys(family_);
    if (i < 0 || size_t(i + 1) >= keys.size()) return;
    forms::get<zjasanfrm>().keyof(family_) = keys[size_t(i + 1)];
    guardedalone([&] { viewdisbank(); });
}

// Reads before it touches the grid, so a failing read leaves the old rows and their keys in step.
// Slot 0 of transidx is a filler for the title row: keys 7 and 9 give {0, 7, 9} with listed = 2,
// and grid row 2 finds key 9.
void assetregister::viewdisbank() {
    const std::int64_t owner = forms::get<zjasanfrm>().keyof(family_);
    const assets::assetlist v = assets::readassetlist(md().setupconn, family_, owner,
                                                      up().sortrecent().value_or(false), md().moneyformat);
    assetlook::fill(flex, assets::registerformat, v.cells);
    listed = int(v.keys.size());
    transidx.assign(v.keys.size() + 1, 0);
    for (size_t r = 0; r < v.keys.size(); ++r)
        transidx[r + 1] = v.keys[r];
}

// The frame is switched before the state is stored, so the boxes match the tick even if storing
// fails. The stored 1 is what activation looks for next time.
void assetregister::Check2_click() {
    setbookframeenabled({Frame1, Check2, combojangbu, Text13}, Check2->isChecked());
    guardedalone([&] {
        assets::storesavebox(md().setupconn, assets::saveboxfield(family_), Check2->isChecked() ? 1 : 0);
    });
}

void assetregister::combojangbu_click() {
    choosebook(combojangbu);
}

// Checks the entry first and the ledger code only if the entry passed, so one refusal at a time is
// shown. Nothing is written until both pass, and the boxes keep their texts when the write fails.
void assetregister::inputsave_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    assets::assettx tx;
    assets::refusal no = assets::checkassetentry(Text9->text(), Text11->text(), Text12->text(), tx);
    std::optional<assets::ledgercopy> copy;
    if (!no && Check2->isChecked()) {
        const auto c = checkcopycode(Text13);
        if (!c) return; // the check could not run: told, and nothing is written
        no = c->no;
        // Income is taken when there is one, else expense. The expense is dereferenced without a
        // test, so checkassetentry must not accept an entry that has neither.
        if (!no) copy = assets::ledgercopy{*day, Text9->text(), tx.in ? *tx.in : *tx.out, c->stored};
    }
    if (no) {
        msgbox::ok(no.message);
        // A refusal naming none of the four boxes tested here puts the focus on the income box.
        QWidget* focus = no.focus == assets::box::payee     ? static_cast<QWidget*>(Text9)
                         : no.focus == assets::box::payment ? static_cast<QWidget*>(Text12)
                         : no.focus == assets::box::code    ? static_cast<QWidget*>(Text13)
                         : no.focus == assets::box::book    ? static_cast<QWidget*>(combojangbu)
                                                            : static_cast<QWidget*>(Text11);
        focus->setFocus();
        return;
    }
    tx.owner = forms::get<zjasanfrm>().keyof(family_);
    tx.day = *day;
    tx.memo = Text14->toPlainText();
    // copy is still empty when Check2 is not ticked, which leaves the ledger out. The path and key
    // passed along are those of the book open now.
    if (!guarded([&] {
            assets::writeassettx(md().setupconn, family_, tx, copy,
                                 {md().jangbuconn.path(), md().databasekey()});
        }))
        return;
    // The date stays for the next entry. Clearing the code box also empties the main window's code
    // through the textChanged connection.
    for (QLineEdit* t : {Text9, Text11, Text12})
        t->clear();
    Text14->clear();
    if (Check2->isChecked()) Text13->clear();
    Text9->setFocus();
    // The row is already stored, so a failing refill is reported by itself and does not undo the
    // save.
    guardedalone([&] { viewdisbank(); });
}

// Asks with the number shown in column 0 but deletes by the stored key of that row. Delete and
// refill share one guard, so a failed delete leaves the list as it was.
void assetregister::flex_delete() {
    const int r = flex->row();
    if (!istransactionrow(r)) return;
    if (msgbox::okcancel(QStringLiteral("Are you sure you want to delete number ") + flex->text(r, 0) +
                             QLatin1Char('?'),
                         QStringLiteral("Delete")) != msgbox::answer::ok)
        return;
    guardedalone([&] {
        assets::deleteassettx(md().setupconn, family_, transidx[size_t(r)]);
        viewdisbank();
    });
}

// thiseditnum has to be set before the editor opens, because its activation loads that key and its
// save writes to it.
void assetregister::flex_edit() {
    const int r = flex->row();
    if (!istransactionrow(r)) return;
    thiseditnum = transidx[size_t(r)];
    openeditor();
}

void assetregister::Toolbar2_click(int button) {
    switch (button) {
    case 1:
        flex_delete();
        break;
    case 2:
        flex_edit();
        break;
    case 3:
        // An emptied list has its current row set to 0 by assetlook::fill, so nothing is exported
        // then. The export takes the texts as the grid shows them, title row included.
        if (flex->row() >= 1) assets::make_assetregister_excel(family_, assetlook::texts(flex));
        break;
    case 4:
        launcher::calculatorortell();
        break;
    }
}

// Uses the same code mode under which the constructor registered Text13.
void assetregister::opencodeview() {
    showcodeview(assets::codemode(family_), inputsave, this);
}

// Opens the code list when the code box gains the focus, if autocodeview is on. The event is still
// passed on, so the box takes the focus as usual.
bool assetregister::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text13 && event->type() == QEvent::FocusIn && md().autocodeview != 0) {
        // Queued so that the list opens after the focus change has been handled, not in the middle
        // of it.
        QMetaObject::invokeMethod(
            this, [this] { opencodeview(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog's accept, reject and the close button all end here, so returnjasan runs however the
// window is closed, after the dialog itself has finished.
void assetregister::done(int r) {
    QDialog::done(r);
    returnjasan();
}

} // namespace gildfern
