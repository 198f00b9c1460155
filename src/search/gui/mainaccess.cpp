#include "search/gui/mainaccess.h"

#include "platform/gui/form.h"
#include "shell/gui/main.h"

#include <QCheckBox>

namespace gildfern::searchmain {

void show() {
    if (forms::loaded<main>()) forms::showmodeless(forms::get<main>());
}

bool sortrecent() {
    return forms::loaded<main>() ? forms::get<main>().Check1->isChecked() : true;
}

} // namespace gildfern::searchmain
