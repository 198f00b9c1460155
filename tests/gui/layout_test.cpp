// Every window, opened over the main window on a filled data folder, shows its captions,
// headers and grid texts whole, its grids scrolled to their first column, is no smaller than its
// layout needs and fits a 1024x768 screen; editors open at their natural size. The test runs once per screen
// size (see tests/CMakeLists).
#include "app/colours.h"
#include "app/gui/changpwform.h"
#include "app/gui/colorfrm.h"
#include "app/gui/endbackup.h"
#include "app/md.h"
#include "assets/gui/zjasanbank1.h"
#include "assets/gui/zjasanbank2.h"
#include "assets/gui/zjasanbank3.h"
#include "assets/gui/zjasanbank4.h"
#include "assets/gui/zjasanbank5.h"
#include "assets/gui/zjasancard1.h"
#include "assets/gui/zjasancard2.h"
#include "assets/gui/zjasancard3.h"
#include "assets/gui/zjasancard4.h"
#include "assets/gui/zjasancerti1.h"
#include "assets/gui/zjasancerti2.h"
#include "assets/gui/zjasancerti3.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/gui/zjasaninsur1.h"
#include "assets/gui/zjasaninsur2.h"
#include "assets/gui/zjasaninsur3.h"
#include "assets/gui/zjasanreal1.h"
#include "assets/gui/zjasanreal2.h"
#include "assets/gui/zjasanreal3.h"
#include "books/gui/codeboxes.h"
#include "books/gui/codefrm.h"
#include "books/gui/jangbufrm.h"
#include "calendar/gui/officediaryfrm.h"
#include "calendar/gui/officediaryfrmpreview.h"
#include "calendar/gui/officediaryfrmsub.h"
#include "calendar/gui/officediaryfrmsub2.h"
#include "ledger/gui/aboutfrm.h"
#include "ledger/gui/editfrm.h"
#include "organizer/gui/addressfrm.h"
#include "organizer/gui/addressfrmsub.h"
#include "organizer/gui/zilgifrm.h"
#include "organizer/gui/zmemofrm.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/flexparts.h"
#include "platform/gui/form.h"
#include "platform/money.h"
#include "recurring/gui/autofrm.h"
#include "recurring/gui/autofrmsave.h"
#include "reports/gui/mreportfrm.h"
#include "reports/gui/mreportfrm2.h"
#include "reports/gui/yreportfrm.h"
#include "reports/gui/yreportfrm2.h"
#include "reports/gui/yreportfrm3.h"
#include "search/gui/chartfrm.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/richtext.h"
#include "support/scripted.h"
#include "whenmodal.h"
#include "widthsweep.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <optional>

using namespace gildfern;

namespace {

// Puts rows into all three databases, so they must be open before this runs. Accounts of each kind
// get number 1, the number the openers below set before they show a register or an editor. Names
// and sums are long on purpose, as short ones would fit even a column that is too narrow.
void fill() {
    db::connection& book = md().jangbuconn;
    book.exec(
        "INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Living Expenses'), "
        "('2', 'Housing and Utilities')");
    book.exec(
        "INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('0b', 'Interest Income'), "
        "('1a', 'Groceries and Food'), ('1b', 'Restaurants'), ('2a', 'Rent'), ('2b', 'Electricity Bill')");
    const char* codes[] = {"0a", "0b", "1a", "1b", "2a", "2b"};
    for (int i = 0; i < 60; ++i) {
        // Sixty entries six days apart run from 2 January to 22 December 2026 (59 * 6 = 354 days
        // later), so every month of the yearly reports has figures.
        const QDate day = QDate(2026, 1, 2).addDays(i * 6);
        // Remainders 0 and 1 pick the codes 0a and 0b, which are income; 2 to 5 pick the four
        // expense codes. An entry fills one of suip and jichul and leaves the other null, so i = 7
        // is income of 1234574 under 0b.
        const bool income = i % 6 < 2;
        book.exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)", day,
                  QStringLiteral("Monthly payment number %1 to the supplier").arg(i),
                  income ? std::optional<money>(money::fromwhole(1234567 + i)) : std::nullopt,
                  income ? std::nullopt : std::optional<money>(money::fromwhole(987654 + i * 13)),
                  QString::fromLatin1(codes[i % 6]));
    }
    db::connection& set = md().setupconn;
    set.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
    set.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES (1, 0, "
             "'First National Bank', 'Household Savings Account', 'Alexandra Whitfield', '123-456-789012')");
    set.exec(
        "INSERT INTO cardinfo (num, cardoff, cardname, cardnum, payday, payday1, payday2, payday3, payday4, "
        "accountnum) VALUES (1, 'Metropolitan Card Co.', 'Platinum Rewards Card', '1234-5678-9012-3456', 14, "
        "1, 0, 1, 30, 1)");
    set.exec(
        "INSERT INTO certiinfo (num, phday, certioff, accountname, accountnum, soname, chumoney, phmoney) "
        "VALUES (1, '2026-03-01', 'Harbour Securities', 'Growth Portfolio', '77-1234567', "
        "'Alexandra Whitfield', '12345678', '23456789')");
    set.exec("INSERT INTO insinfo (num, isst, isgubun, napipkind, inskind, gday, mday, insoffice, sangname, "
             "jungnum, rname, pname, mannum, napnum, naptotal) VALUES (1, 'Normal', 'Saving', 'Monthly', "
             "'Life', '2020-01-01', '2040-01-01', 'Lighthouse Insurance', 'Family Life Plan', 'P-99887766', "
             "'Alexandra Whitfield', 'Benjamin Whitfield', '240', '75', '18750000')");
    set.exec(
        "INSERT INTO realinfo (num, gubun, chday, phday, jasanname, souju, realmoney, daemoney) VALUES "
        "(1, 0, '2015-06-01', '2026-02-01', 'Riverside Apartment 12B', 'Alexandra Whitfield', '350000000', "
        "'120000000')");
    for (int i = 0; i < 12; ++i) {
        // Twelve rows 17 days apart, from 2 January to 8 July 2026. In the bank rows odd i fills
        // inmoney and even i outmoney, so both columns hold figures and empty cells.
        const QDate day = QDate(2026, 1, 2).addDays(i * 17);
        set.exec("INSERT INTO banktable (banknum, guraday, Item, inmoney, outmoney) VALUES (1, ?, ?, ?, ?)",
                 day, QStringLiteral("Transfer to savings %1").arg(i),
                 i % 2 ? std::optional<money>(money::fromwhole(2500000 + i)) : std::nullopt,
                 i % 2 ? std::nullopt : std::optional<money>(money::fromwhole(10968 + i)));
        set.exec("INSERT INTO certitable (cnum, guraday, Item, inmoney) VALUES (1, ?, 'Dividend', ?)", day,
                 money::fromwhole(45000 + i));
        set.exec("INSERT INTO instable (insnum, guraday, Item, outmoney) VALUES (1, ?, 'Premium', ?)", day,
                 money::fromwhole(250000));
        set.exec("INSERT INTO realtable (realnum, readday, Item, outmoney) VALUES (1, ?, 'Maintenance', ?)",
                 day, money::fromwhole(180000 + i));
        set.exec(
            "INSERT INTO cardtable (cardnum, cardday, halbu, Item, usemoney, totalm, ispay, payday, halnum) "
            "VALUES (1, ?, 0, 'Department store', ?, ?, 0, ?, ?)",
            day, money::fromwhole(123456 + i), money::fromwhole(123456 + i), day.addMonths(1), i + 1);
    }
    db::connection& master = md().masterconn;
    master.exec(
        "INSERT INTO address (Name, hp, tel1, email, juso, bigo) VALUES ('Whitfield', '010-1234-5678', "
        "'02-987-6543', 'alexandra.whitfield@example.org', '12 Riverside Road, Harbour City', 'Neighbour')");
    master.exec("INSERT INTO memday (subname, iday, yundo, yangum, phyung) VALUES ('Wedding anniversary', "
                "'1214', 'rep', 'plus', 'pday')");
    // The day after the fixed date of the run, 13 December 2026, so the entry falls in the current
    // month.
    master.exec("INSERT INTO diary (inputday, Memo) VALUES ('2026-12-14', 'Dentist at ten')");
}

