// The main window's controls, menus and keys, laid out in the arrangement of the design: the
// ledger with its toolbar and totals on the left, the book, date and entry frames on the right.
#include "books/gui/entrypanel.h"
#include "ledger/gui/calbox.h"
#include "ledger/ledgergrid.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "shell/gui/main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace gildfern {

namespace {

QAction* entry(QMenu* menu, const char* caption, const char* name) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QFont tahoma(bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    f.setBold(bold);
    return f;
}

// A caption that wraps only when its row is short of room: it asks for its text on one line.
class captionlabel : public QLabel {
  public:
    using QLabel::QLabel;
    QSize sizeHint() const override {
        const QSize wrapped = QLabel::sizeHint();
        const QMargins m = contentsMargins();
        const int line =
            fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * std::max(margin(), 0) + 2;
        return {std::max(wrapped.width(), line), heightForWidth(std::max(wrapped.width(), line))};
    }
};

} // namespace

void main::buildcontrols() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    // ---- left: start date, toolbar, ledger grid, totals strip
    Check1 = named(new QCheckBox(QStringLiteral("Sort by recent Date"), central), "Check1");
    Check1->setChecked(true);
    Label7 = named(new QLabel(QStringLiteral("Income/Expense from : "), central), "Label7");
    DTPicker2 = datepicker(central, "DTPicker2");
    Toolbar2 = named(new QToolBar(central), "Toolbar2");
    Toolbar2->setIconSize(QSize(20, 20));
    const QStyle::StandardPixmap icons[] = {QStyle::SP_TrashIcon,          QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_DialogSaveButton,   QStyle::SP_FileDialogContentsView,
                                            QStyle::SP_FileDialogInfoView, QStyle::SP_ComputerIcon};
    // The pictures carry no caption; a tool tip says what each does.
    const char* const tips[] = {"Delete", "Edit", "Excel", "Search", "Graph", "Calc"};
    for (int i = 0; i < 6; ++i) {
        QAction* a = Toolbar2->addAction(style()->standardIcon(icons[i]), QString());
        a->setToolTip(QString::fromLatin1(tips[i]));
        a->setObjectName(QStringLiteral("Toolbar2_%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, i] { Toolbar2_click(i + 1); });
    }

    flex = named(new flexgrid(central), "flex");
    flex->setformat(ledger::gridformat);
    flex->setfitwidth(true);
    flex->setnamecol(2, flexgrid::keepchars); // the item
    flex->setrows(1);

    Label13 = named(new QLabel(central), "Label13");
    Label9 = named(new captionlabel(QStringLiteral("This Month(Apr 2000)"), Label13), "Label9");
    Label10 = named(new captionlabel(QStringLiteral("Income: "), Label13), "Label10");
    Label12 = named(new captionlabel(QStringLiteral("Expense: "), Label13), "Label12");
    Label11 = named(new captionlabel(QStringLiteral("Current Balance:"), Label13), "Label11");
    Label11->setToolTip(QStringLiteral("Current Balance"));
    yeartext1 = named(new QLineEdit(Label13), "yeartext1");
    yeartext2 = named(new QLineEdit(Label13), "yeartext2");
    yeartext3 = named(new QLineEdit(Label13), "yeartext3");
    for (QLabel* l : {Label9, Label10, Label11, Label12}) {
        l->setFont(tahoma(false));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 192));
        l->setPalette(p);
    }
    for (QLabel* l : {Label10, Label11, Label12})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Where the strip is short of room the captions wrap onto a second line, so that the figures
    // keep their room.
    for (QLabel* l : {Label9, Label10, Label11, Label12})
        l->setWordWrap(true);
    for (QLineEdit* t : {yeartext1, yeartext2, yeartext3}) {
        t->setReadOnly(true);
        t->setFrame(false);
        t->setMaxLength(25);
        t->setFont(tahoma(true));
        t->setFocusPolicy(Qt::NoFocus);
        t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        t->setMaximumWidth(flexgrid::twips(1545));
    }
    // The month caption leads the figures' row, or takes a row of its own above it where the
    // row is short of room for every caption on one line.
    stripbox = new QVBoxLayout(Label13);
    stripbox->setContentsMargins(10, 4, 10, 4);
    stripbox->setSpacing(2);
    monthrow = new QHBoxLayout;
    strip = new QHBoxLayout;
    stripbox->addLayout(monthrow);
    stripbox->addLayout(strip);
    strip->addWidget(Label9);
    strip->addStretch();
    strip->addWidget(Label10);
    strip->addWidget(yeartext1);
    strip->addWidget(Label12);
    strip->addWidget(yeartext2);
    strip->addWidget(Label11);
    strip->addWidget(yeartext3);
    // Label13 is a label: it sizes itself by its own (empty) text, so the strip's needs are
    // handed to it here, as the figures change and as its width changes the captions' lines.
    Label13->installEventFilter(this);
    fitstrip();
    for (QLineEdit* t : {yeartext1, yeartext2, yeartext3})
        connect(t, &QLineEdit::textChanged, Label13, [this] { refitstrip(); });

    auto* top = new QHBoxLayout;
    top->addWidget(Label7);
    top->addWidget(DTPicker2);
    top->addStretch();
    top->addWidget(Toolbar2);
    auto* sortrow = new QHBoxLayout;
    sortrow->addWidget(Check1);
    sortrow->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(sortrow);
    left->addLayout(top);
    left->addWidget(flex, 1);
    left->addWidget(Label13);

    // ---- right: options, book, input date, input panel
    Check2 = named(new QCheckBox(QStringLiteral("Use Point"), central), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("List Code Menu"), central), "Check3");
    Check4 = named(new QCheckBox(QStringLiteral("Input Order"), central), "Check4");
    auto* options = new QHBoxLayout;
    options->addWidget(Check2);
    options->addWidget(Check3);
    options->addWidget(Check4);
    options->addStretch();

    Frame3 = named(new QGroupBox(QStringLiteral("Select Account Book"), central), "Frame3");
    Label8 = named(new QLabel(QStringLiteral("Name:"), Frame3), "Label8");
    combojangbu = named(new QComboBox(Frame3), "combojangbu");
    auto* f3 = new QHBoxLayout(Frame3);
    f3->addWidget(Label8);
    f3->addWidget(combojangbu, 1);

    Frame2 = named(new QGroupBox(QStringLiteral("Select Data Input Date"), central), "Frame2");
    Label1 = named(new QLabel(QStringLiteral("Date:"), Frame2), "Label1");
    DTPicker1 = datepicker(Frame2, "DTPicker1");
    auto* f2 = new QHBoxLayout(Frame2);
    f2->addWidget(Label1);
    f2->addWidget(DTPicker1, 1);

    Frame1 = named(new QGroupBox(QStringLiteral("Input"), central), "Frame1");
    Label2 = named(new QLabel(QStringLiteral("Item(F1)"), Frame1), "Label2");
    Label3 = named(new QLabel(QStringLiteral("Income(F2)"), Frame1), "Label3");
    Label4 = named(new QLabel(QStringLiteral("Expense(F3)"), Frame1), "Label4");
    Label5 = named(new QLabel(QStringLiteral("List Code(F4)"), Frame1), "Label5");
    Text1 = named(new QLineEdit(Frame1), "Text1");
    Text2 = named(new QLineEdit(Frame1), "Text2");
    Text3 = named(new QLineEdit(Frame1), "Text3");
    Text4 = named(new QLineEdit(Frame1), "Text4");
    limitlength(Text1, 50);
    Text4->setMaxLength(2);
    for (QLineEdit* t : {Text2, Text3, Text4})
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLineEdit* t : {Text1, Text2, Text3, Text4})
        t->setFont(tahoma(true));
    for (QLabel* l : {Label2, Label3, Label4, Label5})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel = new QGridLayout;
    panel->setColumnStretch(1, 1);

    inputsave = named(
        new QPushButton(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("SAVE(F5)"), Frame1),
        "inputsave");
    inputsave->setAutoDefault(true); // Enter on the button presses it
    Command1 = named(new QPushButton(QStringLiteral("Account"), Frame1), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("Card"), Frame1), "Command2");
    Command1->setVisible(false);
    Command2->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(inputsave);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();

    Image2 = named(new QToolButton(Frame1), "Image2");
    Image2->setText(QStringLiteral("List Code menu F7"));
    Image35 = named(new QToolButton(Frame1), "Image35");
    Image35->setText(QStringLiteral("Edit List Code F6"));
    for (QToolButton* b : {Image2, Image35}) {
        b->setFocusPolicy(Qt::NoFocus); // pictures: a click leaves the focus where it is
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    auto* pictures = new QHBoxLayout;
    pictures->addWidget(Image2);
    pictures->addWidget(Image35);

    flex2 = named(new flexgrid(Frame1), "flex2");
    calbox1 = new calbox(Frame1);
    // The code list shows at least six codes; on a short screen the calendar box's memo below
    // gives up its room first.
    flex2->setMinimumHeight(2 * flex2->frameWidth() + flex2->rowheight(0) +
                            6 * flex2->verticalHeader()->defaultSectionSize());

    auto* f1 = new QVBoxLayout(Frame1);
    f1->addLayout(panel);
    f1->addLayout(buttons);
    f1->addLayout(pictures);
    f1->addWidget(flex2, 1);
    f1->addWidget(calbox1);

    auto* right = new QVBoxLayout;
    right->addLayout(options);
    right->addWidget(Frame3);
    right->addWidget(Frame2);
    right->addWidget(Frame1, 1);
    auto* rightbox = new QWidget(central);
    rightbox->setLayout(right);
    rightbox->setFixedWidth(std::max(flexgrid::twips(3705) + 40, right->minimumSize().width()));

    auto* all = new QHBoxLayout(central);
    all->addLayout(left, 1);
    all->addWidget(rightbox);

    // ---- status bar: the day sums, the date and the time
    QStatusBar* SBar = statusBar();
    SBar->setObjectName(QStringLiteral("SBar"));
    SBarpanel1 = named(new QLabel(SBar), "SBarpanel1");
    SBarpanel2 = named(new QLabel(SBar), "SBarpanel2");
    SBarpanel3 = named(new QLabel(SBar), "SBarpanel3");
    SBar->addWidget(SBarpanel1, 1);
    // In place of the day sums while items handed over with F5 wait for the book.
    savingnote = named(new QLabel(SBar), "savingnote");
    savingnote->setMinimumWidth(1); // a long note is cut by the bar; its tooltip holds it whole
    SBar->addWidget(savingnote, 1);
    savingnote->hide();
    SBar->addPermanentWidget(SBarpanel2);
    SBar->addPermanentWidget(SBarpanel3);
}

