/*
 * Holds one shared set of hooks, replaced whole by install; without them show does nothing and
 * sortrecent answers true.
 */
#include "search/gui/mainaccess.h"

namespace gildfern::searchmain {

namespace {

hooks& current() {
    static hooks h;
    return h;
}

} // namespace

void install(hooks h) {
    current() = std::move(h);
}

void show() {
    if (current().show) current().show();
}

bool sortrecent() {
    return current().sortrecent ? current().sortrecent() : true;
}

} // namespace gildfern::searchmain
