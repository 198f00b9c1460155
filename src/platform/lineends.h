#pragma once
// Line ends of stored memo texts. Stored memos separate their lines with CR LF; text boxes and
// spreadsheet cells use LF alone. Readers accept either, so rows written with LF stay readable.
#include <QString>

namespace gildfern::lineends {

// The text with every line ending in CR LF (a lone LF or a CR LF alike), as it is stored.
QString stored(const QString& text);

// The text with its carriage returns dropped: the lines as a box or a sheet cell shows them.
QString boxed(const QString& text);

// The text on one line: carriage returns dropped and each line feed a blank.
QString oneline(const QString& text);

} // namespace gildfern::lineends
