#include "books/gui/mainlink.h"

#include "platform/gui/form.h"
#include "shell/gui/main.h"

namespace gildfern::mainlink {

namespace {

template <class F> void withmain(F f) {
    if (forms::loaded<main>()) f(forms::get<main>());
}

} // namespace

void jangbuviewcombo() {
    withmain([](main& m) { m.jangbuviewcombo(); });
}
void jangbuviewcombo2() {
    withmain([](main& m) { m.jangbuviewcombo2(); });
}
void displaygrid() {
    withmain([](main& m) { m.displaygrid(); });
}
void sbarchang() {
    withmain([](main& m) { m.sbarchang(); });
}
void alldisplaycode() {
    withmain([](main& m) { m.alldisplaycode(); });
}

std::int64_t editfrmnum() {
    return forms::loaded<main>() ? forms::get<main>().editfrmnum : 0;
}

QLineEdit* codebox(std::function<void()>& changed) {
    if (!forms::loaded<main>()) return nullptr;
    main& m = forms::get<main>();
    changed = [&m] { m.Text4_change(); };
    return m.Text4;
}

} // namespace gildfern::mainlink
