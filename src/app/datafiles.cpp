#include "app/datafiles.h"

#include "app/keptsums.h"
#include "platform/db.h"
#include "platform/privatefiles.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <stdexcept>

namespace gildfern::datafiles {

QString datafolder(const QString& pf) {
    return pf + QStringLiteral("/data");
}
QString settingsfile(const QString& pf) {
    return datafolder(pf) + QStringLiteral("/KVS.mdb");
}
QString masterfile(const QString& pf) {
    return datafolder(pf) + QStringLiteral("/Kmaster.mdb");
}
QString templatefile(const QString& pf) {
    return datafolder(pf) + QStringLiteral("/Ktemp.mdb");
}

bool validbookname(const QString& filename) {
    // Anchored at the very end: "$" alone would also pass a name ending in a line break.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("master[0-9]*")));
    return re.match(filename).hasMatch();
}

QString bookfile(const QString& pf, const QString& filename) {
    if (!validbookname(filename)) return QString();
    return datafolder(pf) + QStringLiteral("/Ktemp") + filename + QStringLiteral(".mdb");
}

namespace {

QString readschema(const QString& schemadir, const QString& name) {
    // The schema is read as any file at start: only a regular file of a text's size, without waiting.
    const QString path = schemadir + QLatin1Char('/') + name;
    const regularfile::smallfile f = regularfile::readsmall(path);
    if (!f.found) throw std::runtime_error("cannot read " + path.toStdString() + ": it does not exist");
    if (!f.fault.isEmpty()) throw std::runtime_error(f.fault.toStdString());
    return QString::fromUtf8(f.bytes);
}

bool makefile(const QString& path, const QString& schema, const QString& key) {
    if (QFileInfo::exists(path)) return false;
    QString tmp = path + QStringLiteral(".part");
    QFile::remove(tmp);
    // Made private before anything is written into it.
    if (!privatefiles::createfile(tmp)) throw std::runtime_error("cannot create " + tmp.toStdString());
    {
        db::connection c;
        c.open(tmp, key, true);
        db::transaction t(c);
        c.script(schema);
        t.commit();
    }
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        throw std::runtime_error("cannot rename to " + path.toStdString());
    }
    return true;
}

} // namespace

QStringList make(const QString& schemadir, const QString& pf, const QString& key) {
    // The data folder is this user's alone, also one an earlier build left open to others.
    if (!QDir().mkpath(pf) || !privatefiles::makefolder(datafolder(pf)))
        throw std::runtime_error("cannot make " + datafolder(pf).toStdString());
    // A book file holds its kept totals from the start, made by the same text that an older book
    // gains them by.
    const QString book =
        readschema(schemadir, QStringLiteral("book.sql")) + QLatin1Char('\n') + booktotals::keptsumsschema();
    const struct {
        QString path;
        QString schema;
    } files[] = {
        {settingsfile(pf), readschema(schemadir, QStringLiteral("settings.sql"))},
        {masterfile(pf), readschema(schemadir, QStringLiteral("master.sql"))},
        {templatefile(pf), book},
        {bookfile(pf, QStringLiteral("master")), book},
    };
    QStringList made;
    for (const auto& f : files)
        if (makefile(f.path, f.schema, key)) made << f.path;
    return made;
}

} // namespace gildfern::datafiles
