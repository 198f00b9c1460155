/*
 * Binds the shared asset register to the insurance family and opens zjasaninsur3 over itself when
 * an editor is called for.
 */
#include "assets/gui/zjasaninsur2.h"

#include "assets/gui/zjasaninsur3.h"

namespace gildfern {

zjasaninsur2::zjasaninsur2() : assetregister(assets::family::insurance) {
    setObjectName(QStringLiteral("zjasaninsur2"));
}

void zjasaninsur2::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasaninsur2>(), opener);
}

void zjasaninsur2::openeditor() {
    zjasaninsur3::showfrom(this);
}

// The base finishes closing before the window is unloaded.
void zjasaninsur2::done(int r) {
    assetregister::done(r);
    forms::unload<zjasaninsur2>();
}

} // namespace gildfern
