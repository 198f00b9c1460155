#pragma once
// The help page beside the program and the maker's home page, opened in the desktop's browser
// (no shell, no temporary file). Failures stay silent: the browser reports a missing page itself.
#include <QString>

namespace gildfern::ledger {

// The maker's home page.
extern const QString homepageaddress;

// The help page: the program folder + "/help/help.htm".
QString helppath();

// Opens the help page in the browser; false when nothing could be started.
bool openhelp();

// Opens the maker's home page in the browser; false when nothing could be started.
bool connecthomepage();

} // namespace gildfern::ledger
