/*
 * Runs the monthly report window: the lists choose year, month and settling day, reportmm() builds
 * the grid from them, and two budget columns can be edited in place, column 6 for the report's
 * month and column 7 for the month after. Each build records the months and budgets behind the
 * grid, and the budget box reads and saves by those, not by the lists. md().reportrefresh decides
 * whether activation() rebuilds, while comboready keeps the list handlers idle until the
 * constructor is done.
 */
#include "reports/gui/mreportfrm.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "platform/tell.h"
#include "reports/gui/budgetbox.h"
#include "reports/gui/reportview.h"
#include "reports/monthly.h"
#include "reports/reportprint.h"
#include "reports/reportsheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

void mreportfrm::showfrom(form* opener) {
    reportview::showmaximized<mreportfrm>(opener); // each opening loads afresh
}

mreportfrm::mreportfrm() {
    reportview::framewindow(this, QStringLiteral("mreportfrm"), QStringLiteral("Monthly report"));
    buildcontrols();

    db::connection& setup = md().setupconn;
    reportview::loaddetail(Check1, reports::detailoption::monthly);
    paint::centre(this);
    // Nothing is built in the constructor: this flag leaves the first build to activation().
    md().reportrefresh = 1;
    comboready = 0;
    // List entries count from 0, so settling day 25 is entry 24; settlingday() adds the one back.
    Combo3->setCurrentIndex(reportview::loadsettlingday(setup) - 1);
    reportview::fillyears(Combo1);
    Combo2->setCurrentIndex(clock::today().month() - 1);
    firstcell();
    comboready = 1;
}

