#pragma once
// Stock accounts (certiinfo): load, the required-field checks, add and rewrite. The two amounts
// are kept as the text typed; an empty optional box is stored as Null.
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace gildfern::assets {

struct stockaccount {
    std::int64_t idx = 0;
    QDate phday;
    QString certioff, accountname, accountnum, soname, chumoney, phmoney, bigo;
};

// The first required box that holds no character at all: its message and its box number (1, 2
// or 6 for Text1, Text2, Text6); an empty message when all are given.
struct recordcheck {
    QString message;
    int box = 0;
    explicit operator bool() const { return !message.isEmpty(); }
};

std::optional<stockaccount> loadstock(db::connection& setup, std::int64_t idx);
recordcheck checkstock(const stockaccount& a);
// Adds the account after the last one in display order; returns its key.
std::int64_t addstock(db::connection& setup, const stockaccount& a);
// Rewrites every field but idx and num; false when the account is gone.
bool updatestock(db::connection& setup, const stockaccount& a);

} // namespace gildfern::assets
