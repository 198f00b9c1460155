// The address book window: load, activation, listing, search, delete, renaming and exports.
#include "organizer/gui/addressfrm.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "books/gui/gridcolours.h"
#include "organizer/addressexport.h"
#include "organizer/gui/addressfrmsub.h"
#include "organizer/gui/organizerview.h"
#include "platform/caption.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

namespace {
constexpr int ncols = 11;
}

// done unloads the window at each close, so get builds a new one here and the constructor runs for
// every opening.
void addressfrm::showfrom(form* opener) {
    forms::showmodal(forms::get<addressfrm>(), opener);
}

// The order matters: comboaddlabel writes into the combo box and menu entries that buildcontrols
// makes, and the heading format needs the loaded titles. The grid gets its header row alone;
// activation lists the addresses.
addressfrm::addressfrm() {
    setObjectName(QStringLiteral("addressfrm"));
    setWindowTitle(QStringLiteral("Address book"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(flexgrid::twips(15240), flexgrid::twips(10830));
    buildcontrols();
    connectevents();

    guardedalone([this] { addresstitle = organizer::loadtitles(md().setupconn); });
    comboaddlabel();
    fmsgformat = organizer::addressformat(addresstitle);
    paint::centre(this);
    setWindowState(windowState() | Qt::WindowMaximized);

    flex->clear();
    flex->setformat(fmsgformat);
    flex->setcols(ncols);
    flex->setrows(1);
    flex->setfixedalignment(Qt::AlignCenter);
    flex->setfocusrect(false);
    // The name is what a user looks for: it gives way last and keeps every character the
    // entry window takes.
    flex->setnamecol(1, organizer::namechars);
}

void addressfrm::buildcontrols() {
    menubar = named(new QMenuBar(this), "menubar");
    exit = menubar->addAction(QStringLiteral("Close(&X)"));
    exit->setObjectName(QStringLiteral("exit"));
    emenu = named(menubar->addMenu(QStringLiteral("Change to Excel(&E)")), "emenu");
    emenu1 = emenu->addAction(QStringLiteral("Change to Excel(All Data)"));
    emenu1->setObjectName(QStringLiteral("emenu1"));
    emenu2 = emenu->addAction(QStringLiteral("Change to Label Format"));
    emenu2->setObjectName(QStringLiteral("emenu2"));
    chname = named(menubar->addMenu(QStringLiteral("Change Name(&C)")), "chname");
    for (int n = 1; n <= organizer::naddressfields; ++n) {
        // The entries start without text; comboaddlabel gives them their titles. Entry n sits in
        // slot n - 1, as title n does in addresstitle.
        chnames[n - 1] = chname->addAction(QString());
        chnames[n - 1]->setObjectName(QStringLiteral("chname%1").arg(n));
    }

    Frame1 = named(new QGroupBox(this), "Frame1");
    Label1 = named(new QLabel(QStringLiteral("Keyword:"), Frame1), "Label1");
    Combo2 = named(new QComboBox(Frame1), "Combo2");
    Text1 = named(new QLineEdit(Frame1), "Text1");
    Text1->setFont(organizerview::tahoma(9.75, true));
    paint::back(Text1, 0xFFFFFF);
    // A colour packs three channels into one number, the lowest byte first: here 128, 128 and 255.
    paint::fore(Text1, 128 + 256 * 128 + 65536 * 255);
    Toolbar2 = named(new QToolBar(Frame1), "Toolbar2");
    QAction* search = Toolbar2->addAction(QStringLiteral("Search"));
    search->setObjectName(QStringLiteral("Search"));
    connect(search, &QAction::triggered, this, [this] { Toolbar2_click(); });
    auto* frame = new QHBoxLayout(Frame1);
    frame->addWidget(Label1);
    frame->addWidget(Combo2);
    frame->addWidget(Text1, 1);
    frame->addWidget(Toolbar2);

    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    organizerview::addtools(Toolbar1, {"Add", "Edit", "Delete", "Excel", "Close"}, this,
                            [this](int n) { Toolbar1_click(n); });

    flex = named(new flexgrid(this), "flex");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9);
    flex->setFont(tahoma);

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addStretch(1);
    top->addWidget(Toolbar1);
    auto* all = new QVBoxLayout(this);
    all->setMenuBar(menubar);
    all->addLayout(top);
    all->addWidget(flex, 1);
}

void addressfrm::connectevents() {
    connect(exit, &QAction::triggered, this, [this] { reject(); });
    connect(emenu1, &QAction::triggered, this, [this] { emenu1_click(); });
    connect(emenu2, &QAction::triggered, this, [this] { emenu2_click(); });
    // n is captured by value, since the loop variable is gone by the time an entry is clicked.
    for (int n = 1; n <= organizer::naddressfields; ++n)
        connect(chnames[n - 1], &QAction::triggered, this, [this, n] { chname_click(n); });
    // A choice by the user; the program's own setting calls the handler where it needs it.
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_click(); });
    Text1->installEventFilter(this);
    connect(flex, &flexgrid::doubleclicked, this, [this] { flex_dblclick(); });
    // The list's keys run the same two steps as the Delete and Edit buttons.
    organizerview::listkeys(
        flex, this, [this] { flex_del(); }, [this] { flex_dblclick(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { reject(); });
}

// Return and the keypad's Enter in the keyword box start the search. The key is swallowed even
// when the box is empty, so it does not reach the dialog.
bool addressfrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!Text1->text().isEmpty()) search_flex();
            return true; // never the dialog's default button
        }
    }
    return QDialog::eventFilter(watched, event);
}