void mreportfrm::buildcontrols() {
    QMenuBar* bar = reportview::menubar(this, exit, &printmenu, calmenu);

    Label3 = named(new QLabel(QStringLiteral("Monthly report"), this), "Label3");
    const QFont tahoma = reportview::captionfont();
    Label3->setFont(tahoma);
    Check1 = reportview::detailbox(this);
    Toolbar1 = reportview::toolbar(this);
    Label1 = named(new QLabel(QStringLiteral("Year"), this), "Label1");
    Combo1 = named(new QComboBox(this), "Combo1");
    Label2 = named(new QLabel(QStringLiteral("Month"), this), "Label2");
    Combo2 = named(new QComboBox(this), "Combo2");
    for (int m = 1; m <= 12; ++m)
        Combo2->addItem(dates::mmm(m));
    Label4 = named(new QLabel(QStringLiteral("Settling day"), this), "Label4");
    Combo3 = named(new QComboBox(this), "Combo3");
    for (int d = 1; d <= 31; ++d)
        Combo3->addItem(QString::number(d) + QStringLiteral(" day"));
    flex = reportview::grid(this);
    edit = named(new QLineEdit(this), "edit");
    edit->setFont(tahoma);
    box = new budgetbox(this, flex, edit, QStringLiteral("It is not a number."),
                        {[this](int r, int c) { return editable(r, c); },
                         [this](int r, int c) {
                             // The amount comes from the budget last read, not from the cell's
                             // formatted text, so opening a cell loses no decimals to the display
                             // format.
                             return reports::firstbudget(c == 7 ? nextbudget : thisbudget, flex->text(r, 0));
                         },
                         [this](int r, int c, const QString& t) { return save(r, c, t); }});
    ProgressBar1 = reportview::progressbar(this);
    info1 = named(new QLabel(QStringLiteral("Period of report:"), this), "info1");
    info2 = named(new QLineEdit(this), "info2");
    info2->setReadOnly(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(info1);
    bottom->addWidget(info2, 1);
    reportview::arrange(this, bar, {Label3, Check1, Toolbar1},
                        {Label1, Combo1, Label2, Combo2, Label4, Combo3}, ProgressBar1, flex, bottom);
    resize(flexgrid::twips(15300), flexgrid::twips(11000));

    connect(printmenu, &QAction::triggered, this, &mreportfrm::printmenu_click);
    connect(Toolbar1->actions().first(), &QAction::triggered, this, [this] { Toolbar1_click(1); });
    // A click on a list item raises the click even when the item stays the same.
    connect(Combo1, &QComboBox::activated, this, &mreportfrm::Combo1_click);
    connect(Combo2, &QComboBox::activated, this, &mreportfrm::Combo2_click);
    connect(Combo3, &QComboBox::activated, this, &mreportfrm::Combo3_click);
    connect(Check1, &QCheckBox::clicked, this, &mreportfrm::Check1_click);
    connect(flex, &flexgrid::clicked, this, &mreportfrm::flex_click);
}

// The first entry stands for 2001, so entry 23 is 2024. With nothing selected the index is -1,
// which counts as the first entry, as it does in month() and settlingday().
int mreportfrm::year() const {
    return 2001 + std::max(Combo1->currentIndex(), 0);
}
int mreportfrm::month() const {
    return std::max(Combo2->currentIndex(), 0) + 1;
}
int mreportfrm::settlingday() const {
    return std::max(Combo3->currentIndex(), 0) + 1;
}
// Follows the lists, whereas builtthis follows the grid; the two differ from the moment another
// month is picked until the rebuild succeeds.
QDate mreportfrm::thismonth() const {
    return QDate(year(), month(), 1);
}
QDate mreportfrm::nextmonth() const {
    return thismonth().addMonths(1);
}

void mreportfrm::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4}) {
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

void mreportfrm::activation() {
    // A window that is activated again keeps its grid, unless the flag was set to 1 in the
    // meantime.
    if (md().reportrefresh != 1) return;
    md().reportrefresh = 0;
    paintcolours();
    reportmm();
    // The colour of row 2 is taken as that of an unshaded cell, and editable() refuses budget
    // cells of another colour. It can only be sampled after the build, when the grid has its rows
    // and colours.
    if (flex->rows() > 2) {
        flex->setcurrent(2, 1);
        plaincolor = flex->cellbackcolor(2, 1);
    } else {
        plaincolor = flex->backcolor();
    }
}

void mreportfrm::reportmm() {
    // A rebuild rewrites the budget columns: what was typed is saved first, into the month its
    // cell belongs to, and the box closes.
    box->close();
    ProgressBar1->show();
    try {
        reports::monthlyreport m =
            reports::reportmm(md().jangbuconn, year(), month(), settlingday(), md().moneyformat);
        info2->setText(m.info2);
        Label3->setText(m.grid.title);
        reportview::show(flex, m.grid);
        // Taken from the report together with its grid, since view_yesan() and save() rely on
        // them. If reports::reportmm throws, these four keep their former values.
        builtthis = m.thismonth;
        builtnext = m.nextmonth;
        thisbudget = std::move(m.thisbudget);
        nextbudget = std::move(m.nextbudget);
    } catch (...) {
        reportview::buildfailed(flex, Label3, info2);
    }
    ProgressBar1->hide();
}

// Refreshes the two budget columns alone: both months are read again and only the cells that
// budgetcolumn returns are rewritten, so the rest of the grid stays as built.
void mreportfrm::view_yesan() {
    if (!builtthis.isValid()) return; // nothing built yet
    const std::vector<QString> codes = reportview::codes(flex);
    const QString& fmt = md().moneyformat;
    nextbudget = reports::readbudget(md().jangbuconn, builtnext);
    thisbudget = reports::readbudget(md().jangbuconn, builtthis);
    for (const auto& [col, b] : {std::pair{7, &nextbudget}, std::pair{6, &thisbudget}})
        for (const reports::budgetcell& c : reports::budgetcolumn(codes, *b, fmt))
            flex->settext(c.row, col, c.text);
}

// Column 0 holds the sub code on code rows and is empty elsewhere, so subtotals and summary rows
// cannot be edited even if their colour matches. The bounds are tested first, before the grid is
// asked about the cell.
bool mreportfrm::editable(int row, int col) const {
    return (col == 6 || col == 7) && row > 1 && row < flex->rows() &&
           flex->cellbackcolor(row, col) == plaincolor && !flex->text(row, 0).isEmpty();
}

int mreportfrm::editrow() const {
    return box->row();
}
int mreportfrm::editcol() const {
    return box->col();
}

void mreportfrm::editcell() {
    box->open(flex->row(), flex->col());
}

void mreportfrm::flexnext_find() {
    box->next();
}

// Saves only when the box stands in the next month's column; sugung_yesan2() does the same for
// this month's. With the box hidden nothing is saved, as its text is empty and so is the text it
// compares with.
void mreportfrm::sugung_yesan() {
    if (box->col() == 7) box->save();
}
void mreportfrm::sugung_yesan2() {
    if (box->col() == 6) box->save();
}

bool mreportfrm::save(int row, int col, const QString& text) {
    const QString code = flex->text(row, 0);
    // The outer optional is empty when the text is refused; the inner one is empty when the text
    // is accepted but carries no amount, and that is handed to savebudget as it is.
    const std::optional<std::optional<money>> amount = reports::budgetentry(text);
    if (code.isEmpty() || !amount) return false;
    // Suppose an amount is typed in column 6 of a March report and April is then picked:
    // reportmm() closes the box while the lists already say April, yet the amount still goes to
    // March, because builtthis has not changed.
    const QDate month = col == 7 ? builtnext : builtthis;
    try {
        reports::savebudget(md().jangbuconn, month, code, *amount);
        reports::budgetmonth& b = col == 7 ? nextbudget : thisbudget;
        // Reading the month again keeps the stored amounts, which the box opens with, in line with
        // the book.
        b = reports::readbudget(md().jangbuconn, month);
        for (const reports::budgetcell& c :
             reports::budgetaftersave(reportview::codes(flex), row, b, md().moneyformat))
            flex->settext(c.row, col, c.text);
        return true;
    } catch (...) {
        // The exception ends here, and false tells the box that its text is still unsaved: Enter
        // does not move down, and pressing it again makes another attempt.
        tellcurrent(QStringLiteral("The budget could not be saved."));
        return false;
    }
}

void mreportfrm::done(int r) {
    // Closing keeps an amount typed and not yet saved.
    box->close();
    QDialog::done(r);
}

void mreportfrm::Combo1_click() {
    if (comboready == 1) reportmm();
}
void mreportfrm::Combo2_click() {
    if (comboready == 1) reportmm();
}
void mreportfrm::Combo3_click() {
    if (comboready != 1) return;
    // Unlike year and month, the settling day is stored, and the constructor selects it again at
    // the next opening.
    reportview::savesettlingday(settlingday());
    reportmm();
}

// Only stores the choice. The grid needs no rebuild, as flex_click() looks at the check box itself
// on each click.
void mreportfrm::Check1_click() {
    reportview::savedetail(Check1, reports::detailoption::monthly);
}

void mreportfrm::opendetail(int code) {
    md().searchfrmmode = code;
    up().opensearch(this);
}

void mreportfrm::flex_click(int row, int col) {
    // Clearing the flag lets the window come back from a detail search without a rebuild, so the
    // grid and the selected cell stay.
    md().reportrefresh = 0;
    selectcol = col;
    selectrow = row;
    md().searchfrmmode = 1;
    // The two amount columns only drill down and return before the box handling below. Code and
    // subtotal rows open the search with mode 1, the two total rows with mode 3.
    if (col == 3 || col == 4) {
        if (!Check1->isChecked()) return;
        switch (reportview::drillrowat(flex, row, col)) {
        case reports::drillrow::codes:
            opendetail(1);
            break;
        case reports::drillrow::total:
            opendetail(3);
            break;
        case reports::drillrow::none:
            break;
        }
        return;
    }
    // A click on a cell that cannot be edited closes the box, which first saves a changed text.
    if (editable(row, col))
        box->open(row, col);
    else
        box->close();
}

void mreportfrm::Toolbar1_click(int button) {
    if (button == 1) make_report_excel();
}

void mreportfrm::make_report_excel() {
    // A single row is the header alone.
    if (flex->rows() < 2) {
        msgbox::ok(QStringLiteral("There is no data!"));
        return;
    }
    reportview::exportgrid(reports::monthlysheet(), Label3->text(), flex);
}

void mreportfrm::printmenu_click() {
    reportview::printgrid(reports::monthlyprint(), Label3->text(), flex, this);
}

} // namespace gildfern
