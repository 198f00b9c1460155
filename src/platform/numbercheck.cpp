#include "platform/numbercheck.h"

#include "platform/money.h"
#include "platform/msgbox.h"

namespace gildfern {

const QString numbersonly = QStringLiteral("Please use numbers only!");

bool isnumbertext(const QString& text, numberform form) {
    if (text.isEmpty()) return true;
    if (form == numberform::withsign && text.size() == 1 && (text[0] == u'-' || text[0] == u'+')) return true;
    return money::parse(text).has_value();
}

bool numbercheck(const QString& text, numberform form) {
    if (isnumbertext(text, form)) return true;
    msgbox::ok(numbersonly);
    return false;
}

} // namespace gildfern
