/*
 * Edits one day's memo, reminder and cell colours, can spread the memo over the dates of a repeat,
 * and deletes the memos of a period. activation takes the day from the window that opened the
 * page, chosen by daypagemode, and view loads it; a new date in DTPicker1 loads the page again.
 * The reminder tick and the colour buttons write at once, while the memo and the repeat wait for
 * SAVE. After a write that shows in the month calendar, the page asks an open calendar to redraw
 * the cell or the month.
 */
#include "calendar/gui/officediaryfrmsub.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "calendar/daydata.h"
#include "calendar/daymemo.h"
#include "calendar/gui/officediaryfrm.h"
#include "calendar/gui/officediaryfrmpreview.h"
#include "platform/dates.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace gildfern {

namespace {

constexpr colour pageback = colours::rgb(244, 250, 255);
constexpr colour pagetext = colours::rgb(45, 45, 172);
constexpr colour buttonback = colours::rgb(255, 128, 128);
constexpr colour white = colours::rgb(255, 255, 255);

// The palette's button colour marks a list as out of use, white as in use. The option handlers set
// it together with the enabled state, and the two have to change together.
colour buttonface() {
    return paint::value(QApplication::palette().color(QPalette::Button));
}

void failed(const std::exception& e) {
    tell(QStringLiteral("The calendar memo could not be read or stored."), e);
}

QComboBox* droplist(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    return c;
}

QToolButton* picture(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setFixedSize(flexgrid::twips(1305), flexgrid::twips(315));
    return b;
}

// The date a picker took last, without anything beyond the day.
QDate dayof(const datebox* p) {
    return p->taken();
}

void setdate(QDateEdit* p, const QDate& d) {
    // Without the block, activation's first setDate on DTPicker1 could emit dateChanged and run
    // view and the preview while the other pickers still hold an earlier day.
    const QSignalBlocker hold(p);
    p->setDate(d);
}

} // namespace

