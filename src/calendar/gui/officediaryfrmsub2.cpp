/*
 * Shows the stored celebration days in a grid and adds, edits or deletes them through one entry
 * frame. After a save or a delete, displayc reads the list again and rebuilds the grid together
 * with memdayidx, so a row number leads to its key only until the next fill. gieditmode and
 * editkey decide whether a save adds a record or changes the loaded one: editflex sets them and
 * noedit clears them. Closing unloads the window and then has an open month calendar redraw
 * itself.
 */
#include "calendar/gui/officediaryfrmsub2.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "calendar/calexport.h"
#include "calendar/celebrations.h"
#include "calendar/gui/officediaryfrm.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/numberbox.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace gildfern {

namespace {

constexpr colour pageback = colours::rgb(244, 250, 255);

// Asked from the palette at each call, so the disabled year box follows the application's current
// button colour.
colour buttonface() {
    return paint::value(QApplication::palette().color(QPalette::Button));
}

// Only reports. The caller decides how to go on: displayc continues with an empty list, while
// loading, saving and deleting stop.
void failed(const std::exception& e) {
    tell(QStringLiteral("The celebration days could not be read or stored."), e);
}

} // namespace

officediaryfrmsub2::officediaryfrmsub2() {
    setObjectName(QStringLiteral("officediaryfrmsub2"));
    setWindowTitle(QStringLiteral("Celebration day management"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(flexgrid::twips(9075), flexgrid::twips(5760));

    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    // Counts the buttons from 1. Each lambda copies its own i, so Delete sends 1, Edit 2, Excel 3
    // and Calc 4, the numbers Toolbar1_click tests; reordering the names changes what the buttons
    // do.
    int n = 0;
    for (const char* t : {"Delete", "Edit", "Excel", "Calc"}) {
        QAction* a = Toolbar1->addAction(QString::fromLatin1(t));
        const int i = ++n;
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_click(i); });
    }
    flex = named(new flexgrid(this), "flex");
    // At least its drawn width, wider when its columns need it, so that no column is scrolled away.
    flex->setMinimumWidth(flexgrid::twips(5295));
    flex->setFixedHeight(flexgrid::twips(4425));
    Label6 =
        named(new QLabel(QStringLiteral("Assign the last day of every month as the 31st"), this), "Label6");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    Label6->setFont(tahoma);
    Image36 = named(new QToolButton(this), "Image36");
    Image36->setText(QStringLiteral("✕ CLOSE"));
    Image36->setFixedSize(flexgrid::twips(1305), flexgrid::twips(315));

    Frame1 = named(new QGroupBox(QStringLiteral("Add"), this), "Frame1");
    Label2 = named(new QLabel(QStringLiteral("Title:"), Frame1), "Label2");
    Text1 = named(new QLineEdit(Frame1), "Text1");
    Text1->setMaxLength(20);
    Label1 = named(new QLabel(QStringLiteral("Date:"), Frame1), "Label1");
    Check1 = named(new QCheckBox(QStringLiteral("Repeat every year"), Frame1), "Check1");
    Check1->setChecked(true);
    Label4 = named(new QLabel(QStringLiteral("Year"), Frame1), "Label4");
    Text2 = named(new QLineEdit(Frame1), "Text2");
    Text2->setMaxLength(4);
    // Matches the ticked Check1 above. setChecked emits no clicked signal, so Check1_click does
    // not run here and the disabled state has to be set by hand.
    Text2->setEnabled(false);
    QFont entry(QStringLiteral("Tahoma"));
    entry.setPointSizeF(9.75);
    entry.setBold(true);
    for (QLineEdit* t : {Text1, Text2}) {
        t->setFont(entry);
        paint::fore(t, colours::rgb(128, 128, 255));
        paint::back(t, colours::rgb(255, 255, 255));
    }
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    for (int m = 1; m <= 12; ++m)
        Combo1->addItem(dates::mmm(m));
    Combo2 = named(new QComboBox(Frame1), "Combo2");
    for (int d = 1; d <= 31; ++d)
        Combo2->addItem(QStringLiteral("%1 day").arg(d));
    Label3 = named(new QLabel(QStringLiteral("Day type:"), Frame1), "Label3");
    Frame3 = named(new QGroupBox(Frame1), "Frame3");
    op1 = named(new QRadioButton(QStringLiteral("Weekday"), Frame3), "op1");
    op2 = named(new QRadioButton(QStringLiteral("Holiday"), Frame3), "op2");
    op1->setChecked(true);
    auto* types = new QVBoxLayout(Frame3);
    types->addWidget(op1);
    types->addWidget(op2);
    inputsave = named(new QPushButton(QStringLiteral("Add"), Frame1), "inputsave");
    // Push buttons in a dialog are auto-default, so Return in a field would press this one at
    // once. With that off, eventFilter decides what Return does.
    inputsave->setAutoDefault(false);
    inputsave->setFixedSize(flexgrid::twips(1935), flexgrid::twips(495));

    auto* fields = new QGridLayout(Frame1);
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(Text1, 0, 1, 1, 2);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(Check1, 1, 1, 1, 2);
    fields->addWidget(Label4, 2, 1);
    fields->addWidget(Text2, 2, 2);
    fields->addWidget(Combo1, 3, 1);
    fields->addWidget(Combo2, 3, 2);
    fields->addWidget(Label3, 4, 0);
    fields->addWidget(Frame3, 4, 1, 1, 2);
    fields->addWidget(inputsave, 5, 0, 1, 3, Qt::AlignHCenter);
    fields->setRowStretch(6, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(Toolbar1);
    left->addWidget(flex);
    left->addWidget(Label6);
    left->addWidget(Image36, 0, Qt::AlignRight);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addWidget(Frame1, 1);

    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_click(); });
    numberbox(Text2, numberform::plain);
    connect(inputsave, &QPushButton::clicked, this, [this] { inputsave_click(); });
    connect(Image36, &QToolButton::clicked, this, [this] { done(0); });
    connect(flex, &flexgrid::doubleclicked, this, [this](int, int) { edittoggle(); });
    connect(flex, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            flex->swallowkey();
            flex_del();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            flex->swallowkey();
            edittoggle();
        }
    });
    for (QLineEdit* t : {Text1, Text2})
        t->installEventFilter(this);

    // Has to follow the loop that painted both fields white, because the year starts out disabled
    // and takes the button colour.
    paint::back(Text2, buttonface());
    gieditmode = 0;
    paint::centre(this);
}

