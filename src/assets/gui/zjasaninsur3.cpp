/*
 * Binds the shared transaction editor to the insurance family and names zjasaninsur2 as the
 * register it works with.
 */
#include "assets/gui/zjasaninsur3.h"

#include "assets/gui/zjasaninsur2.h"

namespace gildfern {

zjasaninsur3::zjasaninsur3() : asseteditor(assets::family::insurance) {
    setObjectName(QStringLiteral("zjasaninsur3"));
}

void zjasaninsur3::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasaninsur3>(), opener);
}

assetregister& zjasaninsur3::registerwindow() {
    return forms::get<zjasaninsur2>();
}

// Unloads last, once QDialog has finished closing.
void zjasaninsur3::done(int r) {
    QDialog::done(r);
    forms::unload<zjasaninsur3>();
}

} // namespace gildfern