officediaryfrmsub::officediaryfrmsub() {
    setObjectName(QStringLiteral("officediaryfrmsub"));
    setWindowTitle(QStringLiteral("Calendar Memo"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(flexgrid::twips(7050), flexgrid::twips(8340));

    Label2 = named(new QLabel(QStringLiteral("Date:"), this), "Label2");
    DTPicker1 = datepicker(this, "DTPicker1");
    Check1 = named(new QCheckBox(QStringLiteral("Remind before"), this), "Check1");
    QStringList days;
    // The list index is one less than the number of days: "1 day" is index 0 and "31 day" index
    // 30. view subtracts one when it loads, and Check1_click and Image35_click add one when they
    // store.
    for (int i = 1; i <= 31; ++i)
        days << QStringLiteral("%1 day").arg(i);
    Combo6 = droplist(this, "Combo6", days);

    txt1 = named(new QLineEdit(this), "txt1");
    txt1->setReadOnly(true);
    txt1->setAlignment(Qt::AlignCenter);
    QFont title(QStringLiteral("Tahoma"));
    title.setPointSizeF(9);
    title.setBold(true);
    txt1->setFont(title);
    txt2 = named(new QPlainTextEdit(this), "txt2");
    QFont memo(QStringLiteral("Tahoma"));
    memo.setPointSizeF(9.75);
    txt2->setFont(memo);

    cmmcolor1 = named(new QPushButton(QStringLiteral("Background color"), this), "cmmcolor1");
    cmmcolor2 = named(new QPushButton(QStringLiteral("Default Bg color"), this), "cmmcolor2");
    cmmcolor3 = named(new QPushButton(QStringLiteral("Font color"), this), "cmmcolor3");
    cmmcolor4 = named(new QPushButton(QStringLiteral("Default font color"), this), "cmmcolor4");

    Frame1 = named(new QGroupBox(QStringLiteral("Repeat option"), this), "Frame1");
    Option1 = named(new QRadioButton(QStringLiteral("Do not repeat"), Frame1), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Option 1"), Frame1), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("Option 2"), Frame1), "Option3");
    // The choices of Combo1 to Combo5 reach the calendar functions as bare list positions,
    // Combo2's by way of repeatunit. Inserting or reordering an item therefore changes the meaning
    // of the positions after it, and these lists must keep step with those functions.
    Combo1 = droplist(Frame1, "Combo1", {"All", "Every 2", "Every 3", "Every 4"});
    Combo2 = droplist(Frame1, "Combo2",
                      {"Sun", "Week", "Mon", "Year", "Mon, Wed, Fri", "Tue & Thu", "Mon ~ Fri", "Sat & Sun"});
    Combo3 = droplist(Frame1, "Combo3", {"1st week", "2nd week", "3rd week", "4th week", "last week"});
    Combo4 = droplist(Frame1, "Combo4", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    Label1 = named(new QLabel(QStringLiteral("every"), Frame1), "Label1");
    Combo5 = droplist(Frame1, "Combo5", {"month", "2 month", "3 month", "4 month", "6 month", "year"});
    Label3 = named(new QLabel(QStringLiteral("Ending Date:"), Frame1), "Label3");
    Picker1 = datepicker(Frame1, "Picker1");
    Label5 = named(new QLabel(QStringLiteral("Preview:"), Frame1), "Label5");
    Text1 = named(new QLineEdit(Frame1), "Text1");
    Text1->setReadOnly(true);
    paint::back(Text1, colours::rgb(192, 192, 255));
    Label4 =
        named(new QLabel(QStringLiteral("(Repeat option cannot be deleted or edited. press save to finish.)"),
                         Frame1),
              "Label4");
    Label4->setWordWrap(true);

    auto* rep = new QGridLayout(Frame1);
    rep->addWidget(Option1, 0, 0, 1, 6);
    rep->addWidget(Option2, 1, 0);
    rep->addWidget(Combo1, 1, 1);
    rep->addWidget(Combo2, 1, 2, 1, 2);
    rep->addWidget(Option3, 2, 0);
    rep->addWidget(Combo3, 2, 1);
    rep->addWidget(Combo4, 2, 2);
    rep->addWidget(Label1, 2, 3);
    rep->addWidget(Combo5, 2, 4);
    rep->addWidget(Label3, 3, 0);
    rep->addWidget(Picker1, 3, 1, 1, 2);
    rep->addWidget(Label5, 4, 0);
    rep->addWidget(Text1, 4, 1, 1, 5);
    rep->addWidget(Label4, 5, 0, 1, 6);

    Image35 = picture(this, "Image35", QStringLiteral("SAVE"));
    Image36 = picture(this, "Image36", QStringLiteral("CLOSE"));

    Frame2 =
        named(new QGroupBox(QStringLiteral("Delete all memo from Sarting Date~Ending Date"), this), "Frame2");
    Label9 = named(new QLabel(QStringLiteral("Start:"), Frame2), "Label9");
    delpicker1 = datepicker(Frame2, "delpicker1");
    Label8 = named(new QLabel(QStringLiteral("~ End:"), Frame2), "Label8");
    delpicker2 = datepicker(Frame2, "delpicker2");
    Command1 = named(new QPushButton(QStringLiteral("Delete all"), Frame2), "Command1");
    Label6 =
        named(new QLabel(QStringLiteral("(Caution : Deleted memo cannot be restored)"), Frame2), "Label6");
    auto* del = new QGridLayout(Frame2);
    del->addWidget(Label9, 0, 0);
    del->addWidget(delpicker1, 0, 1);
    del->addWidget(Label8, 0, 2);
    del->addWidget(delpicker2, 0, 3);
    del->addWidget(Command1, 0, 4);
    del->addWidget(Label6, 1, 0, 1, 5);

    for (QPushButton* b : {cmmcolor1, cmmcolor2, cmmcolor3, cmmcolor4, Command1}) {
        b->setAutoDefault(false); // Enter belongs to the boxes
        paint::back(b, buttonback);
    }
    for (QLabel* l : {Label4, Label6})
        paint::fore(l, colours::rgb(255, 0, 0));

    auto* datebar = new QHBoxLayout;
    datebar->addWidget(Label2);
    datebar->addWidget(DTPicker1);
    datebar->addStretch(1);
    datebar->addWidget(Check1);
    datebar->addWidget(Combo6);
    auto* colourbar = new QHBoxLayout;
    for (QPushButton* b : {cmmcolor1, cmmcolor2, cmmcolor3, cmmcolor4})
        colourbar->addWidget(b);
    auto* closebar = new QHBoxLayout;
    closebar->addStretch(1);
    closebar->addWidget(Image35);
    closebar->addWidget(Image36);
    closebar->addStretch(1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(datebar);
    all->addWidget(txt1);
    all->addWidget(txt2, 1);
    all->addLayout(colourbar);
    all->addWidget(Frame1);
    all->addLayout(closebar);
    all->addWidget(Frame2);

    // clicked comes from the user's action and not from setChecked, so view can set the tick
    // without storing anything. The box has already toggled when the signal arrives, which is why
    // inverting it brings the earlier state back.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        // The reminder is stored for the day the box shows; a text there that gives no date is
        // told and the tick goes back.
        if (dateof(DTPicker1))
            Check1_click();
        else
            Check1->setChecked(!Check1->isChecked());
    });
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_click(); });
    // activated is sent for a choice the user makes, so setting the lists to their first item
    // below starts no preview.
    for (QComboBox* c : {Combo1, Combo2})
        connect(c, &QComboBox::activated, this, [this] { previewtext1(); });
    for (QComboBox* c : {Combo3, Combo4, Combo5})
        connect(c, &QComboBox::activated, this, [this] { previewtext2(); });
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { DTPicker1_change(); });
    connect(Picker1, &QDateEdit::dateChanged, this, [this] { Picker1_change(); });
    connect(cmmcolor1, &QPushButton::clicked, this, [this] { cmmcolor_click(1); });
    connect(cmmcolor2, &QPushButton::clicked, this, [this] { cmmcolor_click(2); });
    connect(cmmcolor3, &QPushButton::clicked, this, [this] { cmmcolor_click(3); });
    connect(cmmcolor4, &QPushButton::clicked, this, [this] { cmmcolor_click(4); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_click(); });
    connect(Image35, &QToolButton::clicked, this, [this] { Image35_click(); });
    // Closing drops the typed memo and the repeat, but a reminder tick or a colour chosen on the
    // page has been stored by then.
    connect(Image36, &QToolButton::clicked, this, [this] { done(0); });

    // The load: "Do not repeat", every list on its first item, centred.
    for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4, Combo5, Combo6})
        c->setCurrentIndex(0);
    Option1->setChecked(true);
    // setChecked sends no clicked, so the handler is called by hand to disable the repeat lists
    // and the ending date from the start.
    Option1_click();
    paint::centre(this);
}