// Gives a caption as it is drawn, without the marks for shortcut keys. A doubled && stands for a
// real ampersand, so it is parked as \x01 while the single ones are removed: "Save && E&xit"
// becomes "Save & Exit".
QString plain(QString t) {
    t.replace(QLatin1String("&&"), QLatin1String("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// The width of a text of several lines is that of its widest line; measured in one piece, the
// lines would be added together. An empty text gives 0.
int textwidth(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// isVisibleTo() asks about the widgets between this one and the window, so controls on a tab page
// that is not in front count as not shown. everypage() brings those pages forward in turn.
bool shown(const QWidget* w, const QWidget* window) {
    return w->isVisibleTo(window) && w->width() > 0;
}

// What in the window is cut, scrolled away or squeezed.
QStringList faults(QWidget* window) {
    // Faults are collected as text instead of failing at the first one, so a single run names all
    // that is wrong in a window. An empty list means that nothing was found.
    QStringList out;
    const auto say = [&](const QWidget* w, const QString& what) {
        out << QStringLiteral("%1 %2: %3").arg(window->objectName(), w->objectName(), what);
    };
    // A window without a layout has no valid minimum hint, so the comparisons with it below are
    // guarded by isValid().
    const QSize least = window->minimumSizeHint();
    // Every window fits the smallest screen the program supports, whatever screen it is on.
    const QSize smallest(1024, 768), screen = window->screen()->size();
    // Takes the lesser of each side: a 1920x1080 screen still gives 1024x768, and a screen smaller
    // than that gives its own size.
    const QSize fits = smallest.boundedTo(screen);
    // The size the window has now is held against the real screen, while its least size is held
    // against `fits`. A window may therefore open wider than 1024 on a large screen, as long as it
    // could shrink to the small one.
    if (window->width() > screen.width() || window->height() > screen.height())
        say(window, QStringLiteral("%1x%2 on a %3x%4 screen")
                        .arg(window->width())
                        .arg(window->height())
                        .arg(screen.width())
                        .arg(screen.height()));
    if (least.isValid() && (least.width() > fits.width() || least.height() > fits.height()))
        say(window, QStringLiteral("needs at least %1x%2, more than a %3x%4 screen")
                        .arg(least.width())
                        .arg(least.height())
                        .arg(fits.width())
                        .arg(fits.height()));
    if (least.isValid() && (window->width() < least.width() || window->height() < least.height()))
        say(window, QStringLiteral("%1x%2 under its layout's %3x%4")
                        .arg(window->width())
                        .arg(window->height())
                        .arg(least.width())
                        .arg(least.height()));
    // The window's own minimum does not reveal a box inside it that was given a fixed or squeezed
    // size, so each shown child with a layout is measured against that layout too.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->layout() || !shown(w, window)) continue;
        const QSize need = w->layout()->minimumSize();
        if (w->width() < need.width() || w->height() < need.height())
            say(w, QStringLiteral("%1x%2 under its layout's %3x%4")
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height()));
    }
    // A control that runs past the box or frame it stands in.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QWidget* p = w->parentWidget();
        // What stands in a scroll area may rightly be larger than the part in view. Both the
        // viewport, whose parent is the area, and the contents, whose grandparent is the area, are
        // passed over. A child that is a window of its own has screen coordinates and cannot be
        // compared with its parent.
        if (!shown(w, window) || w->isWindow() || !p || qobject_cast<QAbstractScrollArea*>(p) ||
            (p->parentWidget() && qobject_cast<QAbstractScrollArea*>(p->parentWidget())))
            continue;
        // A child's geometry is given in its parent's coordinates, so the parent's rect(), which
        // starts at 0,0, is the right frame to compare with.
        if (!p->rect().contains(w->geometry()))
            say(w, QStringLiteral("%1,%2 %3x%4 past its %5's %6x%7")
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(QString::fromLatin1(p->metaObject()->className()))
                       .arg(p->width())
                       .arg(p->height()));
    }
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // Rich text is left out because its source holds markup, which would be measured as if it
        // were shown.
        if (!shown(l, window) || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
        if (l->wordWrap()) {
            // A wrapping label shows whole when it is as tall as its lines at its width.
            const int need = l->heightForWidth(l->width());
            if (need > l->height())
                say(l, QStringLiteral("\"%1\" needs %2 px high, shows %3")
                           .arg(l->text())
                           .arg(need)
                           .arg(l->height()));
            continue;
        }
        // The margin counts on both sides and the indent on one. An indent of -1 means that Qt
        // chooses it, so negative values count as 0. With 120 px of contents, a margin of 2 and an
        // indent of 5, the room is 111 px.
        const int room = l->contentsRect().width() - 2 * std::max(l->margin(), 0) - std::max(l->indent(), 0);
        const int need = textwidth(l->fontMetrics(), l->text());
        if (need > room)
            say(l, QStringLiteral("\"%1\" needs %2 px, shows %3").arg(l->text()).arg(need).arg(room));
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!shown(b, window) || b->text().isEmpty()) continue;
        // Starts from the caption alone and adds what each kind of button draws beside it: the
        // indicator and its gap for check boxes and radio buttons, the style's frame for push
        // buttons. Other kinds, tool buttons among them, are not measured here.
        int need = textwidth(b->fontMetrics(), plain(b->text()));
        if (qobject_cast<QCheckBox*>(b))
            need += b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                    b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        else if (qobject_cast<QRadioButton*>(b))
            need += b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                    b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        else if (auto* p = qobject_cast<QPushButton*>(b)) {
            // What the style adds around a button's text and icon (the text left out, so that
            // the style's least width for a captioned button does not count).
            QStyleOptionButton o;
            o.initFrom(p);
            if (p->autoDefault()) o.features |= QStyleOptionButton::AutoDefaultButton;
            o.icon = p->icon();
            o.iconSize = p->iconSize();
            // An icon takes its width and a gap of 4 px from the caption's room, so a 16 px icon
            // adds 20 px to what the style is asked to frame.
            const int icon = p->icon().isNull() ? 0 : p->iconSize().width() + 4;
            need = p->style()
                       ->sizeFromContents(QStyle::CT_PushButton, &o,
                                          QSize(need + icon, p->fontMetrics().height()), p)
                       .width();
        } else
            continue;
        if (need > b->width())
            say(b, QStringLiteral("\"%1\" needs %2 px, shows %3").arg(b->text()).arg(need).arg(b->width()));
    }
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        // Boxes that show a figure or a line the program fills.
        if (!shown(e, window) || !e->isReadOnly() || e->text().isEmpty()) continue;
        // Asks for 6 px beyond the text, so that a figure does not touch the edges: 90 px of
        // digits need 96 px inside the frame. widestfigures() uses the same allowance.
        const int need = e->fontMetrics().horizontalAdvance(e->text()) + 6;
        if (need > e->contentsRect().width())
            say(e, QStringLiteral("\"%1\" needs %2 px, shows %3")
                       .arg(e->text())
                       .arg(need)
                       .arg(e->contentsRect().width()));
    }
    // An editable combo can be scrolled by the user like any entry box, so just the fixed ones
    // have to be as wide as their hint.
    for (QComboBox* c : window->findChildren<QComboBox*>())
        if (shown(c, window) && !c->isEditable() && c->width() < c->minimumSizeHint().width())
            say(c, QStringLiteral("%1 px for items that need %2")
                       .arg(c->width())
                       .arg(c->minimumSizeHint().width()));
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (shown(b, window) && b->text().isEmpty() && !b->icon().isNull() && b->toolTip().isEmpty())
            say(b, QStringLiteral("a picture without a tool tip"));
    for (flexgrid* g : window->findChildren<flexgrid*>()) {
        if (!shown(g, window)) continue;
        if (g->horizontalScrollBar()->value() != 0)
            say(g, QStringLiteral("scrolled %1 px sideways").arg(g->horizontalScrollBar()->value()));
        // Columns scrolled out of view while the screen, less a window manager's frame, has room
        // to widen the window for them.
        if (const int hidden = g->horizontalHeader()->length() - g->viewport()->width(); hidden > 0) {
            // Keeps 8 px back for the frame. With 60 px of columns hidden on a screen 1280 px
            // wide, a window of 1200 px has 72 px to grow and is reported; one of 1230 px has 42
            // px and is not.
            const int room =
                window->screen()->availableGeometry().width() - window->frameGeometry().width() - 8;
            if (hidden <= room)
                say(g, QStringLiteral("%1 px of columns out of view, %2 px of screen unused")
                           .arg(hidden)
                           .arg(room));
        }
        // The cast holds as long as a flexgrid installs a flexheader as its horizontal header. It
        // is needed for titlewidth(), which a plain header view does not have.
        const auto* header = static_cast<const flexheader*>(g->horizontalHeader());
        // An item's text is drawn with the style's focus margin plus 1 px on either side, so a
        // margin of 2 makes 6 px for the cell. Leaving it out would pass columns that already cut
        // their last letter.
        const int margin =
            2 *
            (static_cast<QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        for (int c = 0; c < g->cols(); ++c) {
            if (g->isColumnHidden(c)) continue;
            const int w = g->columnWidth(c);
            if (header->isVisible() && header->titlewidth(c) > w)
                say(g, QStringLiteral("header \"%1\" needs %2 px, shows %3")
                           .arg(g->text(0, c))
                           .arg(header->titlewidth(c))
                           .arg(w));
            // Where texts wrap, a cell continues on the next line, so its full width in one line
            // says nothing about whether it is cut.
            if (g->wordWrap()) continue;
            // A long text may give way when the grid has no room for every column whole: its
            // column keeps its least width and the cut text shows whole as a tool tip.
            const bool giving = g->givesway(c) && w >= g->leastwidth(c) &&
                                g->horizontalHeader()->length() >= g->viewport()->width();
            // Row 0 of the grid is its header, checked above. The model does not count that row,
            // hence r - 1 when the tool tip is asked for.
            for (int r = 1; r < g->rows(); ++r) {
                // A cell spread over several columns has more room than the width of this one.
                if (g->colspanat(r, c) > 1) continue;
                QFont f = g->font();
                // Bold letters are usually wider, so the cell is measured in the weight it is
                // drawn in.
                f.setBold(g->cellbold(r, c));
                const int need = QFontMetrics(f).horizontalAdvance(g->text(r, c)) + margin;
                // A cut text is excused just when the tool tip, read the way Qt would display it,
                // equals the whole cell. A missing tip, or one altered because it was taken for
                // markup, still counts as a fault.
                if (giving && need > w &&
                    testkit::asqtshows(
                        g->model()->data(g->model()->index(r - 1, c), Qt::ToolTipRole).toString())
                            .shown == g->text(r, c))
                    continue;
                if (!g->text(r, c).isEmpty() && need > w) {
                    say(g, QStringLiteral("cell \"%1\" needs %2 px, shows %3")
                               .arg(g->text(r, c))
                               .arg(need)
                               .arg(w));
                    // One cell is enough to show that the column is too narrow, so the report gets
                    // one line for it instead of one for each row.
                    break;
                }
            }
        }
    }
    return out;
}

