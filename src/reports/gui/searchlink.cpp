/*
 * Keeps one function for opening the search window; install replaces it, and open does nothing
 * while it is empty.
 */
#include "reports/gui/searchlink.h"

namespace gildfern::searchlink {

namespace {

std::function<void(form*)>& current() {
    static std::function<void(form*)> opener;
    return opener;
}

} // namespace

void open(form* opener) {
    if (current()) current()(opener);
}

void install(std::function<void(form*)> opener) {
    current() = std::move(opener);
}

} // namespace gildfern::searchlink
