/*
 * Keeps one set of callbacks for the whole program and forwards each call to the matching one. An
 * empty callback makes its call a no-op, a key of 0 or a null box.
 */
#include "books/gui/mainlink.h"

namespace gildfern::mainlink {

namespace {

hooks& current() {
    static hooks h;
    return h;
}

void call(const std::function<void()>& f) {
    if (f) f();
}

} // namespace

// Replaces the whole set, so a callback left empty in h also removes the one installed before.
void install(hooks h) {
    current() = std::move(h);
}

void jangbuviewcombo() {
    call(current().jangbuviewcombo);
}
void jangbuviewcombo2() {
    call(current().jangbuviewcombo2);
}
void displaygrid() {
    call(current().displaygrid);
}
void sbarchang() {
    call(current().sbarchang);
}
void alldisplaycode() {
    call(current().alldisplaycode);
}

std::int64_t editfrmnum() {
    return current().editfrmnum ? current().editfrmnum() : 0;
}

QLineEdit* codebox(std::function<void()>& changed) {
    return current().codebox ? current().codebox(changed) : nullptr;
}

} // namespace gildfern::mainlink
