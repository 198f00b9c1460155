/*
 * Shows one day, calseldate, as a day line and an editable memo, both read through
 * md().masterconn. A step stores the memo under the old day, moves the date and redraws; a request
 * for the month calendar stores the memo and then emits a signal. The memo is also stored when its
 * box loses the focus. savememo and daycalview share the unsaved flag: a failed store raises it,
 * and while it is up a redraw changes the day line but leaves the typed memo alone.
 */
#include "ledger/gui/calbox.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "calendar/daymemo.h"
#include "platform/clock.h"
#include "platform/gui/controls.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace gildfern {

namespace {

// A small month sheet: a red band over a white page with a grid of days.
QIcon calendaricon() {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(2, 3, 19, 18);
    p.fillRect(3, 4, 18, 5, QColor(200, 40, 40));
    p.setPen(QColor(120, 120, 120));
    // Rows at y 11, 14 and 17 and columns at x 5, 9, 13 and 17 give twelve marks, each two pixels
    // square with the pen's extra pixel.
    for (int y = 11; y <= 18; y += 3)
        for (int x = 5; x <= 18; x += 4)
            p.drawRect(x, y, 1, 1);
    return QIcon(pm);
}

} // namespace

calbox::calbox(QWidget* parent)
    : QFrame(parent), calseldate(clock::today()), Toolbar1(new QToolBar(this)), Image3(new QToolButton(this)),
      caltext(new QLineEdit(this)), caltext2(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("calbox"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Image3->setObjectName(QStringLiteral("Image3"));
    caltext->setObjectName(QStringLiteral("caltext"));
    caltext2->setObjectName(QStringLiteral("caltext2"));

    struct button {
        ledger::calstep s;
        const char* text;
        QStyle::StandardPixmap icon;
    };
    // The order must follow the values of calstep, which count from 1: stepbutton finds an action
    // by its place in the toolbar.
    const button buttons[] = {
        {ledger::calstep::previousmonth, "Previous Month", QStyle::SP_MediaSkipBackward},
        {ledger::calstep::previousday, "Previous Day", QStyle::SP_MediaSeekBackward},
        {ledger::calstep::today, "Today", QStyle::SP_DialogResetButton},
        {ledger::calstep::nextday, "Next Day", QStyle::SP_MediaSeekForward},
        {ledger::calstep::nextmonth, "Next Month", QStyle::SP_MediaSkipForward},
    };
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setIconSize(QSize(16, 16));
    for (const button& b : buttons) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.text));
        // Copied for the lambda, since b refers to an array that is gone once the constructor
        // returns.
        const ledger::calstep s = b.s;
        connect(a, &QAction::triggered, this, [this, s] { step(s); });
    }

    Image3->setIcon(calendaricon());
    Image3->setIconSize(QSize(24, 24));
    Image3->setAutoRaise(true);
    Image3->setToolTip(QStringLiteral("Calendar")); // the window it opens
    Image3->setFocusPolicy(Qt::NoFocus);            // a picture: clicking it leaves the focus where it is
    connect(Image3, &QToolButton::clicked, this, &calbox::calendarrequest);

    caltext->setReadOnly(true);
    caltext->setAlignment(Qt::AlignCenter);
    caltext->installEventFilter(this);
    caltext2->setMinimumHeight(60);
    // The filter stores the memo when the focus leaves this box.
    caltext2->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(Toolbar1);
    top->addStretch();
    top->addWidget(Image3);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addLayout(top);
    box->addWidget(caltext);
    box->addWidget(caltext2, 1);
}

QAction* calbox::stepbutton(ledger::calstep s) const {
    // The step with value 1 is action 0; value() gives a null pointer for an index outside the
    // list.
    return Toolbar1->actions().value(int(s) - 1);
}

void calbox::paintcolours() {
    const auto& c = md().usercolor;
    // The ordinary back. daycalview may replace it with the holiday colour, so running this after
    // daycalview would lose that colour until the next redraw.
    paint::back(caltext, c[4]);
    paint::fore(caltext, c[2]);
    paint::back(caltext2, c[12]);
    paint::fore(caltext2, c[3]);
}

void calbox::daycalview() {
    try {
        // The day line is read and drawn before the unsaved check, so it is brought up to date
        // even when the memo box must not be touched.
        const calendar::memdays days = calendar::memdaylookup(md().masterconn, calseldate);
        const QString line = ledger::dayline(calseldate, days.titles);
        caltext->setText(line);
        caltext->setToolTip(plaintip(line));
        paint::back(caltext, md().usercolor[days.holiday ? 11 : 4]);
        if (unsaved) return; // the typed memo stays until it is stored
        const QString memo = calendar::daymemo(md().masterconn, calseldate);
        caltext2->setPlainText(memo);
        // Undoes the read-only state that an earlier failed read left behind.
        caltext2->setReadOnly(false);
    } catch (const std::exception& e) {
        // With unsaved up the box holds typed text that is stored nowhere, so it is neither
        // cleared nor locked, and the store can be tried again.
        if (!unsaved) {
            // A memo that could not be read is not to be typed over: its save would replace it.
            caltext2->clear();
            caltext2->setReadOnly(true);
        }
        tell(QStringLiteral("The calendar box could not read this day's celebration days or memo."), e);
    }
}

bool calbox::savememo() {
    if (!md().masterconn.isopen()) return true; // the run is ending; nothing to keep it in
    if (caltext2->isReadOnly()) return true;    // the day's memo was not read: nothing typed to keep
    try {
        calendar::savedaymemo(md().masterconn, calseldate, caltext2->toPlainText());
        // Lowered only after the store came back without an exception; from here on daycalview may
        // replace the box's text.
        unsaved = false;
        return true;
    } catch (const std::exception& e) {
        unsaved = true;
        tell(QStringLiteral("The memo of this day could not be stored; it stays in the box."), e);
        return false;
    }
}

void calbox::step(ledger::calstep s) {
    // The store must come before the date moves, since savememo files the text under calseldate.
    if (!savememo()) return;
    calseldate = ledger::stepday(calseldate, s);
    daycalview();
}

void calbox::calendarrequest() {
    // Image3 takes no focus, so clicking it causes no FocusOut on the memo box; the store has to
    // be made here.
    if (!savememo()) return;
    emit opencalendar();
}

bool calbox::eventFilter(QObject* watched, QEvent* event) {
    // The result is not needed here: the focus goes anyway, and a failure is kept in unsaved. The
    // event still reaches QFrame, whereas the double click below is consumed.
    if (watched == caltext2 && event->type() == QEvent::FocusOut)
        savememo();
    else if (watched == caltext && event->type() == QEvent::MouseButtonDblClick) {
        calendarrequest();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace gildfern
