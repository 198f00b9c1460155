// The rule window's rule list, the generated entries of its current rule and the deletion.
#include "app/md.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/tell.h"
#include "recurring/gui/autofrm.h"
#include "recurring/rulelist.h"

#include <QGroupBox>
#include <QSignalBlocker>

namespace gildfern {

namespace {

// Stops at the shorter of the text list and the grid's columns, so surplus texts are dropped.
void puttexts(flexgrid* g, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size() && c < g->cols(); ++c)
        g->settext(row, c, cells[c]);
}

} // namespace

// The heading, the totals row and an empty list all give 0, which callers take as no rule. With 5
// rules listed the grid has 7 rows; row 6 holds the totals and fails r <= listed.
std::int64_t autofrm::currentrule() const {
    const int r = flex->row();
    return r >= 1 && r <= listed && r < int(autoidx.size()) ? autoidx[r] : 0;
}

// The book is read before the grid is touched, so a failed read leaves the old list and its keys
// standing together.
void autofrm::displaygrid() {
    const recurring::rulelist l = recurring::readrulelist(md().jangbuconn);
    const QString p = recurring::pattern(md().moneyformat);
    flex->setredraw(false);
    flex->clear();
    flex->setformat(recurring::ruleformat);
    flex->setnamecol(2, flexgrid::keepchars); // the item
    flex->setcols(9);
    // Heading, rules and totals: 3 rules need 5 rows, while an empty list keeps the heading alone.
    flex->setrows(l.count == 0 ? 1 : int(l.count) + 2);
    flex->setfixedalignment(Qt::AlignCenter);
    // One key per grid row, zeroed first so that the heading and the totals never carry a rule's
    // key. It must be resized whenever the row count changes.
    autoidx.assign(flex->rows(), 0);
    listed = 0;
    if (l.count > 0) {
        for (const recurring::rule& rule : l.rules) {
            if (listed == flex->rows() - 2) break; // a code with two sub list rows lists its rules twice
            ++listed;
            autoidx[listed] = rule.num;
            puttexts(flex, listed, recurring::rulecells(rule, listed, p));
        }
        puttexts(flex, listed + 1, recurring::totalcells(recurring::totalof(l.rules), 9, 2, p));
    }
    flex->setredraw(true);
    if (flex->row() < 1 && listed > 0) {
        // The first rule is current once the list has rules (no enter-cell step for it).
        const QSignalBlocker hold(flex);
        flex->setrow(1);
    }
}

// The title shows the text of the row's first cell, but the entries are found by the key from
// autoidx. On a row without a rule nothing is read and the grid shrinks to its heading.
void autofrm::detail_autosave() {
    const int row = flex->row();
    Frame2->setTitle(row >= 1 ? QStringLiteral("Pre-registered Inc/Exp Detail   (Num:") + flex->text(row, 0) +
                                    QStringLiteral(")")
                              : QStringLiteral("Pre-registered Inc/Exp Detail"));
    const std::int64_t key = currentrule();
    const recurring::generatedlist g =
        key != 0 ? recurring::readgenerated(md().jangbuconn, key) : recurring::generatedlist{};
    const QString p = recurring::pattern(md().moneyformat);
    flex3->setredraw(false);
    flex3->clear();
    flex3->setformat(recurring::detailformat);
    flex3->setnamecol(2, flexgrid::keepchars);
    flex3->setcols(6);
    flex3->setrows(g.count == 0 ? 1 : int(g.count) + 2);
    flex3->setfixedalignment(Qt::AlignCenter);
    if (g.count > 0) {
        int r = 0;
        for (const recurring::listentry& e : g.rows) {
            // Entries beyond the count are dropped, which keeps the last row free for the totals.
            if (++r > flex3->rows() - 2) break;
            puttexts(flex3, r, recurring::generatedcells(e, r, p));
        }
        puttexts(flex3, flex3->rows() - 1, recurring::totalcells(recurring::totalof(g.rows), 6, 2, p));
    }
    flex3->setredraw(true);
    if (!g.rows.empty()) {
        // The newest entry is highlighted from its Date to its Sub List.
        flex3->setcurrent(1, 5);
        flex3->setcolsel(1);
    }
}

// A running edit ends first, even if the deletion is then cancelled. The key is taken before the
// question is asked, so the rule deleted is the one named in it. Afterwards the list is rebuilt
// before the detail, which depends on the new current row.
void autofrm::flex_del() {
    if (autoeditmode == 1) noedit();
    const std::int64_t key = currentrule();
    if (key == 0) return;
    const int row = flex->row();
    const QString text = msgbox::lines({QStringLiteral("Num:") + flex->text(row, 0),
                                        QStringLiteral("자동입력일: ") + flex->text(row, 1),
                                        QStringLiteral("Are you sure you want to delete?")});
    if (msgbox::okcancel(text, QStringLiteral("Delete")) != msgbox::answer::ok) return;
    try {
        recurring::deleterule(md().jangbuconn, key);
        displaygrid();
        detail_autosave();
    } catch (const std::exception& e) {
        tell(QStringLiteral("The pre-registered item could not be deleted."), e);
    }
}

// During an edit this loads the stored values again, unlike the toolbar's Edit, which would leave
// edit mode.
void autofrm::flex_open() {
    // Acts on the rule of the row: it is loaded into the entry frame.
    if (currentrule() != 0) editflex();
}

} // namespace gildfern
