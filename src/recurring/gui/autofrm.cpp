// The rule window's load, activation, keys and toolbar.
#include "recurring/gui/autofrm.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "books/gui/codeboxes.h"
#include "books/gui/entrypanel.h"
#include "books/gui/gridcolours.h"
#include "platform/cellnames.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "platform/tell.h"
#include "recurring/ruleexport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

namespace {

// The code box is registered under this number and the picker is opened with the constant of the
// same name in the entry frame's source, so the two values must stay equal.
constexpr int rulesmode = 3; // this window's codeviewmode

} // namespace

// The instance fetched here is unloaded again in done(), so a later call does not meet the values
// left from an earlier opening.
void autofrm::showfrom(form* opener) {
    forms::showmodal(forms::get<autofrm>(), opener);
}

// The controls must exist before connectevents() hooks them up, and both must precede the defaults
// set below. The account book is not read here; activation() does that.
autofrm::autofrm() {
    setObjectName(QStringLiteral("autofrm"));
    setWindowTitle(QStringLiteral("Create Pre-registered Inc/Exp"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(flexgrid::twips(13065), flexgrid::twips(9690));
    buildcontrols();
    connectevents();

    paint::centre(this);
    firstcell();
    for (flexgrid* g : {flex, flex2, flex3})
        g->setfocusrect(false);
    const QDate today = clock::today();
    // Index 0 stands for day 1, so on the 15th index 14 is chosen.
    Combo1->setCurrentIndex(today.day() - 1);
    Picker1->setDate(today);
    Picker2->setDate(today);
    for (QLineEdit* b : {Text1, Text2, Text3, Text4}) {
        paint::back(b, md().basecolor[7]);
        paint::fore(b, md().basecolor[8]);
    }
    autoeditmode = 0;
}

// Creates the controls first and arranges them at the end. Apart from the toolbar actions nothing
// is connected yet, so filling in starting values here runs none of the window's event steps.
void autofrm::buildcontrols() {
    Label7 = named(new QLabel(recurring::rulelisttitle, this), "Label7");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    tahoma.setBold(true);
    Label7->setFont(tahoma);
    Label7->setAlignment(Qt::AlignCenter);
    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    // The order fixes the button numbers: i + 1 is handed to Toolbar1_click(), whose cases count
    // from 1 for Delete to 4 for Calc. A button moved or inserted here needs its case moved too.
    const char* buttons[] = {"Delete", "Edit", "Excel", "Calc"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = Toolbar1->addAction(QString::fromLatin1(buttons[i]));
        a->setObjectName(QString::fromLatin1(buttons[i]));
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_click(i + 1); });
    }
    flex = named(new flexgrid(this), "flex");

    Frame1 = named(new QGroupBox(QStringLiteral("Add Pre-registered"), this), "Frame1");
    auto label = [this](const char* name, const char* text) {
        auto* l = named(new QLabel(QString::fromLatin1(text), Frame1), name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    Label1 = label("Label1", "Item:");
    Label2 = label("Label2", "Income:");
    Label3 = label("Label3", "Expense:");
    Label4 = label("Label4", "List Code:");
    Label5 = label("Label5", "Applying Date:");
    Label8 = label("Label8", "Starting Date:");
    Label9 = label("Label9", "Ending Date:");
    Label10 = label("Label10", "Memo:");
    Text1 = named(new QLineEdit(Frame1), "Text1");
    limitlength(Text1, 50);
    Text2 = named(new QLineEdit(Frame1), "Text2");
    Text3 = named(new QLineEdit(Frame1), "Text3");
    Text4 = named(new QLineEdit(Frame1), "Text4");
    Text4->setMaxLength(2);
    for (QLineEdit* b : {Text2, Text3, Text4})
        b->setAlignment(Qt::AlignRight);
    // Item index plus one is the day of the month. The save and the loading of a rule both rely on
    // this, so the list must start at 1 and have no gaps.
    Combo1 = named(new QComboBox(Frame1), "Combo1");
    for (int d = 1; d <= 31; ++d)
        Combo1->addItem(QString::number(d) + QStringLiteral(" day"));
    Picker1 = datepicker(Frame1, "Picker1");
    Picker2 = datepicker(Frame1, "Picker2");
    Check1 = named(new QCheckBox(QStringLiteral("No End Date"), Frame1), "Check1");
    // The tick and the disabled ending date belong together. setChecked() does not emit clicked,
    // so Check1_click() would not bring the picker into line; it is disabled by hand.
    Check1->setChecked(true);
    Picker2->setEnabled(false);
    Text5 = named(new QPlainTextEdit(Frame1), "Text5");
    // Tab leaves the memo for the next control instead of being typed into the text.
    Text5->setTabChangesFocus(true);
    Text5->setFixedHeight(flexgrid::twips(900));
    for (QWidget* b : std::initializer_list<QWidget*>{Text1, Text2, Text3, Text4, Text5})
        b->setFont(tahoma);
    paint::back(Text5, colours::rgb(255, 255, 255));
    paint::fore(Text5, colours::rgb(128, 128, 255));
    inputsave = named(new QPushButton(QStringLiteral("Add(F5)"), Frame1), "inputsave");
    inputsave->setAutoDefault(false); // Enter is the window's business
    Label6 = named(new QLabel(QStringLiteral("List Code (F7)"), Frame1), "Label6");
    Label6->setCursor(Qt::PointingHandCursor);
    flex2 = named(new flexgrid(Frame1), "flex2");

    auto* boxes = new QGridLayout;
    int row = 0;
    // Puts a label and its box on the next grid row; row is shared by reference. The ending date
    // is laid out by hand below because its cell holds two controls, and it must advance row
    // itself.
    auto line = [&](QLabel* l, QWidget* w) {
        boxes->addWidget(l, row, 0);
        boxes->addWidget(w, row, 1);
        ++row;
    };
    line(Label1, Text1);
    line(Label2, Text2);
    line(Label3, Text3);
    line(Label4, Text4);
    line(Label5, Combo1);
    line(Label8, Picker1);
    auto* end = new QHBoxLayout;
    end->addWidget(Picker2);
    end->addWidget(Check1);
    boxes->addWidget(Label9, row, 0);
    boxes->addLayout(end, row, 1);
    ++row;
    line(Label10, Text5);
    boxes->addWidget(inputsave, row, 1, Qt::AlignHCenter);
    auto* codes = new QVBoxLayout;
    codes->addWidget(Label6);
    codes->addWidget(flex2, 1);
    auto* frame1 = new QHBoxLayout(Frame1);
    frame1->addLayout(boxes, 3);
    frame1->addLayout(codes, 2);

    Frame2 = named(new QGroupBox(QStringLiteral("Pre-registered Inc/Exp Detail"), this), "Frame2");
    flex3 = named(new flexgrid(Frame2), "flex3");
    flex3->setfitwidth(true); // its share of the window, not a scroll bar for a few pixels
    auto* frame2 = new QVBoxLayout(Frame2);
    frame2->addWidget(flex3);

    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(Label7, 2);
    top->addWidget(Toolbar1, 1, Qt::AlignRight);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame1, 3);
    bottom->addWidget(Frame2, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(flex, 1);
    all->addLayout(bottom, 1);
}

// Routes control signals to the event steps. Programmatic changes matter here: setText() on the
// code box runs Text4_change() just as typing does, while setChecked() on the check box does not
// run Check1_click().
void autofrm::connectevents() {
    amountbox(Text2, numberform::withsign);
    amountbox(Text3, numberform::withsign);
    connect(Text4, &QLineEdit::textChanged, this, [this] { Text4_change(); });
    connect(Text5, &QPlainTextEdit::textChanged, this, [this] {
        // The memo holds at most 100 characters (a character cut in half at the limit goes).
        const QString t = Text5->toPlainText();
        // setPlainText() emits textChanged again from inside this handler; the shortened text
        // passes the test, so the nesting ends there. 130 characters become at most 100 on the
        // second pass. The cursor is moved because replacing the text puts it back at the start.
        if (t.size() > 100) {
            Text5->setPlainText(wholecharacters(t.left(100)));
            Text5->moveCursor(QTextCursor::End);
        }
    });
    connect(inputsave, &QPushButton::clicked, this, [this] { inputsave_click(); });
    // The clicked signal reports the user's clicks and not setChecked(), which is why editflex()
    // calls Check1_click() itself after changing the tick.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_click(); });
    // Moving to another row gives up a running edit before the detail is shown. Otherwise the
    // entry frame would still rewrite the rule in editnum while the list points at a different
    // one.
    connect(flex, &flexgrid::currentchanged, this, [this] {
        if (autoeditmode == 1) noedit();
        detail_autosave();
    });
    connect(flex, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) {
        // The key is swallowed even on the heading row, where nothing is deleted. flex_del() makes
        // its own check for a row without a rule, such as the totals.
        if (key == Qt::Key_Delete) {
            flex->swallowkey();
            if (flex->row() >= 1) flex_del();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            flex->swallowkey();
            flex_open();
        }
    });
    connect(flex, &flexgrid::doubleclicked, this, [this] { flex_open(); });
    connect(flex2, &flexgrid::clicked, this, [this] { flex2_click(); });
    // The filter gives these boxes their Enter handling and lets the code box open the picker on
    // focus. Label6 needs it as well, since a QLabel has no clicked signal.
    for (QLineEdit* b : {Text1, Text2, Text3, Text4})
        b->installEventFilter(this);
    Label6->installEventFilter(this);
    registercodebox(rulesmode, Text4);

    // The window's keys come before its controls': a drop-down list would take F4 for itself.
    for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7}) {
        // A key accepted by selectboxbykey() ends there. Of the keys it leaves, F5 saves and the
        // others open the list-code picker. The key is captured by value because the loop variable
        // is gone when the shortcut fires.
        auto* s = new QShortcut(QKeySequence(key), this);
        connect(s, &QShortcut::activated, this, [this, key] {
            if (selectboxbykey(key, Text1, Text2, Text3, Text4)) return;
            if (key == Qt::Key_F5)
                inputsave_click();
            else
                Label6_click();
        });
    }
}

