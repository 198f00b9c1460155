#pragma once
// Real estate and other assets (realinfo): load, the required-field checks, add and rewrite. The
// kind is the position 0..5 in realtypes (overview.h); the two amounts are kept as the text typed;
// an empty optional box is stored as Null.
#include "assets/stockrecords.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace gildfern::assets {

struct realasset {
    std::int64_t idx = 0;
    int gubun = 0;
    QDate chday, phday;
    QString jasanname, souju, realmoney, daemoney, bigo;
};

std::optional<realasset> loadreal(db::connection& setup, std::int64_t idx);
// Box numbers 1, 3 (Text1, Text3).
recordcheck checkreal(const realasset& a);
std::int64_t addreal(db::connection& setup, const realasset& a);
bool updatereal(db::connection& setup, const realasset& a);

} // namespace gildfern::assets
