/*
 * Runs the chart window: the choices along the top select what is built from the book's database,
 * and the result is drawn in a chart view below. A build passes through Command1_click to one of
 * four builders, which fill graphdata; afterbuild then refills the series list and the chosen
 * series becomes view, which render hands to the painter. Choosing another series or graph type
 * starts further down that path and reuses the data already built, without a new query. graphmode
 * records whether the last build was asked for all groups (1) or one group (2), and bigcodes runs
 * parallel to the group list.
 */
#include "search/gui/chartfrm.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/msgbox.h"
#include "search/gui/chartdraw.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace gildfern {

namespace {

// First entry of the year list, so a year's index is the year minus this.
constexpr int firstyear = 2001;

colour buttonface() {
    return paint::value(QApplication::palette().color(QPalette::Button));
}

} // namespace

chartfrm::chartfrm() {
    setObjectName(QStringLiteral("chartfrm"));
    setWindowTitle(QStringLiteral("Chart Analysis"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    buildcontrols();
    // Set before maximising, so this is the size the window returns to when it is restored.
    resize(flexgrid::twips(15240), flexgrid::twips(10830));
    paint::centre(this);
    setWindowState(Qt::WindowMaximized);

    const QDate today = clock::today();
    for (int y = firstyear; y <= today.year() + 9; ++y)
        Combo4->addItem(QString::number(y));
    // For 2024 the index is 2024 - 2001 = 23; a clock set before 2001 gives 0, the first year.
    Combo4->setCurrentIndex(std::max(today.year() - firstyear, 0));
    for (const auto& t : search::graphtypes())
        Combo3->addItem(t.text);
    Combo3->setCurrentIndex(0);
    // Setting an index or a check mark in code emits neither activated nor clicked, so the
    // handlers are called by hand here and below.
    Combo3_click();
    for (int m = 1; m <= 12; ++m)
        Combo5->addItem(dates::mmm(m));
    Combo5->setCurrentIndex(today.month() - 1);
    ox1->setChecked(false);
    ox1_click();
}

// Defined here, where chartpainter is a complete type, which drawer's unique_ptr needs in order to
// delete it.
chartfrm::~chartfrm() = default;

void chartfrm::buildcontrols() {
    auto* bar = new QMenuBar(this);
    exit = named(bar->addAction(QStringLiteral("Close(&X)")), "exit");
    chartprint = named(bar->addAction(QStringLiteral("Print Chart(&P)")), "chartprint");

    Label1 = named(new QLabel(QStringLiteral("Year:"), this), "Label1");
    Combo4 = named(new QComboBox(this), "Combo4");
    ox1 = named(new QCheckBox(QStringLiteral("Month:"), this), "ox1");
    Combo5 = named(new QComboBox(this), "Combo5");
    Label6 = named(new QLabel(QStringLiteral("Group List:"), this), "Label6");
    Combo1 = named(new QComboBox(this), "Combo1");
    Label3 = named(new QLabel(QStringLiteral("Sub List:"), this), "Label3");
    Combo2 = named(new QComboBox(this), "Combo2");
    Label4 = named(new QLabel(QStringLiteral("Graph type:"), this), "Label4");
    Combo3 = named(new QComboBox(this), "Combo3");
    Command1 =
        named(new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString(), this), "Command1");
    // In a dialog an auto-default button would be pressed by Enter.
    Command1->setAutoDefault(false);
    Command1->setToolTip(QStringLiteral("Draw"));
    // Long list names give way on a narrow screen: the closed lists show what fits (the open
    // list is as wide as its names).
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
        c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        c->setMaximumWidth(c->fontMetrics().averageCharWidth() * 32);
    }

    auto* chart = new QChart;
    chart1 = named(new QChartView(chart, this), "chart1");
    chart1->setRenderHint(QPainter::Antialiasing);
    // The view owns the chart, while the painter holds only a plain pointer to it. Being a member,
    // drawer is destroyed before the dialog deletes its child widgets, so the painter never
    // outlives its chart.
    drawer = std::make_unique<search::chartpainter>(chart);

    auto* choices = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Combo4, ox1, Combo5, Label6, Combo1, Label3,
                                                      Combo2, Label4, Combo3, Command1})
        choices->addWidget(w);
    choices->addStretch();
    auto* all = new QVBoxLayout(this);
    all->setMenuBar(bar);
    all->addLayout(choices);
    all->addWidget(chart1, 1);

    connect(exit, &QAction::triggered, this, &chartfrm::exit_click);
    connect(chartprint, &QAction::triggered, this, &chartfrm::chartprint_click);
    // The year and month lists have no handler: a change there, or to the month box, takes effect
    // at the next build, by this button or by choosing a group.
    connect(Command1, &QPushButton::clicked, this, &chartfrm::Command1_click);
    connect(Combo1, &QComboBox::activated, this, [this] { Command1_click(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_click(); });
    connect(Combo3, &QComboBox::activated, this, [this] { Combo3_click(); });
    connect(ox1, &QCheckBox::clicked, this, [this] { ox1_click(); });
}

void chartfrm::openfrommain(QWidget* mainwindow) {
    if (mainwindow) mainwindow->hide();
    openmodeless();
}

void chartfrm::openmodeless() {
    forms::showmodeless(forms::get<chartfrm>());
}

