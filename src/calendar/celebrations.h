#pragma once
// The celebration-day list: titled days of the year (every year or in one year, weekday or
// holiday) in the master file's memday, listed in the order of entry, added, changed and deleted
// one at a time.
#include "platform/db.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::calendar {

// One stored row; a Null column is nothing.
struct celebration {
    std::int64_t num = 0;
    std::optional<QString> subname, iday, yundo, phyung;
};

// Every row in key order.
std::vector<celebration> readcelebrations(db::connection& master);
std::optional<celebration> readcelebration(db::connection& master, std::int64_t num);

// The list's header format, and the cells of the n-th row (n from 1): the running number, the
// title, the day as stored, "Repeat" or the year, "Holiday" or "Weekday"; a Null column an
// empty cell.
extern const QString celebrationformat;
QStringList celebrationcells(const celebration& c, int n);

// What the entry frame holds.
struct celebrationentry {
    QString title; // as typed
    bool everyyear = true;
    QString year;  // used when not every year
    int month = 1; // 1..12
    int day = 1;   // 1..31, independent of the month
    bool holiday = false;
};

// The first failed check of a save ("Please enter the title!", "Year should be 4 characters!"),
// or nothing.
enum class entryfault { none, title, year };
entryfault checkentry(const celebrationentry& e);
QString faultmessage(entryfault f);

// Adds a row (num nothing) or rewrites the row num; the key written.
std::int64_t savecelebration(db::connection& master, std::optional<std::int64_t> num,
                             const celebrationentry& e);
void deletecelebration(db::connection& master, std::int64_t num);

// The delete confirmation of the n-th row.
QString deletequestion(const QString& running, const QString& title);

} // namespace gildfern::calendar
