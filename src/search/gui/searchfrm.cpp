// The search window's load, activation, free search, row actions and closing.
#include "search/gui/searchfrm.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "books/gui/edithost.h"
#include "books/gui/gridcolours.h"
#include "books/ledgeritem.h"
#include "ledger/gui/editfrm.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"
#include "search/codelists.h"
#include "search/gui/chartfrm.h"
#include "search/searchout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <algorithm>

namespace gildfern {

// The order matters: controls first, then keys and events, then the starting values, and the
// search host last, when what its callbacks use is ready.
searchfrm::searchfrm() {
    setObjectName(QStringLiteral("searchfrm"));
    setWindowTitle(QStringLiteral("Search"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    buildcontrols();
    buildkeys();
    connectevents();
    resize(flexgrid::twips(15240), flexgrid::twips(10830));

    md().searchflexformat = search::gridformat;
    paint::centre(this);
    setWindowState(Qt::WindowMaximized);
    flex->setfocusrect(false);
    flex2->setfocusrect(false);
    // While this is 0, filling the group and sub lists doesn't tick "Include group and sub list".
    // It becomes 1 below, once the starting entries are in place.
    searchready = 0;

    const QDate today = clock::today();
    Picker2->setDate(today);
    // The period starts as the current month so far: opened on 17 May, it runs from 1 May to 17
    // May. It takes effect once "Include date" is ticked.
    Picker1->setDate(QDate(today.year(), today.month(), 1));
    guardedalone([&] { Combo1->addItems(search::groupentries(md().jangbuconn)); });
    Combo1->setCurrentIndex(0);
    // Setting the index from code doesn't emit activated, so the sub lists of the first group are
    // loaded by this direct call.
    Combo1_click();

    flex->clear();
    flex->setformat(md().searchflexformat);
    flex->setcols(6);
    flex->setrows(1);
    flex->setfixedalignment(Qt::AlignCenter);
    Combo3->addItems(search::comparisonentries());
    Combo3->setCurrentIndex(0);
    searchready = 1;
    flex->setcol(5);
    flex->setcolsel(1);
    // The grid keeps a pointer to the member listed and reads its cell texts from there; the
    // destructor has to take it back.
    flex->settextsource(&listed);

    // The entry editor reaches this window through the search host while it is open from here.
    searchhost host;
    // Read at the time of the call, so the editor gets the number flex_edit() stored last, not the
    // one valid now.
    host.editfrmnum = [this] { return editfrmnum; };
    host.flex2 = flex2;
    host.showcodelist = [this](bool on) { showcodelist(on); };
    host.displaygrid = [this] { displaygrid(); };
    host.displaygrid_detail = [this] { displaygrid_detail(); };
    setsearchhost(std::move(host));
}

// The member listed is destroyed before the child widgets, which QObject deletes later, so the
// grid must let go of it first.
searchfrm::~searchfrm() {
    flex->settextsource(nullptr);
    // The host's callbacks capture this window. They are cleared only if the host is still the one
    // set here, recognised by its flex2, so that a host set by another window stays.
    if (currentsearchhost().flex2 == flex2) setsearchhost({});
}

// The mode is set to 0 before the window is shown, because activation() would otherwise list the
// items of an earlier report request.
void searchfrm::openfrommain(QWidget* mainwindow) {
    md().searchfrmmode = 0;
    if (mainwindow) mainwindow->hide();
    forms::showmodeless(forms::get<searchfrm>());
}

// In a report request, each activation reads the report and fills the list anew. In a free search
// the list and options stay as they were.
void searchfrm::activation() {
    paintcolours();
    setWindowTitle(QStringLiteral("Search"));
    if (md().searchfrmmode != 0) {
        setWindowTitle(QStringLiteral("Search result"));
        displaygrid_detail();
    }
}

void searchfrm::paintcolours() {
    const auto& u = md().usercolor;
    paint::back(this, u[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, chdate, chcode, Label4, Label5, Label9}) {
        paint::back(w, u[1]);
        paint::fore(w, u[3]);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{SOp1, SOp2, SOp3, Label1, Label2, Label3, Label6, Label8})
        paint::back(w, u[1]);
    for (QGroupBox* f : {Frame1, Frame2, Frame3, Frame4}) {
        paint::back(f, u[1]);
        paint::fore(f, u[2]);
    }
    paintlistgrid(flex);
    paintlistgrid(flex2);
    paint::back(Command1, u[6]);
}

// Gives no value when dates are in use and one of the two boxes yields none; callers then run no
// search.
std::optional<search::options> searchfrm::readoptions() const {
    search::options o;
    // The date boxes are read only when their dates are used: a text in them that gives no date
    // stops no search that needs none.
    o.usedate = chdate->isChecked();
    if (o.usedate) {
        const auto from = dateof(Picker1);
        if (!from) return std::nullopt;
        const auto to = dateof(Picker2);
        if (!to) return std::nullopt;
        o.from = *from;
        o.to = *to;
    }
    o.usecode = chcode->isChecked();
    // An empty box has index -1, which counts as the first group here. The position in Combo1 is
    // the position in codealphabet: entry 2 stands for its third character.
    const int g = std::max(Combo1->currentIndex(), 0);
    o.group = search::codealphabet.mid(g, 1);
    const int k = Combo2->currentIndex();
    // Entry 0 means all sub lists and leaves subcode empty. Later entries take the code stored at
    // the same index in sublistcodes.
    if (k >= 1 && k < int(sublistcodes.size())) o.subcode = sublistcodes[std::size_t(k)];
    o.item = searchtxt->text();
    o.amount = searchtxt2->text();
    o.kind = SOp1->isChecked()   ? search::amountkind::income
             : SOp3->isChecked() ? search::amountkind::both
                                 : search::amountkind::expense;
    // The index is cast straight to the enum, so the entries of comparisonentries() must stand in
    // the enum's order. The clamp turns -1, no choice, into 0.
    o.cmp = search::comparison(std::clamp(Combo3->currentIndex(), 0, 4));
    return o;
}

void searchfrm::Combo1_click() {
    if (searchready == 1) chcode->setChecked(true);
    Combo2->clear();
    Combo2->addItem(QStringLiteral("Select all Sub list"));
    // Starts with an empty code for "Select all Sub list", so that sublistcodes and Combo2 keep
    // the same indexes. Each sub list below must be added to both.
    sublistcodes.assign(1, QString());
    const int g = std::max(Combo1->currentIndex(), 0);
    guardedalone([&] {
        for (const search::namedcode& c :
             search::namedsubs(md().jangbuconn, search::codealphabet.mid(g, 1))) {
            sublistcodes.push_back(c.code);
            Combo2->addItem(search::subentry(c));
        }
    });
    Combo2->setCurrentIndex(0);
}

void searchfrm::Combo2_click() {
    if (searchready == 1) chcode->setChecked(true);
}

void searchfrm::Command1_click() {
    displaygrid();
}

// Nothing on screen changes until the search has succeeded: with an unreadable date or a refused
// search, the previous list stays.
void searchfrm::displaygrid() {
    const std::optional<search::options> o = readoptions();
    if (!o) return;
    guardedalone([&] {
        search::result r = search::runsearch(md().jangbuconn, *o, up().sortrecent().value_or(true));
        if (r.refused != search::refusal::none) {
            tellrefusal(r.refused);
            return;
        }
        // The count is taken before the rows are moved away in the next statement.
        const QString heading = search::heading(r.rows.size());
        showlist(std::move(r.rows), heading);
    });
}

void searchfrm::tellrefusal(search::refusal why) {
    msgbox::ok(search::refusalmessage(why));
    if (why == search::refusal::badamount) {
        searchtxt2->clear();
        searchtxt2->setFocus();
    }
}

void searchfrm::showlist(std::vector<search::founditem> rows, const QString& heading) {
    const std::size_t n = rows.size();
    // searchidx is indexed by grid row, with slot 0 for the heading. Three items give four slots,
    // and rows 1 to 3 hold their idx values.
    searchidx.assign(n + 1, 0);
    for (std::size_t r = 0; r < n; ++r)
        searchidx[r + 1] = rows[r].idx;
    // Redrawing is off while texts, row count and colours change, so the grid isn't painted with
    // new rows and an old layout.
    flex->setredraw(false);
    listed.set(std::move(rows), md().moneyformat);
    flex->clear();
    flex->setformat(md().searchflexformat.isEmpty() ? search::gridformat : md().searchflexformat);
    flex->setcols(6);
    flex->setrows(listed.gridrows() + 1);
    flex->setfixedalignment(Qt::AlignCenter);
    Label7->setText(heading);
    // The row after the last item holds the totals and gets its own colour: with three items, row
    // 4.
    if (n > 0) flex->setrowbackcolor(int(n) + 1, md().basecolor[1], 1, 5);
    flex->setredraw(true);
    if (n > 0) {
        // Puts the cursor on the first item and stretches the selection from column 5 back to
        // column 1, which marks the whole row.
        flex->setcurrent(1, 5);
        flex->setfocusrect(false);
        flex->setcolsel(1);
    }
}

// True for rows that stand for an item. With three items, rows 1 to 3 pass, while heading row 0
// and totals row 4 do not, so editing and deleting skip them.
bool searchfrm::itemrow(int r) const {
    return r >= 1 && r < flex->rows() - 1 && r < int(searchidx.size());
}

void searchfrm::flexkey(int key) {
    itemlistkey(
        flex, key, [this] { flex_edit(); }, [this] { flex_delete(); });
}

void searchfrm::flex_edit() {
    const int r = flex->row();
    if (!itemrow(r)) return;
    md().editfrmmode = 2;
    // Set before the editor opens, because the editor asks for it through the search host.
    editfrmnum = searchidx[std::size_t(r)];
    forms::showmodal(forms::get<editfrm>(), this);
}

void searchfrm::flex_delete() {
    const int r = flex->row();
    if (!itemrow(r)) return;
    // The item as the list shows it, taken before the question.
    if (std::size_t(r) > listed.rows().size()) return;
    // A copy, so that what the user saw stays fixed while the question is open and can be compared
    // with the stored item.
    const search::founditem seen = listed.rows()[std::size_t(r) - 1];
    if (!confirmitemdelete(flex, r)) return;
    const std::optional<books::asseen> found =
        guarded([&] { return search::deleteasseen(md().jangbuconn, seen); },
                QStringLiteral("The item could not be deleted."));
    // No value means the deletion failed and the user has been told; the list is left alone.
    if (!found) return;
    if (*found != books::asseen::same)
        msgbox::ok(books::notasseen(seen.item, dates::ymd(seen.iday), *found,
                                    QStringLiteral("Nothing was deleted.")));
    // A list refused a refresh drops only what was deleted.
    guardedalone([&] { refreshafterdelete(*found == books::asseen::same ? seen.idx : 0); });
}

// A report request is listed again from the report, with reportrefresh set for it. A free search
// runs again, or, when it can't, the old rows are shown without the one whose idx is given.
void searchfrm::refreshafterdelete(std::int64_t idx) {
    if (md().searchfrmmode != 0) {
        md().reportrefresh = 1;
        displaygrid_detail();
        return;
    }
    // The list follows the options as they are set now. When they no longer make a search, the
    // window says why, as a search would (a date box tells its own), and the deleted item still
    // leaves the list and its totals, so that no row on screen stands for an item that is gone.
    const std::optional<search::options> o = readoptions();
    search::result r;
    if (o) r = search::runsearch(md().jangbuconn, *o, up().sortrecent().value_or(true));
    std::vector<search::founditem> rows;
    if (o && r.refused == search::refusal::none) {
        rows = std::move(r.rows);
    } else {
        rows = listed.rows();
        std::erase_if(rows, [idx](const search::founditem& f) { return f.idx == idx; });
    }
    const QString heading = search::heading(rows.size());
    showlist(std::move(rows), heading);
    // Told after the list is redrawn, so the message appears over a list that is already up to
    // date.
    if (o && r.refused != search::refusal::none) tellrefusal(r.refused);
}

void searchfrm::Toolbar2_click(int button) {
    switch (button) {
    case 1:
        flex_delete();
        break;
    case 2:
        flex_edit();
        break;
    case 3:
        if (flex->row() >= 1) make_search_excel();
        break;
    case 4:
        // Opened from a report, this window is itself modal, so the chart opens modal above it. In
        // a free search it hides and the chart stands alone.
        if (md().searchfrmmode != 0) {
            forms::showmodal(forms::get<chartfrm>(), this);
        } else {
            hide(); // stays loaded with its options and list
            chartfrm::openmodeless();
        }
        break;
    case 5:
        launcher::calculatorortell();
        break;
    default:
        break;
    }
}

// Copies all six columns of every row, heading included; printing removes that first row again.
std::vector<QStringList> searchfrm::gridtexts() const {
    std::vector<QStringList> rows;
    for (int r = 0; r < flex->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << flex->text(r, c);
        rows.push_back(cells);
    }
    return rows;
}

void searchfrm::make_search_excel() {
    search::make_search_excel(gridtexts());
}

void searchfrm::printmenu_click() {
    // Fewer than two rows means the heading stands alone.
    if (flex->rows() < 2) {
        msgbox::ok(search::nothingtoprint);
        return;
    }
    std::vector<QStringList> rows = gridtexts();
    rows.erase(rows.begin());
    printout::print(search::printdocument(Label7->text(), rows), this);
}

// Frame1 stays visible in both states; the other three frames give their place to the code list.
void searchfrm::showcodelist(bool on) {
    Label9->setVisible(on);
    flex2->setVisible(on);
    for (QGroupBox* f : {Frame2, Frame3, Frame4})
        f->setVisible(!on);
}

void searchfrm::exit_click() {
    reject();
}

// Close(&X), Escape and the title bar's close button all arrive here through reject(). The mode is
// read into a local before unloading, and no member is used afterwards, as this object may then be
// gone.
void searchfrm::done(int r) {
    QDialog::done(r);
    const bool freesearch = md().searchfrmmode == 0;
    if (forms::loaded<searchfrm>() && &forms::get<searchfrm>() == this) forms::unload<searchfrm>();
    if (freesearch) up().showmain();
}

bool searchfrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == searchtxt || watched == searchtxt2)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // With text in the box, Enter moves the focus to the search button and the key is used up,
        // so no search starts yet. In an empty box the key goes on to the normal handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !static_cast<QLineEdit*>(watched)->text().isEmpty()) {
            Command1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gildfern