void chartfrm::activation() {
    const colour back = colours::rgb(244, 250, 255);
    paint::back(this, back);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3, Label4, Label6, ox1})
        paint::back(w, back);
    paint::back(Command1, md().basecolor[12]);

    Combo1->clear();
    Combo1->addItem(QStringLiteral("View all Group List"));
    // Slot 0 stands for the entry for all groups, so a row of Combo1 indexes bigcodes directly:
    // the second group listed is row 2 and bigcodes[2]. Whatever adds to one must add to the
    // other.
    bigcodes.assign(1, QString());
    guardedalone([&] {
        for (const search::namedcode& g : search::namedgroups(md().jangbuconn)) {
            Combo1->addItem(search::chartentry(g));
            bigcodes.push_back(g.code);
        }
    });
    Combo1->setCurrentIndex(0);
    // Each activation goes back to all groups and builds afresh, while the year, month and graph
    // type stay as chosen.
    Command1_click();
}

int chartfrm::year() const {
    return Combo4->currentText().toInt();
}

void chartfrm::Command1_click() {
    // No selection (-1) counts as all groups too, so the one-group builders are reached only with
    // an index of 1 or more, which bigcodes can look up.
    const bool allgroups = Combo1->currentIndex() <= 0;
    graphmode = allgroups ? 1 : 2;
    if (ox1->isChecked())
        allgroups ? daybiggraph() : daysmallgraph();
    else
        allgroups ? biggraph() : smallgraph();
}

void chartfrm::biggraph() {
    guardedalone([&] {
        // If the query throws, neither the assignment nor afterbuild happens, so the earlier data
        // and its series list stay together. The other three builders work alike.
        graphdata = search::biggraph(md().jangbuconn, year());
        afterbuild();
    });
}

void chartfrm::smallgraph() {
    guardedalone([&] {
        graphdata =
            search::smallgraph(md().jangbuconn, year(), bigcodes.at(std::size_t(Combo1->currentIndex())));
        afterbuild();
    });
}

void chartfrm::daybiggraph() {
    guardedalone([&] {
        // The month list starts at index 0 for January, so March, at index 2, is passed as 3.
        graphdata = search::daybiggraph(md().jangbuconn, year(), Combo5->currentIndex() + 1);
        afterbuild();
    });
}

void chartfrm::daysmallgraph() {
    guardedalone([&] {
        graphdata = search::daysmallgraph(md().jangbuconn, year(), Combo5->currentIndex() + 1,
                                          bigcodes.at(std::size_t(Combo1->currentIndex())));
        afterbuild();
    });
}

// Called by each builder once graphdata is new: the old series entries no longer match it, so the
// list is refilled and its first entry shown.
void chartfrm::afterbuild() {
    Combo2->clear();
    Combo2->addItems(search::seriesentries(graphdata));
    Combo2->setCurrentIndex(0);
    Combo2_click();
}

void chartfrm::Combo2_click() {
    // The last build decides between months and days, so a choice of series always shows the
    // rows that build computed.
    if (graphdata.period == search::chartperiod::days)
        graphmode == 1 ? dayviewbiggraph() : dayviewsamllgraph();
    else
        graphmode == 1 ? viewbiggraph() : viewsamllgraph();
}

void chartfrm::viewbiggraph() {
    showview();
}
void chartfrm::viewsamllgraph() {
    showview();
}
void chartfrm::dayviewbiggraph() {
    showview();
}
void chartfrm::dayviewsamllgraph() {
    showview();
}

void chartfrm::showview() {
    // An index of -1, when nothing is selected, is read as the first entry.
    view = search::viewof(graphdata, std::max(Combo2->currentIndex(), 0));
    render();
}

void chartfrm::render() {
    // The type list was filled in this same order, so its index picks the type; the clamp turns -1
    // into the first.
    const auto& types = search::graphtypes();
    drawer->draw(view, types.at(std::size_t(std::clamp(Combo3->currentIndex(), 0, int(types.size()) - 1))),
                 md().moneyformat);
}

void chartfrm::Combo3_click() {
    // Until Command1_click has set graphmode there is no view to draw, as when the constructor
    // calls this.
    if (graphmode != 0) render();
}

void chartfrm::ox1_click() {
    Combo5->setEnabled(ox1->isChecked());
    paint::back(Combo5, ox1->isChecked() ? colours::rgb(255, 255, 255) : buttonface());
}

void chartfrm::PrintChart() {
    printdoc doc;
    doc.title = windowTitle();
    doc.orientation = QPageLayout::Landscape;
    // Takes the chart widget as it stands on screen, so the print has the window's proportions and
    // shows the same labels.
    doc.picture(chart1->grab().toImage());
    printout::printdirect(doc);
}

void chartfrm::chartprint_click() {
    PrintChart();
}

void chartfrm::exit_click() {
    reject();
}

void chartfrm::keyPressEvent(QKeyEvent* e) {
    // QDialog answers Esc with reject, which would unload the form, so Esc is handled here and
    // other keys are passed on.
    if (e->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    if (md().searchfrmmode != 0) {
        reject();
        return;
    }
    // From a free search or the main window Esc only hides, keeping the choices.
    hide();
    up().showmain();
}

// Reached from the Close menu, from Esc in a non-zero mode, and from the window's close button,
// which QDialog turns into a reject.
void chartfrm::reject() {
    QDialog::reject();
    const bool freemode = md().searchfrmmode == 0;
    // Only the instance that forms holds is unloaded; a chartfrm created elsewhere is left to its
    // owner.
    if (forms::loaded<chartfrm>() && &forms::get<chartfrm>() == this) forms::unload<chartfrm>();
    if (freemode) up().showmain();
}

} // namespace gildfern
