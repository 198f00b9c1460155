#pragma once
// The address book: its ten renamable column titles (settings row "41"), the listing of the
// `address` table in name order or by a keyword in one column, and the reading, saving and
// deleting of one address.
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::organizer {

constexpr int naddressfields = 10;
// The most characters a name takes in the entry window.
constexpr int namechars = 15;

// Title n of the list is titles[n - 1].
using addresstitles = std::array<QString, naddressfields>;

// "Name", "Cell Phone", "Phone 1", "Phone 2", "Fax", "E-mail", "Homepage", "Address",
// "Zip code", "Memo".
const addresstitles& defaulttitles();

// The fields of `address` shown in list columns 1..10, in that order.
extern const char* const addressfields[naddressfields];

// Reads the titles from row "41" of usercolor1; a missing row is created with the defaults.
addresstitles loadtitles(db::connection& setup);

// The refusal of a new title n (1..10): empty when the answer is accepted, else the message.
QString checktitle(int n, const QString& answer);

// Stores title n (1..10) in row "41" (made with the defaults first when it is missing).
void savetitle(db::connection& setup, int n, const QString& answer);

// The list's header format: "^Num  |<" title 1, blanks, "|<" title 2 ... title 10, blanks.
QString addressformat(const addresstitles& t);

// The header texts of a format string with their trailing blanks, the alignment mark removed.
QStringList formatheaders(const QString& format);

struct address {
    std::int64_t num = 0;
    std::array<std::optional<QString>, naddressfields> fields; // Null fields stay empty
};

// Every address in name order (item 0), or those whose field of list column `item` (1..10)
// contains the keyword; "%" and "_" in the keyword act as wildcards, letter case is ignored and a
// Null field never matches.
std::vector<address> listaddresses(db::connection& master, int item = 0, const QString& keyword = {});

// The grid cells of an address shown in row r: r, the nine fields, the memo on one line.
QStringList addresscells(const address& a, int r);

std::optional<address> loadaddress(db::connection& master, std::int64_t num);

// The entry window's one check: the empty-name message (naming title 1), or empty.
QString checkaddress(const std::array<QString, naddressfields>& boxes, const QString& title1);

// Adds (editnum 0) or rewrites the address; an empty box is stored as Null. Returns the key, or 0
// when the address to rewrite no longer exists.
std::int64_t saveaddress(db::connection& master, std::int64_t editnum,
                         const std::array<QString, naddressfields>& boxes);

// Deletes one address; false when it was not there.
bool deleteaddress(db::connection& master, std::int64_t num);

} // namespace gildfern::organizer
