#pragma once
// The help page beside the program and the maker's home page, opened in the desktop's browser
// (no shell, no temporary file). When no program took the page (none could be started, or the
// desktop's opener found none for it, also long after) the user is told, and for the help where its file
// lies, so that the only help can still be read; a missing page the browser reports.
#include <QString>

namespace gildfern::ledger {

// The maker's home page.
extern const QString homepageaddress;

// The help page: the program folder + "/help/help.htm".
QString helppath();

// Opens the help page in the browser without waiting for it; when no program took it the user is
// told where the help file is, at once (then false) or when the refusal comes.
bool openhelp();

// Opens the maker's home page in the browser without waiting for it; when no program took it the
// user is told, at once (then false) or when the refusal comes.
bool connecthomepage();

} // namespace gildfern::ledger
