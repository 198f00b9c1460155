/*
 * Fills three sets of callbacks through which other windows reach the main window. Each callback
 * looks the window up when it is called, not when it is installed, and without one it does nothing
 * or returns a fallback value.
 */
#include "shell/gui/mainlinks.h"

#include "assets/gui/bookframe.h"
#include "books/gui/mainlink.h"
#include "platform/gui/form.h"
#include "search/gui/mainaccess.h"
#include "shell/gui/main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace gildfern {

namespace {

main* mainwindow() {
    return forms::loaded<main>() ? &forms::get<main>() : nullptr;
}

template <class F> void withmain(F f) {
    if (main* m = mainwindow()) f(*m);
}

} // namespace

void installmainlinks() {
    mainlink::install({
        .jangbuviewcombo = [] { withmain([](main& m) { m.jangbuviewcombo(); }); },
        .jangbuviewcombo2 = [] { withmain([](main& m) { m.jangbuviewcombo2(); }); },
        .displaygrid = [] { withmain([](main& m) { m.displaygrid(); }); },
        .sbarchang = [] { withmain([](main& m) { m.sbarchang(); }); },
        .alldisplaycode = [] { withmain([](main& m) { m.alldisplaycode(); }); },
        .editfrmnum = []() -> std::int64_t {
            return forms::loaded<main>() ? forms::get<main>().editfrmnum : 0;
        },
        .codebox = [](std::function<void()>& changed) -> QLineEdit* {
            main* m = mainwindow();
            if (!m) return nullptr;
            // The callback keeps m itself and does not look the window up again, so it may run
            // only while this window exists. With no window, changed is left as the caller passed
            // it.
            changed = [m] { m->Text4_change(); };
            return m->Text4;
        },
    });

    // Without a main window sortrecent answers true, while sortsnewest below answers false.
    searchmain::install({
        .show = [] { withmain([](main& m) { forms::showmodeless(m); }); },
        .sortrecent = [] { return forms::loaded<main>() ? forms::get<main>().Check1->isChecked() : true; },
    });

    installmainhooks({
        .switchbook =
            [](int i) {
                main* m = mainwindow();
                // Asking for the book already chosen stops here: with position 2 current,
                // switchbook(2) neither empties the text boxes nor opens the book again.
                if (!m || i < 0 || i == m->combojangbu->currentIndex()) return;
                m->combojangbu->setCurrentIndex(i);
                // This does the actual switch, and sets the combo back if leavebook() refuses.
                m->combojangbu_click();
            },
        .setcode = [](const QString& code) { withmain([&](main& m) { m.Text4->setText(code); }); },
        .displaygrid = [] { withmain([](main& m) { m.displaygrid(); }); },
        .readtexts = []() -> std::optional<maintexts> {
            main* m = mainwindow();
            // An empty optional tells a missing window apart from three empty boxes.
            if (!m) return std::nullopt;
            return maintexts{m->Text1->text(), m->Text2->text(), m->Text3->text()};
        },
        .sortsnewest =
            [] {
                main* m = mainwindow();
                return m && m->Check1->isChecked();
            },
    });
}

} // namespace gildfern