QDate officediaryfrmsub::shown() const {
    // This is the date the picker last took, which can differ from a text still being typed. The
    // save and the colour buttons therefore go through dateof first and stop when it gives no
    // date.
    return dayof(DTPicker1);
}

void officediaryfrmsub::activation() {
    paint::back(this, pageback);
    for (QWidget* w :
         std::initializer_list<QWidget*>{txt1, txt2, Check1, Frame1, Frame2, Option1, Option2, Option3,
                                         Label1, Label2, Label3, Label5, Label8, Label9}) {
        paint::back(w, pageback);
        paint::fore(w, pagetext);
    }
    for (QLabel* l : {Label4, Label6})
        paint::back(l, pageback);

    txt1->clear();
    txt2->clear();
    QDate d;
    if (md().daypagemode == 1) {
        // The reminder list that opened the page holds the date in its current row.
        if (forms::loaded<officediaryfrmpreview>()) {
            const flexgrid* list = forms::get<officediaryfrmpreview>().flex;
            // The list keeps the date in its narrow column 0 in the form dates::ymd writes, and
            // fromymd has to read that same form.
            d = dates::fromymd(list->text(list->row(), 0));
        }
    } else if (forms::loaded<officediaryfrm>()) {
        d = forms::get<officediaryfrm>().flexseld;
    }
    // When neither window supplies a valid date, the page stays on the day its own picker holds.
    if (!d.isValid()) d = DTPicker1->taken();
    // All four pickers start on the same day, so an untouched period delete covers just that day,
    // and an untouched ending date lets a repeat begin and end on it.
    for (QDateEdit* p : {DTPicker1, Picker1, delpicker1, delpicker2})
        setdate(p, d);
    // setdate held the signals, so the loading has to be started by hand. Check1_click must follow
    // view, because it colours Combo6 by the tick view has just set. It also writes the reminder
    // back, which adds no row for an unticked day without one.
    view();
    Check1_click();
}

void officediaryfrmsub::view() {
    const QDate d = shown();
    try {
        const std::optional<calendar::reminder> r = calendar::readreminder(md().setupconn, d);
        // Stored 7 days select index 6. The clamp keeps a stored number outside 1 to 31 on the
        // list: 0 selects the first item and 40 the last. A day without a reminder row gets the
        // first item and no tick.
        Combo6->setCurrentIndex(r ? std::clamp(r->daysbefore - 1, 0, 30) : 0);
        Check1->setChecked(r && r->on);
        txt1->setText(calendar::titleline(md().masterconn, d));
        txt2->clear();
        txt2->setPlainText(calendar::daymemo(md().masterconn, d));
    } catch (const std::exception& e) {
        failed(e);
    }
}

