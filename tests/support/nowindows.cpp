#include "support/nowindows.h"

#include "app/md.h"
#include "platform/clock.h"
#include "recurring/duerule.h"
#include "support/scripted.h"

namespace gildfern::testkit {

bool nowindows::isautodue() {
    if (recurring::isautodue(md().jangbuconn, clock::today()))
        failtest(QStringLiteral("items are due at a book's opening, but no due list can show: the test "
                                "runs the program's wiring (shell/gui/wiring)"));
    return false;
}

// A local static is built on first use, so it is ready for the initializer below and for callers
// in other files' initializers.
nowindows& defaultlinks() {
    static nowindows l;
    return l;
}

namespace {

const bool installed = [] {
    setunsetcallhandler([](const char* call) {
        failtest(QStringLiteral("%1 reached up with no wiring: the test runs the program's wiring "
                                "(shell/gui/wiring)")
                     .arg(QLatin1String(call)));
    });
    setlinks(&defaultlinks());
    return true;
}();

} // namespace

} // namespace gildfern::testkit
