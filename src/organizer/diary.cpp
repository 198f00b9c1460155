/*
 * Reads, writes, lists and exports the rows of `ilgit`. Each query's rows pass through readentry,
 * which makes a diaryentry of them; diarycells then turns an entry into grid texts, and
 * filldiaryexcel turns a list of entries into sheet rows. The month list and the export share one
 * condition on which rows count, while the keyword search takes its statement from keywordsearch.
 * Nothing is remembered between calls: the caller passes the connection and the day it stands on.
 */
#include "organizer/diary.h"

#include "organizer/keywordsearch.h"
#include "platform/cellnames.h"
#include "platform/dates.h"
#include "platform/lineends.h"
#include "platform/sheetlayout.h"
#include "platform/sheetsave.h"

namespace gildfern::organizer {

// Each "|" starts a column and "<" aligns it left. The empty text before the first "|" heads the
// key column, so the four columns match the four cells of diarycells in order.
const QString diaryformat = QStringLiteral(
    "|<Date               |<Weather             |<Title                                            ");
const QString diarysearchtitle = QStringLiteral("List of diary search result");

namespace {

// A text cell that keeps the text exactly, a leading "'" of its own included.
QString exact(const QString& t) {
    // A spreadsheet takes one leading apostrophe as the mark of a text cell and hides it: "'90s"
    // goes out as "''90s" and shows as "'90s", and "=1+1" stays text.
    return QStringLiteral("'") + t;
}

const char* const weathers[9] = {"Clear",           "Covered", "Foggy",        "Shower", "Rain",
                                 "Rain then clear", "Snow",    "Rain or Snow", "Thunder"};

// The brackets are needed: diarymonth appends this after two ANDs, and without them a row with a
// Memo would match whatever its date.
const QString listed = QStringLiteral("(subname IS NOT NULL OR Memo IS NOT NULL)");

// A NULL title, text or weather stays nullopt, so callers can tell it from an empty text or a
// number.
diaryentry readentry(const db::statement& s) {
    diaryentry e;
    e.iday = s.date("iday");
    if (!s.isnull("subname")) e.subname = s.text("subname");
    if (!s.isnull("Memo")) e.memo = s.text("Memo");
    if (!s.isnull("nalssi")) e.nalssi = int(s.integer("nalssi"));
    return e;
}

std::vector<diaryentry> readall(db::statement& s) {
    std::vector<diaryentry> out;
    while (s.next())
        out.push_back(readentry(s));
    return out;
}

} // namespace

QString weathername(std::optional<int> n) {
    // The range is tested before the lookup because the array counts from 0: 1 reads weathers[0],
    // 9 reads weathers[8].
    if (!n || *n < 1 || *n > 9) return QString();
    return QString::fromLatin1(weathers[*n - 1]);
}

std::optional<diaryentry> loaddiary(db::connection& master, const QDate& day) {
    db::statement s =
        master.query(QStringLiteral("SELECT * FROM ilgit WHERE iday = ? ORDER BY num LIMIT 1"), day);
    if (!s.next()) return std::nullopt;
    return readentry(s);
}

std::vector<diaryentry> diarymonth(db::connection& master, const QDate& anyday) {
    // Both bounds belong to the month: any day of February 2024 gives the 1st and the 29th. num
    // DESC settles the order of several entries on one day.
    db::statement s = master.query(QStringLiteral("SELECT * FROM ilgit WHERE iday >= ? AND iday <= ? AND ") +
                                       listed + QStringLiteral(" ORDER BY iday DESC, num DESC"),
                                   monthfirst(anyday), monthlast(anyday));
    return readall(s);
}

std::vector<diaryentry> searchdiary(db::connection& master, int kind, const QString& keyword) {
    std::optional<db::statement> s =
        keywordsearch(master, QStringLiteral("ilgit"), QStringLiteral("iday DESC, num DESC"), kind, keyword);
    if (!s) return {};
    return readall(*s);
}

QString diarymonthdate(const QDate& d) {
    return QStringLiteral("%1 %2 (%3)").arg(d.month()).arg(d.day()).arg(dates::weekdayname(d));
}

QString diarysearchdate(const QDate& d) {
    return QStringLiteral("%1 %2 (%3)").arg(dates::mmm(d)).arg(d.day()).arg(dates::weekdayname(d));
}

QString diarylisttitle(const QDate& d) {
    return dates::yyyy(d) + QLatin1Char(' ') + dates::mmm(d) + QStringLiteral("'s diary list");
}

QStringList diarycells(const diaryentry& e, bool searchform) {
    return {dates::ymd(e.iday), searchform ? diarysearchdate(e.iday) : diarymonthdate(e.iday),
            weathername(e.nalssi), e.subname.value_or(QString())};
}

QDate monthfirst(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

QDate monthlast(const QDate& d) {
    return dates::lastday(d.year(), d.month());
}

// Month steps go through clampday because the day may not exist in the new month: 31 March with
// button 1 becomes the last day of February. January passes month 0 and December month 13, so
// clampday has to carry the year.
QDate diarystep(const QDate& current, int button, const QDate& today) {
    switch (button) {
    case 1:
        return dates::clampday(current.year(), current.month() - 1, current.day());
    case 2:
        return current.addDays(-1);
    case 3:
        return today;
    case 4:
        return current.addDays(1);
    case 5:
        return dates::clampday(current.year(), current.month() + 1, current.day());
    default:
        return current;
    }
}

void savediary(db::connection& master, const QDate& day, const QString& title, const QString& content,
               int weather) {
    const QString memo = content.isEmpty() ? QString() : content;
    db::transaction tx(master);
    // 0 stands for "no entry yet" and leads to the INSERT. With several entries on the day, the
    // lowest num is rewritten, the same one loaddiary shows.
    const std::int64_t num =
        master.scalar(QStringLiteral("SELECT num FROM ilgit WHERE iday = ? ORDER BY num LIMIT 1"), day);
    if (num != 0)
        master.exec(
            QStringLiteral("UPDATE ilgit SET iday = ?, subname = ?, Memo = ?, nalssi = ? WHERE num = ?"), day,
            title, memo, weather, num);
    else
        master.exec(QStringLiteral("INSERT INTO ilgit (iday, subname, Memo, nalssi) VALUES (?,?,?,?)"), day,
                    title, memo, weather);
    tx.commit();
}

int deletediaryday(db::connection& master, const QDate& day) {
    return master.exec(QStringLiteral("DELETE FROM ilgit WHERE iday = ?"), day);
}

std::vector<diaryentry> diaryexportrows(db::connection& master) {
    db::statement s = master.prepare(QStringLiteral("SELECT * FROM ilgit WHERE ") + listed +
                                     QStringLiteral(" ORDER BY iday DESC, num DESC"));
    return readall(s);
}

int filldiaryexcel(sheet::workbook& wb, const std::vector<diaryentry>& rows) {
    using namespace sheet;
    worksheet& ws = wb.activesheet();
    ws.allcells().setfontsize(9);
    int c = 1;
    for (double w : {9.0, 15.0, 30.0, 40.0})
        ws.cell(1, c++).setcolumnwidth(w);
    const char* heads[] = {"Date", "Weather", "Title", "Content"};
    for (int i = 0; i < 4; ++i)
        ws.settext(1, i + 1, QString::fromLatin1(heads[i]));

    // r is the last row written, starting at the header and raised before each entry: three
    // entries fill rows 2 to 4 and 4 is returned.
    int r = 1;
    for (const diaryentry& e : rows) {
        ++r;
        ws.settext(r, 1, dates::ymd(e.iday));
        const QString w = weathername(e.nalssi);
        // Empty texts are skipped, since exact would otherwise put a lone apostrophe in the cell.
        if (!w.isEmpty()) ws.settext(r, 2, exact(w));
        if (e.subname && !e.subname->isEmpty()) ws.settext(r, 3, exact(*e.subname));
        if (e.memo) {
            const QString m = lineends::boxed(*e.memo);
            if (!m.isEmpty()) ws.settext(r, 4, exact(m));
        }
    }

    if (rows.empty()) return r; // the header row alone, as it was before the rows
    // cellrange takes the column before the row, unlike settext: (1, 1, 4, r) is A1 to D(r).
    ws.cells(cellrange(1, 1, 4, r))
        .setborders(edge::diagonaldown | edge::diagonalup, line::none)
        .setborders(edge::grid, line::hair);
    pagesetup& page = ws.page();
    page.leftmargin = 0.33;
    page.rightmargin = 0.33;
    page.topmargin = 0.5;
    page.bottommargin = 0.49;
    return r;
}

bool make_ilgi_excel(db::connection& master) {
    const std::vector<diaryentry> rows = diaryexportrows(master);
    sheet::workbook wb(QStringLiteral("Diary"));
    filldiaryexcel(wb, rows);
    if (rows.empty()) {
        // The header row alone is handed over; the message says that nothing was there.
        return sheet::deliver(wb, QStringLiteral("There is no data.")) != sheet::delivery::failed;
    }
    return sheet::showlist(wb, sheet::excelsaved);
}

} // namespace gildfern::organizer
