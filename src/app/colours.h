#pragma once
// The user's colour sets (usercolor) with their defaults and their rows in usercolor1, and
// the fixed palette (basecolor). Colours are numbers red + 256 * green + 65536 * blue.
#include "app/md.h"

#include <QString>
#include <optional>
#include <vector>

namespace gildfern::colours {

constexpr colour rgb(int red, int green, int blue) {
    return colour(red & 255) + 256u * colour(green & 255) + 65536u * colour(blue & 255);
}
constexpr int red(colour c) {
    return int(c & 255u);
}
constexpr int green(colour c) {
    return int((c >> 8) & 255u);
}
constexpr int blue(colour c) {
    return int((c >> 16) & 255u);
}

// The three sets, one row of usercolor1 each: "1" general, "2" calendar, "3" assets.
enum class colourset { general, calendar, assets };

struct userentry {
    int entry;        // index in usercolor
    colourset set;    // the tab of the colour window that shows it
    const char* text; // description shown beside it; empty for the calendar's hidden rows
    colour defaultcolour;
};

// The 34 entries in use, in entry order.
const std::vector<userentry>& userentries();
// Default of an entry in use; 0 for any other index.
colour defaultcolor(int entry);

// Where an entry is stored: the row key and the number n of its field "color"n.
struct slot {
    QString row;
    int field;
};
std::optional<slot> slotof(int entry); // nothing for an entry that is not in use

QString rowkey(colourset s);
// The entries of a set in entry order (the calendar set with its hidden 29 and 30).
std::vector<int> setentries(colourset s);

// Fills md().basecolor with the fixed palette.
void fillbasecolor();

// Loads one set from its row of usercolor1 on md().setupconn into md().usercolor; a missing
// row is created with the set's defaults (which the entries then hold).
void loadcolorset(colourset s);
// The same, writing nothing: a missing row leaves the set's defaults in the entries, unstored, and
// returns false.
bool findcolorset(colourset s);

// Stores md().usercolor[entry] in its field at once; an entry not in use stores nothing.
void storecolor(int entry);
// Sets an entry back to its default and stores it.
void resetcolor(int entry);
// Sets every entry of a set back to its default and stores the set's row.
void resetcolorset(colourset s);

} // namespace gildfern::colours
