#include "reports/gui/mreportfrm.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "platform/numbercheck.h"
#include "reports/gui/reportview.h"
#include "reports/monthly.h"
#include "reports/reportprint.h"
#include "reports/reportsheet.h"
#include "search/gui/searchfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

namespace {
// Watches the in-place editor for Enter, which saves and moves on.
class enterwatch : public QObject {
  public:
    enterwatch(QObject* parent, bool* flag) : QObject(parent), flag(flag) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) *flag = true;
        }
        return false;
    }
    bool* flag;
};
} // namespace

void mreportfrm::showfrom(form* opener) {
    reportview::showmaximized<mreportfrm>(opener); // each opening loads afresh
}

mreportfrm::mreportfrm() {
    reportview::framewindow(this, QStringLiteral("mreportfrm"), QStringLiteral("Monthly report"));
    buildcontrols();

    db::connection& setup = md().setupconn;
    reportview::loaddetail(Check1, reports::detailoption::monthly);
    paint::centre(this);
    md().reportrefresh = 1;
    comboready = 0;
    int day = 1;
    try {
        day = reports::readsettlingday(setup);
    } catch (const db::error&) {
    }
    Combo3->setCurrentIndex(day - 1);
    const QDate today = clock::today();
    Combo1->clear();
    for (int y = 2001; y <= today.year() + 1; ++y)
        Combo1->addItem(QString::number(y));
    Combo1->setCurrentIndex(today.year() - 2001);
    Combo2->setCurrentIndex(today.month() - 1);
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
    connect(flex, &flexgrid::edited, this, &mreportfrm::edited);
    connect(flex, &flexgrid::scrolled, this, [this] {
        // The editor no longer lies over its cell: close it without saving.
        if (QLineEdit* e = flex->findChild<QLineEdit*>(QStringLiteral("flexeditor")); e && e->isVisible()) {
            discard = true;
            flex->setFocus();
            discard = false;
        }
    });
}

int mreportfrm::year() const {
    return 2001 + std::max(Combo1->currentIndex(), 0);
}
int mreportfrm::month() const {
    return std::max(Combo2->currentIndex(), 0) + 1;
}
int mreportfrm::settlingday() const {
    return std::max(Combo3->currentIndex(), 0) + 1;
}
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
    if (md().reportrefresh != 1) return;
    md().reportrefresh = 0;
    paintcolours();
    reportmm();
    if (flex->rows() > 2) {
        flex->setcurrent(2, 1);
        plaincolor = flex->cellbackcolor(2, 1);
    } else {
        plaincolor = flex->backcolor();
    }
}

void mreportfrm::reportmm() {
    ProgressBar1->show();
    try {
        const reports::monthlyreport m =
            reports::reportmm(md().jangbuconn, year(), month(), settlingday(), md().moneyformat);
        info2->setText(m.info2);
        Label3->setText(m.grid.title);
        reportview::show(flex, m.grid);
        for (int r = 2; r < flex->rows() - 4; ++r)
            if (!flex->text(r, 0).isEmpty()) {
                flex->seteditable(r, 6, true);
                flex->seteditable(r, 7, true);
            }
    } catch (const db::error&) {
        // A build that fails leaves the last report in place.
    }
    ProgressBar1->hide();
}

void mreportfrm::view_yesan() {
    const std::vector<QString> codes = reportview::codes(flex);
    const QString& fmt = md().moneyformat;
    for (const auto& [col, month] : {std::pair{7, nextmonth()}, std::pair{6, thismonth()}})
        for (const reports::budgetcell& c :
             reports::budgetcolumn(codes, reports::readbudget(md().jangbuconn, month), fmt))
            flex->settext(c.row, col, c.text);
}

bool mreportfrm::editable(int row, int col) const {
    return (col == 6 || col == 7) && row != 1 && row < flex->rows() &&
           flex->cellbackcolor(row, col) == plaincolor && !flex->text(row, 0).isEmpty();
}

