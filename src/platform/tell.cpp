#include "platform/tell.h"

#include "platform/db.h"
#include "platform/msgbox.h"

#include <QStringList>
#include <cstdio>
#include <new>

namespace gildfern {

namespace {

// The action under way (tellonce) and the reasons told in it; boxes come from the interface
// thread only.
int actions = 0;
QStringList told;

void say(const QString& words, const QString& reason, const char* details) {
    msgbox::refuseifheld(); // not told now: what failed is done again in the open, and told then
    std::fprintf(stderr, "gildfern: %s: %s\n", words.toUtf8().constData(), details);
    if (actions > 0 && !reason.isEmpty()) {
        if (told.contains(reason)) return;
        told << reason;
    }
    msgbox::ok(reason.isEmpty() ? words : words + QStringLiteral("\n\n") + reason);
}

} // namespace

QString shortreason(const std::exception& e) {
    // The engine's own words mean nothing to the user: its failures are told in the words of
    // what happened to which file.
    if (const auto* d = dynamic_cast<const db::error*>(&e)) return QString::fromStdString(d->words());
    if (dynamic_cast<const std::bad_alloc*>(&e)) return QStringLiteral("There is not enough memory.");
    return QString::fromUtf8(e.what());
}

void tell(const QString& words, const std::exception& e) {
    say(words, shortreason(e), e.what());
}

tellonce::tellonce() {
    ++actions;
}

tellonce::~tellonce() {
    if (--actions == 0) told.clear();
}

void tellcurrent(const QString& words) {
    try {
        throw;
    } catch (const std::exception& e) {
        tell(words, e);
    } catch (...) {
        say(words, QString(), "unknown failure");
    }
}

} // namespace gildfern
