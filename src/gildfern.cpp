// The program: the splash window with its screen test, the password window, then the main
// window, on the data folder beside the binary.
#include "app/config.h"
#include "app/md.h"
#include "app/onecopy.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/msgboxwindow.h"
#include "platform/processsettings.h"
#include "platform/sheetfolder.h"
#include "shell/gui/logo.h"
#include "shell/gui/sessionend.h"
#include "shell/gui/wiring.h"

#include <QApplication>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/resource.h>

using namespace gildfern;

int main(int argc, char** argv) {
    processsettings();
    // The memory of the run holds the database key and the passwords: no core file may carry
    // them to disk, and no other process of this user may read them.
    const rlimit nocore{0, 0};
    setrlimit(RLIMIT_CORE, &nocore);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gildfern"));
    md().programfolder = QCoreApplication::applicationDirPath();
    msgbox::installwindowresponder();
    // Before any data file is opened: a second copy on the same data folder ends here.
    if (!onecopy::startordecline(md().programfolder)) return 1;
    dialogs::installsheetsaver();
    wire();
    hearsessionend();
    // gildfern.ini is read here and only here: a setting that cannot be read as written would key
    // the files or the first password wrongly, and an edit later in the run waits for the next start.
    const config::checked ini = config::readatstart(md().programfolder);
    if (!ini.values) {
        // Said where the program was started from too, as a refused second copy is.
        std::fprintf(stderr, "gildfern: %s\n", qPrintable(ini.fault));
        msgbox::ok(ini.fault);
        return 1;
    }
    config::use(*ini.values);
    sheet::sweepfolders(); // workbooks handed over in earlier runs
    // The splash window's load tests the screen; its activation opens the password window,
    // whose OK shows the main window.
    logo& first = forms::get<logo>();
    if (!programending()) forms::showmodeless(first);
    // An end before the event loop runs (a start-up failure) returns here; every other end
    // leaves the event loop. Either way the program's threads have been joined.
    if (programending()) return endcode();
    return app.exec();
}
