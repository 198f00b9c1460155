/*
 * Runs the memo window, where one pair of boxes either adds a memo or edits the one picked in the
 * list. editmoe holds the mode, 1 for editing and 0 for adding, and editflex() and noedit() switch
 * it together with the captions. Rows carry the memo's key as row data; currentkey() reads it for
 * viewing, editing, saving and deleting, with 0 meaning that no memo is picked. Since the key
 * follows the current row, refilling the list goes together with leaving edit mode. Database work
 * runs inside guarded() or guardedalone().
 */
#include "organizer/gui/zmemofrm.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "books/gui/gridcolours.h"
#include "organizer/gui/organizerview.h"
#include "platform/cellnames.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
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

void zmemofrm::showmodeless() {
    forms::showmodeless(forms::get<zmemofrm>());
}

zmemofrm::zmemofrm() {
    organizerview::framewindow(this, QStringLiteral("zmemofrm"), QStringLiteral("Memo"), 11040, 7680);
    buildcontrols();
    connectevents();

    paint::centre(this);
    Combo2->setCurrentIndex(0);
    // Called by hand, because setCurrentIndex() does not emit the activated() signal that is
    // connected to it.
    Combo2_click(); // add mode, every memo listed
    flex->setfocusrect(false);
    // Row 0 makes currentkey() return 0, so no memo is picked at the start.
    flex->setcurrent(0, 3);
    flex->setcolsel(1);
    // Cleared again at this point because a move of the current cell during the steps above can
    // bring a memo into the boxes through flex_click().
    txt1->clear();
    txt2->clear();
    firstcell();
}

void zmemofrm::buildcontrols() {
    const organizerview::searchframe search = organizerview::makesearchframe(
        this, "Label2", "Toolbar2", QStringLiteral("View all"), [this] { searchlist(); });
    Frame2 = search.frame;
    Label2 = search.label;
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Combo2 = search.combo;
    Text1 = search.text;
    Toolbar2 = search.tools;

    Frame1 = named(new QGroupBox(QStringLiteral("Add memo"), this), "Frame1");
    Label1 = named(new QLabel(QStringLiteral("Title:"), Frame1), "Label1");
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFont(tahoma(9.75, true));
    organizerview::titleboxes(txt1, txt2, inputsave, QStringLiteral("Add(F5)"), Frame1);
    Command1 = named(new QPushButton(QStringLiteral("Reset"), Frame1), "Command1");
    // Keeps Enter in the title box from pressing "Reset", which would throw away the typed text.
    Command1->setAutoDefault(false);
    Command1->setFixedSize(flexgrid::twips(1305), flexgrid::twips(465));
    auto* title = new QHBoxLayout;
    title->addWidget(Label1);
    title->addWidget(txt1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(inputsave);
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    auto* entry = new QVBoxLayout(Frame1);
    entry->addLayout(title);
    entry->addWidget(txt2, 1);
    entry->addLayout(buttons);

    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    // Numbered 1 to 4 in this order for Toolbar1_click(). "Edit" takes 2 here, so "Excel" and
    // "Calc" are one higher than in the diary's toolbar.
    organizerview::addtools(Toolbar1, {"Delete", "Edit", "Excel", "Calc"}, this,
                            [this](int n) { Toolbar1_click(n); });
    flex = organizerview::listgrid(this);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame2);
    left->addWidget(Frame1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Toolbar1, 0, Qt::AlignHCenter);
    right->addWidget(flex, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right, 1);
}

void zmemofrm::connectevents() {
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_click(); });
    Text1->installEventFilter(this);
    txt1->installEventFilter(this);
    connect(inputsave, &QPushButton::clicked, this, [this] { inputsave_click(); });
    // Reset is simply the return to add mode, which also empties the boxes.
    connect(Command1, &QPushButton::clicked, this, [this] { noedit(); });
    connect(flex, &flexgrid::clicked, this, [this] { flex_click(); });
    connect(flex, &flexgrid::doubleclicked, this, [this] { flex_click(); });
    connect(flex, &flexgrid::currentchanged, this, [this] { flex_click(); });
    organizerview::listkeys(
        flex, this, [this] { flex_del(); }, [this] { flex_click(); });
    organizerview::windowkeys(this, [this] { inputsave_click(); });
}

