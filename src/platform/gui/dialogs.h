#pragma once
// The colour and folder dialogs, each behind a hook that tests set to answer without a window.
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace gildfern::dialogs {

// The chosen colour, or nothing when the dialog was cancelled.
std::optional<QColor> pickcolour(QColor initial, QWidget* parent);
// The chosen existing folder, or nothing when the dialog was cancelled. title is the
// dialog's caption.
std::optional<QString> pickfolder(QString start, QWidget* parent, const QString& title = QString());

// The chosen file to save to, or nothing when the dialog was cancelled. start is the suggested
// path, filter the dialog's file types ("Excel workbook (*.xlsx)").
std::optional<QString> pickfilesave(QString start, QWidget* parent, const QString& title,
                                    const QString& filter);

// Lets an export whose workbook no spreadsheet program could open save it through the save
// dialog, starting in the home folder with the suggested name (once, at start-up).
void installsheetsaver();

using colourhook = std::function<std::optional<QColor>(QColor initial)>;
using folderhook = std::function<std::optional<QString>(QString start, QString title)>;
using savehook = std::function<std::optional<QString>(QString start, QString title)>;
// An empty hook restores the dialog.
void setcolourhook(colourhook h);
void setfolderhook(folderhook h);
void setsavehook(savehook h);

} // namespace gildfern::dialogs
