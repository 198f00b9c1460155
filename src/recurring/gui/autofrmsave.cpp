/*
 * Shows the due list in a modal window. The mode is kept in md().autoviewmode, outside the window,
 * and activation reads it to choose the colours, the button text and whether displaygrid or
 * displaygrid2 fills the two grids. In add mode the entries that displaygrid read wait in
 * autosaveidx until inputsave_click hands them to recurring::postdue. Closing goes through done,
 * which unloads the window, so nothing is carried over to the next opening.
 */
#include "recurring/gui/autofrmsave.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "books/gui/gridcolours.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/tell.h"
#include "recurring/posting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace gildfern {

namespace {

const QString addedcaption = QStringLiteral("Data that will be added");
const QString thismonthcaption = QStringLiteral("Data that will be added this month");

// Lays a grid out afresh and lists the rows with their total row (none for an empty list).
void fill(flexgrid* g, const std::vector<recurring::listentry>& rows) {
    const QString p = recurring::pattern(md().moneyformat);
    g->setredraw(false);
    g->clear();
    g->setformat(recurring::listformat);
    g->setnamecol(2, flexgrid::keepchars); // the item
    g->setcols(7);
    // One header row, the data rows and a total row: three entries make 5 rows, an empty list
    // makes 1, the header alone.
    g->setrows(int(rows.size()) + (rows.empty() ? 1 : 2));
    g->setfixedalignment(Qt::AlignCenter);
    // Row 0 is the header, so entry r lands in grid row r + 1, and the same r + 1 is its running
    // number.
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList cells = recurring::listcells(rows[r], r + 1, p);
        for (int c = 0; c < 7; ++c)
            g->settext(r + 1, c, cells[c]);
    }
    if (!rows.empty()) {
        const QStringList total = recurring::totalcells(recurring::totalof(rows), 7, 2, p);
        for (int c = 0; c < 7; ++c)
            g->settext(int(rows.size()) + 1, c, total[c]);
    }
    g->setredraw(true);
}