std::array<int, 4> main::stripwidths() const {
    const auto width = [](const QLineEdit* t) { return t->fontMetrics().horizontalAdvance(t->text()); };
    return {width(yeartext1), width(yeartext2), width(yeartext3), Label13->width()};
}

void main::refitstrip() {
    if (Label9->text() != stripcaption || stripwidths() != stripfitted) fitstrip();
}

void main::fitstrip() {
    stripcaption = Label9->text();
    stripfitted = stripwidths();
    // A figure is never cut: its box is at least as wide as the figure. Where the strip has room
    // for every caption on one line the boxes keep their design width (or the figure's, when
    // wider); where it has not, the boxes give up their blank room, and then the month caption
    // moves to a row of its own, so that no caption wraps while the strip can help it.
    const auto need = [](QLineEdit* t) { return t->fontMetrics().horizontalAdvance(t->text()) + 8; };
    const QMargins m = stripbox->contentsMargins();
    int captions = m.left() + m.right() + strip->spacing() * 7, figures = 0, design = 0;
    for (QLabel* l : {Label9, Label10, Label11, Label12})
        captions += l->sizeHint().width();
    for (QLineEdit* t : {yeartext1, yeartext2, yeartext3}) {
        figures += need(t);
        design += std::max(need(t), flexgrid::twips(1545));
    }
    const bool roomy = Label13->width() >= captions + design;
    for (QLineEdit* t : {yeartext1, yeartext2, yeartext3}) {
        t->setMinimumWidth(need(t));
        t->setMaximumWidth(roomy ? std::max(need(t), flexgrid::twips(1545)) : need(t));
    }
    const bool apart = Label13->width() < captions + figures;
    if (apart != (monthrow->indexOf(Label9) >= 0)) {
        if (apart) {
            strip->removeWidget(Label9);
            monthrow->addWidget(Label9);
        } else {
            monthrow->removeWidget(Label9);
            strip->insertWidget(0, Label9);
        }
    }
    stripbox->invalidate();
    Label13->setMinimumWidth(stripbox->minimumSize().width());
    const int width = std::max(Label13->width(), Label13->minimumWidth());
    const int height =
        stripbox->hasHeightForWidth() ? stripbox->totalHeightForWidth(width) : stripbox->sizeHint().height();
    Label13->setMinimumHeight(std::max(height, stripbox->sizeHint().height()));
}