// The faults of every page of the window's tab boxes, each page looked at in turn.
QStringList everypage(QWidget* window) {
    // The page in front is covered by this first call, which is why the loop passes over it.
    QStringList out = faults(window);
    for (QTabWidget* t : window->findChildren<QTabWidget*>()) {
        if (!shown(t, window)) continue;
        const int was = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == was) continue;
            t->setCurrentIndex(i);
            // Lets the new page be laid out before it is measured; without this its controls could
            // still have their old sizes.
            QCoreApplication::processEvents();
            out << faults(window);
        }
        // Puts the first page back, as the main window stays open and later tests look at it
        // again.
        t->setCurrentIndex(was);
    }
    // Faults outside the tab box turn up again with every page, so repeats are dropped.
    out.removeDuplicates();
    return out;
}

// lookinto() runs `open` and then recognises the window by `name`. A name that differs from the
// object name would make it report that nothing opened.
struct opening {
    const char* name; // the window's object name
    std::function<void(gildfern::main&)> open;
};

// For windows that have a showfrom() of their own; direct() below is for those shown through
// forms::showmodal(). With both, lookinto() has to be watching before the window opens.
template <class T> opening modal(const char* name) {
    return {name, [](gildfern::main& m) { T::showfrom(&m); }};
}
template <class T> opening direct(const char* name) {
    return {name, [](gildfern::main& m) { forms::showmodal(forms::get<T>(), &m); }};
}