// Shared by the reads of this window. It reports and returns, so the caller decides whether to go
// on with the lists it has.
void failed(const std::exception& e) {
    tell(QStringLiteral("The pre-registered items could not be read."), e);
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = plainlabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Builds and connects the controls but reads no data; dates, captions, colours and rows are left
// to activation.
autofrmsave::autofrmsave() {
    setObjectName(QStringLiteral("autofrmsave"));
    setWindowTitle(QStringLiteral("자동입력 내용"));
    // No border and no title bar: in add mode OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(flexgrid::twips(10500), flexgrid::twips(8100));

    Label2 = label(this, "Label2", QStringLiteral("Date:"));
    Picker1 = datepicker(this, "Picker1");
    Picker1->setFixedWidth(flexgrid::twips(1695));
    Label7 = label(this, "Label7", addedcaption);
    Label1 = label(this, "Label1", thismonthcaption);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    tahoma.setBold(true);
    for (QLabel* l : {Label7, Label1}) {
        l->setFont(tahoma);
        l->setAlignment(Qt::AlignCenter);
    }
    flex = new flexgrid(this);
    flex->setObjectName(QStringLiteral("flex"));
    flex2 = new flexgrid(this);
    flex2->setObjectName(QStringLiteral("flex2"));
    for (flexgrid* g : {flex, flex2}) {
        g->setfocusrect(false);
        g->setFixedHeight(flexgrid::twips(3255));
    }
    inputsave = new QPushButton(QStringLiteral("OK"), this);
    inputsave->setObjectName(QStringLiteral("inputsave"));
    inputsave->setFixedSize(flexgrid::twips(1995), flexgrid::twips(465));

    auto* top = new QHBoxLayout;
    top->addWidget(Label2);
    top->addWidget(Picker1);
    top->addWidget(Label7, 1);
    top->addSpacing(flexgrid::twips(2850));
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(flex);
    all->addWidget(Label1);
    all->addWidget(flex2);
    all->addWidget(inputsave, 0, Qt::AlignHCenter);

    connect(inputsave, &QPushButton::clicked, this, [this] { inputsave_click(); });
    connect(Picker1, &QDateEdit::dateChanged, this, [this] { Picker1_change(); });
    paint::centre(this);
}

void autofrmsave::activation() {
    {
        // setDate would otherwise emit dateChanged and, in view mode, run displaygrid2 through
        // Picker1_change before the call at the end of this method runs it again. The inner block
        // ends the hold before the user can pick a date.
        const QSignalBlocker hold(Picker1);
        Picker1->setDate(clock::today());
    }
    const bool add = md().autoviewmode == 0;
    // In view mode displaygrid2 writes both headings, because they name a month there.
    if (add) {
        Label7->setText(addedcaption);
        Label1->setText(thismonthcaption);
    }
    // The add list is made for today, so its date is shown but cannot be changed.
    Picker1->setEnabled(!add);
    inputsave->setText(add ? QStringLiteral("OK") : QStringLiteral("Close"));
    const colour back = md().basecolor[add ? 16 : 17];
    paint::back(this, back);
    for (QLabel* l : {Label7, Label1, Label2}) {
        paint::back(l, back);
        paint::fore(l, md().usercolor[3]);
    }
    paintlistgrid(flex);
    paintlistgrid(flex2);
    paint::back(inputsave, md().usercolor[6]);
    if (add)
        displaygrid();
    else
        displaygrid2();
}

void autofrmsave::displaygrid() {
    autosaveidx.clear();
    std::vector<recurring::listentry> later;
    try {
        // One date serves both reads, so the two lists stay consistent even when midnight passes
        // between them.
        const QDate today = clock::today();
        autosaveidx = recurring::duelist(md().jangbuconn, today);
        later = recurring::laterthismonth(md().jangbuconn, today);
    } catch (const std::exception& e) {
        autosaveidx.clear(); // nothing is posted from a list that could not be read whole
        failed(e);
    }
    fill(flex, autosaveidx);
    fill(flex2, later);
}

void autofrmsave::displaygrid2() {
    // Only the upper grid follows the picker; the lower one stays with the current month whichever
    // month is picked.
    const QDate today = clock::today();
    Label7->setText(recurring::monthcaption(Picker1->taken(), QStringLiteral(", ") + addedcaption));
    Label1->setText(recurring::monthcaption(today, QStringLiteral(", ") + thismonthcaption));
    std::vector<recurring::listentry> month, later;
    // When the first read throws, both grids end up empty; when only the second does, the picked
    // month is still listed. Unlike in displaygrid, a partial result may stay, since nothing is
    // posted from here.
    try {
        month = recurring::monthentries(md().jangbuconn, Picker1->taken());
        later = recurring::laterthismonth(md().jangbuconn, today);
    } catch (const std::exception& e) {
        failed(e);
    }
    fill(flex, month);
    fill(flex2, later);
}

void autofrmsave::inputsave_click() {
    // In view mode, or with an empty list, there is nothing to post and the button just closes the
    // window.
    if (md().autoviewmode == 0 && !autosaveidx.empty()) {
        try {
            // The main window follows the write by itself, whichever window opened this one.
            recurring::postdue(md().jangbuconn, autosaveidx);
        } catch (const std::exception& e) {
            tell(QStringLiteral("The pre-registered items could not be entered; nothing was entered."), e);
        }
    }
    // Reached after a failed posting too: the message has been shown and the window closes all the
    // same.
    accept();
}

void autofrmsave::Picker1_change() {
    // The add mode lists do not depend on the picker.
    if (md().autoviewmode == 1) displaygrid2();
}

void autofrmsave::reject() {
    // QDialog turns Esc into reject, so ignoring it here keeps the add mode window open. The OK
    // button is not affected, because accept reaches done without passing through reject.
    if (md().autoviewmode != 0) QDialog::reject();
}

void autofrmsave::done(int r) {
    // The base call comes first, as it hides the dialog and sets its result. The unload stays last
    // so that no member is used after it.
    QDialog::done(r);
    forms::unload<autofrmsave>(); // every opening builds its grids afresh
}

void autofrmsave::showdue() {
    // The list is read here just to decide whether to open at all; displaygrid reads it again for
    // the grids and for posting.
    if (md().autoviewmode == 0) {
        try {
            if (recurring::duelist(md().jangbuconn, clock::today()).empty()) return;
        } catch (const std::exception& e) {
            failed(e);
            return;
        }
    }
    // The window whose action opened the book comes back to life when the list closes.
    form* opener = forms::active();
    // The cast goes from form across to QWidget, as form is a separate base. An opener that is no
    // widget, or is hidden, is dropped and the list is shown without one.
    if (auto* w = dynamic_cast<QWidget*>(opener); !w || !w->isVisible()) opener = nullptr;
    forms::showmodal(forms::get<autofrmsave>(), opener);
}

void autofrmsave::showview(form* opener) {
    // Must be set before the window is shown, because activation and the button handler go by it.
    md().autoviewmode = 1;
    forms::showmodal(forms::get<autofrmsave>(), opener);
}

} // namespace gildfern