void main::buildmenus() {
    QMenuBar* bar = menuBar();
    QMenu* gibonmenu = named(bar->addMenu(QStringLiteral("Basic &Work")), "gibonmenu");
    maked = entry(gibonmenu, "Edit List Code(&E)", "maked");
    willsave = entry(gibonmenu, "Create Pre-registered Inc/Exp(&R)", "willsave");
    willsaveed = entry(gibonmenu, "View Pre-registered Inc/Exp", "willsaveed");
    gibonmenu->addSeparator();
    makejang2 = entry(gibonmenu, "Account Book Management(&N)...", "makejang2");
    changpwmenu = entry(gibonmenu, "Change Password(&P)", "changpwmenu");
    programnamech = entry(gibonmenu, "Change Program name", "programnamech");
    colorchmenu = entry(gibonmenu, "Change Color", "colorchmenu");
    gibonmenu->addSeparator();
    printmenu = entry(gibonmenu, "Print(&P)", "printmenu");
    gibonmenu->addSeparator();
    backupmenu = entry(gibonmenu, "Backup", "backupmenu");
    howreapair = entry(gibonmenu, "How to restore backup data..", "howreapair");
    gibonmenu->addSeparator();
    exit = entry(gibonmenu, "E&xit", "exit");

    QMenu* gibonmenu2 = named(bar->addMenu(QStringLiteral("&Search-Graph")), "gibonmenu2");
    searchmenu = entry(gibonmenu2, "Search(&S)", "searchmenu");
    chartmenu = entry(gibonmenu2, "View Graph(&G)", "chartmenu");

    QMenu* reportview = named(bar->addMenu(QStringLiteral("Re&port")), "reportview");
    reportview2 = entry(reportview, "Yearly Report", "reportview2");
    reportview1 = entry(reportview, "Monthly Report", "reportview1");
    reportview11 = entry(reportview, "Customized Report", "reportview11");
    reportview4 = entry(reportview, "Yearly Budget Report", "reportview4");
    reportview5 = entry(reportview, "Month's Daily Report", "reportview5");

    // Two menus without entries: their titles act themselves.
    diarymenu = bar->addAction(QStringLiteral("&Calendar"));
    diarymenu->setObjectName(QStringLiteral("diarymenu"));
    jasan = bar->addAction(QStringLiteral("&Assets Management"));
    jasan->setObjectName(QStringLiteral("jasan"));

    QMenu* etcpro = named(bar->addMenu(QStringLiteral("&Other Program")), "etcpro");
    addressmenu = entry(etcpro, "Adress Book(&A)", "addressmenu");
    ilgi = entry(etcpro, "Diary(&B)", "ilgi");
    memojang = entry(etcpro, "Note Pad(&C)", "memojang");

    QMenu* helpmenu = named(bar->addMenu(QStringLiteral("&Help")), "helpmenu");
    help01 = entry(helpmenu, "&Contents", "help01");
    help03 = entry(helpmenu, "Web Page(&C)...", "help03");
    help02 = entry(helpmenu, "&About...", "help02");
}

