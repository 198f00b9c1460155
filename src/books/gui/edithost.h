#pragma once
// What the entry editor needs of the search window when that window opens it (editfrmmode 2):
// the key of the row to edit, the code grid the editor fills while it is open, the switch
// that shows that grid in place of the search options, and the two refills. The search window
// registers itself here when it loads. Also the question both ledger item lists (the main
// window's and the search window's) ask before an item is deleted.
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

// The keys of a ledger item list: Enter runs edit, Delete runs del, each with the key swallowed
// by the grid; other keys do nothing.
void itemlistkey(flexgrid* g, int key, const std::function<void()>& edit, const std::function<void()>& del);

// Asks (OK/Cancel, title "Delete") about the item of a grid row whose first three columns are
// its Num, Date and Item; true when OK was chosen.
bool confirmitemdelete(const flexgrid* g, int row);
// The same about an item taken from a list before the question.
bool confirmitemdelete(const QString& num, const QString& date, const QString& item);

} // namespace gildfern