bool zmemofrm::eventFilter(QObject* watched, QEvent* event) {
    if (organizerview::enterkeys(watched, event, txt1, txt2, Text1, [this] { searchlist(); })) return true;
    return QDialog::eventFilter(watched, event);
}

void zmemofrm::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Label1, Label2}) {
        paint::back(w, u[1]);
        paint::fore(w, u[3]);
    }
    paint::back(inputsave, u[6]);
    paint::back(Command1, u[6]);
    paintlistgrid(flex);
}

void zmemofrm::activation() {
    paintcolours();
    // Each activation puts the cursor in the title box, ready for typing.
    txt1->setFocus();
}

QString zmemofrm::makecell(int nowcol, int nowrow) const {
    return gildfern::makecell(nowcol, nowrow);
}

// Gives 0 on row 0, and also for a row without data, since an empty QVariant converts to 0.
// Callers treat 0 as "no memo".
std::int64_t zmemofrm::currentkey() const {
    const int r = flex->row();
    return r >= 1 ? flex->rowdata(r).toLongLong() : 0;
}

void zmemofrm::fill(const std::vector<organizer::memoentry>& rows) {
    const int n = int(rows.size());
    organizerview::preparelist(flex, organizer::memoformat, n);
    flex->setnamecol(2, flexgrid::keepchars); // the title
    // An empty list is finished after the preparation, with row 0 alone.
    if (n == 0) return;
    // Switched back on after the loop, so the grid is not repainted for every cell.
    flex->setredraw(false);
    for (int r = 1; r <= n; ++r) {
        const QStringList cells = organizer::memocells(rows[r - 1], r);
        for (int c = 0; c < cells.size() && c < flex->cols(); ++c)
            flex->settext(r, c, cells[c]);
        // Stored as qlonglong, the type currentkey() reads back. It is the memo's key num, not its
        // position r in the list.
        flex->setrowdata(r, QVariant::fromValue<qlonglong>(rows[r - 1].num));
    }
    flex->setredraw(true);
}

void zmemofrm::listmemo() {
    guardedalone([this] { fill(organizer::listmemos(md().masterconn)); });
}

void zmemofrm::searchlist() {
    const int kind = Combo2->currentIndex();
    // With "View all" or without a keyword the list stays as it is; the full list comes from
    // Combo2_click() instead.
    if (Text1->text().isEmpty() || kind <= 0) return;
    guardedalone([this, kind] { fill(organizer::searchmemos(md().masterconn, kind, Text1->text())); });
    // A refilled list may hold another memo in the current row: a search ends editing, so a save
    // never rewrites a memo the user did not pick.
    if (editmoe == 1) noedit();
}

// Also runs in edit mode when the user moves to another row. The boxes and currentkey() then
// change together, so a later save goes to the memo that is shown.
void zmemofrm::viewmemo() {
    txt1->clear();
    txt2->clear();
    const std::int64_t key = currentkey();
    // Tested after the clearing, so without a picked memo the boxes end up empty.
    if (key == 0) return;
    guardedalone([this, key] {
        const auto m = organizer::loadmemo(md().masterconn, key);
        if (!m) return;
        txt1->setText(m->subname);
        // A memo stored without text leaves the text box empty, as cleared above.
        if (m->memo) txt2->setPlainText(lineends::boxed(*m->memo));
    });
}

void zmemofrm::editflex() {
    editmoe = 1;
    Frame1->setTitle(QStringLiteral("Edit"));
    inputsave->setText(QStringLiteral("Edit(F5)"));
    txt1->setFocus();
    const std::int64_t key = currentkey();
    guardedalone([this, key] {
        // Read again from the database, so editing starts from the stored title rather than from
        // what was typed in the box.
        const auto m = organizer::loadmemo(md().masterconn, key);
        if (!m) return;
        txt1->setText(m->subname);
        if (m->memo) txt2->setPlainText(lineends::boxed(*m->memo));
    });
}

// The list keeps its current row, but in add mode inputsave_click() ignores that row and passes
// key 0.
void zmemofrm::noedit() {
    editmoe = 0;
    Frame1->setTitle(QStringLiteral("Add memo"));
    inputsave->setText(QStringLiteral("Add(F5)"));
    txt1->clear();
    txt2->clear();
}

