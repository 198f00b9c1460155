/*
 * Fills and drives two linked code grids: the row entered on the left decides which list stands on
 * the right, and a pick on the right is delivered before the dialog closes. The constructor ties
 * clicks, pressed keys and typed characters to the private handlers. activation does the first
 * filling while firstis is 0, so row changes during it don't reload the sub grid. Both grids keep
 * the code in a zero-width column 0, and the handlers read it back from there.
 */
#include "books/gui/codeviewfrm.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/md.h"
#include "books/codelist.h"
#include "books/gui/codeboxes.h"
#include "books/gui/gridcolours.h"
#include "books/listcodes.h"
#include "platform/gui/flexgrid.h"

#include <QFrame>
#include <QGridLayout>

namespace gildfern {

namespace {

// Nothing stands before the first bar, so the column that fill hides has no title; the two bars
// make the three columns it sets.
const QString groupformat =
    QStringLiteral("|^Code       |<Group List                                         ");
const QString subformat =
    QStringLiteral("|^Code      |<Sub List                                             ");

// The last row whose code in column 0 has ch at position pos; 0 when there is none.
int lastmatch(const flexgrid* g, int pos, QChar ch) {
    // Stays -1 when no row matches, and both callers then leave the key to the grid. There is no
    // early exit, so with several matches the lowest row wins.
    int found = -1;
    for (int r = 0; r < g->rows(); ++r) {
        // The size test keeps the index in range for cells shorter than pos + 1, such as an empty
        // title cell.
        const QString code = g->text(r, 0);
        if (code.size() > pos && code[pos] == ch) found = r;
    }
    return found;
}

// The first `centred` title cells are centred; the others keep the alignment of the format.
void fill(flexgrid* g, const QString& format, int centred, const std::vector<listcodes::codeentry>& list) {
    // Drawing is held until the grid is complete, so the half-filled states aren't shown.
    g->setredraw(false);
    g->clear();
    g->setformat(format);
    g->setcols(3);
    // Row 0 holds the titles, so entry k goes to row k + 1; an empty list leaves the title row
    // alone.
    g->setrows(int(list.size()) + 1);
    g->setcolwidth(0, 0);
    for (int c = 0; c < centred; ++c)
        g->setfixedalignment(c, Qt::AlignCenter);
    for (int k = 0; k < int(list.size()); ++k) {
        g->settext(k + 1, 0, list[k].code);
        g->settext(k + 1, 1, list[k].code);
        g->settext(k + 1, 2, list[k].name);
    }
    g->setredraw(true);
    // The first listed code is current, so Enter picks it without a move first.
    if (!list.empty()) g->setcurrent(1, 1);
}

} // namespace

codeviewfrm::codeviewfrm() {
    setObjectName(QStringLiteral("codeviewfrm"));
    setWindowTitle(QStringLiteral("List Code menu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    setFixedSize(flexgrid::twips(9855), flexgrid::twips(7830));

    flex = new flexgrid(this);
    flex->setObjectName(QStringLiteral("flex"));
    flex2 = new flexgrid(this);
    flex2->setObjectName(QStringLiteral("flex2"));
    mline1 = new QFrame(this);
    mline1->setObjectName(QStringLiteral("mline1"));
    mline2 = new QFrame(this);
    mline2->setObjectName(QStringLiteral("mline2"));
    for (QFrame* m : {mline1, mline2}) {
        m->setFixedHeight(flexgrid::twips(75));
        paint::back(m, colours::rgb(192, 64, 0));
    }
    for (flexgrid* g : {flex, flex2}) {
        g->setfocusrect(false);
        g->setFocusPolicy(Qt::StrongFocus);
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(flexgrid::twips(120), flexgrid::twips(30), flexgrid::twips(120), 0);
    grid->setHorizontalSpacing(flexgrid::twips(165));
    grid->setVerticalSpacing(0);
    grid->addWidget(mline1, 0, 0);
    grid->addWidget(mline2, 0, 1);
    grid->addWidget(flex, 1, 0);
    grid->addWidget(flex2, 1, 1);
    // The two lists share the width equally, whatever a long name asks for: it gives way in its
    // own list rather than crush the other.
    for (flexgrid* g : {flex, flex2})
        g->setSizePolicy(QSizePolicy::Ignored, g->sizePolicy().verticalPolicy());
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // A move within the same row changes nothing. grouprow is updated before the firstis test, so
    // it keeps up with the grid during the first filling too.
    connect(flex, &flexgrid::currentchanged, this, [this](int r, int) {
        if (r == grouprow) return;
        grouprow = r;
        if (firstis == 0) return;
        editbigcode = flex->text(r, 0);
        smallcode();
    });
    connect(flex, &flexgrid::clicked, this, [this](int, int) { grouppane(); });
    connect(flex, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) { groupkey(key); });
    connect(flex, &flexgrid::keytyped, this, [this](const QString& t) { grouptyped(t); });
    connect(flex2, &flexgrid::clicked, this, [this](int, int) {
        // Row 0 is the title row and has no code to deliver.
        if (flex2->row() > 0) returnv();
    });
    connect(flex2, &flexgrid::keypressed, this, [this](int key, Qt::KeyboardModifiers) { subkey(key); });
    connect(flex2, &flexgrid::keytyped, this, [this](const QString& t) { subtyped(t); });

    paint::centre(this);
}

// The order matters: firstis must be 0 before bigcode moves the current row, and editbigcode must
// be set before smallcode reads it. Only after both fills does entering a group reload the sub
// grid.
void codeviewfrm::activation() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    paintlistgrid(flex);
    paintlistgrid(flex2);
    firstis = 0;
    bigcode();
    editbigcode = QStringLiteral("0");
    smallcode();
    mline1->setVisible(true);
    mline2->setVisible(false);
    firstis = 1;
    flex->setFocus();
}

void codeviewfrm::bigcode() {
    fill(flex, groupformat, 3, listcodes::grouplist(md().jangbuconn));
    // Brought into line with the refilled grid, so a later signal for this same row isn't taken
    // for a new group.
    grouprow = flex->row();
}

void codeviewfrm::smallcode() {
    fill(flex2, subformat, 2, listcodes::sublist(md().jangbuconn, editbigcode)); // the name title stays left
}

void codeviewfrm::returnv() {
    const int mode = md().codeviewmode;
    // With a mode outside 1 to 9, or with only the title row current, nothing is written and the
    // dialog just closes. accept comes last because it runs done, which unloads the form.
    if (mode >= 1 && mode <= 9 && flex2->row() > 0) delivercode(mode, flex2->text(flex2->row(), 0));
    accept();
}

void codeviewfrm::done(int r) {
    QDialog::done(r);
    forms::unload<codeviewfrm>(); // every showing starts afresh
}

void codeviewfrm::grouppane() {
    mline1->setVisible(true);
    mline2->setVisible(false);
    flex->setFocus();
}

void codeviewfrm::subpane() {
    mline1->setVisible(false);
    mline2->setVisible(true);
    flex2->setFocus();
}

// Left takes the keys to the group grid, Right to the sub grid, from either grid.
bool codeviewfrm::arrowswitch(int key, flexgrid* g) {
    // The key is swallowed even when the grid already has the focus. g must be the grid that
    // received it; a true result tells the caller to stop.
    if (key == Qt::Key_Left) {
        g->swallowkey();
        grouppane();
        return true;
    }
    if (key == Qt::Key_Right) {
        g->swallowkey();
        subpane();
        return true;
    }
    return false;
}

void codeviewfrm::groupkey(int key) {
    if (arrowswitch(key, flex)) return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        flex->swallowkey();
        subpane();
    }
}

void codeviewfrm::grouptyped(const QString& text) {
    // Only a single digit that codeindex accepts jumps to a group; other text is left to the grid.
    if (text.size() != 1 || !text[0].isDigit() || listcodes::codeindex(text[0]) < 0) return;
    const int r = lastmatch(flex, 0, text[0]);
    if (r < 0) return;
    flex->swallowkey();
    // subpane follows the row change, so the focus goes to the sub grid once it lists the new
    // group.
    flex->setrow(r); // entering the row shows its sub lists
    subpane();
}

void codeviewfrm::subkey(int key) {
    // Arrows are tested before the row, so the user can still go back to the groups from an empty
    // sub list.
    if (arrowswitch(key, flex2)) return;
    if (flex2->row() <= 0) return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        flex2->swallowkey();
        returnv();
    }
}

void codeviewfrm::subtyped(const QString& text) {
    if (flex2->row() <= 0 || text.size() != 1 || listcodes::codeindex(text[0]) < 0) return;
    // Sub codes are told apart by their second character: typing B finds a code such as 3B at
    // position 1. This only moves the row; delivery waits for Enter or a click.
    const int r = lastmatch(flex2, 1, text[0]);
    if (r < 0) return;
    flex2->swallowkey();
    flex2->setrow(r);
}

} // namespace gildfern
