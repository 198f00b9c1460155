#pragma once
// The check every number box runs on each change of its text. The signed form (amounts of
// ledger items and transactions) lets a lone "+" or "-" pass, a sign typed before the digits;
// the plain form (record amounts, search amounts, years) does not. A number is what money
// parses, so whatever passes (apart from a lone sign) can be stored.
#include <QString>

namespace gildfern {

enum class numberform { withsign, plain };

// "Please use numbers only!"
extern const QString numbersonly;
// The refusal of a number beyond the largest storable amount, naming that amount.
extern const QString toolarge;
// The refusal of a save whose sum or difference of amounts would pass the largest amount.
extern const QString totaltoolarge;

// True for a well-formed number beyond the range of an amount.
bool beyondrange(const QString& text);
// Why a text is no amount: `toolarge` for a well-formed number beyond the range, else
// `numbersonly`.
QString numberrefusal(const QString& text);

// True when the text passes: empty, a number, or (signed form) a lone "+" or "-".
bool isnumbertext(const QString& text, numberform form);

// The check of one change: true when the text passes; otherwise shows numberrefusal(text)
// and returns false, and the caller empties the box and gives it the focus.
bool numbercheck(const QString& text, numberform form);

} // namespace gildfern
