#include "platform/secret.h"

#include <sodium.h>

namespace gildfern::secret {

namespace {

// The buffer of a string and its room to the end, when it has one of its own on the heap.
template <class S> void overwrite(S& s) {
    auto& d = s.data_ptr();
    if (!d.d_ptr() || !d.data()) return; // static text, or nothing
    const std::size_t n = std::size_t(d.size + d.freeSpaceAtEnd());
    sodium_memzero(d.data(), n * sizeof(*d.data()));
}

} // namespace

void wipe(QString& s) {
    overwrite(s);
    s = QString();
}

void wipe(QByteArray& b) {
    overwrite(b);
    b = QByteArray();
}

void letgo(QString& s) {
    if (s.isDetached()) overwrite(s);
    s = QString();
}

} // namespace gildfern::secret
