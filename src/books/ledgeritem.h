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

// What became of an item the user chose, as it was shown or loaded: still the same, changed
// since by another program, or gone.
enum class asseen { same, changed, gone };
// Rewrites the item only when the book still holds it as it was loaded (its day, item text,
// amounts and code), the check and the write in one transaction; else writes nothing and says
// what became of it.
asseen updateasseen(db::connection& c, const ledgeritem& loaded, const ledgeritem& item);
// What became of a chosen item, in the user's words, followed by what the program did
// (`outcome`); day as "YYYY-MM-DD".
QString notasseen(const QString& item, const QString& day, asseen found, const QString& outcome);

} // namespace gildfern::books
