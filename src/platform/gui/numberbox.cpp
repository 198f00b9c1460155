#include "platform/gui/numberbox.h"

#include <QLineEdit>

namespace gildfern {

void numberbox(QLineEdit* box, numberform form) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box, form](const QString& text) {
        if (numbercheck(text, form)) return;
        box->clear(); // the emptied box passes at once
        box->setFocus();
    });
}

} // namespace gildfern
