// The program: the splash window with its screen test, the password window, then the main
// window, on the data folder beside the binary.
#include "app/config.h"
#include "app/gui/logo.h"
#include "app/md.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/msgboxwindow.h"
#include "platform/sheetfolder.h"
#include "recurring/gui/installrecurring.h"

#include <QApplication>

using namespace gildfern;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gildfern"));
    md().programfolder = QCoreApplication::applicationDirPath();
    msgbox::installwindowresponder();
    dialogs::installsheetsaver();
    installrecurring();
    // A setting that cannot be read as written would key the files or the first password wrongly.
    if (const QString fault = config::startfault(md().programfolder); !fault.isEmpty()) {
        msgbox::ok(fault);
        return 1;
    }
    sheet::sweepfolders(); // workbooks handed over in earlier runs
    // The splash window's load tests the screen; its activation opens the password window,
    // whose OK shows the main window.
    forms::showmodeless(forms::get<logo>());
    return app.exec();
}
