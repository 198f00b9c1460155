/*
 * Reads, writes and exports the rows of memot. Listing, searching and loading all turn rows into
 * entries through one reader, so a Null content reaches every caller as an absent memo. Saving
 * stamps the row with the caller's time, and the grid and the spreadsheet both show that stamp
 * through the same formatter. The export reads the table afresh, fills a workbook and hands it
 * over.
 */
#include "organizer/notepad.h"

#include "organizer/keywordsearch.h"
#include "platform/cellnames.h"
#include "platform/dates.h"
#include "platform/lineends.h"
#include "platform/sheetlayout.h"

namespace gildfern::organizer {

// The empty part before the first bar is the key column; memocells returns its four values in this
// column order.
const QString memoformat =
    QStringLiteral("|^Num |<Title                                     |<Written date/time        ");

namespace {

// A text cell that keeps the text exactly, a leading "'" of its own included.
QString exact(const QString& t) {
    return QStringLiteral("'") + t;
}

memoentry readmemo(const db::statement& s) {
    memoentry e;
    e.num = s.integer("num");
    e.subname = s.text("subname");
    // Null stays an absent value here, distinct from an empty string.
    if (!s.isnull("Memo")) e.memo = s.text("Memo");
    e.iday = s.text("iday");
    e.itime = s.text("itime");
    return e;
}

std::vector<memoentry> readall(db::statement& s) {
    std::vector<memoentry> out;
    while (s.next())
        out.push_back(readmemo(s));
    return out;
}

} // namespace

std::vector<memoentry> listmemos(db::connection& master) {
    db::statement s = master.prepare(QStringLiteral("SELECT * FROM memot ORDER BY num DESC"));
    return readall(s);
}

std::vector<memoentry> searchmemos(db::connection& master, int kind, const QString& keyword) {
    std::optional<db::statement> s =
        keywordsearch(master, QStringLiteral("memot"), QStringLiteral("num DESC"), kind, keyword);
    // An unknown kind gives an empty list, which the caller cannot tell from a search without
    // matches.
    if (!s) return {};
    return readall(*s);
}

std::optional<memoentry> loadmemo(db::connection& master, std::int64_t num) {
    db::statement s = master.query(QStringLiteral("SELECT * FROM memot WHERE num = ?"), num);
    if (!s.next()) return std::nullopt;
    return readmemo(s);
}

QString memowhen(const memoentry& e) {
    const QDate d = dates::fromymd(e.iday);
    return dates::yymmdd(d) + QLatin1Char(' ') + e.itime + QStringLiteral(" (") + dates::weekdayname(d) +
           QLatin1Char(')');
}

QStringList memocells(const memoentry& e, int r) {
    return {QString::number(e.num), QString::number(r), e.subname, memowhen(e)};
}

std::int64_t savememo(db::connection& master, std::int64_t editnum, const QString& title,
                      const QString& content, const QDateTime& now) {
    // Null and empty strings both count as empty, and both become a null QString, which is stored
    // as Null.
    const QString memo = content.isEmpty() ? QString() : content;
    const QString day = dates::ymd(now.date());
    const QString time = now.time().toString(QStringLiteral("HH:mm"));
    // 0 means "add", so no memo to be rewritten can have the key 0.
    if (editnum == 0) {
        master.exec(QStringLiteral("INSERT INTO memot (subname, Memo, iday, itime) VALUES (?,?,?,?)"), title,
                    memo, day, time);
        // The key is read right after the insert, before another insert on this connection can
        // replace it.
        return master.lastid();
    }
    const int changed = master.exec(
        QStringLiteral("UPDATE memot SET subname = ?, Memo = ?, iday = ?, itime = ? WHERE num = ?"), title,
        memo, day, time, editnum);
    // No row changed means the memo was deleted meanwhile; it is not added again.
    return changed > 0 ? editnum : 0;
}

bool deletememo(db::connection& master, std::int64_t num) {
    return master.exec(QStringLiteral("DELETE FROM memot WHERE num = ?"), num) > 0;
}

void fillmemoexcel(sheet::workbook& wb, const std::vector<memoentry>& rows) {
    using namespace sheet;
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(9);
    int c = 1;
    for (double w : {5.0, 27.0, 46.0, 19.0})
        ws.cell(1, c++).setcolumnwidth(w);
    const char* heads[] = {"Num", "Title", "Content", "written date/time"};
    for (int i = 0; i < 4; ++i)
        ws.settext(1, i + 1, QString::fromLatin1(heads[i]));

    int r = 1;
    for (const memoentry& e : rows) {
        ++r;
        // The running number, not the key: the first memo, on row 2, gets 1.
        ws.setvalue(r, 1, double(r - 1));
        if (!e.subname.isEmpty()) ws.settext(r, 2, exact(e.subname));
        if (e.memo) {
            const QString m = lineends::boxed(*e.memo);
            // Content that is empty once converted leaves its cell unset, as a Null one does.
            if (!m.isEmpty()) ws.settext(r, 3, exact(m));
        }
        ws.settext(r, 4, exact(memowhen(e)));
    }

    // r is now the last row filled: two memos give A1:D3, and an empty list frames only the
    // headers, A1:D1.
    ws.cells(cellrange(1, 1, 4, r))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);
    pagesetup& page = ws.page();
    page.leftmargin = 0.33;
    page.rightmargin = 0.33;
    page.topmargin = 0.5;
    page.bottommargin = 0.49;
}

bool make_memo_excel(db::connection& master) {
    sheet::workbook wb(QStringLiteral("Memo"));
    // Every memo is exported, whatever search the caller is showing.
    fillmemoexcel(wb, listmemos(master));
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::organizer
