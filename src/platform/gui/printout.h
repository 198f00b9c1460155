#pragma once
// Prints a printdoc on a printer: a fixed-pitch font so that character columns line up, pages
// break where a page is full, each copy is a print job of its own.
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

// The print dialog on the printer; false on Cancel (callers then stop quietly).
bool choose(QPrinter& printer, QWidget* parent);

// Prints the document printer.copyCount() times, each copy a job of its own (in one PDF file
// when the printer writes PDF: each copy starts on a new page). False when the printer could
// not be started.
bool render(QPrinter& printer, const printdoc& doc);

// The whole print: a printer preset to the document's orientation, the print dialog, then the
// copies chosen there in the orientation chosen there. False on Cancel or failure.
bool print(const printdoc& doc, QWidget* parent);

// Prints one copy on the default printer without a dialog, in the document's orientation.
// False when there is no printer or it fails.
bool printdirect(const printdoc& doc);

// Writes the printout to a PDF file on A4 paper.
bool topdf(const printdoc& doc, const QString& path, int copies = 1);

// The fixed-pitch print font at a point size.
QFont font(qreal pointsize);

} // namespace gildfern::printout