void main::buildkeys() {
    // The function keys reach the window whatever control has the focus, and Shift, Ctrl or Alt
    // held with them change nothing.
    auto key = [this](Qt::Key k, auto handler) {
        QList<QKeySequence> keys;
        for (int held = 0; held < 8; ++held) {
            Qt::KeyboardModifiers m;
            m.setFlag(Qt::ShiftModifier, held & 1);
            m.setFlag(Qt::ControlModifier, held & 2);
            m.setFlag(Qt::AltModifier, held & 4);
            keys << QKeySequence(QKeyCombination(m, k));
        }
        auto* s = new QShortcut(this);
        s->setKeys(keys);
        s->setContext(Qt::WindowShortcut);
        s->setAutoRepeat(false);
        connect(s, &QShortcut::activated, this, handler);
    };
    key(Qt::Key_F1, [this] { selectbox(Text1); });
    key(Qt::Key_F2, [this] { selectbox(Text2); });
    key(Qt::Key_F3, [this] { selectbox(Text3); });
    key(Qt::Key_F4, [this] { selectbox(Text4); });
    key(Qt::Key_F5, [this] { inputsave_click(); });
    key(Qt::Key_F6, [this] { Image35_click(); });
    key(Qt::Key_F7, [this] { Image2_click(); });
    key(Qt::Key_F8, [this] { diarymenu->trigger(); });
}

} // namespace gildfern
