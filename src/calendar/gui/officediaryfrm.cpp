/*
 * Draws a month as six rows of seven day cells and keeps the date, titles and back colour of each
 * cell beside the grid. usernowseldate decides the month: the toolbar and the date box set it, and
 * displaywolview redraws all 42 cells when the new date falls in another month. A click leaves the
 * cell's date in flexseld, where the day page picks it up. To refresh a single day, a caller sets
 * usersubdate and then calls redrawgrid, which relies on celldate and cellcolor from the last
 * whole drawing.
 */
#include "calendar/gui/officediaryfrm.h"

#include "app/gui/paint.h"
#include "calendar/calexport.h"
#include "calendar/gui/officediaryfrmsub.h"
#include "calendar/gui/officediaryfrmsub2.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace gildfern {

namespace {

// The drawing reads three tables per cell; a failing read is said, and the drawing stops.
void failed(const std::exception& e) {
    tell(QStringLiteral("The calendar could not be read."), e);
}

// "Celebration day" on a blue band.
QPixmap celebrationpicture() {
    QPixmap pm(flexgrid::twips(1665), flexgrid::twips(315));
    pm.fill(QColor(45, 45, 172));
    QPainter p(&pm);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Celebration day"));
    return pm;
}

} // namespace

officediaryfrm::officediaryfrm() {
    setObjectName(QStringLiteral("officediaryfrm"));
    setWindowTitle(QStringLiteral("Calendar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(flexgrid::twips(10740), flexgrid::twips(8100));

    menubar = named(new QMenuBar(this), "menubar");
    exit = menubar->addAction(QStringLiteral("Close(&X)"));
    exit->setObjectName(QStringLiteral("exit"));
    excelmenu = menubar->addAction(QStringLiteral("Change to Excel"));
    excelmenu->setObjectName(QStringLiteral("excelmenu"));

    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    Toolbar1->setIconSize(QSize(16, 16));
    const struct {
        const char* tip;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"Previous Year", QStyle::SP_MediaSkipBackward}, {"Previous Month", QStyle::SP_MediaSeekBackward},
        {"Today", QStyle::SP_DialogResetButton},         {"Next Month", QStyle::SP_MediaSeekForward},
        {"Next Year", QStyle::SP_MediaSkipForward},
    };
    int n = 0;
    for (const auto& b : buttons) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.tip));
        // Each lambda captures its own copy of the running number, so the buttons report 1 to 5 in
        // table order. Toolbar1_click casts that number to calendar::calmove, so moving an entry
        // in the table changes what its button does.
        const int i = ++n;
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_click(i); });
    }

    Label2 = named(new QLabel(QStringLiteral("Date:"), this), "Label2");
    Label2->setAutoFillBackground(true);
    DTPicker3 = datepicker(this, "DTPicker3");
    DTPicker3->setFixedWidth(flexgrid::twips(2115));
    Image35 = named(new QToolButton(this), "Image35");
    Image35->setIcon(celebrationpicture());
    Image35->setIconSize(QSize(flexgrid::twips(1665), flexgrid::twips(315)));
    Image35->setAutoRaise(true);
    Image35->setToolTip(QStringLiteral("Celebration day"));

    flex = named(new flexgrid(this), "flex");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    flex->setFont(tahoma);
    flex->setwordwrap(true);
    // Six weeks under the day names, whole: no scroll bar, no week cut off.
    flex->setFixedSize(flexgrid::twips(10215),
                       flexgrid::twips(305) + 6 * flexgrid::twips(1148) + 2 * flex->frameWidth());

    auto* top = new QHBoxLayout;
    top->addWidget(Toolbar1);
    top->addStretch(1);
    top->addWidget(Label2);
    top->addWidget(DTPicker3);
    top->addSpacing(flexgrid::twips(600));
    top->addWidget(Image35);
    auto* all = new QVBoxLayout(this);
    all->setMenuBar(menubar);
    all->addLayout(top);
    all->addWidget(flex, 0, Qt::AlignHCenter);

    connect(exit, &QAction::triggered, this, [this] { done(0); });
    connect(excelmenu, &QAction::triggered, this, [this] { make_calendar_excel(); });
    connect(DTPicker3, &QDateEdit::dateChanged, this, [this] { DTPicker3_change(); });
    connect(Image35, &QToolButton::clicked, this, [this] { Image35_click(); });
    connect(flex, &flexgrid::clicked, this, [this](int, int) { flex_click(); });

    paint::centre(this);
    // The month has to be set before the first drawing, which takes both the date box and the 42
    // cell dates from it.
    usernowseldate = clock::today();
    displaywolview();
}

