/*
 * Stores held items as a JSON array in one file and gives them back once. Writer and reader share
 * the path from file() and the same key names, so a key changed in one must change in the other.
 * Reading consumes the file, after which the returned vector is what holds the items.
 */
#include "ledger/keptitems.h"

#include "platform/privatefiles.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <unistd.h>

namespace gildfern::ledger::keptitems {

QString file(const QString& datafolder) {
    return datafolder + QStringLiteral("/waiting-items.json");
}

bool keep(const QString& datafolder, const std::vector<handed>& items) {
    const QString path = file(datafolder);
    // With nothing to keep, a file that is already absent counts as success.
    if (items.empty()) return !QFile::exists(path) || QFile::remove(path);
    QJsonArray all;
    for (const handed& h : items)
        all.append(QJsonObject{{QStringLiteral("day"), h.day.toString(Qt::ISODate)},
                               {QStringLiteral("item"), h.in.item},
                               {QStringLiteral("income"), h.in.income},
                               {QStringLiteral("expense"), h.in.expense},
                               {QStringLiteral("code"), h.in.code},
                               {QStringLiteral("bookpath"), h.bookpath},
                               {QStringLiteral("bookname"), h.bookname}});
    const QByteArray bytes = QJsonDocument(all).toJson();
    // Written beside it and renamed over it: the file is whole or as it was.
    const QString part = path + QStringLiteral(".part");
    // Clears a part file that an interrupted run may have left.
    QFile::remove(part);
    if (!privatefiles::createfile(part)) return false;
    QFile f(part);
    // ExistingOnly keeps open from creating the file itself, so the one made by createfile is
    // used. flush empties Qt's buffer and fsync then waits for the disk; both must precede the
    // rename, or a crash could leave the final name on incomplete content.
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly) && f.write(bytes) == bytes.size() &&
              f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    // std::rename replaces an existing target, which QFile::rename refuses to do.
    ok = ok && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) QFile::remove(part);
    return ok;
}

std::vector<handed> take(const QString& datafolder) {
    const QString path = file(datafolder);
    const regularfile::smallfile read = regularfile::readsmall(path);
    if (!read.found || !read.fault.isEmpty()) return {};
    QJsonParseError fault{};
    const QJsonDocument doc = QJsonDocument::fromJson(read.bytes, &fault);
    if (fault.error != QJsonParseError::NoError || !doc.isArray()) return {};
    std::vector<handed> out;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        handed h;
        h.day = QDate::fromString(o.value(QStringLiteral("day")).toString(), Qt::ISODate);
        h.in = {o.value(QStringLiteral("item")).toString(), o.value(QStringLiteral("income")).toString(),
                o.value(QStringLiteral("expense")).toString(), o.value(QStringLiteral("code")).toString()};
        h.bookpath = o.value(QStringLiteral("bookpath")).toString();
        h.bookname = o.value(QStringLiteral("bookname")).toString();
        // An element that is no object yields an empty day, which is invalid, and is passed over.
        if (h.day.isValid()) out.push_back(std::move(h));
    }
    QFile::remove(path);
    return out;
}

} // namespace gildfern::ledger::keptitems
