/*
 * Opens a further connection to the same file another one has open, told by device and inode
 * because a path can come to name a different file.
 */
#include "platform/ownconnection.h"

#include <sqlite3.h>

namespace gildfern::db {

namespace {

bool names(const opening& how, const connection::watched& file) {
    // Inode numbers are unique only within one device, so both must match.
    return file.device == how.device && file.inode == how.inode;
}

[[noreturn]] void notthefile(const opening& how) {
    const filewords words = wordsof(how.path);
    throw error(SQLITE_CANTOPEN, faultkind::gone, "not the file read beside: " + how.path.toStdString(), {},
                words.gone);
}

} // namespace

opening beside(const connection& c, const QString& key) {
    opening how{c.path(), key};
    // With c closed or without files the identity stays 0, and the constructor then skips both
    // checks.
    if (c.isopen())
        if (const std::vector<connection::watched> files = c.files(); !files.empty()) {
            how.device = files.front().device;
            how.inode = files.front().inode;
        }
    return how;
}

ownconnection::ownconnection(const opening& how, const std::atomic<bool>* stop) {
    const bool checked = how.inode != 0;
    if (checked && !connection::watched{QString(), how.path, how.device, how.inode, nullptr}.stillthere())
        notthefile(how);
    c_.onethread(true);
    c_.open(how.path, how.key, false, stop);
    if (!checked) return;
    // The path may have changed its file between the first check and the open, so the file really
    // opened is compared.
    const std::vector<connection::watched> files = c_.files();
    if (files.empty() || !names(how, files.front())) {
        c_.close();
        notthefile(how);
    }
}

} // namespace gildfern::db
