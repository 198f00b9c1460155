/*
 * Runs the window in which group lists and their sub lists are named, deleted and moved. Choosing
 * a row in the left grid sets editbigcode and refills the right grid with that group's sub codes;
 * a line edit floats over the chosen name cell, and Enter stores its text. The codes to delete or
 * move are remembered when their buttons are shown. Changes go to the book first, and the grids
 * follow only when that succeeded. The left grid must be filled before the right one, because the
 * right side's heading reads the group's name from it.
 */
#include "books/gui/codefrm.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "books/cascades.h"
#include "books/gui/gridcolours.h"
#include "books/listcodes.h"
#include "platform/caption.h"
#include "platform/gui/cellbox.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace gildfern {

namespace {

const QString groupformat = QStringLiteral("^List Code   |<Group List                              ");
const QString subformat = QStringLiteral("^List Code    |<Sub List                                  ");

db::connection& book() {
    return md().jangbuconn;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* l = plainlabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->hide();
    return b;
}

QLineEdit* floatingbox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    limitlength(e, listcodes::maxname);
    e->setFixedHeight(flexgrid::twips(270));
    e->hide();
    return e;
}

// Row 0 is the heading, so the code with index k stands in row k + 1; the other methods count on
// this. The prefix is empty for groups and the group's code for sub lists, so row 4 under group
// "2" shows "2" followed by codechar(3). Codes without a name still get a row, which is where a
// new name is typed.
void fillcodes(flexgrid* g, const QString& format, const QString& prefix,
               const std::array<QString, 36>& names) {
    g->setredraw(false);
    g->clear();
    g->setformat(format);
    g->setcols(2);
    g->setrows(listcodes::count + 1);
    g->setfixedalignment(0, Qt::AlignCenter);
    g->setfixedalignment(1, Qt::AlignCenter);
    for (int k = 0; k < listcodes::count; ++k) {
        g->settext(k + 1, 0, prefix + listcodes::codechar(k));
        g->settext(k + 1, 1, names[k]);
    }
    g->setredraw(true);
}

// The room a control gives its caption's text.
double textroom(QWidget* w) {
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // What the style draws around a button's text.
        QStyleOptionButton o;
        // Asking the style for the size of a content of width 0 leaves just the frame and padding:
        // if that is 20 pixels, a button 120 wide has 100 left for its text.
        o.initFrom(b);
        const QSize around =
            b->style()->sizeFromContents(QStyle::CT_PushButton, &o, QSize(0, b->fontMetrics().height()), b);
        return b->width() - around.width();
    }
    // The cast relies on callers passing nothing but buttons and labels. A negative indent is
    // QLabel's mark for "not set" and must not add room, hence the lower bound of 0.
    auto* l = static_cast<QLabel*>(w);
    return l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0);
}

} // namespace

// Keeps a button's or a label's text inside it on a window of a fixed size: the text whole where
// it fits, else cut with "…" (a stored name first, the words around it kept), the whole text in its
// tool tip. Refitted whenever the control's size or font changes.
class codefrm::captionfit : public QObject {
  public:
    using QObject::QObject;
    // May be called again for the same control to change its text; the filter and the size policy
    // are set up only the first time.
    void set(QWidget* w, const QString& before, const QString& name = {}, const QString& after = {}) {
        if (!texts.contains(w)) {
            w->installEventFilter(this);
            // The layout gives it its share; it asks for no more than that.
            QSizePolicy p = w->sizePolicy();
            p.setHorizontalPolicy(QSizePolicy::Ignored);
            w->setSizePolicy(p);
        }
        texts[w] = {before, name, after};
        fit(w);
    }

  protected:
    // Returns false so that the control still handles the event itself; this only looks on.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange ||
            e->type() == QEvent::StyleChange)
            fit(static_cast<QWidget*>(o));
        return false;
    }

  private:
    // The caption in three pieces, kept whole so that a wider control can show again what a
    // narrower one had cut.
    struct parts {
        QString before, name, after;
    };
    void fit(QWidget* w) {
        const auto at = texts.find(w);
        if (at == texts.end()) return;
        const parts& p = at->second;
        const QFontMetricsF fm(w->font());
        // The width is measured in the control's current font, which is why a font or style change
        // refits as well as a resize.
        const QString shown = fitcaption(p.before, p.name, p.after, textroom(w),
                                         [&fm](const QString& t) { return fm.horizontalAdvance(t); });
        const QString whole = p.before + p.name + p.after;
        // The tool tip appears only while something is cut, and is cleared again once the text
        // fits.
        w->setToolTip(shown == whole ? QString() : plaintip(whole));
        if (auto* b = qobject_cast<QPushButton*>(w))
            b->setText(ascaption(shown));
        else
            static_cast<QLabel*>(w)->setText(shown);
    }
    // Keyed by plain pointers that are not taken out again; the controls and this object are
    // children of the same window and go with it.
    std::map<QWidget*, parts> texts;
};