void mreportfrm::editcell() {
    editrow = flex->row();
    editcol = flex->col();
    editold = flex->text(editrow, editcol);
    opening = true;
    flex->editcell(editrow, editcol);
    QLineEdit* e = flex->findChild<QLineEdit*>(QStringLiteral("flexeditor"));
    if (e) {
        e->setObjectName(QStringLiteral("flexeditor"));
        const std::optional<money> v = money::parse(editold);
        e->setText(v && !v->iszero() ? v->plain() : QString());
        e->selectAll();
        e->installEventFilter(new enterwatch(e, &enterpressed));
        connect(e, &QLineEdit::textChanged, this, &mreportfrm::checkeditor, Qt::UniqueConnection);
        e->setFocus();
    }
    opening = false;
}

void mreportfrm::checkeditor(const QString& text) {
    if (text.isEmpty() || money::parse(text)) return;
    msgbox::ok(beyondrange(text) ? toolarge : QStringLiteral("It is not a number."));
    if (auto* e = qobject_cast<QLineEdit*>(sender())) e->clear();
}

void mreportfrm::edited(int row, int col, const QString& text) {
    if (discard || row != editrow || col != editcol) {
        flex->settext(row, col, editold);
        return;
    }
    save(col, col == 7 ? nextmonth() : thismonth());
    Q_UNUSED(text);
    if (enterpressed) {
        enterpressed = false;
        QTimer::singleShot(0, this, &mreportfrm::flexnext_find);
    }
}

void mreportfrm::sugung_yesan() {
    save(7, nextmonth());
}
void mreportfrm::sugung_yesan2() {
    save(6, thismonth());
}

void mreportfrm::save(int col, const QDate& month) {
    const QString code = flex->text(editrow, 0);
    const QString t = flex->text(editrow, col).trimmed();
    if (code.isEmpty()) return;
    const std::optional<money> amount = money::parse(t);
    if (!t.isEmpty() && !amount) {
        flex->settext(editrow, col, editold);
        return;
    }
    try {
        reports::savebudget(md().jangbuconn, month, code, amount);
        const std::vector<reports::budgetcell> cells = reports::budgetaftersave(
            reportview::codes(flex), editrow, reports::readbudget(md().jangbuconn, month), md().moneyformat);
        for (const reports::budgetcell& c : cells)
            flex->settext(c.row, col, c.text);
    } catch (const std::exception& e) {
        flex->settext(editrow, col, editold);
        msgbox::ok(QStringLiteral("The budget could not be saved: ") + QString::fromUtf8(e.what()));
    }
}

void mreportfrm::flexnext_find() {
    const int col = editcol;
    for (int r = editrow + 1; r < flex->rows() - 1; ++r) {
        flex->setrow(r);
        if (editable(r, col)) {
            flex->setcurrent(r, col);
            editcell();
            return;
        }
    }
}

void mreportfrm::Combo1_click() {
    if (comboready == 1) reportmm();
}
void mreportfrm::Combo2_click() {
    if (comboready == 1) reportmm();
}
void mreportfrm::Combo3_click() {
    if (comboready != 1) return;
    reportview::savesettlingday(settlingday());
    reportmm();
}

void mreportfrm::Check1_click() {
    reportview::savedetail(Check1, reports::detailoption::monthly);
}

void mreportfrm::opendetail(int code) {
    md().searchfrmmode = code;
    forms::showmodal(forms::get<searchfrm>(), this);
}

void mreportfrm::flex_click(int row, int col) {
    md().reportrefresh = 0;
    selectcol = col;
    selectrow = row;
    md().searchfrmmode = 1;
    const int rows = flex->rows();
    if (col == 3 || col == 4) {
        if (!Check1->isChecked() || row < 1 || row >= rows) return;
        const QString t = flex->text(row, col);
        if (t.isEmpty() || row == rows - 1) return;
        const std::optional<money> v = money::parse(t);
        if (!v || v->iszero()) return;
        if (!flex->text(row, 0).isEmpty())
            opendetail(1);
        else if (row > 1 && !flex->text(row - 1, 0).isEmpty())
            opendetail(1);
        else if (row == rows - 3 || row == rows - 2)
            opendetail(3);
        return;
    }
    if ((col == 6 || col == 7) && editable(row, col)) {
        flex->setcurrent(row, col);
        editcell();
    }
}

void mreportfrm::Toolbar1_click(int button) {
    if (button == 1) make_report_excel();
}

void mreportfrm::make_report_excel() {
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