// Starts the window afresh: colours from the current basecolor, today's date in the entry fields,
// a newly read list and add mode, which drops an edit in progress. Check1 keeps its state.
void officediaryfrmsub2::activation() {
    const auto& b = md().basecolor;
    paint::back(this, pageback);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, Label1, Label2, Label3, Label4, Label6,
                                                      Check1, op1, op2})
        paint::back(w, pageback);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, Label6})
        paint::fore(w, b[19]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Check1, op1, op2})
        paint::fore(w, b[4]);
    flex->setforecolor(b[4]);
    flex->setgridcolor(b[4]);
    flex->setforecolorfixed(b[13]);
    flex->setbackcolorfixed(b[5]);
    flex->setbackcolor(b[6]);
    flex->setbackcolorbkg(b[11]);
    flex->setbackcolorsel(b[9]);
    flex->setforecolorsel(b[10]);
    paint::back(inputsave, b[12]);

    const QDate today = clock::today();
    Text2->setText(dates::yyyy(today));
    // Combo indexes start at 0, so 15 March selects index 2 and index 14.
    Combo1->setCurrentIndex(today.month() - 1);
    Combo2->setCurrentIndex(today.day() - 1);
    displayc();
    noedit();
    Text1->setFocus();
}

// When the read fails, the error is reported and the list stays empty: the grid then has its
// heading row alone and memdayidx one unused entry, so datarow refuses every row.
void officediaryfrmsub2::displayc() {
    std::vector<calendar::celebration> all;
    try {
        all = calendar::readcelebrations(md().masterconn);
    } catch (const std::exception& e) {
        failed(e);
    }
    flex->setredraw(false);
    flex->clear();
    flex->setformat(calendar::celebrationformat);
    flex->setnamecol(1, flexgrid::keepchars); // the title
    flex->setcols(5);
    flex->setrows(int(all.size()) + 1);
    flex->setfixedalignment(Qt::AlignCenter);
    // One entry more than there are days, so that a grid row indexes it directly: three days give
    // size 4 and keys at 1 to 3. It must be refilled whenever the rows are, since datarow takes
    // its upper bound from this size.
    memdayidx.assign(all.size() + 1, 0);
    for (int r = 1; r <= int(all.size()); ++r) {
        memdayidx[r] = all[r - 1].num;
        const QStringList cells = calendar::celebrationcells(all[r - 1], r);
        for (int c = 0; c < 5; ++c)
            flex->settext(r, c, cells[c]);
    }
    flex->setredraw(true);
}