namespace {

// Nothing of a failed write stays: each change is one transaction.
void reportfailure(const std::exception& e) {
    tell(QStringLiteral("The list codes could not be changed; nothing was changed."), e);
}

} // namespace

// Builds the controls, their layout and their connections. No book data is read here; the grids
// stay unfilled until activation.
codefrm::codefrm() {
    setObjectName(QStringLiteral("codefrm"));
    setWindowTitle(QStringLiteral("List Code Input & Edit"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(flexgrid::twips(8850), flexgrid::twips(5700));

    Frame1 = new QGroupBox(QStringLiteral("Group List"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label3 = label(Frame1, "Label3", QStringLiteral("Group List Code"));
    flex = new flexgrid(Frame1);
    flex->setObjectName(QStringLiteral("flex"));
    bigcodedel = button(Frame1, "bigcodedel");
    Label5 = label(Frame1, "Label5", QStringLiteral("0 : Income Code"));
    Label6 = label(Frame1, "Label6", QStringLiteral("1-9 , a~z : Expense Code "));
    edit = floatingbox(Frame1, "edit");

    Frame2 = new QGroupBox(QStringLiteral("Sub List"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label1 = label(Frame2, "Label1", QStringLiteral("Sub List Code"));
    flex2 = new flexgrid(Frame2);
    flex2->setObjectName(QStringLiteral("flex2"));
    inputsav = button(Frame2, "inputsav");
    inputsave = button(Frame2, "inputsave");
    Label7 = label(Frame2, "Label7", QStringLiteral("Selected Group List Code"));
    Label8 = label(Frame2, "Label8", QString());
    edit2 = floatingbox(Frame2, "edit2");

    Label2 =
        label(this, "Label2", QStringLiteral("Input Method : Select with mouse, type then press ENTER."));
    Label4 = label(
        this, "Label4",
        QStringLiteral("Doesn't Edit if : There is no information; or if trying to alter Group List Code "
                       "0[Income]"));

    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(9.75);
    for (QLabel* l : {Label3, Label5, Label6, Label1, Label7, Label8})
        l->setFont(tahoma);
    QFont bold = tahoma;
    bold.setBold(true);
    Label8->setFont(bold);
    paint::fore(Label8, colours::rgb(0, 128, 0));
    paint::fore(Label2, colours::rgb(255, 0, 0));
    paint::fore(Label4, colours::rgb(255, 0, 0));
    // Every caption shows inside its control, cut with "…" where the window's fixed size needs it.
    fitter = new captionfit(this);
    for (QLabel* l : {Label3, Label5, Label6, Label1, Label7, Label8, Label2, Label4})
        fitter->set(l, l->text());

    // The group frame: title, grid, delete button, the two code notes.
    auto* left = new QVBoxLayout(Frame1);
    left->addWidget(Label3);
    left->addWidget(flex, 1);
    left->addWidget(bigcodedel);
    left->addWidget(Label5);
    left->addWidget(Label6);
    auto* right = new QVBoxLayout(Frame2);
    right->addWidget(Label1);
    right->addWidget(flex2, 1);
    right->addWidget(inputsav);
    right->addWidget(inputsave);
    right->addWidget(Label7);
    right->addWidget(Label8);
    // The buttons keep their place while hidden.
    for (QPushButton* b : {bigcodedel, inputsav, inputsave}) {
        QSizePolicy p = b->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        b->setSizePolicy(p);
    }
    // The two frames share the width equally, whatever a long name asks for: it gives way in its
    // own list rather than crush the other.
    auto* frames = new QHBoxLayout;
    for (QGroupBox* f : {Frame1, Frame2}) {
        f->setSizePolicy(QSizePolicy::Ignored, f->sizePolicy().verticalPolicy());
        frames->addWidget(f, 1);
    }
    auto* all = new QVBoxLayout(this);
    all->addLayout(frames, 1);
    all->addWidget(Label2);
    all->addWidget(Label4);

    // Only name cells become current.
    for (flexgrid* g : {flex, flex2})
        connect(g, &flexgrid::currentchanged, this, [g](int r, int c) {
            // A choice in the code column is sent on to the name cell of the same row. The group
            // handler below ignores column 0, so it acts on the name cell and not on the code
            // cell.
            if (c == 0) g->setcurrent(r, 1);
        });
    connect(flex, &flexgrid::currentchanged, this, [this](int, int c) {
        if (c != 0) groupentered();
    });
    // A click on the cell that is already current changes nothing in the selection, so clicks are
    // handled too and the edit box opens again.
    connect(flex, &flexgrid::clicked, this, [this](int, int) { groupentered(); });
    connect(flex2, &flexgrid::clicked, this, [this](int, int) { subclicked(); });
    // The edit box is placed by the cell's position at the time it opens. After scrolling it would
    // lie over another row, so it is closed, and the delete button that belongs to it goes too.
    connect(flex, &flexgrid::scrolled, this, [this] {
        closegroupbox();
        bigcodedel->hide();
    });
    connect(flex2, &flexgrid::scrolled, this, [this] {
        closesubbox();
        hidesubbuttons();
    });
    connect(bigcodedel, &QPushButton::clicked, this, [this] { bigcodedel_click(); });
    connect(inputsave, &QPushButton::clicked, this, [this] { inputsave_click(); });
    connect(inputsav, &QPushButton::clicked, this, [this] { inputsav_click(); });
    // Enter in either edit box is caught in eventFilter, while Escape closes the box without
    // storing anything.
    edit->installEventFilter(this);
    edit2->installEventFilter(this);
    cancelonescape(edit, [this] { closegroupbox(); });
    cancelonescape(edit2, [this] { closesubbox(); });

    paint::centre(this);
}

codefrm::~codefrm() {
    // The grids outlive this part of the window while it is torn down; their scroll signals
    // must not reach it.
    flex->disconnect(this);
    flex2->disconnect(this);
}

// Colours the window and loads both lists from the book. The income group is ensured first, so
// that row 1 has its name when the grid is read. A failure there is reported and the lists are
// still loaded.
void codefrm::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QLabel* l : {Label1, Label3, Label5, Label6, Label7}) {
        paint::back(l, u[1]);
        paint::fore(l, u[3]);
    }
    for (QLabel* l : {Label8, Label2, Label4})
        paint::back(l, u[1]);
    for (QGroupBox* f : {Frame1, Frame2})
        paint::back(f, u[1]);
    paintlistgrid(flex);
    paintlistgrid(flex2);
    for (QPushButton* b : {inputsave, inputsav, bigcodedel})
        paint::back(b, u[6]);

    try {
        listcodes::ensureincome(book());
    } catch (const std::exception& e) {
        reportfailure(e);
    }
    // While this is 0, groupentered returns at once, so filling the grids and selecting the first
    // cell below open no edit box.
    firstis = 0;
    bigcode();
    smallcode();
    const colour marked = md().basecolor[15];
    flex->setcellbackcolor(1, 0, marked);
    flex->setcellbackcolor(1, 1, marked);
    flex->setcurrent(1, 1);
    firstis = 1;
}

void codefrm::bigcode() {
    fillcodes(flex, groupformat, QString(), listcodes::groupnames(book()));
}

// Refills the sub list side for the group in editbigcode. The group's name comes from the left
// grid by the same row rule: choosing row 4 stores codechar(3), whose index 3 leads back to row 4.
// With no group chosen there is no valid index, and the heading shows no name.
void codefrm::smallcode() {
    const int k = listcodes::codeindex(editbigcode.isEmpty() ? QChar() : editbigcode[0]);
    fitter->set(Label8, QStringLiteral("Num:") + editbigcode + u' ',
                k >= 0 ? flex->text(k + 1, 1) : QString());
    fillcodes(flex2, subformat, editbigcode, listcodes::subnames(book(), editbigcode));
}

// Opens the edit box over the current name cell, of the group grid when which is 1 and of the sub
// list grid otherwise, and shows the buttons that fit the cell. A cell without a name has nothing
// to delete or move, so its buttons are hidden.
void codefrm::editcell(int which) {
    flexgrid* g = which == 1 ? flex : flex2;
    QLineEdit* box = which == 1 ? edit : edit2;
    QWidget* frame = which == 1 ? static_cast<QWidget*>(Frame1) : Frame2;
    const int r = g->row();
    const QRect cell = g->cellrect(r, g->col());
    // The cell's rectangle is in the grid's coordinates, but the box is a child of the frame, so
    // the corner is mapped. The width follows the cell while the box keeps its own fixed height.
    box->setGeometry(QRect(g->mapTo(frame, cell.topLeft()), QSize(cell.width(), box->height())));
    box->show();
    box->raise();
    const QString text = g->text(r, g->col());
    box->setText(text);
    if (which == 1) {
        box->setFocus();
        hidesubbuttons();
        if (!text.isEmpty()) {
            fitter->set(bigcodedel, QStringLiteral("Del ["), text, QStringLiteral("]"));
            bigcodedel->show();
            // The code is remembered together with the caption, so the button acts on the group it
            // names and not on whatever row is current later.
            bidelcode = g->text(r, 0);
        } else {
            bigcodedel->hide();
        }
    } else {
        bigcodedel->hide();
        if (!text.isEmpty()) {
            fitter->set(inputsave, QStringLiteral("Del ["), text, QStringLiteral("]"));
            // Of the two similar names, inputsave is the button that deletes the sub list and
            // inputsav the one that moves its bookings.
            inputsave->show();
            sodelcode = g->text(r, 0);
            fitter->set(inputsav, QStringLiteral("Move ["), text, QStringLiteral("]"));
            inputsav->show();
        } else {
            hidesubbuttons();
        }
        box->setFocus();
    }
}

// Runs when a name cell of the group grid is chosen or clicked. It opens the group's name for
// editing and lists its sub codes, except for the income group.
void codefrm::groupentered() {
    if (firstis == 0) return;
    const int r = flex->row();
    // Row 0 is the heading and stands for no code.
    if (r < 1) return;
    if (r == 1) {
        // The income group's name is fixed: its first sub list opens instead.
        closegroupbox();
        edit2->hide();
        // Set before smallcode, which takes the group to list from this field.
        editbigcode = QStringLiteral("0");
        smallcode();
        flex2->setcurrent(1, 1);
        // Called directly because a new selection in the sub list grid does not open its edit box;
        // only a click or such a call does.
        subclicked();
        return;
    }
    editcell(1);
    edit2->hide();
    // Row 1 holds index 0, so one is taken off: row 4 stands for codechar(3).
    editbigcode = listcodes::codechar(r - 1);
    smallcode();
}

// Opens the chosen sub list's name and hides the group's box, so that Enter has only one name to
// store. editcell has already hidden the group's delete button.
void codefrm::subclicked() {
    if (flex2->row() < 1) return;
    editcell(2);
    edit->hide();
}

// Stores the typed group name, then goes on to the first sub list of the same group, whose codes
// groupentered has already listed. A blank text is ignored and leaves the box open; any other text
// is stored as typed, with its outer spaces, since trimming serves only the test.
void codefrm::namegroup() {
    const QString text = edit->text();
    if (text.trimmed().isEmpty()) return;
    const QString c = flex->text(flex->row(), 0);
    try {
        listcodes::namegroup(book(), c, text);
    } catch (const std::exception& e) {
        reportfailure(e);
        return;
    }
    // The cell is changed only after the write went through; on failure the method has returned
    // and the box still holds the text for another try.
    flex->settext(flex->row(), 1, text);
    flex->setFocus();
    closegroupbox();
    flex2->setcurrent(1, 1);
    subclicked();
}

// Stores a sub list's name and opens the next row, so that a whole group can be typed with Enter
// after each name. Blank text is ignored, as for groups.
void codefrm::namesub() {
    const QString text = edit2->text();
    if (text.trimmed().isEmpty()) return;
    // Kept in a local because the selection moves on below.
    const int r = flex2->row();
    const QString c = flex2->text(r, 0);
    try {
        listcodes::namesub(book(), c, text);
    } catch (const std::exception& e) {
        reportfailure(e);
        return;
    }
    flex2->settext(r, 1, text);
    edit2->clear();
    flex2->setFocus();
    // The last code stands in the row numbered count, as row 0 is the heading. Any earlier row has
    // a successor, so storing row 5 opens row 6; after the last one the box and its buttons close.
    if (r < listcodes::count) {
        flex2->setcurrent(r + 1, 1);
        edit2->clear();
        subclicked();
    } else {
        closesubbox();
        hidesubbuttons();
    }
}

void codefrm::bigcodedel_click() {
    // Looked up before the question is asked, so that the user learns which sub list is in the
    // way. deletegroup checks again within its own transaction.
    if (const auto blocking = listcodes::blockingsub(book(), bidelcode)) {
        msgbox::ok(listcodes::groupblockedmessage(*blocking));
        return;
    }
    if (msgbox::okcancel(QStringLiteral("Are You Sure?"), QStringLiteral("Delete Group List")) !=
        msgbox::answer::ok)
        return;
    try {
        listcodes::deletegroup(book(), bidelcode);
    } catch (const std::exception& e) {
        reportfailure(e);
        return;
    }
    // The grid is read again from the book rather than just blanking the cell, so it shows what is
    // really stored.
    bigcode();
    up().jangbuviewcombo();
    closegroupbox();
    bigcodedel->hide();
}

void codefrm::inputsave_click() {
    // Copied before the message box opens, so that the code being deleted stays the same whatever
    // happens to the field meanwhile.
    const QString s = sodelcode;
    const QString text =
        msgbox::lines({QStringLiteral("Deleting this Sub list, Income/Expense, Pre-registered "
                                      "Income/Expense, Budget Data will also be deleted."),
                       QStringLiteral("Are You Sure?")});
    if (msgbox::okcancel(text, QStringLiteral("Delete Sub List")) != msgbox::answer::ok) return;
    try {
        listcodes::deletesub(book(), s);
    } catch (const std::exception& e) {
        reportfailure(e);
        return;
    }
    // editbigcode has not changed, so the same group is listed again, now without the deleted
    // name.
    smallcode();
    up().jangbuviewcombo();
    closesubbox();
    hidesubbuttons();
}

// Moves everything booked under the remembered sub code to a code the user types. The rules for
// the typed code are all checked in movesub; this only asks, reports and refreshes.
void codefrm::inputsav_click() {
    const QString s = sodelcode;
    const QString prompt = msgbox::lines(
        {QStringLiteral(
             "Selected Sub List's Income/Expense, Pre-registered Income/Expense, and Budget Data will be "
             "moved to the Sub List Code entered."),
         QStringLiteral("Selected Sub List Code : [") + s +
             QStringLiteral("] will be moved to the Sub List Code number Entered")});
    // Cancel gives no value and is turned into an empty text, so cancelling and confirming an
    // empty box both end as a cancelled move, without a message.
    const QString typed = msgbox::input(prompt, QStringLiteral("Move")).value_or(QString());
    listcodes::moveoutcome out;
    try {
        out = listcodes::movesub(book(), s, typed);
    } catch (const std::exception& e) {
        reportfailure(e);
        return;
    }
    if (out.result == listcodes::moveresult::cancelled) return;
    // A refused code changes nothing in the book, so the grid, the edit box and the buttons stay
    // as they are and the move can be tried again.
    if (out.result != listcodes::moveresult::moved) {
        msgbox::ok(listcodes::movemessage(out.result, typed));
        return;
    }
    // The moved sub list is still shown afterwards under its old code, as only its bookings
    // changed place. The display is brought up to date before the closing message appears.
    smallcode();
    up().jangbuviewcombo();
    closesubbox();
    hidesubbuttons();
    msgbox::ok(listcodes::movemessage(out.result, typed));
}

void codefrm::done(int r) {
    QDialog::done(r);
    forms::unload<codefrm>(); // each opening starts afresh
}

bool codefrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == edit || watched == edit2)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The main Return key and the keypad's Enter count alike; any other key goes on to the
        // base class and from there to the box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edit)
                namegroup();
            else
                namesub();
            return true; // the key never reaches the text
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Closes the box without storing its text. The group's delete button is left alone, so callers
// that want it gone hide it themselves.
void codefrm::closegroupbox() {
    edit->clear();
    edit->hide();
}

// Leaves the delete and move buttons to hidesubbuttons, since Escape closes just the box and keeps
// them in reach.
void codefrm::closesubbox() {
    edit2->clear();
    edit2->hide();
}

// The layout keeps the room of hidden buttons, so the grid above does not change its size when
// they come and go.
void codefrm::hidesubbuttons() {
    inputsave->hide();
    inputsav->hide();
}

} // namespace gildfern
