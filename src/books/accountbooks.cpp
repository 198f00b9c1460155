#include "books/accountbooks.h"

#include "app/datafiles.h"
#include "app/md.h"
#include "platform/dbcopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace gildfern::books {

std::vector<bookentry> readbooks(db::connection& master) {
    std::vector<bookentry> all;
    db::statement s =
        master.query(QStringLiteral("SELECT jangname, FileName, num FROM jangtable ORDER BY bigo ASC"));
    while (s.next())
        all.push_back({s.text(0), s.text(1), s.integer(2)});
    return all;
}

namespace {

QString pf() {
    return md().programfolder;
}

// The names of this program's own steps with a book file: a make copies into "<file>.part" and
// puts it in place once the row is committed; a delete renames the file to "<file>.deleted"
// before the row goes and removes it after. Only such names are ever swept.
const QString partsuffix = QStringLiteral(".part");
const QString deletedsuffix = QStringLiteral(".deleted");

QString copyfailed() {
    return QStringLiteral("The account book file could not be copied. No account book was created.");
}

// The same with what the copy met when the user can act on it: a full disk, or a file locked by
// another program (named as the file's connection names it).
QString copyfailed(const db::error& e) {
    if (e.kind() != db::faultkind::full && e.kind() != db::faultkind::busy) return copyfailed();
    return copyfailed() + QStringLiteral("\n\n") + QString::fromStdString(e.words());
}

bool hasrow(db::connection& m, const QString& filename) {
    return m.scalar(QStringLiteral("SELECT count(*) FROM jangtable WHERE FileName = ?"), filename) != 0;
}

// Finishes what a make or delete of the book filename left, by its row: with the row, the book
// gets its file back (a make that committed, a delete that did not); without it, the marked
// file goes (a make that did not commit, a delete that did). A book file is never removed here.
void settle(db::connection& m, const QString& filename) {
    const QString file = datafiles::bookfile(pf(), filename);
    if (file.isEmpty()) return;
    const bool row = hasrow(m, filename);
    // A copy cut off midway leaves its journal beside the ".part"; without a row both go.
    if (!row) QFile::remove(file + partsuffix + QStringLiteral("-journal"));
    for (const QString& suffix : {partsuffix, deletedsuffix}) {
        const QString marked = file + suffix;
        if (!QFileInfo(marked).isFile()) continue;
        if (!row)
            QFile::remove(marked);
        else if (!QFileInfo::exists(file))
            QFile::rename(marked, file);
        else if (suffix == partsuffix)
            QFile::remove(marked); // the book stands whole; a copy of ours is spare
    }
}

// The first key above every key given out whose file names are all free: a book file that no
// row names (put back by hand, or left by an older version) keeps its name and its contents.
std::int64_t freekey(db::connection& m) {
    std::int64_t n = m.scalar(QStringLiteral(
                         "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'jangtable'), "
                         "0), coalesce((SELECT max(num) FROM jangtable), 0))")) +
                     1;
    for (;; ++n) {
        const QString file = datafiles::bookfile(pf(), QStringLiteral("master") + QString::number(n));
        if (!QFileInfo::exists(file) && !QFileInfo::exists(file + partsuffix) &&
            !QFileInfo::exists(file + deletedsuffix))
            return n;
    }
}

// The new row and its file. The copy is complete (and on the disk) before the row is committed,
// and is put in place after: cut off before the commit, a ".part" without a row is left; after
// it, a row with its ".part". The sweep removes the first and completes the second.
makeoutcome makebook(const QString& source, const QString& name) {
    db::connection& m = md().masterconn;
    makeoutcome out;
    sweepleftovers(m);
    const std::int64_t n = freekey(m);
    const QString filename = QStringLiteral("master") + QString::number(n);
    const QString target = datafiles::bookfile(pf(), filename);
    const QString part = target + partsuffix;
    // A page copy read in one read transaction: a book that another connection writes meanwhile
    // is copied as it stood at one commit, never half-written.
    if (source.isEmpty()) {
        out.message = copyfailed();
        return out;
    }
    try {
        db::copyfile(source, part, md().databasekey());
    } catch (const db::error& e) {
        out.message = copyfailed(e); // nothing of the copy is left
        return out;
    }
    try {
        m.exec(QStringLiteral("INSERT INTO jangtable (num, FileName, jangname, bigo) VALUES (?, ?, ?, ?)"), n,
               filename, name, n);
    } catch (...) {
        try {
            settle(m, filename);
        } catch (const db::error&) {
            // the sweep of the next add, copy or delete settles it
        }
        throw;
    }
    if (!QFile::rename(part, target)) {
        // Undone, so that no row stands without its file.
        try {
            m.exec(QStringLiteral("DELETE FROM jangtable WHERE num = ?"), n);
            settle(m, filename);
        } catch (const db::error&) {
            // the row stays with its ".part", which the next sweep puts in place
        }
        out.message = copyfailed();
        return out;
    }
    out.made = true;
    out.num = n;
    return out;
}

} // namespace

void sweepleftovers(db::connection& master) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(
        QStringLiteral("Ktemp(master[1-9][0-9]{0,17})\\.mdb(\\.part|\\.part-journal|\\.deleted)")));
    for (const QString& f : QDir(datafiles::datafolder(pf())).entryList(QDir::Files)) {
        const QRegularExpressionMatch k = re.match(f);
        if (k.hasMatch()) settle(master, k.captured(1));
    }
}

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
    // The copy reads the book in one read transaction of its own, also while the book is open
    // here: the open book stays open whatever the copy meets.
    return makebook(source, name);
}

deleteresult deletebook(int position, std::int64_t num, const QString& filename) {
    if (position <= 0 || isdefaultbook(filename)) return deleteresult::refused;
    db::connection& m = md().masterconn;
    sweepleftovers(m);
    if (m.scalar(QStringLiteral("SELECT count(*) FROM jangtable WHERE num = ?"), num) == 0)
        return deleteresult::deleted;
    // No path is built from a name that is not "master" + digits: such a row has no file.
    const QString file = datafiles::bookfile(pf(), filename);
    const QString marked = file + deletedsuffix;
    // The file is marked before the row goes and removed after: cut off in between, the mark and
    // the row tell the sweep whether the book stays (the file is renamed back) or goes.
    bool moved = false;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        if (!QFileInfo(file).isFile() || !QFile::rename(file, marked)) return deleteresult::filefailed;
        moved = true;
    }
    try {
        m.exec(QStringLiteral("DELETE FROM jangtable WHERE num = ?"), num);
    } catch (...) {
        if (moved) {
            try {
                settle(m, filename); // the row is still there: its file comes back
            } catch (const db::error&) {
                // left marked; the next sweep puts it back
            }
        }
        throw;
    }
    // The user deleted the book: what the run holds of it goes too (no copy is kept for a file
    // the user removed, nor is its going told as a loss).
    md().forgetbook(file);
    if (moved) QFile::remove(marked); // should this fail, the mark without a row is swept later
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
