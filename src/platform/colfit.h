#pragma once
// How a grid's columns share the width of its view, as a register does. Figures, dates and
// numbers written as text (a phone number with its extension, an account number) always show
// whole: cut, they say nothing or something else. The prose columns (items, names, sub lists,
// e-mails, addresses, memos) share what the view leaves after them: when there is no room, first
// each column gives up its width above its texts, then the prose columns give way, the columns
// with few texts first, the one that names the rows last, the widest first within each, each
// down to its least (a dozen characters and "…"); only then does the grid scroll sideways.
// Where everything shows whole, the width to spare goes to the prose columns.
//
// Every column's width grows with the view and never shrinks, so a text whole in a narrower
// view is whole in every wider one.
#include <QString>
#include <vector>

namespace gildfern::colfit {

// When a prose column gives way; a column of numbers never does.
enum order { sparse = 0, plain = 1, numeric = 2, naming = 3 };

struct column {
    int set = 0;        // the width set for it; 0: hidden
    int content = 0;    // the width its title and texts need whole
    int least = 0;      // the least it shows when it gives way (at most content; numbers: content)
    bool gives = false; // a prose column: it may show narrower than its texts
    order when = plain;
};

// The shown width of each column in a view `room` pixels wide; without `fit` (or without
// room) every column shows at its set width or its content's, whichever is wider.
std::vector<int> widths(const std::vector<column>& columns, int room, bool fit);

// The least width each column takes: for a prose column its own least, for any other (and for
// a column of numbers) its content's.
std::vector<int> leasts(const std::vector<column>& columns);

// The giving order of a prose column: the one that names the rows last, one with texts in
// fewer than a quarter of the rows first; one of numbers is marked so and never gives way.
order orderof(bool names, bool numbers, int filled, int rows);

// Whether a cell text is a date ("2026-12-05", "26-12-05", "2026-12-05 10:30" and the like):
// a column of dates is never cut.
bool isdate(const QString& text);

// Whether a cell text is a number written as text, which no grid cuts whatever its neighbours
// in the column hold: a phone number with its separators ("+46 70 123 45 67", "(02) 123-4567"),
// its extension ("02-1234-5678 ext. 2201", "내선 2201"), a word about it ("Mobile: 010-1234-5678"),
// two of them in one cell, an account number ("110-234-567890"). That is: at least
// `minnumberdigits` digits, no character but letters, digits, blanks and + - ( ) . / # , ; :,
// and words only about the number: no more letters than digits, or beside a number of at least
// `longdigits` digits in a row (a phone, an account) no more than its digits and
// `labelletters`, each number with at most one word before it (a label such as "Mobile"), words
// in brackets and an extension's word aside; a phone or account number written with separators
// may have two words before it ("Work phone 02-555-0134", "Mobile Tel. 010-1234-5678") and up
// to two after it (whose it is, where, its bank: "010-1234-5678 Mom", "110-234-567890 Kookmin").
// A letter of a wide script (Hangul, Han, kana) counts as two. Prose that holds a number is not
// one: an address ("123 Main Street"), a date inside a text ("Dentist 2026-12-05"), a sentence
// with an amount ("Gift for mom, 150,000") or a phone among words about something else ("Doctor
// visit, Dr Kim 02-555-0134 ext 12").
constexpr int minnumberdigits = 3;
constexpr int longdigits = 7;
constexpr int labelletters = 12;
bool isnumber(const QString& text);

// Where a text holds numbers (a phone, an account number, a date, an amount): each run of
// digits with the separators it is written with ("+1 (555) 123-4567", "1,150.00"), first and
// one past the last character. A cut that ends inside one shows another number.
struct span {
    int from = 0, to = 0;
    int digits = 0;         // the digits in it
    bool separated = false; // written with a separator between its digits
};
std::vector<span> numberspans(const QString& text);

// A cut of a text (its start, or parts of it between "…") kept from cutting through a number: a
// kept part that ends or starts inside a number reaches to the number's end or start, so every
// number the cut shows shows whole. The cut as given where it cuts through none, or is not a cut
// of the text.
QString keepnumbers(const QString& text, const QString& cut);

} // namespace gildfern::colfit
