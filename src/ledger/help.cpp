/*
 * Hands the local help page and a web address to the desktop's opener, giving each a callback that
 * tells the user when no program took it.
 */
#include "ledger/help.h"

#include "app/md.h"
#include "platform/launcher.h"
#include "platform/msgbox.h"

#include <QUrl>

namespace gildfern::ledger {

const QString homepageaddress = QStringLiteral("https://gildfern.example.org/");

QString helppath() {
    return md().programfolder + QStringLiteral("/help/help.htm");
}

// The refusal is told whenever it comes: the opener is not waited for.
bool openhelp() {
    // The lambda holds its own copy of the path, since it may run after this function has
    // returned.
    return launcher::openfile(helppath(), [path = helppath()] {
        msgbox::ok(QStringLiteral("No program could show the help page.\n\n"
                                  "The help is the file %1; please open it with a web browser.")
                       .arg(path));
    });
}

bool connecthomepage() {
    return launcher::openurl(QUrl(homepageaddress), [] {
        msgbox::ok(QStringLiteral("No program could show the page %1.").arg(homepageaddress));
    });
}

} // namespace gildfern::ledger
