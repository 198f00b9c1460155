/*
 * Runs the diary window, where a date picker chooses the day whose entry fills the boxes and a
 * list shows a month or a search result. A date changed by the user or stepped by the toolbar goes
 * through datechange(), which reloads the boxes and rebuilds the list only when the month differs.
 * Picking a list row moves the picker silently and refreshes just the boxes. Rows carry their day
 * as row data, and picking and deleting rely on that rather than on the cell text. settingdate
 * mutes the picker's signal while code moves it, and database work runs inside guarded() or
 * guardedalone().
 */
#include "organizer/gui/zilgifrm.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "books/gui/gridcolours.h"
#include "organizer/diary.h"
#include "organizer/gui/organizerview.h"
#include "organizer/gui/weatherpictures.h"
#include "platform/cellnames.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "platform/lineends.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace gildfern {

namespace {

using organizerview::tahoma;

} // namespace

void zilgifrm::showmodeless() {
    forms::showmodeless(forms::get<zilgifrm>());
}

zilgifrm::zilgifrm() {
    organizerview::framewindow(this, QStringLiteral("zilgifrm"), QStringLiteral("Diary"), 11340, 7875);
    buildcontrols();
    connectevents();

    ImageCombo1->setCurrentIndex(0);
    // datechange() compares the picker with this day, so it is set first. As both are today,
    // datechange() finds the same month and leaves the first listing to Combo2_click() below.
    userseldateilgi = clock::today();
    firstcell();
    paint::centre(this);
    setpicker(clock::today());
    datechange();
    // setCurrentIndex() does not emit activated(), the signal connected here, so Combo2_click() is
    // called by hand.
    Combo2->setCurrentIndex(0);
    Combo2_click(); // "Monthly diary" lists today's month
    flex->setfocusrect(false);
    // Row 0 is not an entry: with it as the current row, clicks and deletes do nothing until the
    // user picks a day.
    flex->setcurrent(0, 3);
    flex->setcolsel(1);
}

void zilgifrm::buildcontrols() {
    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    const char* steps[][2] = {{"Prev. M", "Previous Month"},
                              {"Prev. D", "Previous Day"},
                              {"Today", "Today"},
                              {"Next D", "Next Day"},
                              {"Next M", "Next Month"}};
    for (int i = 0; i < 5; ++i) {
        QAction* a = Toolbar1->addAction(QString::fromLatin1(steps[i][0]));
        a->setObjectName(QString::fromLatin1(steps[i][0]));
        a->setToolTip(QString::fromLatin1(steps[i][1]));
        // Buttons are numbered 1 to 5 in the order of the table, and that number is what
        // organizer::diarystep() receives. The table's order is therefore part of the behaviour.
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_click(i + 1); });
    }
    Label3 = named(new QLabel(QStringLiteral("Date:"), this), "Label3");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DTPicker3 = datepicker(this, "DTPicker3");
    ImageCombo1 = named(new QComboBox(this), "ImageCombo1");
    ImageCombo1->setIconSize(QSize(30, 30));
    // Weather n sits at index n - 1; viewilgi() subtracts this one and insertdate() adds it back.
    for (int n = 1; n <= 9; ++n)
        ImageCombo1->addItem(weatherpictures::picture(n), QLatin1Char(' ') + organizer::weathername(n));
    Label4 = named(new QLabel(QStringLiteral("Title:"), this), "Label4");
    Label4->setFont(tahoma(9.75, true));
    organizerview::titleboxes(txt1, txt2, inputsave, QStringLiteral("Save(F5)"), this);

    const organizerview::searchframe search = organizerview::makesearchframe(
        this, "Label1", "Toolbar3", QStringLiteral("Monthly diary"), [this] { searchlist(); });
    Frame2 = search.frame;
    Label1 = search.label;
    Combo2 = search.combo;
    Text1 = search.text;
    Toolbar3 = search.tools;

    Label2 = named(new QLabel(this), "Label2");
    Label2->setFont(tahoma(9.75, true));
    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    organizerview::addtools(Toolbar2, {"Delete", "Excel", "Calc"}, this,
                            [this](int n) { Toolbar2_click(n); });
    flex = organizerview::listgrid(this);

    auto* day = new QHBoxLayout;
    day->addWidget(Label3);
    day->addWidget(DTPicker3);
    day->addWidget(ImageCombo1);
    auto* title = new QHBoxLayout;
    title->addWidget(Label4);
    title->addWidget(txt1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Toolbar1);
    left->addLayout(day);
    left->addLayout(title);
    left->addWidget(txt2, 1);
    left->addWidget(inputsave, 0, Qt::AlignHCenter);
    auto* caption = new QHBoxLayout;
    caption->addWidget(Label2, 1);
    caption->addWidget(Toolbar2);
    auto* right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addLayout(caption);
    right->addWidget(flex, 1);
    // Built on the window itself, this layout takes over the nested ones, and their widgets are
    // arranged within the window.
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right, 1);
}

