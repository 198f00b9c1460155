/*
 * Runs a window that builds a report grid between a start and an end date. The button, F5 and an
 * activation with md().reportrefresh at 1 lead to reportmm, which fills the grid and records its
 * period in builtstart and builtend. Export and printing take the year from builtstart and the
 * caption from Label3, so they follow the built grid even after the pickers have moved. A click on
 * an amount leaves its position in selectrow and selectcol and a mode in md() before the search
 * window opens.
 */
#include "reports/gui/mreportfrm2.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "reports/custom.h"
#include "reports/gui/reportview.h"
#include "reports/reportprint.h"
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

void mreportfrm2::showfrom(form* opener) {
    reportview::showmaximized<mreportfrm2>(opener);
}

mreportfrm2::mreportfrm2() {
    reportview::framewindow(this, QStringLiteral("mreportfrm2"), QStringLiteral("Customized report"));
    buildcontrols();
    reportview::loaddetail(Check1, reports::detailoption::customized);
    paint::centre(this);
    // With 0 here the first activation builds nothing: the window opens on an empty grid and waits
    // for the button or F5.
    md().reportrefresh = 0;
    firstcell();
    const QDate today = clock::today();
    DTPicker1->setDate(QDate(today.year(), today.month(), 1));
    DTPicker2->setDate(today);
    builtstart = DTPicker1->taken();
    builtend = DTPicker2->taken();
    // Comes after the dates are set, since the column format is made from both pickers.
    viewflexformat(0);
}

void mreportfrm2::buildcontrols() {
    QMenuBar* bar = reportview::menubar(this, exit, &printmenu, calmenu);
    const QFont tahoma = reportview::captionfont();
    Label3 = named(new QLabel(QStringLiteral("Customized report"), this), "Label3");
    Check1 = reportview::detailbox(this);
    // A starting state that does not last: loaddetail in the constructor sets the box again from
    // the stored option.
    Check1->setChecked(true);
    Toolbar1 = reportview::toolbar(this);
    Label1 = named(new QLabel(QStringLiteral("Start:"), this), "Label1");
    DTPicker1 = datepicker(this, "DTPicker1");
    Label4 = named(new QLabel(QStringLiteral("~"), this), "Label4");
    Label2 = named(new QLabel(QStringLiteral("End:"), this), "Label2");
    DTPicker2 = datepicker(this, "DTPicker2");
    for (QLabel* l : {Label1, Label2, Label3, Label4})
        l->setFont(tahoma);
    inputsave = named(new QPushButton(QStringLiteral("Report(F5)"), this), "inputsave");
    flex = reportview::grid(this);
    ProgressBar1 = reportview::progressbar(this);

    reportview::arrange(this, bar, {Label3, Check1, Toolbar1},
                        {Label1, DTPicker1, Label4, Label2, DTPicker2, inputsave}, ProgressBar1, flex);
    resize(flexgrid::twips(15300), flexgrid::twips(11000));

    connect(printmenu, &QAction::triggered, this, &mreportfrm2::printmenu_click);
    connect(Toolbar1->actions().first(), &QAction::triggered, this, [this] { Toolbar1_click(1); });
    connect(inputsave, &QPushButton::clicked, this, &mreportfrm2::inputsave_click);
    // clicked is sent for the user's own clicks and not for setChecked, so loading the option does
    // not store it again.
    connect(Check1, &QCheckBox::clicked, this, &mreportfrm2::Check1_click);
    connect(flex, &flexgrid::clicked, this, &mreportfrm2::flex_click);
}

void mreportfrm2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        inputsave_click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void mreportfrm2::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4}) {
        paint::back(w, u[1]);
        paint::fore(w, u[3]);
    }
    paint::back(Check1, u[1]);
    reportview::paintgrid(flex);
    paint::back(inputsave, u[6]);
}

void mreportfrm2::activation() {
    paintcolours();
    if (md().reportrefresh != 1) return;
    // Cleared before the build, so that an activation arriving during it or after it does not
    // build a second time.
    md().reportrefresh = 0;
    // A refresh nobody asked for tells nothing: the dates taken.
    reportmm(DTPicker1->taken(), DTPicker2->taken());
}

void mreportfrm2::viewflexformat(int building) {
    // Six columns, of which showempty hides column 0; columns 3 to 5 are the ones flex_click
    // drills into.
    reportview::showempty(flex, reports::customformat(DTPicker1->taken(), DTPicker2->taken()), 6);
    Q_UNUSED(building);
}

// When either date gives no value the build is dropped, and the shown grid and its recorded period
// stay as they were.
void mreportfrm2::inputsave_click() {
    const auto s = dateof(DTPicker1);
    if (!s) return;
    const auto e = dateof(DTPicker2);
    if (!e) return;
    reportmm(*s, *e);
}

void mreportfrm2::reportmm(const QDate& s, const QDate& e) {
    // Equal dates give 0 and pass as a one-day report; 10 March to 9 March gives -1 and is refused
    // with the grid untouched.
    if (s.daysTo(e) < 0) {
        msgbox::ok(reports::startafterend);
        return;
    }
    ProgressBar1->show();
    try {
        const reports::reportgrid g = reports::reportcustom(md().jangbuconn, s, e, md().moneyformat);
        Label3->setText(g.title);
        reportview::show(flex, g);
        // Recorded after the grid is filled, so a build that throws does not put its dates here.
        builtstart = s;
        builtend = e;
    } catch (...) {
        reportview::buildfailed(flex, Label3);
    }
    ProgressBar1->hide();
}

void mreportfrm2::Check1_click() {
    reportview::savedetail(Check1, reports::detailoption::customized);
}

// The position and mode 7 are stored before the column is checked, so a click outside columns 3 to
// 5 changes them too but opens nothing. In column 4, a row with codes opens the search in mode 7
// and a total row in mode 8.
void mreportfrm2::flex_click(int row, int col) {
    if (!Check1->isChecked()) return;
    // Cleared before the search opens, so that coming back rebuilds the report only if the flag
    // was set to 1 meanwhile.
    md().reportrefresh = 0;
    selectcol = col;
    selectrow = row;
    md().searchfrmmode = 7;
    if (col < 3 || col > 5) return;
    const reports::drillrow kind = reportview::drillrowat(flex, row, col);
    if (kind == reports::drillrow::none) return;
    if (kind == reports::drillrow::total) md().searchfrmmode = 8;
    up().opensearch(this);
}

void mreportfrm2::Toolbar1_click(int button) {
    if (button == 1) make_report_excel();
}

void mreportfrm2::make_report_excel() {
    // One row is the header alone, as before the first build or after a failed one.
    if (flex->rows() < 2) {
        msgbox::ok(QStringLiteral("There is no data!"));
        return;
    }
    reportview::exportgrid(reports::customsheet(builtstart.year()), Label3->text(), flex);
}

void mreportfrm2::printmenu_click() {
    reportview::printgrid(reports::customprint(builtstart.year()), Label3->text(), flex, this);
}

} // namespace gildfern
