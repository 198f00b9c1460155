#pragma once
// How a grid's columns share the width of its view. Every column shows its texts whole when
// there is room; when there is not, first each gives up its width above its texts, then the
// text columns give way, but only where that spares the grid a sideways scroll: the columns
// with few or no texts first, then the other text columns, the columns that name the rows
// last; the widest first within each, and none below its least width. A column that does not
// give way is never cut: figures, dates; nor is a number written as text (a phone number with
// its extension, an account number) in any column: cut, it says nothing or something else.
//
// What a wider view shows is never less: no column shows narrower in a wider view. Where the
// columns do not fit even at their least, the grid scrolls sideways, and a scroll that cuts as
// well is the worst of both: the text columns then keep their texts' width up to half the view.
// From the narrowest view that holds every column so, at its least with the texts up to half of
// it, the grid fits without a scroll, and its texts give way only down to what they showed
// there. So a text whole in a narrower view is whole in every wider one: texts wider than half
// that view give way, the others stay whole and the grid scrolls for them while it must.
//
// A report's captions keep, between them, up to half the view whether the grid scrolls or not:
// they are cut to spare a scroll only beyond that share.
#include <QString>
#include <vector>

namespace gildfern::colfit {

// When a text column gives way; a column of numbers never does.
enum order { sparse = 0, plain = 1, numeric = 2, naming = 3 };

struct column {
    int set = 0;        // the width set for it; 0: hidden
    int content = 0;    // the width its title and texts need whole
    int least = 0;      // the least it shows when it gives way (at most content; numbers: content)
    bool gives = false; // a text column: it may show narrower than its texts
    order when = plain;
    bool caption = false; // a report's caption (naming): whole within its share of half the view
};

// The shown width of each column in a view `room` pixels wide; without `fit` (or without
// room) every column shows at its set width or its content's, whichever is wider.
std::vector<int> widths(const std::vector<column>& columns, int room, bool fit);

// The least width each column takes in a view `room` pixels wide: for a text column its own
// least, or its texts' width up to half the view (half the narrowest view that fits the columns
// so, in a wider one), a caption's share of half the view, the content's for any other and for
// numbers.
std::vector<int> leasts(const std::vector<column>& columns, int room);

// The giving order of a text column: the one that names the rows last, one with texts in fewer
// than a quarter of the rows first; one of numbers is marked so and never gives way.
order orderof(bool names, bool numbers, int filled, int rows);

// Whether a cell text is a date ("2026-12-05", "26-12-05", "2026-12-05 10:30" and the like):
// a column of dates is never cut.
bool isdate(const QString& text);

// Whether a cell text is a number written as text: a phone number with its separators
// ("+46 70 123 45 67", "(02) 123-4567"), its extension ("02-1234-5678 ext. 2201"), a word
// before or after it ("Mobile: 010-1234-5678", "010-1234-5678 (work)"), two of them in one
// cell ("010-1234-5678, 02-3456-7890"), an account number ("110-234-567890"). That is: at
// least `minnumberdigits` digits, no character but letters, digits, blanks and + - ( ) . / # , ;
// :, and no more letters than the digits and `labelletters` (a word or two about the number).
// Cut, it says nothing or something else: a grid never cuts such a text, whatever its
// neighbours in the column hold.
constexpr int minnumberdigits = 3;
constexpr int labelletters = 12;
bool isnumber(const QString& text);

} // namespace gildfern::colfit
