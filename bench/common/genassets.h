#pragma once
// Generated asset lists in a settings file: bank accounts with transactions, cards with
// purchases in monthly quotas over 2020-2025 (the quotas due before 2025 settled).
#include "platform/db.h"

namespace gildfern::bench {

struct assetshape {
    int banks = 2000, banktxs = 20000, cards = 200, quotas = 20000;
};

void generateassets(db::connection& settings, const assetshape& shape = {});

} // namespace gildfern::bench