// An asset register on the overview's first account of its kind.
template <class R> opening assetregister(const char* name, std::int64_t zjasanfrm::*account) {
    // `account` points to the member of the overview that holds the chosen account of this kind.
    // It is set to 1, the number given by fill(), before the register opens.
    return {name, [account](gildfern::main& m) {
                forms::get<zjasanfrm>().*account = 1;
                R::showfrom(&m);
            }};
}
// The editor of a register's first row, the register loaded behind it.
template <class R, class E> opening asseteditor(const char* name, std::int64_t zjasanfrm::*account) {
    return {name, [account](gildfern::main& m) {
                forms::get<zjasanfrm>().*account = 1;
                R& r = forms::get<R>();
                r.activation();
                // activation() loads the register and fills transidx, in which index 1 belongs to
                // the first row of data. The size is checked first, so a register without rows
                // gives 0 instead of reading past the end.
                r.thiseditnum = r.transidx.size() > 1 ? r.transidx[1] : 0;
                E::showfrom(&m);
                // The register was only needed while the editor was open. Unloading it keeps its
                // loaded rows from reaching the next test.
                forms::unload<R>();
            }};
}

// One list serves window(), widestfigures() and widthsweep(). The first and last address it by
// index and the other by name, so names must be unique, and a new window is covered by both index
// tests once it is added here.
const std::vector<opening>& windows() {
    static const std::vector<opening> all = {
        {"main", [](gildfern::main&) {}},
        direct<codefrm>("codefrm"),
        direct<jangbufrm>("jangbufrm"),
        {"editfrm",
         [](gildfern::main& m) {
             // The modes are set before the window is shown, so it does not open in whatever state
             // an earlier test left. The other entries that set values first do so in the same
             // order.
             md().editfrmmode = 1;
             md().skipfocus = 0;
             forms::showmodal(forms::get<editfrm>(), &m);
         }},
        {"codeviewfrm", [](gildfern::main& m) { showcodeview(1, nullptr, &m); }},
        modal<changpwform>("changpwform"),
        modal<colorfrm>("colorfrm"),
        modal<aboutfrm>("aboutfrm"),
        modal<autofrm>("autofrm"),
        {"autofrmsave", [](gildfern::main& m) { autofrmsave::showview(&m); }},
        modal<mreportfrm>("mreportfrm"),
        modal<mreportfrm2>("mreportfrm2"),
        modal<yreportfrm>("yreportfrm"),
        modal<yreportfrm2>("yreportfrm2"),
        modal<yreportfrm3>("yreportfrm3"),
        modal<officediaryfrm>("officediaryfrm"),
        {"officediaryfrmsub",
         [](gildfern::main& m) {
             md().daypagemode = 0;
             forms::showmodal(forms::get<officediaryfrmsub>(), &m);
         }},
        direct<officediaryfrmsub2>("officediaryfrmsub2"),
        modal<officediaryfrmpreview>("officediaryfrmpreview"),
        modal<addressfrm>("addressfrm"),
        {"addressfrmsub",
         [](gildfern::main& m) {
             forms::get<addressfrm>().addressmode = 0;
             forms::get<addressfrm>().addressmodenum = 1;
             forms::showmodal(forms::get<addressfrmsub>(), &m);
         }},
        modal<zjasanbank1>("zjasanbank1"),
        {"zjasanbank2", [](gildfern::main& m) { zjasanbank2::showfrommain(&m); }},
        modal<zjasancard1>("zjasancard1"),
        {"zjasancard2", [](gildfern::main& m) { zjasancard2::showfrommain(&m); }},
        modal<zjasancerti1>("zjasancerti1"),
        modal<zjasaninsur1>("zjasaninsur1"),
        modal<zjasanreal1>("zjasanreal1"),
        assetregister<zjasancerti2>("zjasancerti2", &zjasanfrm::certieditnum),
        asseteditor<zjasancerti2, zjasancerti3>("zjasancerti3", &zjasanfrm::certieditnum),
        assetregister<zjasaninsur2>("zjasaninsur2", &zjasanfrm::insureditnum),
        asseteditor<zjasaninsur2, zjasaninsur3>("zjasaninsur3", &zjasanfrm::insureditnum),
        assetregister<zjasanreal2>("zjasanreal2", &zjasanfrm::realeditnum),
        asseteditor<zjasanreal2, zjasanreal3>("zjasanreal3", &zjasanfrm::realeditnum),
        {"zjasanbank3",
         [](gildfern::main& m) {
             // Works like asseteditor(), written out because the bank register keeps its rows in
             // bankrowidx and the caller is told apart by bankeditfrom.
             md().bankeditfrom = 1;
             forms::get<zjasanfrm>().bankeditnum = 1;
             zjasanbank2& r = forms::get<zjasanbank2>();
             r.activation();
             r.thiseditnum = r.bankrowidx.size() > 1 ? r.bankrowidx[1] : 0;
             zjasanbank3::showfrom(&m);
             forms::unload<zjasanbank2>();
         }},
        {"zjasancard3",
         [](gildfern::main& m) {
             forms::get<zjasanfrm>().cardeditnum = 1;
             forms::get<zjasancard2>().activation();
             zjasancard3::showfrom(&m);
             forms::unload<zjasancard2>();
         }},
        modal<zjasanbank4>("zjasanbank4"),
        modal<zjasanbank5>("zjasanbank5"),
        modal<zjasancard4>("zjasancard4"),
        {"zjasanfrm", [](gildfern::main&) { zjasanfrm::showfrommain(); }},
        {"chartfrm", [](gildfern::main&) { chartfrm::openmodeless(); }},
        {"zilgifrm", [](gildfern::main&) { zilgifrm::showmodeless(); }},
        {"zmemofrm", [](gildfern::main&) { zmemofrm::showmodeless(); }},
        {"searchfrm", [](gildfern::main& m) { searchfrm::openfrommain(&m); }},
        modal<endbackup>("endbackup"),
    };
    return all;
}

