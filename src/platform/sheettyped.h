#pragma once
// What the spreadsheet makes of a text typed into a cell: a number, with the thousands format
// it was written in, or nothing when the text stays text.
#include <QString>
#include <optional>

namespace gildfern::sheet {

struct typednumber {
    double number = 0;
    QString format; // "#,##0" (with its decimals) when the text grouped its thousands; else empty
};

// A number such as "1,234", "-5" or "12.50"; nothing for any other text, and for a text that
// would lose something as a number (leading zeros, more than 15 digits).
std::optional<typednumber> readnumber(const QString& text);

// An amount as a window shows it in the money pattern ("27.10", "1,150.00", "-30"): the number
// with the money format, thousands grouped and as many decimals as the text shows, whether or
// not the text needed a separator; nothing for a text that is not a number, as readnumber.
std::optional<typednumber> readamount(const QString& text);

} // namespace gildfern::sheet
