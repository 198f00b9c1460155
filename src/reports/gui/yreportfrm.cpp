/*
 * Runs a window that builds the report of a year, split into periods by a settling day. It builds
 * as soon as it opens: the constructor sets md().reportrefresh to 1, and the first activation
 * clears it and calls reportYY. Later a choice in either list builds again, once comboready says
 * the lists are filled. The year and the day are worked out from the list positions, so the
 * entries must stay in step with year() and settlingday(). A click on an amount picks a search
 * mode by row and column and opens the search window.
 */
#include "reports/gui/yreportfrm.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "reports/gui/reportview.h"
#include "reports/reportprint.h"
#include "reports/reportsheet.h"
#include "reports/settlingperiod.h"
#include "reports/yearlyreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

void yreportfrm::showfrom(form* opener) {
    reportview::showmaximized<yreportfrm>(opener);
}

yreportfrm::yreportfrm() {
    reportview::framewindow(this, QStringLiteral("yreportfrm"), QStringLiteral("Yearly report"));
    buildcontrols();

    db::connection& setup = md().setupconn;
    reportview::loaddetail(Check1, reports::detailoption::yearly);
    paint::centre(this);
    // Set to 1 so that the first activation builds the report without waiting for a choice.
    md().reportrefresh = 1;
    // Holds back the list handlers until both lists have their entries and their choice.
    comboready = 0;
    // Day n stands at index n - 1, so day 1, also the fallback for a failed read, chooses index 0.
    Combo3->setCurrentIndex(reportview::loadsettlingday(setup) - 1);
    reportview::fillyears(Combo1);
    firstcell();
    comboready = 1;
}

void yreportfrm::buildcontrols() {
    QMenuBar* bar = reportview::menubar(this, exit, &printmenu, calmenu);

    const QFont tahoma = reportview::captionfont();
    Label3 = named(new QLabel(QStringLiteral("Yearly report"), this), "Label3");
    Label3->setFont(tahoma);
    Check1 = reportview::detailbox(this);
    Toolbar1 = reportview::toolbar(this);
    Label1 = named(new QLabel(QStringLiteral("Year"), this), "Label1");
    Label1->setFont(tahoma);
    Combo1 = named(new QComboBox(this), "Combo1");
    Label4 = named(new QLabel(QStringLiteral("Settling day"), this), "Label4");
    Combo3 = named(new QComboBox(this), "Combo3");
    // Runs from index 0 for day 1 to index 30 for day 31; settlingday() depends on this order.
    for (int d = 1; d <= 31; ++d)
        Combo3->addItem(QString::number(d) + QStringLiteral(" day"));
    flex = reportview::grid(this);
    ProgressBar1 = reportview::progressbar(this);
    info1 = named(new QLabel(QStringLiteral("Period of report:"), this), "info1");
    // Twelve periods make a line wider than any screen: the box wraps it so that all of it shows.
    info2 = named(new QLabel(this), "info2");
    info2->setWordWrap(true);
    info2->setFrameShape(QFrame::StyledPanel);
    info2->setFrameShadow(QFrame::Sunken);
    info2->setMargin(2);
    info2->setTextFormat(Qt::PlainText);
    info2->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(info1, 0, Qt::AlignTop);
    bottom->addWidget(info2, 1);
    reportview::arrange(this, bar, {Label3, Check1, Toolbar1}, {Label1, Combo1, Label4, Combo3}, ProgressBar1,
                        flex, bottom);
    resize(flexgrid::twips(15240), flexgrid::twips(10830));

    connect(printmenu, &QAction::triggered, this, &yreportfrm::printmenu_click);
    connect(Toolbar1->actions().first(), &QAction::triggered, this, [this] { Toolbar1_click(1); });
    // A click on a list entry acts even when the entry stays the same.
    connect(Combo1, &QComboBox::activated, this, &yreportfrm::Combo1_click);
    connect(Combo3, &QComboBox::activated, this, &yreportfrm::Combo3_click);
    connect(Check1, &QCheckBox::clicked, this, &yreportfrm::Check1_click);
    connect(flex, &flexgrid::clicked, this, &yreportfrm::flex_click);
}

