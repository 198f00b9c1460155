#include "app/dataopen.h"

#include "app/md.h"
#include "platform/regularfile.h"

#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace gildfern::dataopen {

const QStringList& mastertables() {
    static const QStringList t{QStringLiteral("jangtable"), QStringLiteral("gagyebu")};
    return t;
}

const QStringList& settingstables() {
    static const QStringList t{QStringLiteral("usercolor1"), QStringLiteral("setupval")};
    return t;
}

const QStringList& booktables() {
    static const QStringList t{QStringLiteral("nayegtable"), QStringLiteral("codekindtable"),
                               QStringLiteral("codesub")};
    return t;
}

namespace {

outcome fromerror(const db::error& e) {
    switch (e.code()) {
    case SQLITE_BUSY:
        return {fault::busy, {}};
    case SQLITE_CORRUPT:
        return {fault::damaged, {}};
    case SQLITE_NOTADB:
        return {fault::otherkey, {}};
    default:
        // The engine's words go to standard error only.
        std::fprintf(stderr, "gildfern: %s\n", e.what());
        if (e.kind() == db::faultkind::full) return {fault::unreadable, QString::fromUtf8(db::diskfull)};
        return {
            fault::unreadable,
            QStringLiteral("Check that the file and its folder may be read and written, then try again.")};
    }
}

} // namespace

namespace {

outcome checkfile(const QString& path) {
    // Told apart without opening it: an open of a named pipe waits for a writer.
    if (const regularfile::kind k = regularfile::at(path);
        k != regularfile::kind::regular && k != regularfile::kind::missing)
        return {fault::notafile, regularfile::words(k)};
    if (!appstate::fileexist(path)) return {fault::missing, {}};
    // An empty file would open as an empty database, and its first write would make it one.
    if (QFileInfo(path).size() == 0) return {fault::empty, {}};
    return {};
}

// Reads whether the tables are there; a file another program holds locked fails here too.
outcome checktables(db::connection& c, const QStringList& tables) {
    try {
        db::statement s =
            c.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? "
                                     "COLLATE NOCASE"));
        for (const QString& t : tables) {
            s.reset();
            s.bind(1, t);
            if (!s.next()) {
                c.close();
                return {fault::damaged, {}};
            }
        }
    } catch (const db::error& e) {
        c.close();
        return fromerror(e);
    }
    return {};
}

} // namespace

outcome open(db::connection& c, const QString& path, const QString& key, const QStringList& tables,
             const std::atomic<bool>* stop) {
    c.close();
    if (const outcome f = checkfile(path); !f.ok()) return f;
    try {
        c.open(path, key, false, stop);
    } catch (const db::error& e) {
        c.close();
        return fromerror(e);
    }
    return checktables(c, tables);
}

std::optional<outcome> reuse(db::connection& c, const QStringList& tables) {
    if (!c.isopen()) return std::nullopt;
    if (!c.stillthere()) {
        c.close();
        return std::nullopt;
    }
    if (const outcome f = checkfile(c.path()); !f.ok()) {
        c.close();
        return f;
    }
    return checktables(c, tables);
}

QString describe(const QString& path, const outcome& o, const config::settings& s) {
    switch (o.what) {
    case fault::none:
        return QString();
    case fault::missing:
        return path + QStringLiteral(" file does not exist.");
    case fault::notafile:
        return path + QStringLiteral(" is ") + o.reason +
               QStringLiteral(", not a data file. Put the data file back under its name.");
    case fault::empty:
        return path + QStringLiteral(" file is empty (0 bytes).");
    case fault::damaged:
        return path + QStringLiteral(" file is a corrupt file.");
    case fault::otherkey: {
        // The file opens under no key the program has: say where its key came from, since a
        // changed or misspelt setting is a likelier cause than damage. gildfern.ini is named only
        // where the run read one.
        const QString head =
            path + QStringLiteral(" file is a corrupt file, or it was made with another database password");
        if (s.keyfromfile)
            return head + QStringLiteral(": database/password in ") + s.file +
                   QStringLiteral(" may not be the key the data was made with.");
        if (!s.file.isEmpty())
            return head + QStringLiteral(": ") + s.file +
                   QStringLiteral(" sets no database/password, and the built-in key may not be the key the "
                                  "data was made with.");
        return head + QLatin1Char('.');
    }
    case fault::busy:
        return path + QStringLiteral(" file is in use by another program. Try again in a moment.");
    case fault::unreadable:
        break;
    }
    return path + QStringLiteral(" file cannot be opened. ") + o.reason;
}

} // namespace gildfern::dataopen
