#include "app/backup.h"

#include "app/config.h"
#include "app/datafiles.h"
#include "app/md.h"
#include "app/onecopy.h"
#include "platform/dbcopy.h"
#include "platform/privatefiles.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace gildfern::backup {

namespace {

namespace fs = std::filesystem;

fs::path native(const QString& p) {
    return fs::path(QFile::encodeName(p).toStdString());
}

bool isjournal(const QString& name) {
    return name.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("-wal"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("-shm"), Qt::CaseInsensitive);
}

bool isdatafile(const QString& name) {
    return name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

// The path as the file system sees it: links and "." or ".." resolved as far as the path
// exists, the rest appended; no trailing separator.
QString resolved(const QString& path) {
    QString head = QFileInfo(path).absoluteFilePath();
    QString rest;
    while (!QFileInfo::exists(head)) {
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) break;
        rest.prepend(head.mid(slash));
        head.truncate(slash);
        if (head.isEmpty()) head = QStringLiteral("/");
    }
    const QString real = QFileInfo(head).canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? head : real) + rest);
}

// One of the two folders is the other or lies inside it.
bool overlap(const QString& a, const QString& b) {
    auto within = [](const QString& inner, const QString& outer) {
        return inner == outer || outer == QLatin1String("/") || inner.startsWith(outer + QLatin1Char('/'));
    };
    return within(a, b) || within(b, a);
}

// A copy goes to a temporary name first and replaces the older one only when it was made whole
// (a data file: when it passed the check), so a failed backup never spoils an earlier good one.
template <class F> bool replacewith(const QString& to, F copy) {
    const QString part = to + QStringLiteral(".part");
    std::error_code ec;
    fs::remove(native(part), ec);
    if (!copy(part)) return false;
    fs::rename(native(part), native(to), ec);
    if (ec) fs::remove(native(part), ec);
    return !ec;
}

bool copydatafile(const QString& from, const QString& to, const QString& key) {
    return replacewith(to, [&](const QString& part) {
        try {
            db::copyfile(from, part, key);
            return true;
        } catch (const db::error&) {
            return false;
        }
    });
}

// Any other file: a private copy.
bool copyplain(const QString& from, const QString& to) {
    return replacewith(to, [&](const QString& part) { return privatefiles::copyfile(from, part); });
}

// A file of the data folder that one of the run's connections holds open although its name no
// longer leads to it (removed, or replaced by another file).
struct heldonly {
    QString relative;
    QString saveas; // where the backup puts it, relative to its data folder
    db::connection* conn;
    QString schema;
    std::uint64_t device, inode; // the file as it was opened
};

// The files held whose names no longer lead to them, in the order of open. Each takes its own
// name in the backup, unless the file now under that name is held by the run as well (a book
// opened again once its file was put back) or an earlier one took it: the file under the name
// is what the run works on, and the copy held goes beside it, as name.removed, name.removed2, ...
std::vector<heldonly> removedunder(const QString& source, const std::vector<db::connection*>& open) {
    std::vector<heldonly> out;
    QStringList current; // names whose file the run holds as it is now
    const QDir folder(QFileInfo(source).absoluteFilePath());
    for (db::connection* c : open) {
        if (!c || !c->isopen()) continue;
        for (const db::connection::watched& w : c->files()) {
            const QString rel =
                QDir::cleanPath(folder.relativeFilePath(QFileInfo(w.path).absoluteFilePath()));
            if (rel == QLatin1String("..") || rel.startsWith(QLatin1String("../")) ||
                QDir::isAbsolutePath(rel))
                continue; // not a file of the data folder
            if (w.stillthere()) {
                current << rel;
                continue;
            }
            // The same file held on two connections is one file.
            if (std::any_of(out.begin(), out.end(), [&](const heldonly& h) {
                    return h.relative == rel && h.device == w.device && h.inode == w.inode;
                }))
                continue;
            out.push_back(
                {rel, QString(), c, w.alias.isEmpty() ? QStringLiteral("main") : w.alias, w.device, w.inode});
        }
    }
    QStringList taken = current; // names in the backup that are spoken for
    for (heldonly& h : out) {
        h.saveas = h.relative;
        // Nor a name that stands in the data folder: the walk copies what is there.
        for (int n = 1; taken.contains(h.saveas) || (h.saveas != h.relative && folder.exists(h.saveas)); ++n)
            h.saveas = h.relative + QStringLiteral(".removed") + (n > 1 ? QString::number(n) : QString());
        taken << h.saveas;
    }
    return out;
}

bool copyheld(const heldonly& h, const QString& to, const QString& key) {
    return replacewith(to, [&](const QString& part) {
        try {
            db::copyopen(*h.conn, h.schema, part, key);
            return true;
        } catch (const db::error&) {
            return false;
        }
    });
}

