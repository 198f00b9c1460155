#include "platform/tell.h"

#include "platform/db.h"
#include "platform/msgbox.h"

#include <cstdio>
#include <new>

namespace gildfern {

namespace {

void say(const QString& words, const QString& reason, const char* details) {
    std::fprintf(stderr, "gildfern: %s: %s\n", words.toUtf8().constData(), details);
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
