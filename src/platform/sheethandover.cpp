// The hand-over of a workbook to the spreadsheet program: written into this user's private
// folder, then opened by the desktop's opener, whose answer is heard as it comes.
#include "platform/launcher.h"
#include "platform/privatefiles.h"
#include "platform/sheet.h"
#include "platform/sheetfolder.h"

#include <QFileInfo>
#include <QUrl>
#include <memory>

namespace gildfern::sheet {

namespace {

std::function<bool(const QString&)>& openerslot() {
    static std::function<bool(const QString&)> f;
    return f;
}

QString& lastfile() {
    static QString path;
    return path;
}

// Done only when the desktop's opener took the file: its answer is heard, not its start, so a
// workbook no program takes is offered for saving instead of left unseen.
void desktopopen(const QString& path, launcher::listener told) {
    launcher::handover(QUrl::fromLocalFile(path), std::move(told));
}

// This user's private folder for written workbooks: mode 0700, held by this run and kept after
// it ends because the spreadsheet program may still have a file open (a later start removes it).
// It is reused only while it is still a folder of this user closed to others (not a link) and
// the one this run holds; otherwise a new one is made.
QString privatefolder(QString* error) {
    static QString folder;
    if (!folder.isEmpty() && privatefiles::isprivatefolder(folder) && isheld(folder)) return folder;
    folder.clear();
    const QString made = makefolder(basefolders().front(), error);
    if (made.isEmpty()) return QString();
    if (!privatefiles::isprivatefolder(made)) {
        if (error) *error = QStringLiteral("The folder %1 could not be made private.").arg(made);
        return QString();
    }
    folder = made;
    return folder;
}

QString filepart(const QString& title) {
    QString out;
    for (QChar ch : title) {
        if (ch.isLetterOrNumber())
            out += ch;
        else if (!out.isEmpty() && !out.endsWith(u'-'))
            out += u'-';
        if (out.size() >= 40) break;
    }
    while (out.endsWith(u'-'))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("sheet") : out;
}

} // namespace

void setopener(std::function<bool(const QString& path)> opener) {
    openerslot() = std::move(opener);
}

QString lastpath() {
    return lastfile();
}

QString write(workbook& wb, QString* error) {
    const QString folder = privatefolder(error);
    if (folder.isEmpty()) return QString();
    static int counter = 0;
    QString path;
    do {
        path = QStringLiteral("%1/gildfern-%2-%3.xlsx").arg(folder, filepart(wb.title())).arg(++counter);
    } while (QFileInfo::exists(path));
    // Noted before it is written, so that a later start removes it even after a run that ended
    // in the middle of writing it; made private here, and the writer keeps that file.
    if (!newfile(path)) {
        if (error) *error = QStringLiteral("No file could be made in the folder %1.").arg(folder);
        return QString();
    }
    if (!wb.save(path, error)) {
        QFile::remove(path); // made just now: only a partial file of ours can be there
        return QString();
    }
    lastfile() = path;
    return path;
}

void open(const QString& path, launcher::listener told) {
    if (const auto& opener = openerslot()) {
        const bool took = opener(path);
        if (told) told(took ? launcher::heard::took : launcher::heard::refused);
        return;
    }
    desktopopen(path, std::move(told));
}

bool show(workbook& wb, QString* error) {
    const QString path = write(wb, error);
    if (path.isEmpty()) return false;
    // Only a refusal heard before open() returns is known here; a later one is not this call's.
    auto refusednow = std::make_shared<int>(0); // 0: answering, 1: refused then, 2: returned
    open(path, [refusednow](launcher::heard h) {
        if (*refusednow == 0 && h == launcher::heard::refused) *refusednow = 1;
    });
    const bool refused = *refusednow == 1;
    *refusednow = 2;
    if (refused) {
        if (error) *error = QStringLiteral("No spreadsheet program could open %1.").arg(path);
        return false;
    }
    return true;
}

} // namespace gildfern::sheet