void zilgifrm::connectevents() {
    // dateChanged also fires when code sets the date, hence the check of the flag.
    connect(DTPicker3, &QDateEdit::dateChanged, this, [this] {
        if (!settingdate) datechange();
    });
    // activated() reports only the user's choice, so the resets to index 0 elsewhere do not pull
    // the focus to the title.
    connect(ImageCombo1, &QComboBox::activated, this, [this] { txt1->setFocus(); });
    connect(inputsave, &QPushButton::clicked, this, [this] { insertdate(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_click(); });
    // Only these two line edits are filtered; Enter in the multi-line text box still starts a new
    // line.
    txt1->installEventFilter(this);
    Text1->installEventFilter(this);
    connect(flex, &flexgrid::clicked, this, [this] { flex_click(); });
    connect(flex, &flexgrid::currentchanged, this, [this] { flex_click(); });
    organizerview::listkeys(
        flex, this, [this] { flex_del(); }, [this] { flex_click(); });
    // The window's keys come before its controls'.
    organizerview::windowkeys(this, [this] { insertdate(); });
}

bool zilgifrm::eventFilter(QObject* watched, QEvent* event) {
    if (organizerview::enterkeys(watched, event, txt1, txt2, Text1, [this] { searchlist(); })) return true;
    return QDialog::eventFilter(watched, event);
}

void zilgifrm::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Frame2, Label2, Label3, Label4}) {
        paint::back(w, u[1]);
        paint::fore(w, u[3]);
    }
    paint::back(inputsave, u[6]);
    paintlistgrid(flex);
}

void zilgifrm::activation() {
    paintcolours();
}

QString zilgifrm::makecell(int nowcol, int nowrow) const {
    return gildfern::makecell(nowcol, nowrow);
}

// Qt delivers dateChanged during setDate(), so the flag needs to be up only around that one call.
// Without it a toolbar step would run datechange() twice. Callers that do want the date-change
// steps call datechange() afterwards.
void zilgifrm::setpicker(const QDate& d) {
    settingdate = true;
    DTPicker3->setDate(d);
    settingdate = false;
}

void zilgifrm::loadday() {
    // Weather goes back to the first choice here because viewilgi() leaves it alone when the day
    // has no entry.
    ImageCombo1->setCurrentIndex(0);
    const QDate d = DTPicker3->taken();
    guardedalone([this, d] {
        // The caption tells whether saving would create an entry or change an existing one.
        const bool has = organizer::loaddiary(md().masterconn, d).has_value();
        inputsave->setText(has ? QStringLiteral("Edit(F5)") : QStringLiteral("Save(F5)"));
    });
    viewilgi();
}

// From 31 March to 15 March the list stays; from 31 March to 1 April it is rebuilt. A search
// result also stays in place while the date moves within the month.
void zilgifrm::datechange() {
    loadday();
    const QDate d = DTPicker3->taken();
    const bool samemonth =
        d >= organizer::monthfirst(userseldateilgi) && d <= organizer::monthlast(userseldateilgi);
    // Replaced only after the comparison above, which needs the previous day.
    userseldateilgi = d;
    if (!samemonth) listilgi();
}

void zilgifrm::viewilgi() {
    // Emptied first, so a day without an entry shows blank boxes.
    txt1->clear();
    txt2->clear();
    guardedalone([this] {
        const auto e = organizer::loaddiary(md().masterconn, DTPicker3->taken());
        if (!e) return;
        txt1->setText(e->subname.value_or(QString()));
        // Line ends are converted for the box here and converted back by lineends::stored() on
        // saving.
        txt2->setPlainText(lineends::boxed(e->memo.value_or(QString())));
        // No stored weather shows the first choice, and a stored 5 selects index 4. A number
        // outside 1 to 9 leaves the selection as it is.
        if (!e->nalssi)
            ImageCombo1->setCurrentIndex(0);
        else if (*e->nalssi >= 1 && *e->nalssi <= 9)
            ImageCombo1->setCurrentIndex(*e->nalssi - 1);
    });
}

void zilgifrm::fill(const std::vector<organizer::diaryentry>& rows, bool withyear) {
    organizerview::preparelist(flex, organizer::diaryformat, int(rows.size()));
    flex->setnamecol(1, flexgrid::keepwhole); // a diary's day names its page
    // Redrawing is held back while the cells are set and must be switched on again at the end.
    flex->setredraw(false);
    for (int r = 1; r <= int(rows.size()); ++r) {
        // Grid rows count from 1 and the vector from 0: rows[0] lands in row 1.
        const QStringList cells = organizer::diarycells(rows[r - 1], withyear);
        for (int c = 0; c < cells.size() && c < flex->cols(); ++c)
            flex->settext(r, c, cells[c]);
        // Keeps the full date with the row, since the cells may be made without the year.
        // flex_click() and flex_del() read it back.
        flex->setrowdata(r, rows[r - 1].iday);
    }
    flex->setredraw(true);
}

