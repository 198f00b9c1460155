#pragma once
// The note pad: titled memos in the master file's `memot` with the date and time of their last
// save, listed newest first or by a keyword, and exported to a spreadsheet.
#include "platform/db.h"
#include "platform/sheet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::organizer {

// The list's header format: a hidden key column, Num, Title, Written date/time.
extern const QString memoformat;

struct memoentry {
    std::int64_t num = 0;
    QString subname;
    std::optional<QString> memo;
    QString iday;  // "YYYY-MM-DD"
    QString itime; // "hh:mm"
};

// Every memo, the one added last first.
std::vector<memoentry> listmemos(db::connection& master);

// The memos whose title (kind 1), content (2) or either (3) contains the keyword as typed (letter
// case ignored, no wildcards), the one added last first.
std::vector<memoentry> searchmemos(db::connection& master, int kind, const QString& keyword);

std::optional<memoentry> loadmemo(db::connection& master, std::int64_t num);

// "03-06-04 14:05 (Wed)": the date of `iday` as YY-MM-DD, the time and the weekday.
QString memowhen(const memoentry& e);

// The four grid cells of a memo in row r: key, r, title, date/time.
QStringList memocells(const memoentry& e, int r);

// Adds (editnum 0) or rewrites a memo with the time of the save; an empty content is stored as
// Null. Returns the key, or 0 when the memo to rewrite no longer exists.
std::int64_t savememo(db::connection& master, std::int64_t editnum, const QString& title,
                      const QString& content, const QDateTime& now);

bool deletememo(db::connection& master, std::int64_t num);

// Font 9, widths 5, 27, 46, 19, headers in row 1, memo n on row n + 1 (running number, title,
// content without carriage returns, date/time), hairlines on A1:D(last row), margins.
void fillmemoexcel(sheet::workbook& wb, const std::vector<memoentry>& rows);

// The export of every memo: "Please save your Excel file first, then press OK!" when the workbook
// was handed over, else a message that says what failed.
bool make_memo_excel(db::connection& master);

} // namespace gildfern::organizer