// Refuses the heading row 0, a negative row and anything past the last key. It has to hold before
// memdayidx is indexed with the current row.
bool officediaryfrmsub2::datarow() const {
    return flex->row() >= 1 && flex->row() < int(memdayidx.size());
}

// Fills the entry frame from the stored record, not from the cell texts. A field that is Null
// leaves its control as it stood.
void officediaryfrmsub2::editflex() {
    if (!datarow()) return;
    gieditmode = 1;
    Frame1->setTitle(QStringLiteral("Edit"));
    inputsave->setText(QStringLiteral("Edit"));
    Text1->setFocus();
    const std::int64_t key = memdayidx[flex->row()];
    // Kept apart from the grid's current row, so a save still reaches the loaded record after the
    // selection has moved.
    editkey = key;
    std::optional<calendar::celebration> c;
    try {
        c = calendar::readcelebration(md().masterconn, key);
    } catch (const std::exception& e) {
        failed(e);
        return;
    }
    if (!c) return;
    if (c->subname) Text1->setText(*c->subname);
    // yundo holds either the word "rep" or the year itself. "rep" ticks the box and leaves the
    // year text alone; "2024" unticks it and goes into Text2. Check1_click is called directly
    // because setChecked does not emit clicked.
    if (c->yundo) {
        const bool rep = *c->yundo == QLatin1String("rep");
        Check1->setChecked(rep);
        if (!rep) Text2->setText(*c->yundo);
        Check1_click();
    }
    // Month and day as two digits each: "0314" gives m 3 and d 14, hence indexes 2 and 13.
    // Unreadable digits become 0, and the range tests then leave the combo at its former choice.
    if (c->iday) {
        const int m = c->iday->left(2).toInt(), d = c->iday->mid(2, 2).toInt();
        if (m >= 1 && m <= 12) Combo1->setCurrentIndex(m - 1);
        if (d >= 1 && d <= 31) Combo2->setCurrentIndex(d - 1);
    }
    // "pday" means Weekday and any other value Holiday. Both buttons share Frame3 as parent, so
    // checking one releases the other.
    if (c->phyung) (*c->phyung == QLatin1String("pday") ? op1 : op2)->setChecked(true);
}

// Forgetting editkey makes the next save an addition. Year, month, day and Check1 stay as they
// are; the title and the day type are reset.
void officediaryfrmsub2::noedit() {
    gieditmode = 0;
    editkey.reset();
    Frame1->setTitle(QStringLiteral("Add"));
    inputsave->setText(QStringLiteral("Add"));
    op1->setChecked(true);
    Text1->clear();
    Text1->setFocus();
}