// Reads the user colours anew on each activation, so a changed choice shows without rebuilding the
// window. The entry boxes are not touched; they keep the colours given at load or when built.
void autofrm::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QLabel* l : {Label7, Label6}) {
        paint::back(l, u[1]);
        paint::fore(l, u[3]);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Check1, Label1, Label2, Label3, Label4,
                                                      Label5, Label8, Label9, Label10})
        paint::back(w, u[1]);
    for (flexgrid* g : {flex, flex2, flex3})
        paintlistgrid(g);
    paint::back(inputsave, u[6]);
}

// The detail comes last because it depends on the row displaygrid() leaves current, and
// displaygrid() selects the first rule with signals blocked. One failing read skips the remaining
// steps, but the window stays open after the message.
void autofrm::activation() {
    paintcolours();
    Text1->setFocus();
    try {
        alldisplaycode();
        displaygrid();
        detail_autosave();
    } catch (const std::exception& e) {
        tell(QStringLiteral("The pre-registered items could not be read."), e);
    }
}

// The qualifier selects the free function; the bare name would find this member and call itself
// without end.
QString autofrm::makecell(int nowcol, int nowrow) const {
    return gildfern::makecell(nowcol, nowrow);
}

void autofrm::cal_shell() {
    launcher::calculatorortell();
}

