#pragma once
// The card register's list of purchases (one row per purchase group) with what is due up to a
// chosen month, the quota view of one purchase, the deletes, and the quota editor's load and save.
// Every sum is taken from the stored amounts; the money format only shows them.
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::assets {

extern const QString cardlistformat;  // header of the list grid (13 columns)
extern const QString quotagridformat; // header of the quota grid (8 columns)

// The "Until" month list: monthends[k] is the last day of month k + 1 counted from January 2000;
// item j stands for monthends[j + 1]; `selected` is the item of next month.
struct untilmonths {
    std::vector<QDate> monthends;
    QStringList items;
    int selected = -1;
    QDate cutoff(int item) const; // invalid outside the list
};
untilmonths makeuntilmonths(const QDate& today);

// The list of one card up to the cutoff.
struct cardlist {
    std::vector<QStringList> cells;      // rows 1..n, then the total row when n > 0
    std::vector<std::int64_t> listidx;   // representative row's idx of row r at r - 1
    std::vector<std::int64_t> settleidx; // unsettled quotas due by the cutoff, in list order
};
cardlist readcardlist(db::connection& setup, std::int64_t card, const QDate& cutoff, bool notsettled,
                      bool newestfirst, const QString& pattern);

// The quota view of a list row: its representative row's key and whether it is a full payment;
// the amount after settlement runs down from the representative row's stored total.
struct quotaview {
    std::vector<QStringList> cells; // quota rows 1..n, then the total row when n > 0
    std::vector<std::int64_t> keys; // quota i's idx at i - 1
};
quotaview readquotas(db::connection& setup, std::int64_t representative, bool fullpayment,
                     const QString& pattern);

// The delete question of a list row; fromkey: the Delete key's wording.
QString deletepurchasequestion(const QString& num, const QString& division, bool fromkey);
// Deletes an instalment purchase whole (all rows of its group) or one full-payment row.
void deletepurchase(db::connection& setup, std::int64_t representative, bool fullpayment);

// ---- Quota editor

struct quotarow {
    std::int64_t idx = 0, halnum = 0;
    QDate payday, cardday;
    QString item, memo;
    money usemoney, totalm;
    std::optional<money> susum;
    int ispay = 0;
};
std::optional<quotarow> loadquota(db::connection& setup, std::int64_t idx);

struct quotaedit {
    QDate payday, cardday;
    QString item, payment, charge, memo;
    bool unsettle = false;
};
// The editor's checks: payee, payment (box 1, 2), and amounts that are numbers (box 2, 3). With
// the loaded row, also that the purchase's total moved by the change stays in range (box 2).
struct quotacheck {
    QString message;
    int box = 0;
    explicit operator bool() const { return !message.isEmpty(); }
};
quotacheck checkquota(const quotaedit& e, const quotarow* held = nullptr);

// Writes the quota's settling date and shares (and unsettles it on request), and the purchase's
// date, payee, memo and total in every row of the group, moved by the change of the two shares;
// one transaction. `held` is the row the editor loaded. False, with nothing written, when there is
// none or its row no longer exists.
bool savequota(db::connection& setup, const std::optional<quotarow>& held, const quotaedit& e);

} // namespace gildfern::assets
