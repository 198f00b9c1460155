#include "search/gui/mainaccess.h"

#include "ledger/gui/main.h"
#include "platform/gui/form.h"

#include <QCheckBox>

namespace gildfern::searchmain {

void show() {
    if (forms::loaded<main>()) forms::showmodeless(forms::get<main>());
}

bool sortrecent() {
    return forms::loaded<main>() ? forms::get<main>().Check1->isChecked() : true;
}

} // namespace gildfern::searchmain