// Editors open at their layout's natural size (within the screen), not at a default one.
const QStringList& editors() {
    static const QStringList all = {QStringLiteral("zjasanbank3"), QStringLiteral("zjasancard1"),
                                    QStringLiteral("zjasancard3"), QStringLiteral("zjasancerti1"),
                                    QStringLiteral("zjasanreal1")};
    return all;
}

QStringList naturalsize(QWidget* window) {
    // Windows that are not in the list of editors may open at any size, so they yield no fault
    // here.
    if (!editors().contains(window->objectName())) return {};
    const QRect avail = window->screen()->availableGeometry();
    // The wish of the layout is raised to its minimum, cut to the screen less 8 by 32 px, then
    // raised again so that the minimum wins over the screen. A hint of 500x900 with a minimum of
    // 400x300 and 1024x768 available gives 500x736.
    const QSize natural = window->sizeHint()
                              .expandedTo(window->minimumSizeHint())
                              .boundedTo(QSize(avail.width() - 8, avail.height() - 32))
                              .expandedTo(window->minimumSizeHint());
    if (window->size() == natural) return {};
    return {QStringLiteral("%1 opens at %2x%3, its natural size is %4x%5")
                .arg(window->objectName())
                .arg(window->width())
                .arg(window->height())
                .arg(natural.width())
                .arg(natural.height())};
}

// ---- the columns a user reads, in view ----------------------------------------------------

// Long mixed-script names and eight-digit amounts, beside what fill() put in.
void filllong() {
    // The new code 1c falls under kind 1, which fill() made, so fill() has to run first.
    db::connection& book = md().jangbuconn;
    book.exec("INSERT INTO codesub (code, CodeName) VALUES ('1c', ?)",
              QStringLiteral("식료품 및 생활용품 Groceries and household goods"));
    // Eight expenses on 1 to 8 December 2026, all under 1c. Together they come to 701,234,596,
    // which makes the December cell of this sub list in the yearly report much wider than its
    // neighbours.
    for (int i = 0; i < 8; ++i)
        book.exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                  QDate(2026, 12, 1 + i),
                  QStringLiteral("월 정기 결제 Monthly instalment %1, riverside flat").arg(i),
                  std::optional<money>(), std::optional<money>(money::fromwhole(87654321 + i)),
                  QStringLiteral("1c"));
    book.exec("INSERT INTO myautoin (autoday, Item, suip, jichul, code, InputType, stday, endday, bigo) "
              "VALUES (5, ?, NULL, ?, '1c', 0, '2026-01-05', '2026-01-05', ?)",
              QStringLiteral("관리비 Maintenance fee of the riverside apartment"), money::fromwhole(12345678),
              QStringLiteral("자동이체 Paid by standing order from the household savings account at First "
                             "National Bank"));
    md().masterconn.exec(
        "INSERT INTO address (Name, hp, tel1, email, homepage, juso, zipnum, bigo) VALUES (?, "
        "'010-9876-5432', '02-123-4567', 'benjamin.whitfield.long.address@example.org', ?, ?, '04524', ?)",
        QStringLiteral("화이트필드 Ben W."),
        QStringLiteral("https://www.whitfield-family-household.example.org/benjamin/index.html"),
        QStringLiteral("서울특별시 강남구 테헤란로 123, Riverside Towers, Apartment 12B, Harbour City"),
        QStringLiteral("이웃 Neighbour from the third floor who keeps the spare key and waters the plants"));
}