// live: the data folder itself (resolved), which no copy may write into. skip: the files whose
// names no longer lead to the file the run holds. Only folders and regular files are copied
// (a link to a regular file as that file): a link to a folder is not followed (it may lead back
// up, or anywhere), and a named pipe, a device or a socket is never opened (it may wait for ever
// or feed bytes without end); each of those is named in leftout, with what it is.
void copyfolder(const QString& from, const QString& to, const QString& relative, const QString& key,
                const QString& live, const QStringList& skip, QStringList& failed, QStringList& leftout) {
    const QStringList names = QDir(from).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString rel = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        const QString path = from + QLatin1Char('/') + name;
        const QString dest = to + QLatin1Char('/') + name;
        const regularfile::entry e = regularfile::lookat(path);
        if (!e.link && e.what == regularfile::kind::folder) {
            if (!privatefiles::makefolder(dest) || overlap(resolved(dest), live)) {
                failed << rel;
                continue;
            }
            copyfolder(path, dest, rel, key, live, skip, failed, leftout);
        } else if (isjournal(name)) {
            continue; // belongs to its data file; a stale one would roll back the copy
        } else if (relative.isEmpty() && name == onecopy::lockname()) {
            continue; // the running copy's lock: nothing to keep
        } else if (skip.contains(rel)) {
            continue; // not the file the run holds under this name: that one is taken from the run
        } else if (e.what != regularfile::kind::regular) {
            leftout << rel + QStringLiteral(" (") + regularfile::words(e) + QLatin1Char(')');
        } else if (isdatafile(name) ? !copydatafile(path, dest, key) : !copyplain(path, dest)) {
            failed << rel;
        }
    }
}

} // namespace

QString result::failuretext() const {
    QString t = QStringLiteral("Backup failed!\n\nLocation: ") + target;
    if (!folderfault.isEmpty()) t += QStringLiteral("\n\n") + folderfault;
    if (!failed.isEmpty())
        t += QStringLiteral("\n\nThese files could not be copied or did not pass the check:\n") +
             failed.join(QLatin1Char('\n'));
    if (!lost.isEmpty())
        t += QStringLiteral("\n\nThese files were removed or replaced while Gildfern was running, and they "
                            "could not be copied as Gildfern has them open either:\n") +
             lost.join(QLatin1Char('\n'));
    if (!taken.isEmpty()) t += QStringLiteral("\n\n") + takentext();
    if (!leftout.isEmpty()) t += QStringLiteral("\n\n") + leftouttext();
    return t;
}

QString result::leftouttext() const {
    if (leftout.isEmpty()) return QString();
    return QStringLiteral("These are no files and were not copied:\n") + leftout.join(QLatin1Char('\n'));
}

QString result::takentext() const {
    if (taken.isEmpty()) return QString();
    return QStringLiteral("These files were removed or replaced while Gildfern was running; the backup holds "
                          "them as Gildfern has them open:\n") +
           taken.join(QLatin1Char('\n'));
}

result copydata(const QString& programfolder, const QString& target, const QString& key,
                const std::vector<db::connection*>& open) {
    result r;
    r.target = target;
    const QString source = datafiles::datafolder(programfolder);
    // Known before anything is copied: which files the run holds that their names no longer lead to.
    const std::vector<heldonly> held = removedunder(source, open);
    const bool walk = QFileInfo(source).isDir();
    if (!walk && held.empty()) {
        r.folderfault = QStringLiteral("The data folder ") + source + QStringLiteral(" cannot be read.");
        return r;
    }
    // A target inside the data folder would copy the copy again and again; the program folder
    // (or a folder above it) would have the copies renamed over the live files, leaving no
    // second copy and the open connections on files they can no longer write.
    const QString live = resolved(source);
    const QString data = QDir(target).filePath(QStringLiteral("data"));
    if (overlap(resolved(target), live) || overlap(resolved(data), live)) {
        r.folderfault = QStringLiteral("The backup folder cannot be the data folder ") + source +
                        QStringLiteral(", lie inside it or hold it.");
        return r;
    }
    if (!QFileInfo(target).isDir() && !privatefiles::makefolder(target)) {
        r.folderfault = QStringLiteral("The folder ") + target + QStringLiteral(" cannot be created.");
        return r;
    }
    if (!privatefiles::makefolder(data)) {
        r.folderfault = QStringLiteral("The folder ") + data + QStringLiteral(" cannot be created.");
        return r;
    }
    QStringList skip; // the names a held file takes: what stands under them now is not the run's
    for (const heldonly& h : held)
        if (h.saveas == h.relative) skip << h.relative;
    if (walk) copyfolder(source, data, QString(), key, live, skip, r.failed, r.leftout);
    for (const heldonly& h : held) {
        const QString dest = data + QLatin1Char('/') + h.saveas;
        const QString folder = QFileInfo(dest).path();
        const bool placed =
            (QFileInfo(folder).isDir() || privatefiles::makefolder(folder)) && copyheld(h, dest, key);
        (placed ? r.taken : r.lost) << (h.saveas == h.relative
                                            ? h.relative
                                            : h.relative + QStringLiteral(" (an earlier copy, as ") +
                                                  h.saveas +
                                                  QStringLiteral(
                                                      ": the file now under its name is copied under it)"));
    }
    return r;
}

result copyrun(const QString& target) {
    // Every file the run has open, the book switched away from included.
    return copydata(md().programfolder, target, md().databasekey(), md().openconnections());
}