void addressfrm::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Frame1}) {
        paint::back(w, u[1]);
        paint::fore(w, u[3]);
    }
    paintlistgrid(flex);
}

void addressfrm::activation() {
    paintcolours();
    // Setting the index in code does not emit activated, so the handler is called by hand on the
    // next line.
    Combo2->setCurrentIndex(0);
    Combo2_click(); // "View all" lists every address
}

// Item 0 is "View all", so item n is title n and search_flex can pass the combo index on as the
// column number. Clearing the box loses the user's choice; chname_click sets it back to item 0
// itself.
void addressfrm::comboaddlabel() {
    Combo2->clear();
    Combo2->addItem(QStringLiteral("View all"));
    for (int n = 1; n <= organizer::naddressfields; ++n) {
        Combo2->addItem(addresstitle[n - 1]);
        chnames[n - 1]->setText(ascaption(addresstitle[n - 1]));
    }
}

// Sizes the grid for n addresses plus the header row. The column count is set after the format, so
// ncols holds whatever the format says.
void addressfrm::preparegrid(int n) {
    flex->clear();
    flex->setformat(fmsgformat);
    flex->setcols(ncols);
    flex->setrows(n + 1);
    flex->setfixedalignment(Qt::AlignCenter);
}

// Fills grid and addressidx together so that slot r always holds the num of the address on row r.
// Three addresses give four grid rows and four slots, with list[0] on row 1.
void addressfrm::fill(const std::vector<organizer::address>& list) {
    const int n = int(list.size());
    preparegrid(n);
    // This stands before the early return: with no address only slot 0 is left, and the row tests
    // in flex_del and flex_dblclick turn every row away.
    addressidx.assign(n + 1, 0);
    if (n == 0) return;
    // Redrawing is off while the cells are written and has to be turned on again below; the return
    // for an empty list comes before this line for that reason.
    flex->setredraw(false);
    for (int r = 1; r <= n; ++r) {
        const QStringList cells = organizer::addresscells(list[r - 1], r);
        for (int c = 0; c < ncols; ++c)
            flex->settext(r, c, cells[c]);
        addressidx[r] = list[r - 1].num;
    }
    flex->setfocusrect(false);
    // The current cell is put in the last column and the selection drawn back to column 1, which
    // marks the first address from its name to its last field.
    flex->setcurrent(1, 10);
    flex->setcolsel(1);
    flex->setredraw(true);
}

// The format is built anew each time because chname_click may have changed a title. The entry
// window calls this too after a save, so a save ends a keyword search and shows every address.
void addressfrm::displayc() {
    fmsgformat = organizer::addressformat(addresstitle);
    guardedalone([this] { fill(organizer::listaddresses(md().masterconn)); });
}

// An empty keyword leaves the grid as it is. With "View all" chosen the keyword is ignored and
// every address is listed.
void addressfrm::search_flex() {
    if (Text1->text().isEmpty()) return;
    const int item = Combo2->currentIndex();
    if (item <= 0) {
        displayc();
        return;
    }
    guardedalone([this, item] { fill(organizer::listaddresses(md().masterconn, item, Text1->text())); });
}

