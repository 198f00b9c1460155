/*
 * Holds a file's lock through an open transaction on a connection of its own, and shortens the
 * lock wait for a scope, restoring the former value.
 */
#include "support/lockholder.h"

#include "platform/dbwait.h"

namespace gildfern::testkit {

shortbusy::shortbusy(int ms) : before_(db::busytimeout()) {
    db::setbusytimeout(ms);
}

shortbusy::~shortbusy() {
    db::setbusytimeout(before_);
}

lockholder::lockholder(const QString& path, const QString& key, kind k) {
    c_.open(path, key);
    c_.exec(k == kind::all ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
}

lockholder::~lockholder() {
    // An exception leaving a destructor would end the test program.
    try {
        c_.exec(QStringLiteral("ROLLBACK"));
    } catch (const db::error&) {
    }
}

} // namespace gildfern::testkit
