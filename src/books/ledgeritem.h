#pragma once
// One ledger item of the open book, read and rewritten by the entry editor.
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace gildfern::books {

struct ledgeritem {
    std::int64_t idx = 0;
    QDate iday;
    QString item;
    std::optional<money> suip;
    std::optional<money> jichul;
    QString code;
};

std::optional<ledgeritem> loaditem(db::connection& c, std::int64_t idx);
// Rewrites the row of item.idx (an empty item text as Null); false when the row is gone.
bool updateitem(db::connection& c, const ledgeritem& item);

} // namespace gildfern::books