void addressfrm::flex_del() {
    const int r = flex->row();
    // Row 0 is the header, and a row beyond addressidx has no address behind it.
    if (r < 1 || r >= int(addressidx.size())) return;
    const QString q = QStringLiteral("Num:") + flex->text(r, 0) + QStringLiteral("\n\nName: ") +
                      flex->text(r, 1) +
                      QStringLiteral("\n\n Are you sure you want to delete the selected person?");
    if (msgbox::okcancel(q, QStringLiteral("Delete")) != msgbox::answer::ok) return;
    // When the delete fails the list stays as it was. After a success the whole list is read
    // again, which renumbers the rows and ends a keyword search.
    if (!guarded([this, r] { organizer::deleteaddress(md().masterconn, addressidx[r]); })) return;
    displayc();
}

// Choosing a column only moves the focus to the keyword box; the rows change once the search is
// run.
void addressfrm::Combo2_click() {
    if (Combo2->currentIndex() <= 0)
        displayc();
    else
        Text1->setFocus();
}

// Callers set addressmode, and for an edit addressmodenum, beforehand: the entry window reads both
// when it is activated.
void addressfrm::showentry() {
    forms::showmodal(forms::get<addressfrmsub>(), this);
}

void addressfrm::Toolbar1_click(int button) {
    switch (button) {
    case 1:
        addressmode = 1;
        showentry();
        break;
    case 2:
        flex_dblclick();
        break;
    case 3:
        flex_del();
        break;
    case 4:
        if (flex->row() >= 1) make_address_excel();
        break;
    case 5:
        reject();
        break;
    default:
        break;
    }
}

void addressfrm::Toolbar2_click() {
    search_flex();
}

void addressfrm::flex_dblclick() {
    const int r = flex->row();
    if (r < 1 || r >= int(addressidx.size())) return;
    addressmodenum = addressidx[r];
    addressmode = 0;
    showentry();
}

void addressfrm::emenu1_click() {
    if (flex->row() >= 1) make_address_excel();
}

void addressfrm::emenu2_click() {
    if (flex->row() >= 1) make_label_excel();
}

// Takes the rows from the grid, not from the database, so after a keyword search the exports hold
// just the addresses found. Three addresses give four lists of 11 texts.
std::vector<QStringList> addressfrm::gridrows() const {
    std::vector<QStringList> rows;
    // The header texts with their blanks, as the grid's format carries them.
    rows.push_back(organizer::formatheaders(flex->format()));
    for (int r = 1; r < flex->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < flex->cols(); ++c)
            cells << flex->text(r, c);
        rows.push_back(cells);
    }
    return rows;
}

void addressfrm::make_address_excel() {
    // The organizer:: prefix is needed: inside the class the bare name means this member, which
    // takes no rows.
    organizer::make_address_excel(gridrows());
}

void addressfrm::make_label_excel() {
    organizer::make_label_excel(gridrows());
}

// Cancel and an empty answer both leave the title alone. The new title is checked and saved first
// and put into addresstitle only then, so a failed save leaves the window showing the stored one.
void addressfrm::chname_click(int n) {
    if (n < 1 || n > organizer::naddressfields) return;
    const QString title = addresstitle[n - 1];
    const std::optional<QString> answer =
        msgbox::input(title + QStringLiteral("will be changed too : "), title + QStringLiteral(" change"));
    if (!answer || answer->isEmpty()) return;
    const QString refusal = organizer::checktitle(n, *answer);
    if (!refusal.isEmpty()) {
        msgbox::ok(refusal);
        return;
    }
    if (!guarded([&] { organizer::savetitle(md().setupconn, n, *answer); })) return;
    addresstitle[n - 1] = *answer;
    // Three places show the title: the combo box and the menu are redone here, the grid heading by
    // displayc.
    comboaddlabel();
    Combo2->setCurrentIndex(0);
    displayc();
}

void addressfrm::done(int r) {
    QDialog::done(r);
    // Unloading comes last, after the base class has closed the dialog; no member may be used
    // after it.
    forms::unload<addressfrm>(); // every opening reads the titles again
}

} // namespace gildfern
