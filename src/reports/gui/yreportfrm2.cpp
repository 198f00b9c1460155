/*
 * Shows a year's budget in a grid and lets single cells be edited in place. activation and a year
 * picked in Combo1 both run reportYY, which keeps the built figures in `grid` and their year in
 * `builtyear`, and shows them in flex. A click that passes editable opens the budgetbox, which is
 * handed callbacks for that same test, for the cell's present amount and for save. save relies on
 * `grid`, `builtyear` and flex stemming from the same build.
 */
#include "reports/gui/yreportfrm2.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "platform/tell.h"
#include "reports/gui/budgetbox.h"
#include "reports/gui/reportview.h"
#include "reports/reportprint.h"
#include "reports/reportsheet.h"
#include "reports/yearlybudget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

namespace gildfern {

void yreportfrm2::showfrom(form* opener) {
    reportview::showmaximized<yreportfrm2>(opener);
}

yreportfrm2::yreportfrm2() {
    reportview::framewindow(this, QStringLiteral("yreportfrm2"), QStringLiteral("Yearly budget report"));
    buildcontrols();
    paint::centre(this);
    // Combo1_click builds nothing while this is 0, so filling the year list cannot start a report;
    // the first one is left to activation.
    comboready = 0;
    reportview::fillyears(Combo1);
    firstcell();
    comboready = 1;
}

void yreportfrm2::buildcontrols() {
    QMenuBar* bar = reportview::menubar(this, exit, &printmenu, calmenu);

    const QFont tahoma = reportview::captionfont();
    Label3 = named(new QLabel(QStringLiteral("Yearly budget report"), this), "Label3");
    Label3->setFont(tahoma);
    Toolbar1 = reportview::toolbar(this);
    Label1 = named(new QLabel(QStringLiteral("Year"), this), "Label1");
    Combo1 = named(new QComboBox(this), "Combo1");
    flex = reportview::grid(this);
    ProgressBar1 = reportview::progressbar(this);
    edit = named(new QLineEdit(this), "edit");
    edit->setFont(tahoma);
    box = new budgetbox(this, flex, edit, QStringLiteral("The character entered is not a number"),
                        {[this](int r, int c) { return editable(r, c); },
                         [this](int r, int c) -> std::optional<money> {
                             const auto& v = grid.values[std::size_t(r)][std::size_t(c)];
                             return v ? v->value() : std::nullopt;
                         },
                         [this](int r, int c, const QString& t) { return save(r, c, t); }});

    reportview::arrange(this, bar, {Label3, Toolbar1}, {Label1, Combo1}, ProgressBar1, flex);
    resize(flexgrid::twips(15300), flexgrid::twips(11000));

    connect(printmenu, &QAction::triggered, this, &yreportfrm2::printmenu_click);
    connect(Toolbar1->actions().first(), &QAction::triggered, this, [this] { Toolbar1_click(1); });
    connect(Combo1, &QComboBox::activated, this, &yreportfrm2::Combo1_click);
    connect(flex, &flexgrid::clicked, this, &yreportfrm2::flex_click);
}

int yreportfrm2::year() const {
    // With nothing selected currentIndex is -1; raising it to 0 gives 2001, the first year of the
    // list, instead of 2000.
    return 2001 + std::max(Combo1->currentIndex(), 0);
}

void yreportfrm2::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3}) {
        paint::back(w, u[1]);
        paint::fore(w, u[3]);
    }
    reportview::paintgrid(flex);
}

void yreportfrm2::activation() {
    paintcolours();
    reportYY();
    // The colour sample has to follow reportYY, which fills the rows. editable compares cells with
    // it, so a cell of another back colour takes no editing. A later build from Combo1 goes on
    // using this sample.
    if (flex->rows() > 2) {
        flex->setcurrent(2, 1);
        plaincolor = flex->cellbackcolor(2, 1);
    } else {
        plaincolor = flex->backcolor();
    }
}

void yreportfrm2::reportYY() {
    // A rebuild rewrites every figure: the box, no longer over its figure, closes first.
    box->close();
    ProgressBar1->show();
    try {
        reports::yearlygrid g = reports::reportbudgetYY(md().jangbuconn, year(), md().moneyformat);
        grid = std::move(g);
        // Combo1 may already hold another year when a save runs: on a change from 2023 to 2024 the
        // box closes at the start of reportYY, and an amount still saved at that point goes to
        // 2023.
        builtyear = year();
        Label3->setText(grid.grid.title);
        reportview::show(flex, grid.grid);
    } catch (...) {
        // Drops the figures of the earlier build, so none of them stay behind a grid that could
        // not be built.
        grid = reports::yearlygrid{};
        reportview::buildfailed(flex, Label3);
    }
    ProgressBar1->hide();
}

void yreportfrm2::Combo1_click() {
    if (comboready == 1) reportYY();
}

// The order of the tests matters: the row is held against flex before its colour is read, and
// against `grid` before editablecell looks into it. Row 1 is refused outright.
bool yreportfrm2::editable(int row, int col) const {
    return row != 1 && row < flex->rows() && flex->cellbackcolor(row, col) == plaincolor &&
           row < grid.rows() && reports::editablecell(grid, row, col);
}

void yreportfrm2::flex_click(int row, int col) {
    if (editable(row, col))
        box->open(row, col);
    else
        box->close();
}

int yreportfrm2::editrow() const {
    return box->row();
}
int yreportfrm2::editcol() const {
    return box->col();
}

void yreportfrm2::editcell() {
    box->open(flex->row(), flex->col());
}

void yreportfrm2::flexnext_find() {
    box->next();
}

void yreportfrm2::sugung_yesan() {
    box->save();
}

bool yreportfrm2::save(int row, int col, const QString& text) {
    if (row >= grid.rows()) return false;
    try {
        // savebudgetcell returns the cells to rewrite, so flex is brought up to date cell by cell
        // without a rebuild.
        for (const reports::cellchange& c :
             reports::savebudgetcell(md().jangbuconn, grid, builtyear, row, col, text, md().moneyformat))
            flex->settext(c.row, c.col, c.text);
        return true;
    } catch (const std::invalid_argument&) {
        return false; // not a budget cell
    } catch (...) {
        tellcurrent(QStringLiteral("The budget could not be saved."));
        return false;
    }
}

// In a QDialog accept, reject and the close button all end here, so one override covers these ways
// out.
void yreportfrm2::done(int r) {
    // Closing keeps an amount typed and not yet saved.
    box->close();
    QDialog::done(r);
}

void yreportfrm2::Toolbar1_click(int button) {
    if (button == 1) make_report_excel();
}

void yreportfrm2::make_report_excel() {
    reportview::exportgrid(reports::yearlybudgetsheet(), Label3->text(), flex);
}

void yreportfrm2::printmenu_click() {
    reportview::printgrid(reports::yearlyprint(), Label3->text(), flex, this);
}

} // namespace gildfern
