#pragma once
// Prints a printdoc on a printer: a fixed-pitch font so that character columns line up, pages
// break where a page is full, each copy is a print job of its own. A print that printed less than
// was asked tells the user so itself, in one box, so that no caller can leave it unheard; only
// the user's own Cancel in the print dialog passes in silence.
#include "platform/printdoc.h"

#include <QFont>
#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace gildfern::printout {

// Replaces the print dialog: called with the printer instead of showing the dialog, it returns
// true for OK and false for Cancel, and may set the printer up (orientation, copies, a PDF file).
// A print without dialog (printdirect) also hands its printer to the hook. nullptr restores the
// dialog.
void setdialoghook(std::function<bool(QPrinter&)> hook);

// What the user is told when a print found no printer, and when a printer printed nothing.
inline const QString noprinter = QStringLiteral("No printer is installed.");
inline const QString notprinted = QStringLiteral("Nothing was printed: the printer refused the printout.");

// The print dialog on the printer; false on Cancel (callers then stop quietly).
bool choose(QPrinter& printer, QWidget* parent);

// Prints the document printer.copyCount() times, each copy a job of its own (in one PDF file
// when the printer writes PDF: each copy starts on a new page). Gives the copies printed: fewer
// than asked when the printer could not be started or did not take a copy. Tells nobody.
[[nodiscard]] int render(QPrinter& printer, const printdoc& doc);

// The whole print: a printer preset to the document's orientation, the print dialog, then the
// copies chosen there in the orientation chosen there. False on Cancel, or when not every copy
// was printed, which the user has then been told.
bool print(const printdoc& doc, QWidget* parent);

// The copies chosen in the print dialog on `printer` (after choose), as print() prints them: false
// when not every copy was printed, which the user has then been told.
bool printon(QPrinter& printer, const printdoc& doc);

// Prints one copy on the default printer without a dialog, in the document's orientation.
// False when there is no printer or it printed nothing, which the user has then been told.
bool printdirect(const printdoc& doc);

// Writes the printout to a PDF file on A4 paper.
bool topdf(const printdoc& doc, const QString& path, int copies = 1);

// The fixed-pitch print font at a point size.
QFont font(qreal pointsize);

} // namespace gildfern::printout
