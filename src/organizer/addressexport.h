#pragma once
// The address book's two spreadsheet exports of the addresses its grid shows: a bordered list and
// address labels two to a row. Both take the grid as it stands (row 0 the header texts with their
// blanks, rows 1.. one address each, 11 columns).
#include "platform/sheet.h"

#include <QStringList>
#include <vector>

namespace gildfern::organizer {

extern const QString addresslisttitle; // "Address list"

// Font 9, widths A 4 .. K 19, the title merged and centred over A1:K1 in size 16, grid row r on
// sheet row r + 2 (name and fax kept as text), hairlines on A2:K(rows + 1), landscape A4.
void filladdressexcel(sheet::workbook& wb, const std::vector<QStringList>& gridrows);

// Font 10, widths 41.5, 1.5, 41.5; address i (1..) in column A (odd) or C (even) of pair
// k, rows 5(k - 1) + 1..5: address, name and zip code as text, name and zip centred.
void filllabelexcel(sheet::workbook& wb, const std::vector<QStringList>& gridrows);

// The exports: the workbook written and handed to the spreadsheet program, then "Please save your
// Excel file first, then press OK!", or a message that says what failed. True when handed over.
bool make_address_excel(const std::vector<QStringList>& gridrows);
bool make_label_excel(const std::vector<QStringList>& gridrows);

} // namespace gildfern::organizer
