#include "books/accountbooks.h"

#include "app/datafiles.h"
#include "app/md.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace gildfern::books {

namespace {

QString pf() {
    return md().programfolder;
}

// Copies source to target under a temporary name, then renames it into place. On failure
// nothing is left at either name (an existing target is never overwritten).
bool copyfile(const QString& source, const QString& target) {
    if (source.isEmpty() || target.isEmpty() || QFileInfo::exists(target)) return false;
    const QString tmp = target + QStringLiteral(".part");
    QFile::remove(tmp);
    if (!QFile::copy(source, tmp)) {
        QFile::remove(tmp);
        return false;
    }
    // A read-only template would otherwise give a read-only book.
    QFile::setPermissions(tmp, QFile::permissions(tmp) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!QFile::rename(tmp, target)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

QString copyfailed() {
    return QStringLiteral("The account book file could not be copied. No account book was created.");
}

// A run cut off between a book file and its row (the program killed, the power gone) leaves a
// file that no row names: a make puts its file in place just before it commits the row, a
// delete removes the file just after it committed the row's removal. Such a file carries a key
// no larger than the next one to be given out, and keys are never reused, so no other book
// can have held that name; it goes, with any temporary of a make. Book files of larger keys
// are not this program's doing and stay.
void sweepleftovers(db::connection& m) {
    static const QRegularExpression re(QStringLiteral("^Ktemp(master([1-9][0-9]{0,17}))\\.mdb(\\.part)?$"));
    const std::int64_t next =
        m.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'jangtable'")) + 1;
    const QDir data(datafiles::datafolder(pf()));
    for (const QString& f : data.entryList(QDir::Files)) {
        const QRegularExpressionMatch k = re.match(f);
        if (!k.hasMatch() || k.captured(2).toLongLong() > next) continue;
        const bool temporary = k.capturedLength(3) > 0;
        if (temporary ||
            m.scalar(QStringLiteral("SELECT count(*) FROM jangtable WHERE FileName = ?"), k.captured(1)) == 0)
            QFile::remove(data.filePath(f));
    }
}

// The new row and its file: the row is committed only once the file stands in place.
makeoutcome makebook(const QString& source, const QString& name) {
    db::connection& m = md().masterconn;
    makeoutcome out;
    sweepleftovers(m);
    db::transaction t(m);
    m.exec(
        QStringLiteral("INSERT INTO jangtable (FileName, jangname, bigo) VALUES ('temp', 'Sample', NULL)"));
    const std::int64_t n = m.lastid();
    const QString filename = QStringLiteral("master") + QString::number(n);
    m.exec(QStringLiteral("UPDATE jangtable SET FileName = ?, jangname = ?, bigo = ? WHERE num = ?"),
           filename, name, n, n);
    const QString target = datafiles::bookfile(pf(), filename);
    if (!copyfile(source, target)) {
        out.message = copyfailed();
        return out; // the row is rolled back
    }
    try {
        t.commit();
    } catch (...) {
        QFile::remove(target);
        throw;
    }
    out.made = true;
    out.num = n;
    return out;
}

} // namespace

nameresult checkname(const std::optional<QString>& answer) {
    if (!answer || answer->isEmpty()) return nameresult::cancelled;
    if (answer->size() > maxbookname) return nameresult::toolong;
    return nameresult::ok;
}

QString toolongmessage() {
    return QStringLiteral("Please type less than 25 characters for the name of the account book.");
}

bool isdefaultbook(const QString& filename) {
    return filename.compare(QStringLiteral("master"), Qt::CaseInsensitive) == 0;
}

makeoutcome addbook(const QString& name) {
    return makebook(datafiles::templatefile(pf()), name);
}

makeoutcome copybook(const QString& sourcefile, const QString& name) {
    const QString source = datafiles::bookfile(pf(), sourcefile);
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        makeoutcome out;
        out.message = copyfailed();
        return out;
    }
    // The file is copied while no connection holds it.
    if (md().jangbuconn.isopen()) md().closejangbu2();
    makeoutcome out;
    try {
        out = makebook(source, name);
    } catch (...) {
        try {
            md().openjangbu();
        } catch (const db::error&) {
        }
        throw;
    }
    try {
        md().openjangbu();
    } catch (const db::error&) {
        out.reopenfailed = true;
    }
    return out;
}

QString reopenmessage() {
    return md().currentbookfile() + QStringLiteral(" file could not be opened again.");
}

deleteresult deletebook(int position, std::int64_t num, const QString& filename) {
    if (position <= 0 || isdefaultbook(filename)) return deleteresult::refused;
    db::connection& m = md().masterconn;
    sweepleftovers(m);
    struct {
        QString jangname;
        std::optional<std::int64_t> bigo;
    } row;
    {
        db::statement s = m.query(QStringLiteral("SELECT jangname, bigo FROM jangtable WHERE num = ?"), num);
        if (!s.next()) return deleteresult::deleted;
        row.jangname = s.text(0);
        if (!s.isnull(1)) row.bigo = s.integer(1);
    }
    // The row goes first and the file after it: cut off in between, a file without a row stays
    // (swept at the next add, copy or delete), never a row without its file.
    m.exec(QStringLiteral("DELETE FROM jangtable WHERE num = ?"), num);
    // No path is built from a name that is not "master" + digits: such a row has no file.
    const QString file = datafiles::bookfile(pf(), filename);
    if (!file.isEmpty() && QFileInfo::exists(file) && !QFile::remove(file)) {
        // The file stays, so its row comes back as it was.
        m.exec(QStringLiteral("INSERT INTO jangtable (num, FileName, jangname, bigo) VALUES (?, ?, ?, ?)"),
               num, filename, row.jangname, row.bigo);
        return deleteresult::filefailed;
    }
    return deleteresult::deleted;
}

QString deletefailedmessage() {
    return QStringLiteral("The account book file could not be deleted. The account book was not deleted.");
}

void renamebook(db::connection& master, std::int64_t num, const QString& name) {
    master.exec(QStringLiteral("UPDATE jangtable SET jangname = ? WHERE num = ?"), name, num);
}

void initializebook(db::connection& book) {
    db::transaction t(book);
    for (const char* table : {"nayegtable", "codekindtable", "codesub", "regtable", "myautoin", "myautode"})
        book.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    t.commit();
}

void swaporder(db::connection& master, std::int64_t num1, std::int64_t num2) {
    auto bigo = [&](std::int64_t num) -> std::optional<std::int64_t> {
        db::statement s = master.query(QStringLiteral("SELECT bigo FROM jangtable WHERE num = ?"), num);
        if (!s.next() || s.isnull(0)) return std::nullopt;
        return s.integer(0);
    };
    db::transaction t(master);
    const auto a = bigo(num1);
    const auto b = bigo(num2);
    master.exec(QStringLiteral("UPDATE jangtable SET bigo = ? WHERE num = ?"), b, num1);
    master.exec(QStringLiteral("UPDATE jangtable SET bigo = ? WHERE num = ?"), a, num2);
    t.commit();
}

} // namespace gildfern::books
