/*
 * Asks the user for a colour, a folder or a file to save to through Qt's modal dialogs, unless a
 * function kept in this file's shared state answers first; the sheet saver takes the same path, so
 * a save hook answers for it too.
 */
#include "platform/gui/dialogs.h"

#include "platform/sheetsave.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace gildfern::dialogs {

namespace {
colourhook colourcall;
folderhook foldercall;
savehook savecall;
} // namespace

std::optional<QColor> pickcolour(QColor initial, QWidget* parent) {
    if (colourcall) return colourcall(initial);
    const QColor c = QColorDialog::getColor(initial, parent);
    // Cancelling gives an invalid QColor, which must not reach the caller as a choice.
    if (!c.isValid()) return std::nullopt;
    return c;
}

std::optional<QString> pickfolder(QString start, QWidget* parent, const QString& title) {
    if (foldercall) return foldercall(start, title);
    const QString f = QFileDialog::getExistingDirectory(parent, title, start);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

std::optional<QString> pickfilesave(QString start, QWidget* parent, const QString& title,
                                    const QString& filter) {
    // The hook's answer is final, an empty optional included, and it sees neither parent nor
    // filter.
    if (savecall) return savecall(start, title);
    const QString f = QFileDialog::getSaveFileName(parent, title, start, filter);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

void installsheetsaver() {
    sheet::setsaveasker([](const QString& name) {
        // The active window is looked up at each asking, not at installation, when there may be
        // none yet.
        return pickfilesave(QDir::home().filePath(name), QApplication::activeWindow(),
                            QStringLiteral("Save the Excel file"), QStringLiteral("Excel workbook (*.xlsx)"));
    });
}

void setcolourhook(colourhook h) {
    colourcall = std::move(h);
}
void setfolderhook(folderhook h) {
    foldercall = std::move(h);
}
void setsavehook(savehook h) {
    savecall = std::move(h);
}

} // namespace gildfern::dialogs
