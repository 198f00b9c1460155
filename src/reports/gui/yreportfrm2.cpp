#include "reports/gui/yreportfrm2.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "platform/numbercheck.h"
#include "reports/gui/reportview.h"
#include "reports/reportprint.h"
#include "reports/reportsheet.h"
#include "reports/yearlybudget.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    comboready = 0;
    // A clock before 2001 still leaves the year 2001 to choose.
    const int thisyear = clock::today().year();
    Combo1->clear();
    for (int y = 2001; y <= std::max(thisyear + 1, 2001); ++y)
        Combo1->addItem(QString::number(y));
    Combo1->setCurrentIndex(std::max(thisyear - 2001, 0));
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
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(tahoma);
    edit->hide();
    edit->installEventFilter(this);

    reportview::arrange(this, bar, {Label3, Toolbar1}, {Label1, Combo1}, ProgressBar1, flex);
    resize(flexgrid::twips(15300), flexgrid::twips(11000));

    connect(printmenu, &QAction::triggered, this, &yreportfrm2::printmenu_click);
    connect(Toolbar1->actions().first(), &QAction::triggered, this, [this] { Toolbar1_click(1); });
    connect(Combo1, &QComboBox::activated, this, &yreportfrm2::Combo1_click);
    connect(flex, &flexgrid::clicked, this, &yreportfrm2::flex_click);
    connect(flex, &flexgrid::scrolled, this, &yreportfrm2::flex_scroll);
    connect(edit, &QLineEdit::textChanged, this, &yreportfrm2::edit_change);
}

int yreportfrm2::year() const {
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
    if (flex->rows() > 2) {
        flex->setcurrent(2, 1);
        plaincolor = flex->cellbackcolor(2, 1);
    } else {
        plaincolor = flex->backcolor();
    }
}

void yreportfrm2::reportYY() {
    // A rebuild rewrites every figure: the box, no longer over its figure, closes first.
    closeeditor(true);
    ProgressBar1->show();
    try {
        reports::yearlygrid g = reports::reportbudgetYY(md().jangbuconn, year(), md().moneyformat);
        grid = std::move(g);
        builtyear = year();
        Label3->setText(grid.grid.title);
        reportview::show(flex, grid.grid);
    } catch (const db::error&) {
        // A failed build ends quietly and leaves the last report in place.
    }
    ProgressBar1->hide();
}

void yreportfrm2::Combo1_click() {
    if (comboready == 1) reportYY();
}

bool yreportfrm2::editable(int row, int col) const {
    return row != 1 && row < flex->rows() && flex->cellbackcolor(row, col) == plaincolor &&
           row < grid.rows() && reports::editablecell(grid, row, col);
}

void yreportfrm2::flex_click(int row, int col) {
    if (editable(row, col)) {
        flex->setcurrent(row, col);
        editcell();
    } else {
        closeeditor(false);
    }
}

void yreportfrm2::editcell() {
    editrow = flex->row();
    editcol = flex->col();
    const QRect r = flex->cellrect(editrow, editcol);
    quiet = true;
    edit->setGeometry(QRect(flex->mapTo(this, r.topLeft()), QSize(r.width(), edit->sizeHint().height())));
    edit->show();
    edit->raise();
    // The exact amount, so that a budget with a fraction keeps it; a zero opens empty.
    const std::optional<moneysum>& sum = grid.values[std::size_t(editrow)][std::size_t(editcol)];
    const std::optional<money> v = sum ? sum->value() : std::nullopt;
    edit->setText(v && !v->iszero() ? v->plain() : QString());
    opentext = edit->text();
    edit->selectAll();
    edit->setFocus();
    quiet = false;
}

void yreportfrm2::edit_change() {
    const QString t = edit->text();
    if (t.isEmpty() || isnumbertext(t, numberform::plain)) return;
    msgbox::ok(beyondrange(t) ? toolarge : QStringLiteral("The character entered is not a number"));
    edit->clear();
}

void yreportfrm2::sugung_yesan() {
    if (editrow < 1 || saving || editrow >= grid.rows()) return;
    saving = true;
    try {
        for (const reports::cellchange& c : reports::savebudgetcell(md().jangbuconn, grid, builtyear, editrow,
                                                                    editcol, edit->text(), md().moneyformat))
            flex->settext(c.row, c.col, c.text);
        opentext = edit->text();
    } catch (const std::invalid_argument&) {
        // Not a number (the check has said so) or not a budget cell: nothing to save.
    } catch (const std::exception& e) {
        msgbox::ok(QStringLiteral("The budget could not be saved: ") + QString::fromUtf8(e.what()));
    }
    saving = false;
}

void yreportfrm2::edit_enter() {
    sugung_yesan();
    flexnext_find();
}

void yreportfrm2::flexnext_find() {
    for (int r = editrow + 1; r < flex->rows() - 1; ++r) {
        if (editable(r, editcol)) {
            quiet = true;
            flex->setcurrent(r, editcol);
            quiet = false;
            editcell();
            return;
        }
    }
    closeeditor(false);
}

void yreportfrm2::flex_scroll() {
    // The box no longer lies over its cell; what was typed into it is kept.
    if (!quiet) closeeditor(true);
}

void yreportfrm2::closeeditor(bool savetyped) {
    if (!edit->isVisible()) return;
    if (savetyped && edit->text() != opentext) sugung_yesan();
    quiet = true;
    edit->hide();
    edit->clear();
    quiet = false;
}

bool yreportfrm2::eventFilter(QObject* o, QEvent* e) {
    if (o == edit) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                edit_enter();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && !quiet && edit->isVisible()) {
            // Leaving the box saves it, but not a switch to another program or a menu.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) sugung_yesan();
        }
    }
    return QDialog::eventFilter(o, e);
}

void yreportfrm2::done(int r) {
    // Closing keeps an amount typed and not yet saved.
    closeeditor(true);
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
