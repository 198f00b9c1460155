#pragma once
// Texts cut to a room so that two different texts of a column never read the same: a cut keeps
// what tells a text apart from the others. A name keeps its characters up to where it differs
// from every other name; a web address or an e-mail leaves out, as "…", the start it shares with
// another (its scheme and "www.", an e-mail's name and "@") and shows what follows. Every cut
// keeps at least its first twelve columns (after the start left out) and ends in "…"; at its
// least, a text that differs from another only far on keeps its first twelve columns and the
// word where it differs ("Property tax…2025" beside "Property tax…2026"). A column is the width of
// a Latin letter: a Hangul syllable or a Chinese character takes two, so a Korean name gives way
// as a Latin one of the same width, not of as many characters. The room and the widths are in
// any unit: pixels on screen, character columns on paper.
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace gildfern::textcut {

constexpr int keepchars = 12; // columns a cut keeps at least: twelve Latin letters, six Hangul syllables
using widthof = std::function<double(const QString&)>;

// The columns a character takes on paper or screen: two for the wide characters of East Asian
// scripts (Hangul, Chinese and Japanese characters, fullwidth forms), none for a combining mark,
// one for the rest.
int columnsof(char32_t c);
// The columns a text takes.
int columns(const QString& text);
// How many characters (UTF-16 units) of the text its first `keep` columns hold: never a character
// split, never one that would pass `keep`.
int charsin(const QString& text, int keep);

// What a text keeps when cut, among the other texts of its column.
struct apart {
    int same = 0;     // characters it shares at its start with another text of the column
    int lead = 0;     // a web address's or e-mail's shared start a cut may leave out; 0: none
    int restsame = 0; // of what follows the lead, the characters it shares with another's
    QString middle;   // its least, cut in the middle, where that is shorter; empty: none
};

// What each of the different texts of a column keeps, over all of them (any order; repeats and
// empty texts allowed), cut to no fewer than `keep` columns.
QHash<QString, apart> aparts(const std::vector<QString>& texts, int keep = keepchars);

// The text as shown in `room`: whole where it fits, else cut with "…" at its end (an address
// with its shared start left out), never shorter than its least: so it may be wider than a room
// narrower than that.
QString cut(const QString& text, const apart& a, double room, const widthof& width, int keep = keepchars);

// The narrowest a text shows: whole, or cut to its first `keep` columns and what tells it
// apart (up to where it differs, or the word where it differs after a "…"), a web address or
// e-mail with its shared start left out. `keep` is the one its apart was made with.
QString least(const QString& text, const apart& a, int keep = keepchars);

// A text in a room narrower than its least (a column whose least was not known, as a long list
// that makes only the texts it shows): "…" and the word where it differs from another, cut at
// its end to the room. Two such texts may read the same: the caller checks.
QString narrow(const QString& text, const apart& a, double room, const widthof& width);

// Every text cut to the room as its column's texts require.
std::vector<QString> cuts(const std::vector<QString>& texts, double room, const widthof& width,
                          int keep = keepchars);

} // namespace gildfern::textcut