void officediaryfrm::activation() {
    // The colours are taken afresh from usercolor. Entries 27 and 32 are also what drawcell falls
    // back to for the back and text of a cell that has no colour of its own, so the grid defaults
    // and drawcell must use the same entries.
    const auto& u = md().usercolor;
    paint::back(this, u[21]);
    paint::back(Label2, u[21]);
    paint::fore(Label2, u[24]);
    flex->setforecolorfixed(u[24]);
    flex->setbackcolorfixed(u[31]);
    flex->setbackcolor(u[27]);
    flex->setforecolor(u[32]);
    flex->setgridcolor(u[28]);
    flex->setbackcolorbkg(u[27]);
    flex->setbackcolorsel(u[29]);
    flex->setforecolorsel(u[30]);
}

void officediaryfrm::displaywolview() {
    {
        // A changed date would otherwise emit dateChanged and enter DTPicker3_change from within
        // this drawing.
        const QSignalBlocker hold(DTPicker3);
        DTPicker3->setDate(usernowseldate);
    }
    const std::array<QDate, 42> days = calendar::monthcells(usernowseldate);
    flex->setredraw(false);
    flex->clear();
    flex->setformat(QStringLiteral("|<SUN|<MON|<TUE|<WED|<THU|<FRI|<SAT"));
    flex->setcols(8);
    flex->setrows(7);
    // Row 0 holds the day names and column 0 is a fixed strip two twips wide, so the days lie in
    // rows 1 to 6 and columns 1 to 7, the same indexes celldate, celltitle and cellcolor use.
    flex->setfixedcols(1);
    flex->setrowheight(0, flexgrid::twips(305));
    flex->setcolwidth(0, flexgrid::twips(2));
    for (int c = 1; c <= 7; ++c)
        flex->setcolwidth(c, flexgrid::twips(1450));
    for (int r = 1; r <= 6; ++r)
        flex->setrowheight(r, flexgrid::twips(1148));
    flex->setfixedalignment(Qt::AlignCenter);
    // All dates are set before the first cell is read, so a click or redrawgrid finds the dates of
    // the new month even when a failing read stops the drawing halfway.
    for (int i = 0; i < 42; ++i)
        celldate[calendar::cellrow(i)][calendar::cellcol(i)] = days[i];
    try {
        for (int i = 0; i < 42; ++i)
            drawcell(calendar::cellrow(i), calendar::cellcol(i), true);
    } catch (const std::exception& e) {
        // This path returns early, so drawing has to be switched on again here, and before the
        // message, or the grid would stay frozen behind it.
        flex->setredraw(true);
        failed(e);
        return;
    }
    flex->setredraw(true);
}

