// The controls of the search window and their arrangement: the list on the left, the four
// option frames and the search button on the right.
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/figurebox.h"
#include "platform/gui/flexgrid.h"
#include "search/freesearch.h"
#include "search/gui/searchfrm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace gildfern {

namespace {

// The font is copied, made bold and set back, because a widget's own font can't be changed in
// place.
QLabel* boldlabel(const QString& text, QWidget* parent, const char* name) {
    auto* l = named(new QLabel(text, parent), name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Has to run before buildkeys() and connectevents(), which use the controls made here. Combo1,
// Combo2 and Combo3 are left empty; the constructor fills them once all three have run.
void searchfrm::buildcontrols() {
    auto* bar = new QMenuBar(this);
    exit = named(bar->addAction(QStringLiteral("Close(&X)")), "exit");
    printmenu = named(bar->addAction(QStringLiteral("Print(&P)")), "printmenu");

    // ---- left: heading, toolbar, result grid
    Label7 = boldlabel(QStringLiteral("search result"), this, "Label7");
    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    Toolbar2->setIconSize(QSize(20, 20));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The order of this table fixes the numbers Toolbar2_click() switches on: entry i becomes
    // button i + 1, so Delete is 1, Edit 2, Excel 3, Graph 4 and Calc 5. Moving or inserting an
    // entry means changing that switch too, and the loop's count of 5 as well.
    const struct {
        QStyle::StandardPixmap icon;
        const char* text;
    } buttons[] = {{QStyle::SP_TrashIcon, "Delete"},
                   {QStyle::SP_FileDialogDetailedView, "Edit"},
                   {QStyle::SP_DialogSaveButton, "Excel"},
                   {QStyle::SP_FileDialogContentsView, "Graph"},
                   {QStyle::SP_ComputerIcon, "Calc"}};
    for (int i = 0; i < 5; ++i) {
        QAction* a =
            Toolbar2->addAction(style()->standardIcon(buttons[i].icon), QString::fromLatin1(buttons[i].text));
        a->setObjectName(QStringLiteral("Toolbar2_%1").arg(i + 1));
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(a, &QAction::triggered, this, [this, i] { Toolbar2_click(i + 1); });
    }
    flex = named(new flexgrid(this), "flex");
    flex->setformat(search::gridformat);
    flex->setnamecol(2, flexgrid::keepchars); // the item
    // Leaves just the heading row, so there is no item row to edit or delete before the first list
    // is shown.
    flex->setrows(1);

    // ---- right: the options
    Frame1 = named(new QGroupBox(QStringLiteral("Search option 1 (F1)"), this), "Frame1");
    chdate = named(new QCheckBox(QStringLiteral("Include date"), Frame1), "chdate");
    Label1 = named(new QLabel(QStringLiteral("Starting date:"), Frame1), "Label1");
    Picker1 = datepicker(Frame1, "Picker1");
    Label2 = named(new QLabel(QStringLiteral("Ending date:"), Frame1), "Label2");
    Picker2 = datepicker(Frame1, "Picker2");
    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(chdate, 0, 0, 1, 2);
    g1->addWidget(Label1, 1, 0);
    g1->addWidget(Picker1, 1, 1);
    g1->addWidget(Label2, 2, 0);
    g1->addWidget(Picker2, 2, 1);

    Frame2 = named(new QGroupBox(QStringLiteral("Search option 2 (F2)"), this), "Frame2");
    Label3 = named(new QLabel(QStringLiteral("Enter name of item"), Frame2), "Label3");
    searchtxt = named(new QLineEdit(Frame2), "searchtxt");
    auto* g2 = new QVBoxLayout(Frame2);
    g2->addWidget(Label3);
    g2->addWidget(searchtxt);

    Frame3 = named(new QGroupBox(QStringLiteral("Search Option 3 (F3)"), this), "Frame3");
    chcode = named(new QCheckBox(QStringLiteral("Include group and sub list"), Frame3), "chcode");
    Label4 = named(new QLabel(QStringLiteral("Group list:"), Frame3), "Label4");
    Combo1 = named(new QComboBox(Frame3), "Combo1");
    Label5 = named(new QLabel(QStringLiteral("Sub list:"), Frame3), "Label5");
    Combo2 = named(new QComboBox(Frame3), "Combo2");
    auto* g3 = new QGridLayout(Frame3);
    g3->addWidget(chcode, 0, 0, 1, 2);
    g3->addWidget(Label4, 1, 0);
    g3->addWidget(Combo1, 1, 1);
    g3->addWidget(Label5, 2, 0);
    g3->addWidget(Combo2, 2, 1);

    Frame4 = named(new QGroupBox(QStringLiteral("Search option 4 (F4)"), this), "Frame4");
    Label6 = named(new QLabel(QStringLiteral("Enter amount"), Frame4), "Label6");
    searchtxt2 = named(new QLineEdit(Frame4), "searchtxt2");
    SOp1 = named(new QRadioButton(QStringLiteral("Income"), Frame4), "SOp1");
    SOp2 = named(new QRadioButton(QStringLiteral("Expense"), Frame4), "SOp2");
    SOp3 = named(new QRadioButton(QStringLiteral("Inc+Exp"), Frame4), "SOp3");
    // Expense is the starting choice, and readoptions() also falls back to it when neither SOp1
    // nor SOp3 is checked. The three buttons exclude one another because they share Frame4 as
    // parent.
    SOp2->setChecked(true);
    Label8 = named(new QLabel(QStringLiteral("Condition:"), Frame4), "Label8");
    Combo3 = named(new QComboBox(Frame4), "Combo3");
    auto* g4 = new QGridLayout(Frame4);
    g4->addWidget(Label6, 0, 0, 1, 3);
    g4->addWidget(searchtxt2, 1, 0, 1, 3);
    g4->addWidget(SOp1, 2, 0);
    g4->addWidget(SOp2, 2, 1);
    g4->addWidget(SOp3, 2, 2);
    g4->addWidget(Label8, 3, 0);
    g4->addWidget(Combo3, 3, 1, 1, 2);

    // The entry editor's code list lies where the options 2 to 4 stand.
    Label9 = boldlabel(QStringLiteral("List Code (F7)"), this, "Label9");
    // Shares the right column with the option frames and starts hidden; showcodelist() swaps it
    // with Frame2, Frame3 and Frame4.
    flex2 = named(new flexgrid(this), "flex2");
    Label9->hide();
    flex2->hide();

    Command1 = named(new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                     QStringLiteral("Search (F5)"), this),
                     "Command1");
    // In a dialog a push button is auto-default, so Enter pressed in another control could start a
    // search. Turning that off leaves Enter in the text boxes to eventFilter().
    Command1->setAutoDefault(false);
    Command1->setMinimumHeight(flexgrid::twips(615));

    // ---- arrangement
    auto* top = new QHBoxLayout;
    top->addWidget(Label7);
    top->addStretch();
    top->addWidget(Toolbar2);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(flex, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(Frame1);
    right->addWidget(Frame2);
    right->addWidget(Frame3);
    right->addWidget(Frame4);
    right->addWidget(Label9);
    // While flex2 is visible, its stretch factor of 1 takes the spare height. While it is hidden,
    // the empty stretch below takes it instead, so Command1 stays at the bottom either way.
    right->addWidget(flex2, 1);
    right->addStretch();
    right->addWidget(Command1);
    auto* rightside = new QWidget(this);
    rightside->setLayout(right);
    // The width is fixed so that resizing the window widens the result grid alone. The larger of
    // the two values wins, which keeps long captions or a large font from being cut off. Label9
    // and flex2 are hidden by now and don't count in the size hint.
    rightside->setFixedWidth(std::max(flexgrid::twips(3700), right->sizeHint().width()));

    auto* all = new QHBoxLayout(this);
    all->setMenuBar(bar);
    all->addLayout(left, 1);
    all->addWidget(rightside);

    amountbox(searchtxt2, numberform::plain);
}

// Binds F1 to F5 for the whole window. The frame and button captions name these keys, so a key
// changed here needs its caption changed in buildcontrols().
void searchfrm::buildkeys() {
    const auto key = [this](int k, auto f) {
        auto* s = new QShortcut(QKeySequence(k), this);
        // The key works wherever the focus is inside this window, including in a text box or the
        // grid, but not while another window is active.
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, f);
    };
    // Ticks the box and doesn't toggle it: pressing F1 twice leaves the date included. F3 treats
    // chcode the same way.
    key(Qt::Key_F1, [this] { chdate->setChecked(true); });
    key(Qt::Key_F2, [this] {
        // Old text is selected so that typing replaces it at once. F4 does the same for the
        // amount.
        if (!searchtxt->text().isEmpty()) searchtxt->selectAll();
        searchtxt->setFocus();
    });
    key(Qt::Key_F3, [this] { chcode->setChecked(true); });
    key(Qt::Key_F4, [this] {
        if (!searchtxt2->text().isEmpty()) searchtxt2->selectAll();
        searchtxt2->setFocus();
    });
    key(Qt::Key_F5, [this] { Command1_click(); });
}

void searchfrm::connectevents() {
    connect(exit, &QAction::triggered, this, &searchfrm::exit_click);
    connect(printmenu, &QAction::triggered, this, &searchfrm::printmenu_click);
    connect(Command1, &QPushButton::clicked, this, &searchfrm::Command1_click);
    // activated fires for a choice made by the user, not when code sets the index. Code that
    // changes Combo1 must therefore call Combo1_click() itself to refill Combo2, as the
    // constructor does. The lambda drops the index the signal carries, because the handler reads
    // it from the box.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_click(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_click(); });
    connect(flex, &flexgrid::doubleclicked, this, [this] { flex_edit(); });
    connect(flex, &flexgrid::keypressed, this, [this](int key) { flexkey(key); });
    // Sends the key presses of both text boxes through eventFilter(), which handles Enter there.
    searchtxt->installEventFilter(this);
    searchtxt2->installEventFilter(this);
    // Closing a date's drop-down calendar ticks "Include date"; typing a date does not.
    for (datebox* p : {Picker1, Picker2})
        oncalendarclose(p, [this] { chdate->setChecked(true); });
}

} // namespace gildfern
