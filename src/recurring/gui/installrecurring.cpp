#include "recurring/gui/installrecurring.h"

#include "app/md.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "recurring/duerule.h"
#include "recurring/gui/autofrmsave.h"

namespace gildfern {

void installrecurring() {
    md().isautodue = [] {
        try {
            return recurring::isautodue(md().jangbuconn, clock::today());
        } catch (const std::exception& e) {
            msgbox::ok(QStringLiteral("The pre-registered items could not be checked.\n\n") +
                       QString::fromStdString(e.what()));
            return false;
        }
    };
    md().showautofrmsave = [] { autofrmsave::showdue(); };
}

} // namespace gildfern