// Fills a cell in layers: text first, then the month's or holiday back colour, then the day's own
// colours, which win. With whole set, the grid has just been cleared and the month's colour is
// recorded in cellcolor. Without it the cell still carries its earlier colours, so a missing
// colour of its own has to be replaced explicitly.
void officediaryfrm::drawcell(int row, int col, bool whole) {
    const QDate d = celldate[row][col];
    const calendar::cellcontent c = calendar::readcell(md().masterconn, d);
    isjumhu = calendar::othermonth(d, usernowseldate) ? 1 : 0;
    celltitle[row][col] = c.titles + QLatin1Char('\n');
    flex->settext(row, col, c.text);
    const auto& u = md().usercolor;
    if (whole) {
        const std::optional<colour> back =
            calendar::drawnback(d, usernowseldate, clock::today(), c.holiday, u);
        if (back) flex->setcellbackcolor(row, col, *back);
        // Recorded before the day's own colour is laid over it, so that a later single redraw can
        // return to it when the user takes that colour away.
        cellcolor[row][col] = back.value_or(u[27]);
    } else if (c.holiday) {
        // A single cell takes the holiday colour again, not the month's other colours.
        flex->setcellbackcolor(row, col, u[isjumhu ? 22 : 23]);
    }
    const calendar::daycolours own = calendar::readdaycolours(md().setupconn, d);
    // Resetting a colour through setdaycolour leaves the day its row with a Null field, so found
    // still holds then and the single-cell branch below puts the drawn colour back.
    if (!own.found) return;
    if (whole) {
        if (own.back) flex->setcellbackcolor(row, col, *own.back);
        if (own.fore) flex->setcellforecolor(row, col, *own.fore);
    } else {
        flex->setcellbackcolor(row, col, own.back.value_or(cellcolor[row][col]));
        // Without a colour of its own the text takes the calendar's text colour, as the month
        // drawing gives it.
        flex->setcellforecolor(row, col, own.fore.value_or(u[32]));
    }
}

void officediaryfrm::redrawgrid() {
    // The cell is found by looking up the date in celldate, so the result follows the last whole
    // drawing. A date outside those cells matches nothing and leaves the grid alone.
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c)
            if (celldate[r][c] == usersubdate) {
                try {
                    drawcell(r, c, false);
                } catch (const std::exception& e) {
                    failed(e);
                }
                return;
            }
}

void officediaryfrm::Toolbar1_click(int button) {
    const auto from = dateof(DTPicker3);
    if (!from) return;
    const QDate to = calendar::movedate(*from, calendar::calmove(button));
    {
        // The signal is held and the handler called by hand, so a move is handled exactly once,
        // also when the new date equals the one in the box and Qt would emit nothing.
        const QSignalBlocker hold(DTPicker3);
        DTPicker3->setDate(to);
    }
    DTPicker3_change();
}

void officediaryfrm::DTPicker3_change() {
    const QDate picked = DTPicker3->taken();
    // The comparison has to come before usernowseldate is overwritten. Going from the 5th to the
    // 20th of one month only moves the date; going from 20 March to 2 April draws the month anew.
    const bool same = calendar::samemonth(picked, usernowseldate);
    usernowseldate = picked;
    if (!same) displaywolview();
}

void officediaryfrm::flex_click() {
    const int r = flex->row(), c = flex->col();
    // The day names in row 0 and the narrow column 0 have no date in celldate.
    if (r < 1 || c < 1 || c > 7) return;
    // Set before the page opens, because the page's activation reads flexseld to learn its day.
    flexseld = celldate[r][c];
    forms::showmodal(forms::get<officediaryfrmsub>(), this);
}

void officediaryfrm::Image35_click() {
    forms::showmodal(forms::get<officediaryfrmsub2>(), this);
}

void officediaryfrm::make_calendar_excel() {
    // A date typed and taken here shows its month first: the sheet holds what the window shows.
    const auto shownday = dateof(DTPicker3);
    if (!shownday) return;
    std::array<QString, 42> cells;
    // Gathered through the same cellrow and cellcol as the drawing, so the texts keep the order of
    // the 42 dates from monthcells.
    for (int i = 0; i < 42; ++i)
        cells[i] = flex->text(calendar::cellrow(i), calendar::cellcol(i));
    calendar::make_calendar_excel(calendar::calendartitle(*shownday), cells);
}

void officediaryfrm::done(int r) {
    QDialog::done(r);
    forms::unload<officediaryfrm>(); // the next opening starts on today's month
}

void officediaryfrm::showfrom(form* opener) {
    forms::showmodal(forms::get<officediaryfrm>(), opener);
}

} // namespace gildfern
