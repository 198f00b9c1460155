/*
 * Keeps a table from picker mode to code box and writes a picked code into the box of the mode
 * asked for. The table is shared by the whole program and holds guarded pointers, so a destroyed
 * box reads as null and counts as missing.
 */
#include "books/gui/codeboxes.h"

#include "app/links.h"
#include "app/md.h"
#include "books/gui/codeviewfrm.h"
#include "platform/gui/form.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <map>

namespace gildfern {

namespace {

struct registration {
    QPointer<QLineEdit> box;
    std::function<void()> changed;
};

std::map<int, registration>& boxes() {
    static std::map<int, registration> all;
    return all;
}

} // namespace

void registercodebox(int mode, QLineEdit* box, std::function<void()> changed) {
    boxes()[mode] = registration{box, std::move(changed)};
}

QLineEdit* codebox(int mode) {
    auto it = boxes().find(mode);
    return it == boxes().end() ? nullptr : it->second.box.data();
}

bool delivercode(int mode, const QString& code) {
    auto it = boxes().find(mode);
    // Mode 1 can be asked for before its box is registered, so the box is fetched through up() at
    // that moment.
    if (mode == 1 && (it == boxes().end() || !it->second.box)) {
        std::function<void()> changed;
        if (QLineEdit* box = up().codebox(changed)) registercodebox(1, box, std::move(changed));
        // Looked up again because registering may just have added the entry that the first search
        // missed.
        it = boxes().find(mode);
    }
    if (it == boxes().end() || !it->second.box) return false;
    QLineEdit* box = it->second.box;
    if (it->second.changed) {
        std::function<void()> changed = it->second.changed; // the handler may register again
        {
            const QSignalBlocker hold(box);
            box->setText(code);
        }
        changed();
    } else {
        box->setText(code);
    }
    return true;
}

void showcodeview(int mode, QWidget* actionbutton, form* opener) {
    // Set before the picker opens, since the picker delivers to the box of this mode.
    md().codeviewmode = mode;
    if (actionbutton) actionbutton->setFocus();
    forms::showmodal(forms::get<codeviewfrm>(), opener);
}

} // namespace gildfern