void zilgifrm::listilgi() {
    // The month comes from the picker, so callers set the picker before calling this.
    const QDate d = DTPicker3->taken();
    Label2->setText(organizer::diarylisttitle(d));
    guardedalone([this, d] { fill(organizer::diarymonth(md().masterconn, d), false); });
}

void zilgifrm::searchlist() {
    txt1->clear();
    txt2->clear();
    const QString k = Text1->text();
    if (k.isEmpty()) return;
    // The index doubles as the search kind: 1 title, 2 content, 3 both.
    const int kind = Combo2->currentIndex();
    if (kind <= 0) {
        // "Monthly diary" has no search condition: it shows the month.
        if (dateof(DTPicker3)) listilgi();
        return;
    }
    Label2->setText(organizer::diarysearchtitle);
    // true asks for cells with the year, which the list of a single month does without.
    guardedalone([this, kind, k] { fill(organizer::searchdiary(md().masterconn, kind, k), true); });
}

void zilgifrm::insertdate() {
    const auto day = dateof(DTPicker3);
    if (!day) return;
    if (txt1->text().isEmpty()) {
        msgbox::ok(QStringLiteral("Please enter the title!"));
        return;
    }
    // Fixed before the question is asked, so the question and the save speak of the same day.
    const QDate d = *day;
    // Three outcomes: no value when the work failed, false when the user declined to change an
    // existing entry, true when it was saved. Only the last relists the month.
    const auto saved = guarded([&] {
        if (organizer::loaddiary(md().masterconn, d)) {
            const QString q =
                QStringLiteral("날짜: ") + dates::ymd(d) + QStringLiteral("\n\n수정하시겠습니까?");
            if (msgbox::okcancel(q, QStringLiteral("수정하기")) != msgbox::answer::ok) return false;
        }
        organizer::savediary(md().masterconn, d, txt1->text(), lineends::stored(txt2->toPlainText()),
                             ImageCombo1->currentIndex() + 1);
        return true;
    });
    if (saved && *saved) listilgi();
}

void zilgifrm::flex_del() {
    const int r = flex->row();
    if (r < 1) return;
    // Day and caption come from the list row, which need not be the day shown in the picker, for
    // instance after a toolbar step.
    const QDate day = flex->rowdata(r).toDate();
    const QString q =
        QStringLiteral("Date:") + flex->text(r, 1) + QStringLiteral("\n\nAre you sure you want to delete?");
    if (msgbox::okcancel(q, QStringLiteral("Delete")) != msgbox::answer::ok) return;
    // After a failed delete the list and the boxes stay as they are.
    if (!guarded([day] { organizer::deletediaryday(md().masterconn, day); })) return;
    listilgi();
    // The boxes show the picker's day as it now stands: after the delete of the entry they
    // showed, they are empty and the button offers a new entry.
    loadday();
}

void zilgifrm::cal_shell() {
    launcher::calculatorortell();
}

void zilgifrm::Toolbar1_click(int button) {
    const auto from = dateof(DTPicker3);
    if (!from) return;
    ImageCombo1->setCurrentIndex(0);
    // The picker moves silently and datechange() then runs exactly once. Today's date is handed
    // over for the "Today" button.
    setpicker(organizer::diarystep(*from, button, clock::today()));
    datechange();
}

void zilgifrm::Toolbar2_click(int button) {
    // Numbers follow the order of names given to addtools() in buildcontrols().
    switch (button) {
    case 1:
        if (flex->row() >= 1) flex_del();
        break;
    case 2:
        guardedalone([] { organizer::make_ilgi_excel(md().masterconn); });
        break;
    case 3:
        cal_shell();
        break;
    default:
        break;
    }
}

// The monthly choice lists at once; the other choices need a keyword first, so they only move the
// focus to its box.
void zilgifrm::Combo2_click() {
    if (Combo2->currentIndex() <= 0)
        listilgi();
    else
        Text1->setFocus();
}

// Leaves the list untouched on purpose: going through datechange() could replace a search result
// with a month's list as soon as one of its rows is picked.
void zilgifrm::flex_click() {
    const int r = flex->row();
    if (r < 1) return;
    const QDate day = flex->rowdata(r).toDate();
    if (!day.isValid()) return;
    setpicker(day); // the date-change steps do not run for a row of the list
    viewilgi();
}

void zilgifrm::done(int r) {
    QDialog::done(r);
    // Comes last, so that no member is used once the window has been unloaded. Escape arrives here
    // through reject().
    organizerview::unloadif(this);
}

void zilgifrm::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    // Closing a visible QDialog rejects it, so done() may already have unloaded the window.
    // unloadif() then only compares the pointer and finds nothing to do.
    if (e->isAccepted()) organizerview::unloadif(this);
}

} // namespace gildfern
