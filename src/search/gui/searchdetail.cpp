// The report drill-down in the search window: searchfrmmode names the member that lists the
// ledger items behind the report cell that was clicked. Each member fills the list through
// showlist() with its own heading; the members come with the report drill-down.
#include "app/md.h"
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

// ---- the members (to be filled in with the report drill-down)
void searchfrm::displaygrid_detail_mm() {}
void searchfrm::displaygrid_detail_yy() {}
void searchfrm::displaygrid_detail_mm_all() {}
void searchfrm::displaygrid_detail_yy_all() {}
void searchfrm::displaygrid_detail_yy_right() {}
void searchfrm::displaygrid_detail_yy_all_right() {}
void searchfrm::displaygrid_detail_mm_user() {}
void searchfrm::displaygrid_detail_mm_user_all() {}
void searchfrm::displaygrid_detail_mmdd() {}
void searchfrm::displaygrid_detail_mmdd_all() {}

} // namespace gildfern
