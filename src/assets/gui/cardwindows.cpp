/*
 * Gives zjasanfrm the card family's two openers, record window first and register second; each
 * passes its caller on.
 */
#include "assets/gui/cardwindows.h"

#include "assets/gui/zjasancard1.h"
#include "assets/gui/zjasancard2.h"
#include "assets/gui/zjasanfrm.h"

namespace gildfern {

void installcardwindows() {
    zjasanfrm::setwindows(assets::family::card, {[](form* o) { zjasancard1::showfrom(o); },
                                                 [](form* o) { zjasancard2::showfrom(o); }});
}

} // namespace gildfern
