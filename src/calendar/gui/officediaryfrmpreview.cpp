/*
 * Lists the days whose reminder is due today, a grid row for each, with title line and memo.
 * activation sets the colours and rebuilds the rows through disdayview, which reads the due days
 * from the settings connection and has view fill each row from the master connection. Column 0
 * carries the date as text, and the day page reads it back from the current row, so its place and
 * format bind both windows.
 */
#include "calendar/gui/officediaryfrmpreview.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "calendar/gui/officediaryfrmsub.h"
#include "calendar/reminders.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace gildfern {

officediaryfrmpreview::officediaryfrmpreview() {
    setObjectName(QStringLiteral("officediaryfrmpreview"));
    setWindowTitle(QStringLiteral("Popup Schedule"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(flexgrid::twips(10425), flexgrid::twips(8730));

    flex = named(new flexgrid(this), "flex");
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9);
    flex->setFont(tahoma);
    flex->setwordwrap(true);
    inputsave = named(new QPushButton(QStringLiteral("OK"), this), "inputsave");
    inputsave->setAutoDefault(false);

    auto* all = new QVBoxLayout(this);
    all->addWidget(flex, 1);
    all->addWidget(inputsave, 0, Qt::AlignHCenter);

    connect(inputsave, &QPushButton::clicked, this, [this] { done(0); });
    connect(flex, &flexgrid::clicked, this, [this](int, int) { flex_click(); });
    paint::centre(this);
}

void officediaryfrmpreview::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[21]);
    flex->setforecolorfixed(u[2]);
    flex->setbackcolorfixed(u[4]);
    flex->setbackcolor(u[7]);
    flex->setbackcolorbkg(u[7]);
    flex->setforecolor(u[3]);
    flex->setgridcolor(u[8]);
    flex->setbackcolorsel(u[9]);
    flex->setforecolorsel(u[2]);
    paint::back(inputsave, colours::rgb(202, 228, 255));
    disdayview();
}

void officediaryfrmpreview::disdayview() {
    // Emptied first, so a failed read leaves a list with nothing but its heading row.
    duedays.clear();
    try {
        duedays = calendar::duereminders(md().setupconn, clock::today());
    } catch (const std::exception& e) {
        tell(QStringLiteral("The reminders could not be read."), e);
    }
    const int count = int(duedays.size());
    flex->setredraw(false);
    flex->clear();
    flex->setformat(QStringLiteral("|^Date|<Content         "));
    flex->setcols(3);
    flex->setrows(count + 1);
    flex->setrowheight(0, flexgrid::twips(305));
    // Column 0 is squeezed to two twips: it holds the date for the day page, not for the eye.
    flex->setcolwidth(0, flexgrid::twips(2));
    flex->setcolwidth(1, flexgrid::twips(2120));
    flex->setcolwidth(2, flexgrid::twips(7900));
    for (int r = 1; r <= count; ++r)
        flex->setrowheight(r, flexgrid::twips(1148));
    flex->setfixedalignment(Qt::AlignCenter);
    try {
        // Row 0 is the heading, so three due days make four rows and row 3 shows duedays[2].
        for (int i = 1; i <= count; ++i) {
            flex->settext(i, 0, dates::ymd(duedays[i - 1]));
            view(i, duedays[i - 1]);
        }
    } catch (const std::exception& e) {
        // A failing row ends the filling; the rows before it stay, and drawing is still switched
        // on below.
        tell(QStringLiteral("The reminders could not be read."), e);
    }
    flex->setredraw(true);
}

void officediaryfrmpreview::view(int xx, const QDate& xday) {
    const calendar::reminderrow r = calendar::readreminderrow(md().masterconn, xday);
    flex->settext(xx, 1, r.title);
    flex->settext(xx, 2, r.memo);
}

void officediaryfrmpreview::flex_click() {
    if (flex->row() < 1) return;
    // Mode 1 makes the page take its date from this list's current row and skip the calendar
    // redraw after a save. It has to be set before the page opens and taken back once the modal
    // call returns.
    md().daypagemode = 1;
    forms::showmodal(forms::get<officediaryfrmsub>(), nullptr);
    md().daypagemode = 0;
    // The rebuild picks up what the page stored, such as a reminder switched off there, and runs
    // only while the list is still loaded.
    if (forms::loaded<officediaryfrmpreview>()) activation();
}

void officediaryfrmpreview::done(int r) {
    QDialog::done(r);
    forms::unload<officediaryfrmpreview>();
}

void officediaryfrmpreview::showfrom(form* opener) {
    forms::showmodal(forms::get<officediaryfrmpreview>(), opener);
}

} // namespace gildfern