// Delete and Edit need a row that carries a rule, so they do nothing on the heading or the totals.
// Edit works as a switch: pressed during an edit, it drops the changes and returns to adding.
void autofrm::Toolbar1_click(int button) {
    switch (button) {
    case 1:
        if (currentrule() != 0) flex_del();
        break;
    case 2:
        if (currentrule() == 0) break;
        if (autoeditmode == 1)
            noedit();
        else
            editflex();
        break;
    case 3:
        // An empty list has no row below the heading and so is not exported.
        if (flex->row() >= 1) make_auto_excel();
        break;
    case 4:
        cal_shell();
        break;
    default:
        break;
    }
}

// Copies the texts as the grid shows them, from the heading in row 0 to the totals in the last
// row. The book is not read again, so the export matches what is on screen.
void autofrm::make_auto_excel() {
    std::vector<QStringList> rows;
    for (int r = 0; r < flex->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < flex->cols(); ++c)
            cells << flex->text(r, c);
        rows.push_back(cells);
    }
    recurring::make_auto_excel(Label7->text(), rows);
}

// Reject and the title bar's close button arrive here as well. The base call comes first because
// the unload gives up this instance; nothing after it may touch a member.
void autofrm::done(int r) {
    QDialog::done(r);
    forms::unload<autofrm>(); // each opening starts from the design state
}

void autofrm::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    // QDialog's own key handling is not called, so Escape has to be turned into reject() here.
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused button only; elsewhere it does nothing at the window level.
        if (inputsave->hasFocus()) inputsave_click();
        return;
    default:
        e->ignore();
    }
}

} // namespace gildfern
