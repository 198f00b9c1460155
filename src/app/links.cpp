/*
 * Holds the one pointer through which lower windows call up, and the links that answer while it is
 * null. up() hands out the pointer's target or a static unsetlinks, whose methods, leavebook()
 * apart, report their own name through unset(). That runs the installed handler, or else prints to
 * stderr and aborts.
 */
#include "app/links.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace gildfern {

namespace {

links* current = nullptr;

unsetcallhandler& handler() {
    static unsetcallhandler h;
    return h;
}

// A window that reached up before the start wiring ran would otherwise act on nothing.
void unset(const char* call) {
    if (handler()) {
        // A handler that returns lets the calling method go on to its fallback value, such as 0,
        // false or nullopt.
        handler()(call);
        return;
    }
    std::fprintf(stderr, "Gildfern: %s was called before the program's start set the links\n", call);
    std::abort();
}

} // namespace

void unsetlinks::jangbuviewcombo() {
    unset("jangbuviewcombo");
}
void unsetlinks::jangbuviewcombo2() {
    unset("jangbuviewcombo2");
}
void unsetlinks::sbarchang() {
    unset("sbarchang");
}
void unsetlinks::alldisplaycode() {
    unset("alldisplaycode");
}
std::int64_t unsetlinks::editfrmnum() {
    unset("editfrmnum");
    return 0;
}
QLineEdit* unsetlinks::codebox(std::function<void()>&) {
    unset("codebox");
    return nullptr;
}
void unsetlinks::switchbook(int) {
    unset("switchbook");
}
void unsetlinks::setcode(const QString&) {
    unset("setcode");
}
std::optional<maintexts> unsetlinks::readtexts() {
    unset("readtexts");
    return std::nullopt;
}
std::optional<bool> unsetlinks::sortrecent() {
    unset("sortrecent");
    return std::nullopt;
}
void unsetlinks::showmain() {
    unset("showmain");
}
bool unsetlinks::leavebook() {
    return true;
}
void unsetlinks::opensearch(form*) {
    unset("opensearch");
}
bool unsetlinks::isautodue() {
    unset("isautodue");
    return false;
}
void unsetlinks::showautofrmsave() {
    unset("showautofrmsave");
}

links& up() {
    static unsetlinks none;
    return current ? *current : none;
}

// Only the pointer is kept, so the object must outlive its time as the current links; passing the
// returned pointer back restores the earlier state.
links* setlinks(links* l) {
    links* before = current;
    current = l;
    return before;
}

// An empty handler brings back the abort.
unsetcallhandler setunsetcallhandler(unsetcallhandler h) {
    return std::exchange(handler(), std::move(h));
}

} // namespace gildfern
