#include "platform/gui/controls.h"

#include <QDateEdit>

namespace gildfern {

QDateEdit* datepicker(QWidget* parent, const char* name) {
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace gildfern
