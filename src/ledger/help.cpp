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

bool openhelp() {
    if (launcher::openfile(helppath())) return true;
    msgbox::ok(QStringLiteral("No program could show the help page.\n\n"
                              "The help is the file %1; please open it with a web browser.")
                   .arg(helppath()));
    return false;
}

bool connecthomepage() {
    if (launcher::openurl(QUrl(homepageaddress))) return true;
    msgbox::ok(QStringLiteral("No program could show the page %1.").arg(homepageaddress));
    return false;
}

} // namespace gildfern::ledger