QStringList heldonlyrun() {
    QStringList out;
    for (const heldonly& h : removedunder(datafiles::datafolder(md().programfolder), md().openconnections()))
        out << h.relative;
    out.removeDuplicates();
    return out;
}

QString userwords(const QString& relative, const QString& programfolder, const std::vector<QString>& names,
                  const std::vector<QString>& files) {
    const QString path = datafiles::datafolder(programfolder) + QLatin1Char('/') + relative;
    for (std::size_t k = 0; k < files.size() && k < names.size(); ++k)
        if (const QString book = datafiles::bookfile(programfolder, files[k]);
            !book.isEmpty() && book == path)
            return QStringLiteral("The account book [") + names[k] + QLatin1Char(']');
    if (path == datafiles::settingsfile(programfolder))
        return QStringLiteral("The settings, the colours, the reminders and the assets");
    if (path == datafiles::masterfile(programfolder))
        return QStringLiteral("The book list, the login password, the calendar, the diary, the note pad and "
                              "the address book");
    if (path == datafiles::templatefile(programfolder))
        return QStringLiteral("The template of a new account book");
    // A book's file whose book is no longer in the list (another program's change): the file is
    // all there is to know it by.
    static const QRegularExpression bookname(
        QRegularExpression::anchoredPattern(QStringLiteral("Ktemp(master[0-9]*)\\.mdb")));
    if (bookname.match(relative).hasMatch())
        return QStringLiteral("An account book no longer in the book list, in the file ") + relative;
    return QStringLiteral("The file ") + relative;
}

QStringList heldonlyrunwords() {
    QStringList out;
    for (const QString& relative : heldonlyrun())
        out << userwords(relative, md().programfolder, md().jangbunames, md().jangbufiles);
    return out;
}

QString defaultfolder(const QString& programfolder) {
    return programfolder + QStringLiteral("/backup");
}

QString exitfolder(db::connection& setup, const QString& programfolder) {
    db::transaction t(setup);
    std::int64_t row = 0;
    bool found = false, isnull = true;
    QString folder;
    {
        db::statement s =
            setup.query(QStringLiteral("SELECT rowid AS id, s9 FROM table2 ORDER BY rowid LIMIT 1"));
        if (s.next()) {
            found = true;
            row = s.integer("id");
            isnull = s.isnull("s9");
            folder = s.text("s9");
        }
    }
    if (!found || isnull) {
        folder = defaultfolder(programfolder);
        if (!found)
            setup.exec(QStringLiteral("INSERT INTO table2 (num, s9) VALUES (0, ?)"), folder);
        else
            setup.exec(QStringLiteral("UPDATE table2 SET s9 = ? WHERE rowid = ?"), folder, row);
    }
    t.commit();
    return folder;
}

void storeexitfolder(db::connection& setup, const QString& folder) {
    db::transaction t(setup);
    const std::int64_t row = setup.scalar(QStringLiteral("SELECT rowid FROM table2 ORDER BY rowid LIMIT 1"));
    if (row != 0)
        setup.exec(QStringLiteral("UPDATE table2 SET num = 0, s9 = ? WHERE rowid = ?"), folder, row);
    else
        setup.exec(QStringLiteral("INSERT INTO table2 (num, s9) VALUES (0, ?)"), folder);
    t.commit();
}

QString menutarget(const QString& picked, const QDate& day) {
    return QDir(picked).filePath(QStringLiteral("backup") + day.toString(QStringLiteral("yy-MM-dd")));
}

QString keynote(const config::settings& s) {
    if (s.databasepassword == config::defaultdatabasepassword()) return QString();
    return QStringLiteral("The copies open only with the database password set in ") + s.file +
           QStringLiteral(" (database/password). Keep that setting: without it they cannot be opened after "
                          "a reinstall.");
}

QString completedtext(const QString& target, const config::settings& s) {
    result r;
    r.target = target;
    return completedtext(r, s);
}

QString completedtext(const result& r, const config::settings& s) {
    QString t = QStringLiteral("Location: ") + r.target + QStringLiteral("\n\nBackup completed!");
    if (!r.taken.isEmpty()) t += QStringLiteral("\n\n") + r.takentext();
    if (!r.leftout.isEmpty()) t += QStringLiteral("\n\n") + r.leftouttext();
    if (const QString note = keynote(s); !note.isEmpty()) t += QStringLiteral("\n\n") + note;
    return t;
}

QString restoretext(const QString& programfolder, const config::settings& s) {
    return QStringLiteral("Restoring backup data\n\n\n") +
           QStringLiteral("1. Exit Gildfern and open your file manager.\n\n") +
           QStringLiteral("2. Delete the folder situated at [") + datafiles::datafolder(programfolder) +
           QStringLiteral("].\n\n") +
           QStringLiteral("3. Copy data folder inside the backup folder(backupYY-MM-DD) to [") +
           programfolder + QStringLiteral("].\n\n") +
           QStringLiteral("Restoring is complete. Now you can execute Gildfern.\n") + [&] {
               const QString note = keynote(s);
               return note.isEmpty() ? QString() : QStringLiteral("\n") + note + QStringLiteral("\n");
           }();
}

} // namespace gildfern::backup