// The column of the grid whose title is `title`, or -1.
int columnof(const flexgrid* g, const QString& title) {
    // Titles stand in row 0 and are compared whole, so "Total" would not find "Total amount". With
    // equal titles the first column wins.
    for (int c = 0; c < g->cols(); ++c)
        if (g->text(0, c) == title) return c;
    return -1;
}

// The grid's columns that are out of view; empty when they are all in view, or when the grid
// cannot show all its columns even at their least widths (then `nofit` is set).
QStringList outofview(flexgrid* g, const QStringList& titles, bool& nofit) {
    // Adds up the least widths of the columns that are not hidden. If they come to exactly the
    // viewport's width they still fit; one pixel more sets nofit.
    int least = 0;
    for (int c = 0; c < g->cols(); ++c)
        if (!g->isColumnHidden(c)) least += g->leastwidth(c);
    nofit = least > g->viewport()->width();
    QStringList out;
    for (const QString& t : titles) {
        const int c = columnof(g, t);
        // Looked for before nofit is considered, so a misspelt or vanished title is reported even
        // when the grid scrolls.
        if (c < 0) {
            out << t + QStringLiteral(" (no such column)");
            continue;
        }
        const int x = g->columnViewportPosition(c);
        if (nofit) continue;
        // A column counts as in view when both its edges are: at x = 700 and 120 px wide it ends
        // at 820, which is out of a viewport of 800. A negative x means that its left edge is
        // scrolled away.
        if (g->isColumnHidden(c) || x < 0 || x + g->columnWidth(c) > g->viewport()->width())
            out << QStringLiteral("%1 at %2..%3 of %4")
                       .arg(t)
                       .arg(x)
                       .arg(x + g->columnWidth(c))
                       .arg(g->viewport()->width());
    }
    return out;
}

// filllong() once, for the tests that run last.
void filllongonce() {
    // The flag lasts for the whole run, because the data folder does too. Filling again for each
    // data row would add the same entries over and over and swell the sums. Each test that needs
    // the rows calls this itself, so it can also be run alone.
    static bool filled = false;
    if (filled) return;
    filllong();
    filled = true;
}

// Phone and account numbers written as people write them, beside what filllong() put in.
void fillnumbers() {
    // Numbers with brackets, extensions and words are longer than bare digits and hold blanks, at
    // which a cut would be easy to miss. The first three letters of the name start the mail
    // address, so the first row gets one beginning with "Whi".
    const char* const phones[][3] = {
        {"Whitfield, Ruth", "010-1234-5678, 02-3456-7890", "Office: 02-3456-7890 ext. 1203 (reception)"},
        {"Okonkwo Chinedu", "010-1234-5678 (work)", "+234 803 123 4567"},
        {"Van der Berghen", "Mobile: 010-1234-5678", "+32 2 123 45 67 ext. 305"},
    };
    for (const auto& p : phones)
        md().masterconn.exec(
            "INSERT INTO address (Name, hp, tel1, email, juso) VALUES (?, ?, ?, ?, ?)",
            QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromLatin1(p[2]),
            QStringLiteral("%1.household.member@long-domain.example.org")
                .arg(QString::fromLatin1(p[0]).left(3)),
            QStringLiteral("Riverside Towers, Apartment 12B, 123 Harbour Road, Harbour City"));
    // Changes account 1 from fill() instead of adding another, so the windows opened on account 1
    // show the long number.
    md().setupconn.exec(
        "UPDATE bankinfo SET accountnum = '110-234-567890 (household savings)' WHERE num = 1");
}

QWidget* toplevel(const QString& name) {
    // Visibility is checked as well as the name, because a closed window may still exist as an
    // object.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name) return w;
    return nullptr;
}

// Opens the window as `o` says, hands it to `look` while it shows, then closes it. False when
// it did not open.
bool lookinto(const opening& o, const std::function<void(QWidget&)>& look) {
    const QString name = QString::fromLatin1(o.name);
    bool seen = false;
    // A modal window is looked at from inside its own loop, then closed.
    auto* poll = new QTimer;
    // Fires inside the modal window's own event loop, while o.open() is still waiting. A dialog
    // with another name is left alone and the timer keeps trying.
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != name) return;
        // Stopped before the wait, since qWait() handles events and a further tick would look at
        // the same window twice.
        poll->stop();
        QTest::qWait(50);
        look(*d);
        seen = true;
        d->reject();
    });
    // Started before the window is opened, because the call that opens a modal one does not return
    // until it is closed.
    poll->start(20);
    gildfern::main& m = forms::get<gildfern::main>();
    o.open(m);
    poll->stop();
    poll->deleteLater();
    if (seen) return true;
    // Not seen by the timer means that the window is modeless, or did not open. A modeless one
    // returns from open() at once and is looked for among the visible windows.
    QWidget* w = toplevel(name);
    if (!w) return false;
    QTest::qWait(50);
    look(*w);
    // The main window is shared by all the tests, so it is never closed here, and it is shown
    // again if opening or closing the other window left it hidden.
    if (w != &m) w->close();
    if (!m.isVisible()) forms::showmodeless(m);
    return true;
}

} // namespace

