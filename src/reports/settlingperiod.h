#pragma once
// Settling periods: months that begin on the user's settling day instead of the first, the
// balance carried into a date, and the report options kept in the settings file.
#include "platform/db.h"
#include "platform/money.h"
#include "platform/moneysum.h"

#include <QDate>
#include <utility>

namespace gildfern::reports {

// A half-open date range [from, until).
struct period {
    QDate from;
    QDate until;
    QDate last() const { return until.addDays(-1); } // the day shown as its end
};

// Day d of the month, or its last day when the month is shorter; the month carries into the
// year (0 is December of the year before, 13 January of the next).
QDate settlingstart(int year, int month, int day);
// From the start of the month to the start of the next month.
period settlingperiod(int year, int month, int day);

// Income less expense of every ledger item dated before the day, whatever its code.
moneysum carriedbalance(db::connection& book, const QDate& before);
// The same before two days (first <= second), from one read of the items.
std::pair<moneysum, moneysum> carriedbalances(db::connection& book, const QDate& first, const QDate& second);

// The settling day shared by the monthly and the yearly report (usercolor1 row "40"). A missing
// row is added with day 1. A stored value outside 1..31 reads as 1.
int readsettlingday(db::connection& setup);
// Stores the day when the row exists; nothing happens without it.
void storesettlingday(db::connection& setup, int day);

// The "Select to see detail" option of a report window, a field of the single setupval row.
enum class detailoption { monthly, customized, yearly, daily }; // s8, s9, s10, s11
// Ticked or not; a Null value is taken as ticked and stored as 1; without the row: not ticked.
bool readdetailoption(db::connection& setup, detailoption which);
void storedetailoption(db::connection& setup, detailoption which, bool ticked);

} // namespace gildfern::reports