// The base 2001 must match the first entry of fillyears: index 23 gives 2024. With nothing chosen
// the index is -1, which counts as 0 and gives 2001.
int yreportfrm::year() const {
    return 2001 + std::max(Combo1->currentIndex(), 0);
}
// Index 14 gives day 15; with nothing chosen the result is day 1.
int yreportfrm::settlingday() const {
    return std::max(Combo3->currentIndex(), 0) + 1;
}

void yreportfrm::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3, Label4}) {
        paint::back(w, u[1]);
        paint::fore(w, u[3]);
    }
    paint::back(info1, u[1]);
    paint::fore(info1, u[10]);
    paint::back(info2, u[9]);
    paint::fore(info2, u[2]);
    paint::back(Check1, u[1]);
    reportview::paintgrid(flex);
}

void yreportfrm::activation() {
    // The colours wait for the flag as well, so an activation without it neither repaints nor
    // rebuilds.
    if (md().reportrefresh != 1) return;
    md().reportrefresh = 0;
    paintcolours();
    reportYY();
}

void yreportfrm::reportYY() {
    // The build does not wait on events, so no second build can start inside it; the guard
    // keeps it that way.
    if (building) return;
    building = true;
    ProgressBar1->show();
    try {
        // The whole result is made before any control is changed, so a throw here cannot leave a
        // new title over old figures.
        const reports::yearlyreport r =
            reports::reportYY(md().jangbuconn, year(), settlingday(), md().moneyformat);
        Label3->setText(r.grid.grid.title);
        info2->setText(r.info2);
        reportview::show(flex, r.grid.grid);
    } catch (...) {
        // Emptied here because info2 is a label in this window, while buildfailed takes a line
        // edit.
        info2->clear();
        reportview::buildfailed(flex, Label3);
    }
    ProgressBar1->hide();
    // Reached after a caught failure too, so a failed build does not block the next one.
    building = false;
}

void yreportfrm::Combo1_click() {
    if (comboready == 1) reportYY();
}

void yreportfrm::Combo3_click() {
    if (comboready != 1) return;
    // Stored before the build; a failed save only tells the user, and the report is still built
    // for the chosen day.
    reportview::savesettlingday(settlingday());
    reportYY();
}

void yreportfrm::Check1_click() {
    reportview::savedetail(Check1, reports::detailoption::yearly);
}

void yreportfrm::opendetail(int code) {
    // Set before the search window opens, because the mode reaches it through md() and not as an
    // argument.
    md().searchfrmmode = code;
    up().opensearch(this);
}

// Columns 3 to 14 are the twelve periods and column 15 their total. A row with codes opens mode 2
// from column 5 and mode 5 from column 15; a total row opens mode 4 or mode 6. Other clicks leave
// the position and mode 2 stored but open nothing.
void yreportfrm::flex_click(int row, int col) {
    if (!Check1->isChecked()) return;
    // Cleared so that returning from the search does not rebuild unless the flag has been set to 1
    // again.
    md().reportrefresh = 0;
    selectcol = col;
    selectrow = row;
    md().searchfrmmode = 2;
    if (col < 3 || col > 15) return;
    const bool total = col == 15;
    switch (reportview::drillrowat(flex, row, col)) {
    case reports::drillrow::codes:
        opendetail(total ? 5 : 2);
        break;
    case reports::drillrow::total:
        opendetail(total ? 6 : 4);
        break;
    case reports::drillrow::none:
        break;
    }
}

void yreportfrm::Toolbar1_click(int button) {
    if (button == 1) make_report_excel();
}

void yreportfrm::make_report_excel() {
    // Label3 holds the title of the last build, so the caption belongs to the figures in the grid.
    reportview::exportgrid(reports::yearlybudgetsheet(), Label3->text(), flex);
}

void yreportfrm::printmenu_click() {
    reportview::printgrid(reports::yearlyprint(), Label3->text(), flex, this);
}

} // namespace gildfern