// One data folder and one main window serve the whole run, unlike a fixture made anew for each
// test. What a test adds is seen by those after it, so the tests that bring long names stand last;
// moving them up would change what window() measures.
class layouttest : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;

  private slots:
    void initTestCase() {
        wire(); // a click on a report cell opens the search window
        clock::settoday(QDate(2026, 12, 13));
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        // The databases are opened before fill() writes to them, and the main window is shown
        // after colours, money format and rows are in place, so that it is laid out with the
        // contents it is measured on.
        data->openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        md().moneyformat = QStringLiteral("###,###,###,##0");
        md().jangbuname = QStringLiteral("Sample");
        fill();
        // The card and bank windows opened from the main window get their account from these
        // lists, which here name the single account of each kind from fill().
        md().bankidx = {1};
        md().cardidx = {1};
        forms::showmodeless(forms::get<gildfern::main>());
        // Sizes are final once the window system has shown the window, so no test starts before
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(&forms::get<gildfern::main>()));
    }
    void cleanupTestCase() {
        forms::unload<gildfern::main>();
        // No event loop runs between here and the end, so a deferred deletion of the main window
        // is carried out now, before the data folder is destroyed with the test object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
    }

    // A window smaller than its layout grows to it, and opens centred over its opener.
    void fitsandopensoveropener() {
        QWidget opener;
        opener.setGeometry(100, 120, 500, 400);
        opener.show();
        QDialog d;
        auto* layout = new QVBoxLayout(&d);
        auto* wide = new QLabel(QStringLiteral("A caption of some length that needs its room"), &d);
        layout->addWidget(wide);
        // A fixed size sets the maximum as well as the minimum, so this is the hardest case: fit()
        // has to get past a ceiling of 60x30 to give the caption its room.
        d.setFixedSize(60, 30);
        forms::fit(d, &opener);
        QVERIFY(d.width() >= d.minimumSizeHint().width());
        QVERIFY(d.height() >= d.minimumSizeHint().height());
        QVERIFY(d.width() >= wide->sizeHint().width());
        const QPoint centre = d.geometry().center(), over = opener.frameGeometry().center();
        // The sum of both distances must stay under 40 px, which leaves some play for frames: 10
        // across and 25 down passes, 20 and 20 does not.
        QVERIFY2((centre - over).manhattanLength() < 40, qPrintable(QStringLiteral("%1,%2 against %3,%4")
                                                                        .arg(centre.x())
                                                                        .arg(centre.y())
                                                                        .arg(over.x())
                                                                        .arg(over.y())));
    }

    // Makes one row per window, named after it, so a single window can be run by its name. The
    // index is passed on because an opening holds a function, which a data column does not take as
    // it stands.
    void window_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < windows().size(); ++i)
            QTest::newRow(windows()[i].name) << int(i);
    }
    void window() {
        QFETCH(int, index);
        const opening& o = windows()[index];
        QStringList found;
        // The faults are gathered while the window shows, as it is closed when lookinto() returns.
        // They are judged outside, where a failed check ends the test and not just the inner
        // function.
        QVERIFY(lookinto(o, [&](QWidget& w) { found = naturalsize(&w) + everypage(&w); }));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("at %1x%2:\n")
                                                 .arg(QGuiApplication::primaryScreen()->size().width())
                                                 .arg(QGuiApplication::primaryScreen()->size().height()) +
                                             found.join(QLatin1Char('\n'))));
    }

    // Every amount box shows the widest figure it can be given, in the display's form and in
    // an edit box's, whole (the boxes are found by name, not by how they were made).
    void widestfigures_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("amounts");
        const auto row = [](const char* name, const QStringList& names) {
            QTest::newRow(name) << QString::fromLatin1(name) << names;
        };
        const QStringList inout = {"Text2", "Text3"}, register_ = {"Text11", "Text12"};
        row("main", inout);
        row("editfrm", inout);
        row("autofrm", inout);
        row("zjasanbank2", register_);
        row("zjasanbank3", inout);
        row("zjasanbank4", {"Text11", "Text1"});
        row("zjasanbank5", {"searchtxt2"});
        row("zjasancard2", inout);
        row("zjasancard3", inout);
        row("zjasancerti1", {"Text5", "Text6"});
        row("zjasancerti2", register_);
        row("zjasancerti3", inout);
        row("zjasaninsur1", {"Text8"});
        row("zjasaninsur2", register_);
        row("zjasaninsur3", inout);
        row("zjasanreal1", {"Text3", "Text4"});
        row("zjasanreal2", register_);
        row("zjasanreal3", inout);
        row("searchfrm", {"searchtxt2"});
        QStringList totals;
        for (int i = 1; i <= 10; ++i)
            totals << QStringLiteral("tmoney%1").arg(i);
        row("zjasanfrm", totals);
    }
    void widestfigures() {
        QFETCH(QString, window);
        QFETCH(QStringList, amounts);
        // The negative of the largest sum is used because its sign makes it the widest. It is
        // tried with separators and two decimals, and in the plain form.
        const money most = -money::largest();
        const QStringList figures = {most.format(QStringLiteral("###,###,###,##0.00")), most.plain()};
        // A window missing from windows() ends the test at the next check, before the iterator is
        // used.
        const auto o = std::find_if(windows().begin(), windows().end(),
                                    [&](const opening& w) { return window == QLatin1String(w.name); });
        QVERIFY(o != windows().end());
        QStringList found;
        QVERIFY(lookinto(*o, [&](QWidget& w) {
            for (const QString& name : amounts) {
                auto* box = w.findChild<QLineEdit*>(name);
                if (!box) {
                    found << name + QStringLiteral(" (no such box)");
                    continue;
                }
                // The old text is kept and put back, since the main window is among those tested
                // and lives on after this row.
                const QString was = box->text();
                for (const QString& figure : figures) {
                    box->setText(figure);
                    const int need = box->fontMetrics().horizontalAdvance(figure) + 6;
                    if (need > box->contentsRect().width())
                        found << QStringLiteral("%1 \"%2\" needs %3 px, shows %4")
                                     .arg(name, figure)
                                     .arg(need)
                                     .arg(box->contentsRect().width());
                }
                box->setText(was);
            }
        }));
        QVERIFY2(
            found.isEmpty(),
            qPrintable(QStringLiteral("at %1 px: ").arg(QGuiApplication::primaryScreen()->size().width()) +
                       found.join(QStringLiteral(", "))));
    }

    // The code list under the entry boxes shows at least six codes on every screen the program
    // supports; the calendar box below gives up its room first.
    void codelistrows() {
        gildfern::main& m = forms::get<gildfern::main>();
        auto* list = m.findChild<flexgrid*>(QStringLiteral("flex2"));
        QVERIFY(list);
        QTest::qWait(50);
        // Whole rows are counted, as the division drops the rest: 130 px at 20 px a row gives 6,
        // and 119 px gives 5 and fails.
        const int rows = list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
        QVERIFY2(rows >= 6, qPrintable(QStringLiteral("%1 rows in view in a %2x%3 window")
                                           .arg(rows)
                                           .arg(m.width())
                                           .arg(m.height())));
    }

    // In every list the columns a user reads are in view whenever the screen has room for them
    // at their least widths (the prose cut to its first characters); otherwise the list scrolls
    // sideways. Runs late: it adds long names to the book.
    void columnsinview_data() {
        // The titles must match the grid's headers to the letter, because columnof() compares them
        // whole. The drilldown row is no entry of windows(): it stands for the search window
        // reached from the yearly report.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("columns");
        const auto row = [](const char* name, const QStringList& columns) {
            QTest::newRow(name) << QString::fromLatin1(name) << columns;
        };
        row("main", {"Item", "Income", "Expense", "Balance", "Sub List"});
        row("drilldown", {"Item", "Income", "Expense", "Sub List"});
        row("yreportfrm", {"Sub list", "Jan", "Dec", "Total amount"});
        row("yreportfrm2", {"Sub list", "Jan", "Dec", "Total amount"});
        row("addressfrm", {"Name", "Homepage", "Address", "Zip code", "Memo"});
        row("autofrm", {"Item", "Income", "Expense", "List Code", "Memo"});
    }
    void columnsinview() {
        QFETCH(QString, window);
        QFETCH(QStringList, columns);
        // Comes before any window is opened, so that the window loads the long rows when it reads
        // its data.
        filllongonce();
        const int screen = QGuiApplication::primaryScreen()->size().width();
        QStringList out;
        bool nofit = false, looked = false;
        const auto look = [&](QWidget& w) {
            QTest::qWait(50);
            auto* g = w.findChild<flexgrid*>(QStringLiteral("flex"));
            // A failed check in here leaves just this function. `looked` then stays false, and the
            // check at the end of the test reports the window.
            QVERIFY(g);
            out = outofview(g, columns, nofit);
            // Scrolling, a list has cut its prose to its least first.
            for (int c = 0; nofit && c < g->cols(); ++c)
                if (!g->isColumnHidden(c) && g->givesway(c) && g->columnWidth(c) > g->leastwidth(c))
                    out << QStringLiteral("%1 at %2 px, above its least %3, while it scrolls")
                               .arg(g->text(0, c))
                               .arg(g->columnWidth(c))
                               .arg(g->leastwidth(c));
            // Set last, so it says that the grid was found and measured, not merely that a window
            // came up.
            looked = true;
        };
        gildfern::main& m = forms::get<gildfern::main>();
        if (window == QLatin1String("main")) {
            // The main window has been open since the start of the run, so it is made to read the
            // new rows before its grid is measured.
            m.activation();
            look(m);
        } else if (window == QLatin1String("drilldown")) {
            // The expense of the long sub list in December, clicked in the yearly report.
            whenmodal<yreportfrm>([&](yreportfrm& r) {
                QTest::qWait(50);
                // Searches for the row by the start of its name, as its place depends on the other
                // sub lists. If the row or the December column is missing, nothing is clicked,
                // `looked` stays false and the test fails.
                const int sub = [&] {
                    for (int i = 1; i < r.flex->rows(); ++i)
                        if (r.flex->text(i, 2).startsWith(QStringLiteral("식료품"))) return i;
                    return -1;
                }();
                const int dec = columnof(r.flex, QStringLiteral("Dec"));
                if (sub > 0 && dec > 0) {
                    // Arranged before the click, because flex_click() opens the search window and
                    // returns after it has closed. The report is closed after that.
                    whenmodal<searchfrm>([&](searchfrm& s) {
                        look(s);
                        s.reject();
                    });
                    r.flex_click(sub, dec);
                }
                r.reject();
            });
            yreportfrm::showfrom(&m);
        } else {
            auto* poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, [&, poll] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!d || d->objectName() != window) return;
                poll->stop();
                look(*d);
                d->reject();
            });
            // The same watching as in lookinto(): the timer has to run before showfrom(), which
            // waits until the dialog is closed from inside the timer's function.
            poll->start(20);
            if (window == QLatin1String("yreportfrm")) yreportfrm::showfrom(&m);
            if (window == QLatin1String("yreportfrm2")) yreportfrm2::showfrom(&m);
            if (window == QLatin1String("addressfrm")) addressfrm::showfrom(&m);
            if (window == QLatin1String("autofrm")) autofrm::showfrom(&m);
            poll->stop();
            poll->deleteLater();
        }
        QVERIFY2(looked, qPrintable(window + QStringLiteral(" was not looked at")));
        QVERIFY2(out.isEmpty(),
                 qPrintable(QStringLiteral("at %1 px: ").arg(screen) + out.join(QStringLiteral(", "))));
    }

    // Every window widened from the least its layout allows to 1920 pixels, every 32: in none
    // of its grids is a column narrower, or a text cut that a narrower window showed whole, and
    // no number written as text is cut at any width. Runs last, on the long names, billion sums
    // and numbers written as people write them. The sweep covers the smaller screen's widths:
    // it runs on the larger only.
    void widthsweep_data() { window_data(); }
    void widthsweep() {
        QFETCH(int, index);
        // The sweep already goes through the narrow widths, so a run on a screen under 1280 px
        // would repeat work and could not offer the wide ones.
        if (QGuiApplication::primaryScreen()->size().width() < 1280) QSKIP("swept on the larger screen");
        // Filled on the first row of data and kept for the rest. fillnumbers() has no guard of its
        // own, and three more addresses for each window would pile up.
        static bool filled = false;
        if (!filled) {
            filllongonce();
            fillnumbers();
            filled = true;
        }
        const opening& o = windows()[size_t(index)];
        QStringList found;
        QVERIFY(lookinto(o, [&](QWidget& w) {
            // A window without a grid has nothing to sweep and passes with an empty list, though
            // it still has to open.
            if (!w.findChildren<flexgrid*>().isEmpty()) found = testkit::widthsweep(w);
        }));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(layouttest)
#include "layout_test.moc"