void officediaryfrmsub::previewtext1() {
    // The preview takes the same start, end and list positions that Image35_click hands to
    // intervaldates, so a change to the arguments of one belongs in the other too.
    Text1->setText(calendar::previewinterval(shown(), dayof(Picker1), Combo1->currentIndex(),
                                             calendar::repeatunit(Combo2->currentIndex())));
}

void officediaryfrmsub::previewtext2() {
    Text1->clear();
    // A combo box with nothing selected has index -1, which must not reach the calendar function
    // as a position; the preview then stays empty.
    if (Combo3->currentIndex() < 0 || Combo4->currentIndex() < 0 || Combo5->currentIndex() < 0) return;
    Text1->setText(calendar::previewmonthweekday(shown(), dayof(Picker1), Combo3->currentIndex(),
                                                 Combo4->currentIndex(), Combo5->currentIndex()));
}

void officediaryfrmsub::Check1_click() {
    // Combo6 has no handler of its own: a new number of days is stored by the next call here or by
    // SAVE. The list stays enabled when the tick is off, and only its colour shows that it is out
    // of use.
    paint::back(Combo6, Check1->isChecked() ? white : buttonface());
    try {
        calendar::storereminder(md().setupconn, shown(), Check1->isChecked(), Combo6->currentIndex() + 1);
    } catch (const std::exception& e) {
        failed(e);
    }
}

void officediaryfrmsub::Option1_click() {
    // Disabled lists keep their selection, so going back to Option 1 or Option 2 brings up the
    // earlier choice with a fresh preview.
    for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4, Combo5}) {
        c->setEnabled(false);
        paint::back(c, buttonface());
    }
    Picker1->setEnabled(false);
    Text1->clear();
}

void officediaryfrmsub::Option2_click() {
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setEnabled(true);
        paint::back(c, white);
    }
    for (QComboBox* c : {Combo3, Combo4, Combo5}) {
        c->setEnabled(false);
        paint::back(c, buttonface());
    }
    Picker1->setEnabled(true);
    // Text1 serves both kinds of repeat, so it is filled anew here, or it would still show the
    // dates of the option left behind.
    previewtext1();
}

void officediaryfrmsub::Option3_click() {
    // The mirror image of Option2_click: exactly one group of lists is open while a repeat is
    // chosen, and the ending date is open for both.
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setEnabled(false);
        paint::back(c, buttonface());
    }
    for (QComboBox* c : {Combo3, Combo4, Combo5}) {
        c->setEnabled(true);
        paint::back(c, white);
    }
    Picker1->setEnabled(true);
    previewtext2();
}

void officediaryfrmsub::Picker1_change() {
    // With "Do not repeat" chosen neither branch runs, and Text1 stays empty as Option1_click left
    // it.
    if (Option2->isChecked())
        previewtext1();
    else if (Option3->isChecked())
        previewtext2();
}

void officediaryfrmsub::DTPicker1_change() {
    view();
    // The shown day is also the first day of a repeat, so the preview depends on DTPicker1 as much
    // as on Picker1.
    Picker1_change();
}

officediaryfrm* officediaryfrmsub::opencalendar() {
    // From the reminder list the calendar is not open. It is not made out of sight for a refresh:
    // a calendar made so would be shown stale by the next opening.
    return forms::loaded<officediaryfrm>() ? &forms::get<officediaryfrm>() : nullptr;
}

void officediaryfrmsub::redrawcalendarcell() {
    if (officediaryfrm* cal = opencalendar()) {
        // redrawgrid takes its date from usersubdate, so this has to be set first. When the
        // calendar's grid does not hold that day, nothing is drawn.
        cal->usersubdate = shown();
        cal->redrawgrid();
    }
}

void officediaryfrmsub::redrawcalendar() {
    if (officediaryfrm* cal = opencalendar()) {
        cal->usersubdate = shown();
        // Used after a repeat or a period delete, where many cells may have changed. The calendar
        // stays on the month of its own usernowseldate, even when the page shows a day of another
        // month.
        cal->displaywolview();
    }
}

