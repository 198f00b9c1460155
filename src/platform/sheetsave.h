#pragma once
// The way out when the spreadsheet program cannot take a written workbook: the user is offered to
// save it where they choose, so that an export is never lost in a private temporary folder.
#include "platform/sheet.h"

#include <QString>
#include <functional>
#include <optional>

namespace gildfern::sheet {

// Asks where to save a workbook: the chosen path, or nothing when the user cancelled. name is the
// suggested file name. The program installs a file dialog; without one the offer ends unsaved.
using saveasker = std::function<std::optional<QString>(const QString& name)>;
void setsaveasker(saveasker ask);

enum class delivery { handedover, saved, failed };

// The message naming the cells whose text was cut (at most 20 by name); empty when none was.
QString cutnotice(const workbook& wb);

// Writes the workbook and hands it to the spreadsheet program without waiting for its answer.
// When a text was cut, the cells are named first (the export goes on). A failed write is said as
// "The Excel file could not be opened: " with what failed. Once the opener took the workbook, or
// still runs after its grace (launcher::openergrace), takenmessage is shown (none when empty).
// When the opener refused it within its grace, the user is offered to save the workbook as a
// .xlsx file where they choose; a refusal, a cancel or a failed copy says that nothing was saved.
// An opener that ran past its grace is never told as a refusal, however it ends. Returns what is known when
// it returns: handedover while the answer is still to come or when it was taken at once; saved or failed when
// the refusal came at once.
delivery deliver(workbook& wb, const QString& takenmessage = QString());

// Copies a written workbook to target, replacing a file there only once the copy is complete.
// False, with the reason, when it could not be written.
bool savecopy(const QString& written, const QString& target, QString* error);

} // namespace gildfern::sheet
