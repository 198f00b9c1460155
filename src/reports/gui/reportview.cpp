/*
 * Gives the report windows their shared parts: the controls and layout, the copy of a report into
 * the grid, the way back from grid to text, and the stored options. The functions rely on one grid
 * layout: row 0 is the header, report rows start at 1, and the hidden column 0 holds the codes
 * that codes and drillrowat read. Export and printing both go through rows, so they put out the
 * texts the grid holds rather than building the report again. When an option cannot be read or
 * stored, the user is told and the window goes on, with a default where a value is needed.
 */
#include "reports/gui/reportview.h"

#include "app/md.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern::reportview {

// Collects the facts about the clicked cell and leaves the decision to drillrowof. For a row
// outside the grid or on the header, the text and code keep their initial values.
reports::drillrow drillrowat(const flexgrid* flex, int row, int col, int incomefromend, int expensefromend) {
    reports::drillcell c;
    c.row = row;
    c.rows = flex->rows();
    if (row >= 1 && row < c.rows) {
        c.text = flex->text(row, col);
        c.code = flex->text(row, 0);
    }
    // Starts at row 2 because above row 1 there is only the header. The bound is on the row above,
    // so with 10 rows a call for row 10 still gets the code of row 9.
    if (row >= 2 && row - 1 < c.rows) c.codeabove = flex->text(row - 1, 0);
    c.incomefromend = incomefromend;
    c.expensefromend = expensefromend;
    return reports::drillrowof(c);
}

// Entry i stands for the year 2001 + i, which yreportfrm::year() relies on. In 2024 the list runs
// to 2025 and index 23 is chosen; with a clock in 1999 both limits apply, leaving 2001 alone at
// index 0.
void fillyears(QComboBox* years) {
    const int thisyear = clock::today().year();
    years->clear();
    for (int y = 2001; y <= std::max(thisyear + 1, 2001); ++y)
        years->addItem(QString::number(y));
    years->setCurrentIndex(std::max(thisyear - 2001, 0));
}

void showempty(flexgrid* flex, const QString& format, int cols) {
    flex->setredraw(false);
    flex->clear();
    flex->clearspans();
    flex->setformat(format);
    flex->setcols(cols);
    flex->setrows(1);
    flex->setfixedcols(0);
    // Column 0 is hidden by its width and not removed, so its codes can still be read.
    flex->setcolwidth(0, 0);
    flex->setfixedalignment(Qt::AlignCenter);
    flex->setredraw(true);
}

void show(flexgrid* flex, const reports::reportgrid& g) {
    flex->setredraw(false);
    flex->clear();
    flex->clearspans();
    flex->setformat(g.format);
    flex->setcols(g.cols);
    // g.rows[i] goes to grid row i + 1, so rowcount() has to include the header row.
    flex->setrows(g.rowcount());
    flex->setfixedcols(0);
    flex->setcolwidth(0, 0);
    flex->setfixedalignment(Qt::AlignCenter);
    // The text columns of a report name its rows: they give way after any other.
    for (int c = 0; c < g.cols; ++c)
        if (flex->givesway(c)) flex->setnamecol(c, flexgrid::keepchars);
    // The captions lead the columns and stay in view while the figures scroll sideways.
    int captions = 0;
    // Counts from the left and stops at the first column that does not give way: if 0, 1 and 2 do
    // and 3 does not, three are frozen. The hidden column 0 counts too, so the run has to begin
    // there.
    while (captions < g.cols && flex->givesway(captions))
        ++captions;
    flex->setfrozencols(captions);
    for (std::size_t i = 0; i < g.rows.size(); ++i) {
        const int r = int(i) + 1;
        const reports::reportrow& row = g.rows[i];
        // A row may carry fewer cells than the grid has columns; the rest stay blank from the
        // clear above.
        for (int c = 0; c < g.cols && c < row.cells.size(); ++c)
            if (!row.cells[c].isEmpty()) flex->settext(r, c, row.cells[c]);
        // A shade of 0 means the row keeps the grid's own background.
        if (row.shade) flex->setrowbackcolor(r, row.shade, row.shadefrom, row.shadeto);
    }
    // Sets the flag on every column, off as well as on, so that a merge column from an earlier
    // report does not stay behind.
    for (int c = 0; c < g.cols; ++c)
        flex->setmergecol(c, c == g.mergecol);
    flex->setredraw(true);
}

// The header comes from the format string and not from the cells, while the other rows are read
// cell by cell.
std::vector<QStringList> rows(const flexgrid* flex) {
    std::vector<QStringList> out;
    QStringList header;
    const QStringList parts = flex->format().split(u'|');
    for (int c = 0; c < flex->cols(); ++c) {
        const QString p = c < parts.size() ? parts[c] : QString();
        // Drops one leading alignment mark: "<Name|>Sum" gives "Name" and "Sum". Columns beyond
        // the end of the format get an empty title.
        header.append(!p.isEmpty() && QStringLiteral("<>^").contains(p.at(0)) ? p.mid(1) : p);
    }
    out.push_back(header);
    for (int r = 1; r < flex->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < flex->cols(); ++c)
            cells.append(flex->text(r, c));
        out.push_back(cells);
    }
    return out;
}

std::vector<QString> codes(const flexgrid* flex) {
    std::vector<QString> out;
    // Row 0 gets an empty entry so that the index equals the grid row without a shift.
    for (int r = 0; r < flex->rows(); ++r)
        out.push_back(r == 0 ? QString() : flex->text(r, 0));
    return out;
}

