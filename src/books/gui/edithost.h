#pragma once
// What the entry editor needs of the search window when that window opens it (editfrmmode 2):
// the key of the row to edit, the code grid the editor fills while it is open, the switch
// that shows that grid in place of the search options, and the two refills. The search window
// registers itself here when it loads.
#include "platform/gui/flexgrid.h"

#include <QPointer>
#include <cstdint>
#include <functional>

namespace gildfern {

struct searchhost {
    std::function<std::int64_t()> editfrmnum;
    QPointer<flexgrid> flex2;
    // true: show Label9 and flex2 and hide the option frames Frame2..Frame4; false: the reverse.
    std::function<void(bool)> showcodelist;
    std::function<void()> displaygrid;        // the free search again
    std::function<void()> displaygrid_detail; // the report drill-down list again
};

void setsearchhost(searchhost host);
searchhost& currentsearchhost();

} // namespace gildfern
