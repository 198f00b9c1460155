// The report drill-down in the search window: searchfrmmode names the member that lists the
// ledger items behind the report cell that was clicked. Each member reads the requesting report
// as it stands (its lists, pickers, clicked cell and grid), works out the request and fills the
// list through showlist() with the request's caption.
#include "app/links.h"
#include "app/md.h"
#include "platform/gui/flexgrid.h"
#include "platform/tell.h"
#include "reports/gui/mreportfrm.h"
#include "reports/gui/mreportfrm2.h"
#include "reports/gui/yreportfrm.h"
#include "reports/gui/yreportfrm3.h"
#include "search/drilldown.h"
#include "search/gui/searchfrm.h"

namespace gildfern {

void searchfrm::displaygrid_detail() {
    switch (md().searchfrmmode) {
    case 1:
        displaygrid_detail_mm();
        break;
    case 2:
        displaygrid_detail_yy();
        break;
    case 3:
        displaygrid_detail_mm_all();
        break;
    case 4:
        displaygrid_detail_yy_all();
        break;
    case 5:
        displaygrid_detail_yy_right();
        break;
    case 6:
        displaygrid_detail_yy_all_right();
        break;
    case 7:
        displaygrid_detail_mm_user();
        break;
    case 8:
        displaygrid_detail_mm_user_all();
        break;
    case 9:
        displaygrid_detail_mmdd();
        break;
    case 10:
        displaygrid_detail_mmdd_all();
        break;
    default:
        break;
    }
}

namespace {

// The clicked cell of a report grid: row and column as given, the codes of that row and the row
// above read from the hidden column 0.
search::drilldown::cell cellof(const flexgrid* flex, int row, int col) {
    search::drilldown::cell c;
    c.col = col;
    c.row = row;
    c.rows = flex->rows();
    if (row >= 1 && row < c.rows) c.code = flex->text(row, 0);
    if (row >= 2 && row - 1 < c.rows) c.codeabove = flex->text(row - 1, 0);
    return c;
}

} // namespace

// Lists the request's items. When a statement fails the list is emptied, its heading says that
// nothing was listed, and the user is told why; the next activation tries again.
void searchfrm::showrequest(const search::drilldown::request& r) {
    std::vector<search::founditem> rows;
    try {
        rows = search::drilldown::items(md().jangbuconn, r, up().sortrecent().value_or(true));
    } catch (...) {
        showlist({}, QStringLiteral("No items were listed"));
        tellcurrent(QStringLiteral("The items could not be listed."));
        return;
    }
    const QString caption = r.caption(rows.size());
    showlist(std::move(rows), caption);
}

// ---- the monthly report (codes 1 and 3)
void searchfrm::displaygrid_detail_mm() {
    if (!forms::loaded<mreportfrm>()) return;
    const mreportfrm& f = forms::get<mreportfrm>();
    showrequest(search::drilldown::monthly(1, f.year(), f.month(), f.settlingday(),
                                           cellof(f.flex, f.selectrow, f.selectcol)));
}
void searchfrm::displaygrid_detail_mm_all() {
    if (!forms::loaded<mreportfrm>()) return;
    const mreportfrm& f = forms::get<mreportfrm>();
    showrequest(search::drilldown::monthly(3, f.year(), f.month(), f.settlingday(),
                                           cellof(f.flex, f.selectrow, f.selectcol)));
}

// ---- the yearly report (codes 2, 4: a month column; 5, 6: the year-total column)
void searchfrm::displaygrid_detail_yy() {
    if (!forms::loaded<yreportfrm>()) return;
    const yreportfrm& f = forms::get<yreportfrm>();
    showrequest(
        search::drilldown::yearly(2, f.year(), f.settlingday(), cellof(f.flex, f.selectrow, f.selectcol)));
}
void searchfrm::displaygrid_detail_yy_all() {
    if (!forms::loaded<yreportfrm>()) return;
    const yreportfrm& f = forms::get<yreportfrm>();
    showrequest(
        search::drilldown::yearly(4, f.year(), f.settlingday(), cellof(f.flex, f.selectrow, f.selectcol)));
}
void searchfrm::displaygrid_detail_yy_right() {
    if (!forms::loaded<yreportfrm>()) return;
    const yreportfrm& f = forms::get<yreportfrm>();
    showrequest(
        search::drilldown::yearly(5, f.year(), f.settlingday(), cellof(f.flex, f.selectrow, f.selectcol)));
}
void searchfrm::displaygrid_detail_yy_all_right() {
    if (!forms::loaded<yreportfrm>()) return;
    const yreportfrm& f = forms::get<yreportfrm>();
    showrequest(
        search::drilldown::yearly(6, f.year(), f.settlingday(), cellof(f.flex, f.selectrow, f.selectcol)));
}

// ---- the customized report (codes 7 and 8): the period its grid was built for
void searchfrm::displaygrid_detail_mm_user() {
    if (!forms::loaded<mreportfrm2>()) return;
    const mreportfrm2& f = forms::get<mreportfrm2>();
    showrequest(
        search::drilldown::customized(7, f.builtstart, f.builtend, cellof(f.flex, f.selectrow, f.selectcol)));
}
void searchfrm::displaygrid_detail_mm_user_all() {
    if (!forms::loaded<mreportfrm2>()) return;
    const mreportfrm2& f = forms::get<mreportfrm2>();
    showrequest(
        search::drilldown::customized(8, f.builtstart, f.builtend, cellof(f.flex, f.selectrow, f.selectcol)));
}

// ---- the daily report (codes 9 and 10): the period the report stored, the grid's current row
void searchfrm::displaygrid_detail_mmdd() {
    if (!forms::loaded<yreportfrm3>()) return;
    const yreportfrm3& f = forms::get<yreportfrm3>();
    showrequest(search::drilldown::daily(9, md().detailfromdate, md().detailtodate,
                                         cellof(f.flex, f.flex->row(), f.flex->col())));
}
void searchfrm::displaygrid_detail_mmdd_all() {
    if (!forms::loaded<yreportfrm3>()) return;
    const yreportfrm3& f = forms::get<yreportfrm3>();
    showrequest(search::drilldown::daily(10, md().detailfromdate, md().detailtodate,
                                         cellof(f.flex, f.flex->row(), f.flex->col())));
}

} // namespace gildfern
