/*
 * Binds the shared asset editor to the stock family, with zjasancerti2 as its register window;
 * done closes the dialog before unloading the form.
 */
#include "assets/gui/zjasancerti3.h"

#include "assets/gui/zjasancerti2.h"

namespace gildfern {

zjasancerti3::zjasancerti3() : asseteditor(assets::family::stock) {
    setObjectName(QStringLiteral("zjasancerti3"));
}

void zjasancerti3::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasancerti3>(), opener);
}

assetregister& zjasancerti3::registerwindow() {
    return forms::get<zjasancerti2>();
}

void zjasancerti3::done(int r) {
    QDialog::done(r);
    forms::unload<zjasancerti3>();
}

} // namespace gildfern
