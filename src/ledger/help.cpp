#include "ledger/help.h"

#include "app/md.h"
#include "platform/launcher.h"

#include <QUrl>

namespace gildfern::ledger {

const QString homepageaddress = QStringLiteral("https://gildfern.example.org/");

QString helppath() {
    return md().programfolder + QStringLiteral("/help/help.htm");
}

bool openhelp() {
    return launcher::openfile(helppath());
}

bool connecthomepage() {
    return launcher::openurl(QUrl(homepageaddress));
}

} // namespace gildfern::ledger
