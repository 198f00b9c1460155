/*
 * Decides whether the text of a number box passes and which refusal is shown when it does not.
 * numbercheck() asks isnumbertext(), which relies on money::parse(), and on failure shows what
 * numberrefusal() picks before it returns false.
 */
#include "platform/numbercheck.h"

#include "platform/money.h"
#include "platform/msgbox.h"

#include <QRegularExpression>

namespace gildfern {

const QString numbersonly = QStringLiteral("Please use numbers only!");
// The figure comes from the limit itself and reads 922,337,203,685,477.5807.
const QString toolarge = QStringLiteral("The amount is too large! The largest amount is %1.")
                             .arg(money::largest().format(QStringLiteral("#,##0.0000")));
const QString totaltoolarge = QStringLiteral("The total is too large! The largest amount is %1.")
                                  .arg(money::largest().format(QStringLiteral("#,##0.0000")));

bool beyondrange(const QString& text) {
    // The form money reads, without its range: sign, digits with group marks, decimals.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?[0-9][0-9,]*(\\.[0-9]*)?\\s*$"));
    return number.match(text).hasMatch() && !money::parse(text);
}

QString numberrefusal(const QString& text) {
    return beyondrange(text) ? toolarge : numbersonly;
}

bool isnumbertext(const QString& text, numberform form) {
    if (text.isEmpty()) return true;
    // money::parse() refuses a lone sign, so it is let through here; with a blank beside it the
    // size test fails and it is refused.
    if (form == numberform::withsign && text.size() == 1 && (text[0] == u'-' || text[0] == u'+')) return true;
    return money::parse(text).has_value();
}

bool numbercheck(const QString& text, numberform form) {
    if (isnumbertext(text, form)) return true;
    msgbox::ok(numberrefusal(text));
    return false;
}

} // namespace gildfern
