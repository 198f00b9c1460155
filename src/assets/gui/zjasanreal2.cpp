/*
 * Binds the shared asset register to the real-estate family and opens zjasanreal3 over itself when
 * an editor is called for.
 */
#include "assets/gui/zjasanreal2.h"

#include "assets/gui/zjasanreal3.h"

namespace gildfern {

zjasanreal2::zjasanreal2() : assetregister(assets::family::realestate) {
    setObjectName(QStringLiteral("zjasanreal2"));
}

void zjasanreal2::showfrom(form* opener) {
    forms::showmodal(forms::get<zjasanreal2>(), opener);
}

void zjasanreal2::openeditor() {
    zjasanreal3::showfrom(this);
}

// The base finishes closing before the unload.
void zjasanreal2::done(int r) {
    assetregister::done(r);
    forms::unload<zjasanreal2>();
}

} // namespace gildfern