void officediaryfrmsub::cmmcolor_click(int button) {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    // Buttons 1 and 3 pick a colour for background and text; 2 and 4 leave c empty, which
    // setdaycolour takes as a return to the default. Button 3 thus opens the dialog and writes the
    // fore field, while button 2 writes an empty back field without asking.
    const bool pick = button == 1 || button == 3;
    std::optional<colour> c;
    if (pick) {
        const std::optional<QColor> chosen = dialogs::pickcolour(Qt::white, this);
        if (!chosen) return; // cancelled: nothing changes
        c = paint::value(*chosen);
    }
    const calendar::colourfield f = button <= 2 ? calendar::colourfield::back : calendar::colourfield::fore;
    try {
        calendar::setdaycolour(md().setupconn, *day, f, c);
    } catch (const std::exception& e) {
        failed(e);
        return;
    }
    // A colour changes nothing but this day's cell, and the page stays open for further edits.
    redrawcalendarcell();
}

void officediaryfrmsub::Command1_click() {
    const auto from = dateof(delpicker1);
    if (!from) return;
    const auto to = dateof(delpicker2);
    if (!to) return;
    const QDate start = *from, end = *to;
    // Equal dates pass and delete the memo rows of that single day, since deletememos counts both
    // ends. The order is checked before the question, so the user is not asked to confirm a period
    // that cannot be deleted.
    if (start > end) {
        msgbox::ok(calendar::endbeforestart(start, end));
        return;
    }
    if (msgbox::okcancel(calendar::deleteperiodquestion(start, end), QStringLiteral("Delete")) !=
        msgbox::answer::ok)
        return;
    try {
        calendar::deletememos(md().masterconn, start, end);
    } catch (const std::exception& e) {
        failed(e);
        return;
    }
    // In mode 1 the page was opened from the reminder list, which rebuilds itself once the page
    // has closed.
    if (md().daypagemode == 0) redrawcalendar();
    // done unloads the page, so it comes after the redraw, which still reads the page's date.
    done(0);
}

void officediaryfrmsub::Image35_click() {
    const auto day = dateof(DTPicker1);
    if (!day) return;
    QDate E;
    // The ending date counts only for a repeat. Without one its text is not examined, and E stays
    // invalid and unused.
    if (!Option1->isChecked()) {
        const auto ending = dateof(Picker1);
        if (!ending) return;
        E = *ending;
    }
    calendar::pagesave save;
    save.shown = *day;
    save.remind = Check1->isChecked();
    save.daysbefore = Combo6->currentIndex() + 1;
    save.repeat = !Option1->isChecked();
    save.text = txt2->toPlainText();
    if (save.repeat) {
        // An ending date equal to the shown day passes. With 10 May shown, an ending date of 9 May
        // stops here and 10 May goes on.
        if (save.shown > E) {
            // The reminder is stored as the box stands; the memos wait for a valid ending date.
            try {
                calendar::storereminder(md().setupconn, save.shown, save.remind, save.daysbefore);
            } catch (const std::exception& e) {
                failed(e);
            }
            msgbox::ok(calendar::endbeforestart(save.shown, E));
            return;
        }
        // The radio buttons in Frame1 exclude each other, so a repeat that is not Option2 is
        // Option3. The dates are worked out before anything is written, and savedaypage receives
        // them as a finished list.
        save.days = Option2->isChecked()
                        ? calendar::intervaldates(save.shown, E, Combo1->currentIndex(),
                                                  calendar::repeatunit(Combo2->currentIndex()))
                        : calendar::monthweekdaydates(save.shown, E, Combo3->currentIndex(),
                                                      Combo4->currentIndex(), Combo5->currentIndex());
    }
    try {
        calendar::savedaypage(md().masterconn, md().setupconn.path(), md().databasekey(), save);
    } catch (const std::exception& e) {
        failed(e); // nothing was stored; the page stays open with the typed memo
        return;
    }
    // A repeat can touch many cells of the month, so the whole of it is redrawn; a save without
    // one changes a single cell. In mode 1 the reminder list refreshes itself instead.
    if (md().daypagemode != 1) {
        if (save.repeat)
            redrawcalendar();
        else
            redrawcalendarcell();
    }
    done(0);
}

void officediaryfrmsub::done(int r) {
    QDialog::done(r);
    forms::unload<officediaryfrmsub>(); // every opening loads the page afresh
}

} // namespace gildfern
