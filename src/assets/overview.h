#pragma once
// The asset overview's content: the five lists (bank, card and check, stock, insurance, real
// estate and others) with the record key of each row, and the totals of assets, liabilities and
// net assets. Every amount is summed from the stored values.
#include "platform/db.h"
#include "platform/money.h"
#include "platform/moneysum.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace gildfern::assets {

enum class family { bank = 1, card = 2, stock = 3, insurance = 4, realestate = 5 };

// Header format strings of flex1..flex5.
extern const std::array<QString, 5> listformats;
// Type names of realinfo.gubun 0..5.
extern const std::array<QString, 6> realtypes;

// One list row: the eight cells as shown (column 0 the position) and the record key.
struct listrow {
    QStringList cells;
    std::int64_t idx = 0;
};

struct overview {
    std::array<std::vector<listrow>, 5> lists; // index = family - 1
    // Totals of stored amounts may pass the range of one amount; they show as "Out of range".
    moneysum deposit, stock, realestate, otherassets; // line 1
    moneysum loan, cardcheck, otherliabilities;       // line 2
    moneysum totalassets() const { return deposit + stock + realestate + otherassets; }
    moneysum totalliabilities() const { return loan + cardcheck + otherliabilities; }
    moneysum nominal() const { return totalassets() - totalliabilities(); }
    // tmoney1..tmoney10 as the totals panel shows them.
    std::array<QString, 10> boxes(const QString& pattern) const;
};

// A memo on one line: carriage returns removed, line feeds shown as one blank.
QString oneline(const QString& memo);

// The card's next settling date: day payday0 + 1 of this month (clamped to the month's end), or
// of the next month when that day is already past.
QDate nextsettling(int payday0, const QDate& today);

// What a card still owes. outstanding: every purchase with an unsettled quota (its total as its
// newest row holds it), less what of it was settled; due: the unsettled quotas (charges included)
// whose settling date is on or before the last day of the settling month.
struct cardowed {
    moneysum outstanding;
    moneysum due;
};

// Reads all five lists and the totals (an account's balance: its deposits less its payments),
// each list in display order (num, then key). A fixed number of statements for any number of
// records and transactions.
overview readoverview(db::connection& setup, const QString& pattern, const QDate& today);

} // namespace gildfern::assets
