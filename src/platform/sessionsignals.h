#pragma once
// The end of the session as the program hears it. A logout, a shutdown or a closed terminal sends
// SIGTERM or SIGHUP, and Ctrl+C or Ctrl+\ in the terminal that started the program sends SIGINT or
// SIGQUIT: each by default ends the process at once. A display that goes away makes the toolkit
// exit the process. Either way nothing the run holds would be kept. Here both become calls on the
// interface thread, so that every end of the run goes through the program's own ending.
#include <functional>

namespace gildfern::sessionsignals {

// From here on SIGTERM, SIGHUP, SIGINT and SIGQUIT do not end the process: each is heard on the
// interface thread, as the event loop runs, as a call of `heard` (signals that come while it runs
// are heard once).
// SIGPIPE is ignored, so that a display gone away is told by the toolkit, which then exits the
// process: `gone` is called first, on the interface thread, with everything of the run still
// there (the toolkit's word that its display connection broke is heard as it is given). `lastly`
// runs in the process's exit, whatever called it, when much of the run may have gone already: it
// may only read what was made before install(). Once per process.
void install(std::function<void()> heard, std::function<void()> gone, std::function<void()> lastly);

// Whether a signal was heard and its call is due or running.
bool heard();

} // namespace gildfern::sessionsignals
