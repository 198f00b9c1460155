#include "platform/gui/controls.h"

#include "platform/gui/datebox.h"

namespace gildfern {

QDateEdit* datepicker(QWidget* parent, const char* name) {
    return named(new datebox(parent), name);
}

} // namespace gildfern
