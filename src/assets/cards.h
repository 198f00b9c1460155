#pragma once
// Card and check accounts (cardinfo): the record with its settling day, demand period and paying
// bank account, its checks and writes, and the link between the demand period's first and last
// day.
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::assets {

// A card or check account. The list fields hold list positions as stored: usey = year - 2001,
// usem 0..11, payday = settling day - 1, payday1/payday3 0 "2 months before", 1 "previous month",
// 2 "this month", payday2/payday4 = day - 1. Empty texts are stored as Null.
struct cardaccount {
    std::int64_t idx = 0;
    int usey = 0, usem = 0, payday = 0, payday1 = 1, payday2 = 0, payday3 = 1, payday4 = 30;
    std::int64_t accountnum = 0; // bankinfo.idx of the paying account
    QDate balday;
    QString cardoff, cardname, cardnum, cardpw, cycnum, limitcard, hyunm, daem, bigo;
};

std::optional<cardaccount> loadcard(db::connection& setup, std::int64_t idx);

// The save's checks in order: company name, name (only the empty text fails), a bank account to
// choose, one chosen (none is when the card's account was deleted). The message is empty when all
// pass; box names the box to focus (1, 2 the texts, 3 the account choice) or 0.
struct cardcheck {
    QString message;
    int box = 0;
};
cardcheck checkcard(const cardaccount& a, bool hasbank, bool bankchosen = true);

// Shown in the account choice of a card whose payment account was deleted.
extern const QString bankgonetext;

// Adds the account with the next display order; returns its key.
std::int64_t addcard(db::connection& setup, const cardaccount& a);
// Rewrites every field but idx and num; false when the account is gone.
bool updatecard(db::connection& setup, const cardaccount& a);

// The demand period ends on the day before it starts: the last-day position for a first-day
// position, and back.
int linkedendday(int startpos);
int linkedstartday(int endpos);

// The limits' number check: empty passes, a number passes, anything else (a lone sign too) fails.
bool islimitnumber(const QString& text);

// ---- Purchases (cardtable)

// What the card choice reads: S the settling day (1..31), e the demand period's end month
// (payday3) and E its end day (1..31).
struct cardsettling {
    int S = 1, e = 1, E = 31;
};
std::optional<cardsettling> readsettling(db::connection& setup, std::int64_t card);

// First settling date of a purchase on `purchase`: the end month of the demand period moves it
// 2, 1 or 0 months on, one more when the day is past the period's end day; day S of that month,
// clamped to the month's end.
QDate settlingdate(const QDate& purchase, const cardsettling& c);

// The settling dates of quotas 1..count: the first `base`, then day D of each following month.
std::vector<QDate> schedule(const QDate& base, int D, int count = 121);

// A purchase as entered; halbu 0 full payment, 1..60 quotas. dates holds the settling date of
// quota i at i - 1 (dates[0] = the settling date shown).
struct purchase {
    std::int64_t cardnum = 0;
    QDate cardday;
    int halbu = 0;
    QString item;
    money payment;
    std::optional<money> charge;
    QString memo; // empty = Null
    std::vector<QDate> dates;
};

// A refused entry: the message and the box (1 payee, 2 payment, 3 charge) to focus.
struct purchasecheck {
    QString message;
    int box = 0;
    explicit operator bool() const { return !message.isEmpty(); }
};
// The save's checks of the payee, payment and charge texts; on success p gets item and amounts.
// A text that is no number (a lone sign) is refused with "Please use numbers only!".
purchasecheck checkpurchase(const QString& payee, const QString& payment, const QString& charge, purchase& p);

// Whether the purchase's shares at `decimals` decimals can be stored: a refusal (box 2 payment,
// 3 charge) when a rounded share would pass the range of an amount.
purchasecheck checkshares(const purchase& p, int decimals);

// The shares of an amount in n quotas: n - 1 equal shares rounded to `decimals` decimals, the last
// the exact remainder, so that they add up to the amount. n = 0 gives the amount itself.
std::vector<money> shares(money amount, int n, int decimals);

// Writes the purchase's rows in one transaction: one row, or one quota row per month; returns the
// group key halnum (the first row's idx), or 0 with nothing written when the card does not exist.
// decimals: the money format's.
std::int64_t savepurchase(db::connection& setup, const purchase& p, int decimals);

} // namespace gildfern::assets