void zmemofrm::inputsave_click() {
    if (txt1->text().isEmpty()) {
        msgbox::ok(QStringLiteral("Please enter the title field!"));
        return;
    }
    // The mode is read once, so the question, the key and the final noedit() all agree.
    const bool editing = editmoe == 1;
    const msgbox::answer a =
        editing ? msgbox::okcancel(QStringLiteral("Are you sure you want to edit?"), QStringLiteral("Edit"))
                : msgbox::okcancel(QStringLiteral("Are you sure you want to add?"), QStringLiteral("Add"));
    if (a != msgbox::answer::ok) return;
    // Adding passes key 0 to savememo(), editing the key of the current row. If editing finds no
    // current memo, the save below is skipped and counts as "gone"; passing its 0 on would look
    // like a request to add.
    const std::int64_t key = editing ? currentkey() : 0;
    // Nothing when the save failed (told; the boxes keep what was typed), else the key saved (0: gone).
    const std::optional<std::int64_t> saved = !editing || key != 0 ? guarded([&] {
        return organizer::savememo(md().masterconn, key, txt1->text(), lineends::stored(txt2->toPlainText()),
                                   clock::now());
    })
                                                                   : std::optional<std::int64_t>(0);
    // Returning here keeps the mode as well as the boxes, so the user can try again.
    if (!saved) return;
    if (*saved == 0) {
        msgbox::ok(QStringLiteral("This memo no longer exists; nothing was saved."));
        return;
    }
    txt1->clear();
    txt2->clear();
    txt1->setFocus();
    // Shows all memos again, even when the list held a search result before the save.
    listmemo();
    // Runs after the refill, so the boxes end up empty even if the refill moved the current cell
    // onto a memo.
    if (editing) noedit();
}

void zmemofrm::flex_del() {
    // Edit mode ends before the question, so even a cancelled delete leaves the window in add
    // mode. noedit() does not touch the grid, so the row and key read next are still those the
    // user picked.
    if (editmoe == 1) noedit();
    const int r = flex->row();
    const std::int64_t key = currentkey();
    if (key == 0) return;
    const QString q =
        QStringLiteral("제목:") + flex->text(r, 2) + QStringLiteral("\n\nAre you sure you want to delete?");
    if (msgbox::okcancel(q, QStringLiteral("Delete")) != msgbox::answer::ok) return;
    // When the delete fails, the list is not rebuilt and the memo stays in it.
    if (!guarded([key] { organizer::deletememo(md().masterconn, key); })) return;
    listmemo();
    // The mode is already "add" here; this call empties the boxes, which may show a memo after the
    // refill.
    noedit();
}

void zmemofrm::cal_shell() {
    launcher::calculatorortell();
}

void zmemofrm::Combo2_click() {
    txt1->clear();
    txt2->clear();
    // A new condition ends editing at once, even when the list itself changes only with the search
    // that follows.
    noedit();
    if (Combo2->currentIndex() <= 0)
        listmemo();
    else
        Text1->setFocus();
}

void zmemofrm::Toolbar1_click(int button) {
    // With no memo picked, "Delete" and "Edit" do nothing, while the export and the calculator
    // work regardless of the row.
    switch (button) {
    case 1:
        if (currentkey() != 0) flex_del();
        break;
    case 2:
        if (currentkey() != 0) editflex();
        break;
    case 3:
        guardedalone([] { organizer::make_memo_excel(md().masterconn); });
        break;
    case 4:
        cal_shell();
        break;
    default:
        break;
    }
}

void zmemofrm::flex_click() {
    // The check matters because viewmemo() empties the boxes first: without it, landing on row 0
    // would wipe a memo being typed.
    if (currentkey() != 0) viewmemo();
}

void zmemofrm::done(int r) {
    QDialog::done(r);
    // Last step, as the window may not be used after unloading.
    organizerview::unloadif(this);
}

void zmemofrm::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    // A refused close leaves the window loaded. After an accepted one done() may have unloaded it
    // already, and unloadif() then does nothing.
    if (e->isAccepted()) organizerview::unloadif(this);
}

} // namespace gildfern