// Leaves edit mode even when the current row is not the loaded one; a second call then loads that
// row.
void officediaryfrmsub2::edittoggle() {
    if (!datarow()) return;
    if (gieditmode == 1)
        noedit();
    else
        editflex();
}

// Only switches the year box on or off; its text survives, so unticking brings the former year
// back.
void officediaryfrmsub2::Check1_click() {
    const bool rep = Check1->isChecked();
    Text2->setEnabled(!rep);
    paint::back(Text2, rep ? buttonface() : colours::rgb(255, 255, 255));
}

void officediaryfrmsub2::inputsave_click() {
    calendar::celebrationentry e;
    e.title = Text1->text();
    e.everyyear = Check1->isChecked();
    e.year = Text2->text();
    e.month = Combo1->currentIndex() + 1;
    e.day = Combo2->currentIndex() + 1;
    e.holiday = !op1->isChecked();
    // Checked before the database is touched. A title fault puts the focus on the title, every
    // other fault on the year.
    const calendar::entryfault f = calendar::checkentry(e);
    if (f != calendar::entryfault::none) {
        msgbox::ok(calendar::faultmessage(f));
        (f == calendar::entryfault::title ? Text1 : Text2)->setFocus();
        return;
    }
    // Without edit mode and a key together, no key is passed on and the entry is stored as a new
    // one.
    const bool editing = gieditmode == 1 && editkey;
    try {
        calendar::savecelebration(md().masterconn, editing ? editkey : std::nullopt, e);
    } catch (const std::exception& ex) {
        failed(ex);
        // Returns before the fields are cleared, so the input is still there for another try.
        return;
    }
    Text1->clear();
    Text1->setFocus();
    displayc();
    // Adding skips noedit, so the chosen day type carries over to the next entry; after an edit it
    // goes back to Weekday.
    if (gieditmode == 1) noedit();
    flex->setfocusrect(false);
}

// Edit mode ends first, even if the question is then declined, so editkey cannot outlast the
// record it names.
void officediaryfrmsub2::flex_del() {
    if (gieditmode == 1) noedit();
    if (!datarow()) return;
    // Taken once, so the question and the delete concern the same row.
    const int r = flex->row();
    if (msgbox::okcancel(calendar::deletequestion(flex->text(r, 0), flex->text(r, 1)),
                         QStringLiteral("Delete")) != msgbox::answer::ok)
        return;
    try {
        calendar::deletecelebration(md().masterconn, memdayidx[r]);
    } catch (const std::exception& e) {
        failed(e);
        return;
    }
    displayc();
}

void officediaryfrmsub2::cal_shell() {
    launcher::calculatorortell();
}

// The calculator needs no row and is handled first. The other buttons, the export included, do
// nothing unless a data row is current.
void officediaryfrmsub2::Toolbar1_click(int button) {
    if (button == 4) {
        cal_shell();
        return;
    }
    if (!datarow()) return;
    if (button == 1)
        flex_del();
    else if (button == 2)
        edittoggle();
    else if (button == 3)
        make_memday_excel();
}

void officediaryfrmsub2::make_memday_excel() {
    std::vector<QStringList> rows;
    // Starts at row 0, so the headings are exported too, and the texts are those on display.
    for (int r = 0; r < flex->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << flex->text(r, c);
        rows.push_back(cells);
    }
    calendar::make_memday_excel(rows);
}

// Return or Enter in a filled field moves on to the save button and is consumed. In an empty field
// it goes to the dialog's own handling.
bool officediaryfrmsub2::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Text1 || watched == Text2) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !static_cast<QLineEdit*>(watched)->text().isEmpty()) {
            inputsave->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog is closed before it is unloaded, and no member is used afterwards. The calendar is
// redrawn only when it is already loaded.
void officediaryfrmsub2::done(int r) {
    QDialog::done(r);
    forms::unload<officediaryfrmsub2>();
    if (forms::loaded<officediaryfrm>()) forms::get<officediaryfrm>().displaywolview();
}

} // namespace gildfern
