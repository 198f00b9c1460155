// Every test program makes the process-wide settings the program makes first in its main(), here
// before main() runs (and before any test opens a data file), so that the tests run as it does.
#include "platform/processsettings.h"

namespace {

const bool settled = (gildfern::processsettings(), true);

} // namespace
