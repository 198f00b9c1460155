#pragma once
// The keyword search the diary and the note pad share.
#include "platform/db.h"

#include <QString>
#include <optional>

namespace gildfern::organizer {

// "SELECT * FROM <table> WHERE ... ORDER BY <order>" over the title (kind 1), the content (2) or
// either (3), the keyword bound as a plain substring ("%", "_" and "\" match themselves). Nothing
// for another kind. table and order are the callers' constants, never input.
std::optional<db::statement> keywordsearch(db::connection& master, const QString& table, const QString& order,
                                           int kind, const QString& keyword);

} // namespace gildfern::organizer
