/*
 * Fills two function slots of md(): one runs recurring::isautodue for today's date and turns an
 * exception into a message and false, the other opens the due list through autofrmsave::showdue.
 */
#include "recurring/gui/installrecurring.h"

#include "app/md.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/tell.h"
#include "recurring/duerule.h"
#include "recurring/gui/autofrmsave.h"

namespace gildfern {

void installrecurring() {
    md().isautodue = [] {
        try {
            return recurring::isautodue(md().jangbuconn, clock::today());
        } catch (const std::exception& e) {
            tell(QStringLiteral("The pre-registered items could not be checked."), e);
            return false;
        }
    };
    md().showautofrmsave = [] { autofrmsave::showdue(); };
}

} // namespace gildfern