void paintgrid(flexgrid* flex) {
    const auto& u = md().usercolor;
    flex->setforecolorfixed(u[2]);
    flex->setbackcolorfixed(u[4]);
    flex->setbackcolor(u[7]);
    flex->setforecolor(u[3]);
    flex->setgridcolor(u[8]);
    flex->setbackcolorbkg(u[7]);
    flex->setbackcolorsel(u[9]);
    flex->setforecolorsel(u[10]);
}

QCheckBox* detailbox(QWidget* parent) {
    auto* b = named(new QCheckBox(QStringLiteral("Select to see detail"), parent), "Check1");
    QPalette p = b->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 192));
    b->setPalette(p);
    return b;
}

QToolBar* toolbar(QWidget* parent) {
    auto* t = named(new QToolBar(parent), "Toolbar1");
    // The windows connect to the toolbar's first action as button 1, so the export has to stay
    // first.
    t->addAction(parent->style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Excel"));
    return t;
}

QProgressBar* progressbar(QWidget* parent) {
    auto* p = named(new QProgressBar(parent), "ProgressBar1");
    p->setRange(0, 100);
    p->hide();
    return p;
}

flexgrid* grid(QWidget* parent) {
    auto* flex = named(new flexgrid(parent), "flex");
    flex->setfocusrect(false);
    return flex;
}

QFont captionfont() {
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    return tahoma;
}

QMenuBar* menubar(QDialog* w, QAction*& exit, QAction** printmenu, QAction*& calmenu) {
    auto* bar = new QMenuBar(w);
    exit = named(bar->addAction(QStringLiteral("Close(&X)")), "exit");
    // A null printmenu leaves the entry out; exit and calmenu are filled in for each caller.
    if (printmenu) *printmenu = named(bar->addAction(QStringLiteral("Print(&P)")), "printmenu");
    calmenu = named(bar->addAction(QStringLiteral("Calculate")), "calmenu");
    QObject::connect(exit, &QAction::triggered, w, &QDialog::reject);
    QObject::connect(calmenu, &QAction::triggered, w, [] { launcher::calculatorortell(); });
    return bar;
}

void arrange(QDialog* w, QMenuBar* bar, std::initializer_list<QWidget*> left,
             std::initializer_list<QWidget*> right, QProgressBar* progress, flexgrid* flex, QLayout* bottom) {
    auto* top = new QHBoxLayout;
    for (QWidget* c : left)
        top->addWidget(c);
    top->addStretch(1);
    for (QWidget* c : right)
        top->addWidget(c);
    auto* all = new QVBoxLayout(w);
    all->setMenuBar(bar);
    all->addLayout(top);
    // A hidden widget takes no room in a layout, so the grid gives up this strip only while the
    // bar is shown.
    all->addWidget(progress);
    all->addWidget(flex, 1);
    if (bottom) all->addLayout(bottom);
}

void framewindow(QDialog* w, const QString& name, const QString& title) {
    w->setObjectName(name);
    w->setWindowTitle(title);
    // Replaces the whole set of flags, and Qt hides a window that is already visible when they
    // change, so this belongs in the construction.
    w->setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void buildfailed(flexgrid* flex, QLabel* title, QLineEdit* info) {
    flex->setredraw(false);
    flex->clearspans();
    // With the header row alone, printgrid finds no data and refuses to print. The grid and title
    // are changed before the message, so the window behind it already shows the failure.
    flex->setrows(1);
    flex->setredraw(true);
    title->setText(QStringLiteral("No report was built"));
    if (info) info->clear();
    tellcurrent(QStringLiteral("The report could not be built."));
}

int loadsettlingday(db::connection& setup) {
    try {
        return reports::readsettlingday(setup);
    } catch (...) {
        tellcurrent(QStringLiteral("The settling day could not be read; day 1 is used."));
        return 1;
    }
}

void loaddetail(QCheckBox* box, reports::detailoption which) {
    try {
        box->setChecked(reports::readdetailoption(md().setupconn, which));
    } catch (...) {
        box->setChecked(false);
        tellcurrent(QStringLiteral("The detail option could not be read; details are off."));
    }
}

// A failed save leaves the tick as the user set it, so it still holds for this window.
void savedetail(const QCheckBox* box, reports::detailoption which) {
    try {
        reports::storedetailoption(md().setupconn, which, box->isChecked());
    } catch (...) {
        tellcurrent(QStringLiteral("The option could not be saved."));
    }
}

void savesettlingday(int day) {
    try {
        reports::storesettlingday(md().setupconn, day);
    } catch (...) {
        tellcurrent(QStringLiteral("The settling day could not be saved."));
    }
}

void exportgrid(const reports::sheetlayout& l, const QString& caption, const flexgrid* flex) {
    std::vector<reports::group> groups;
    try {
        // Read before anything is handed over, so a failure here ends the export with no file
        // begun.
        groups = reports::readgroups(md().jangbuconn);
    } catch (...) {
        tellcurrent(QStringLiteral("The Excel file could not be made."));
        return;
    }
    reports::exportreport(l, reports::titlewithbook(caption, md().jangbuname), rows(flex), groups);
}

void printgrid(const reports::printlayout& l, const QString& caption, const flexgrid* flex, QWidget* parent) {
    if (flex->rows() < 2) {
        msgbox::ok(reports::nodatatoprint);
        return;
    }
    printout::print(reports::reportdoc(l, reports::titlewithbook(caption, md().jangbuname), rows(flex)),
                    parent);
}

} // namespace gildfern::reportview
