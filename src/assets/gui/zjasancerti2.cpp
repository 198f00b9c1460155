/*
 * Binds the shared asset register to the stock family: the base does the work, openeditor supplies
 * the stock editor and done unloads the form.
 */
#include "assets/gui/zjasancerti2.h"

#include "assets/gui/zjasancerti3.h"

namespace gildfern {

zjasancerti2::zjasancerti2() : assetregister(assets::family::stock) {
    setObjectName(QStringLiteral("zjasancerti2"));
}

void zjasancerti2::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasancerti2>(), opener);
}

void zjasancerti2::openeditor() {
    zjasancerti3::showfrom(this);
}

void zjasancerti2::done(int r) {
    assetregister::done(r);
    forms::unload<zjasancerti2>();
}

} // namespace gildfern
