/*
 * Shows one calendar month day by day and turns a click on an amount into a search over that day
 * or the whole month. A build starts from activation, when md().reportrefresh is 1, or from the
 * View button and F5. reportMMDD leaves the month's first day in md() and its length in daycount,
 * and flex_click works a column back into dates from these two. The dates and the search mode
 * reach the search window through md().
 */
#include "reports/gui/yreportfrm3.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "reports/daily.h"
#include "reports/gui/reportview.h"
#include "reports/reportsheet.h"
#include "reports/settlingperiod.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

void yreportfrm3::showfrom(form* opener) {
    reportview::showmaximized<yreportfrm3>(opener);
}

yreportfrm3::yreportfrm3() {
    reportview::framewindow(this, QStringLiteral("yreportfrm3"), QStringLiteral("Daily report"));
    buildcontrols();
    reportview::loaddetail(Check1, reports::detailoption::daily);
    daycount = 0;
    DTPicker1->setDate(clock::today());
    paint::centre(this);
    // Makes the first activation build the report; without it the window would open with an
    // unfilled grid.
    md().reportrefresh = 1;
    firstcell();
}

void yreportfrm3::buildcontrols() {
    QMenuBar* bar = reportview::menubar(this, exit, nullptr, calmenu);
    Label3 = named(new QLabel(QStringLiteral("Daily report"), this), "Label3");
    Check1 = reportview::detailbox(this);
    Toolbar1 = reportview::toolbar(this);
    Label1 = named(new QLabel(QStringLiteral("Month"), this), "Label1");
    DTPicker1 = datepicker(this, "DTPicker1");
    inputsave = named(new QPushButton(QStringLiteral("View(F5)"), this), "inputsave");
    flex = reportview::grid(this);
    ProgressBar1 = reportview::progressbar(this);

    reportview::arrange(this, bar, {Label3, Check1, Toolbar1}, {Label1, DTPicker1, inputsave}, ProgressBar1,
                        flex);
    resize(flexgrid::twips(15300), flexgrid::twips(11000));

    connect(Toolbar1->actions().first(), &QAction::triggered, this, [this] { Toolbar1_click(1); });
    connect(inputsave, &QPushButton::clicked, this, &yreportfrm3::inputsave_click);
    connect(Check1, &QCheckBox::clicked, this, &yreportfrm3::Check1_click);
    connect(flex, &flexgrid::clicked, this, &yreportfrm3::flex_click);
}

void yreportfrm3::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        inputsave_click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void yreportfrm3::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3}) {
        paint::back(w, u[1]);
        paint::fore(w, u[3]);
    }
    paint::back(Check1, u[1]);
    reportview::paintgrid(flex);
    paint::back(inputsave, u[6]);
}

// The flag is lowered before the build, so coming back to the window does not rebuild or repaint
// until something raises it again.
void yreportfrm3::activation() {
    if (md().reportrefresh != 1) return;
    md().reportrefresh = 0;
    paintcolours();
    reportMMDD(DTPicker1->taken()); // a refresh nobody asked for tells nothing: the date taken
}

void yreportfrm3::inputsave_click() {
    // When dateof yields no date nothing is built, and the report already shown stays.
    if (const auto day = dateof(DTPicker1)) reportMMDD(*day);
}

void yreportfrm3::reportMMDD(const QDate& day) {
    ProgressBar1->show();
    try {
        const reports::dailyreport r = reports::reportMMDD(md().jangbuconn, day, md().moneyformat);
        md().detailfromdate = r.first;
        md().detailtodate = r.first;
        daycount = r.daycount;
        Label3->setText(r.grid.title);
        reportview::show(flex, r.grid);
    } catch (...) {
        // A daycount of 0 marks that there is no report: flex_click then opens nothing and
        // make_report_excel refuses to export.
        daycount = 0;
        reportview::buildfailed(flex, Label3);
    }
    ProgressBar1->hide();
}

void yreportfrm3::Check1_click() {
    reportview::savedetail(Check1, reports::detailoption::daily);
}

void yreportfrm3::flex_click(int row, int col) {
    if (!Check1->isChecked()) return;
    // Lowered so that returning from the search does not rebuild by itself. The mode below starts
    // as 9 and becomes 10 further down for a total row.
    md().reportrefresh = 0;
    selectcol = col;
    selectrow = row;
    md().searchfrmmode = 9;
    const int n = daycount;
    // Columns 3 to n + 2 are the days and n + 3 is the month's sum. With 30 days, column 3 is the
    // 1st, column 32 the 30th and column 33 the whole month.
    if (n == 0 || row < 1 || row >= flex->rows() || col < 3 || col > n + 3) return;
    if (!reports::drillamount(flex->text(row, col))) return;
    const QDate f = md().detailfromdate;
    // An earlier drill-down may have moved detailfromdate to another day of the month, so the
    // first is worked out anew. After a click on the 15th, column 5 must still give the 3rd, not
    // the 17th.
    const QDate first(f.year(), f.month(), 1);
    if (col <= n + 2) {
        md().detailfromdate = first.addDays(col - 3);
        md().detailtodate = md().detailfromdate;
    } else {
        md().detailfromdate = first;
        md().detailtodate = first.addDays(n - 1);
    }
    // The daily grid's total rows stand above its cumulative and balance rows.
    const reports::drillrow kind = reportview::drillrowat(flex, row, col, 6, 4);
    if (kind == reports::drillrow::none) return;
    if (kind == reports::drillrow::total) md().searchfrmmode = 10;
    flex->setcurrent(row, col);
    up().opensearch(this);
}

void yreportfrm3::Toolbar1_click(int button) {
    if (button == 1) make_report_excel();
}

void yreportfrm3::make_report_excel() {
    if (daycount == 0) {
        msgbox::ok(QStringLiteral("There is no daily report."));
        return;
    }
    reportview::exportgrid(reports::dailysheet(daycount), Label3->text(), flex);
}

} // namespace gildfern
