#pragma once
// The records of the five asset families: deleting one with its transactions, exchanging the
// display order of two, and the bank account record itself.
#include "assets/overview.h"
#include "platform/db.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace gildfern::assets {

// The confirmation of a delete: the row's position, for a bank account also its name.
QString deletequestion(family f, const QString& num, const QString& accountname = QString());

// Deletes the record and every transaction of it, in one transaction.
void deleterecord(db::connection& setup, family f, std::int64_t key);

// Exchanges the display order (num) of two records in one transaction; false when either
// record is gone (nothing is written then).
bool swaporder(db::connection& setup, family f, std::int64_t a, std::int64_t b);

// Whether the family has at least one record, and what the user is told when it has none.
bool hasrecords(db::connection& setup, family f);
QString createfirst(family f);

// The next display order of a family: the highest num + 1, or 1 for the first record.
std::int64_t nextnum(db::connection& setup, family f);

// A bank account (bankinfo). Empty texts are stored as Null.
struct bankaccount {
    std::int64_t idx = 0;
    int isuse = 0; // 0 include in the assets, 1 do not
    QString bankname, tongname, name, accountnum, pwd, balday, manday, memo;
};

std::optional<bankaccount> loadbank(db::connection& setup, std::int64_t idx);

// The required fields' check: the first empty one (no character at all) gives its message and
// the number of its box (1..4); empty message when all are given.
struct bankcheck {
    QString message;
    int box = 0;
};
bankcheck checkbank(const bankaccount& a);

// Adds the account with the next display order; returns its key.
std::int64_t addbank(db::connection& setup, const bankaccount& a);
// Rewrites every field but idx and num; false when the account is gone.
bool updatebank(db::connection& setup, const bankaccount& a);

} // namespace gildfern::assets
