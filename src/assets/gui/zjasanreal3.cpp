/*
 * Binds the shared transaction editor to the real-estate family and names zjasanreal2 as the
 * register it works with.
 */
#include "assets/gui/zjasanreal3.h"

#include "assets/gui/zjasanreal2.h"

namespace gildfern {

zjasanreal3::zjasanreal3() : asseteditor(assets::family::realestate) {
    setObjectName(QStringLiteral("zjasanreal3"));
}

void zjasanreal3::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasanreal3>(), opener);
}

assetregister& zjasanreal3::registerwindow() {
    return forms::get<zjasanreal2>();
}

// Unloads last, once QDialog has finished closing.
void zjasanreal3::done(int r) {
    QDialog::done(r);
    forms::unload<zjasanreal3>();
}

} // namespace gildfern
