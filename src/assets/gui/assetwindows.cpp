/*
 * Gives zjasanfrm a pair of openers for each of three asset families, so the overview can open
 * their windows without naming the classes itself. In each pair the record window comes first and
 * the register second.
 */
#include "assets/gui/assetwindows.h"

#include "assets/gui/zjasancerti1.h"
#include "assets/gui/zjasancerti2.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/gui/zjasaninsur1.h"
#include "assets/gui/zjasaninsur2.h"
#include "assets/gui/zjasanreal1.h"
#include "assets/gui/zjasanreal2.h"

namespace gildfern {

void installassetwindows() {
    using assets::family;
    // The lambdas capture nothing and build no window here; a window is reached when its opener is
    // called with the calling form.
    zjasanfrm::setwindows(family::stock, {[](form* o) { zjasancerti1::showfrom(o); },
                                          [](form* o) { zjasancerti2::showfrom(o); }});
    zjasanfrm::setwindows(family::insurance, {[](form* o) { zjasaninsur1::showfrom(o); },
                                              [](form* o) { zjasaninsur2::showfrom(o); }});
    zjasanfrm::setwindows(family::realestate, {[](form* o) { zjasanreal1::showfrom(o); },
                                               [](form* o) { zjasanreal2::showfrom(o); }});
}

} // namespace gildfern
