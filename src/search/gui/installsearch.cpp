/*
 * Registers a callback that opens the search window modally over the form that asks.
 */
#include "search/gui/installsearch.h"

#include "platform/gui/form.h"
#include "reports/gui/searchlink.h"
#include "search/gui/searchfrm.h"

namespace gildfern {

void installsearch() {
    searchlink::install([](form* opener) { forms::showmodal(forms::get<searchfrm>(), opener); });
}

} // namespace gildfern
