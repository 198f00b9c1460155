/*
 * Reads a day's celebration titles and holiday flag from memday, and reads and replaces its memo
 * in diary, all on the connection the caller passes in. Memos leave through lineends::boxed and
 * come back through lineends::stored, so the two conversions have to stay a pair. savedaymemo
 * opens and commits its own transaction around writedaymemo, which a caller already holding one
 * uses directly.
 */
#include "calendar/daymemo.h"

#include "platform/dates.h"
#include "platform/lineends.h"

namespace gildfern::calendar {

memdays memdaylookup(db::connection& master, const QDate& d, bool newestfirst) {
    const QString mm = QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    const QString mmdd = mm + QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    const QString year = dates::yyyy(d);
    // Day 31 stands for the last day of every month.
    const bool lastofmonth = d == dates::lastday(d.year(), d.month());
    const QString order = (lastofmonth || newestfirst) ? QStringLiteral(" ORDER BY num DESC") : QString();
    const QString sql = QStringLiteral("SELECT subname, phyung FROM memday WHERE (iday = ? OR iday = ?) "
                                       "AND yangum = 'plus' AND (yundo = 'rep' OR yundo = ?)") +
                        order;
    // On 30 April the two places bind "0430" and "0431", so a row kept for day 31 also shows in a
    // shorter month. On any day but the last both places bind the same value.
    db::statement s = master.query(sql, mmdd, lastofmonth ? mm + QStringLiteral("31") : mmdd, year);

    memdays out;
    QString phyung;
    while (s.next()) {
        const QString title = s.text("subname");
        out.titles = out.titles.isEmpty() ? title : out.titles + QLatin1Char(',') + title;
        phyung = s.text("phyung"); // the last row read decides
    }
    out.holiday = d.dayOfWeek() == Qt::Sunday || phyung == QLatin1String("gong");
    return out;
}

QString daymemo(db::connection& master, const QDate& d) {
    db::statement s = master.query(QStringLiteral("SELECT Memo FROM diary WHERE inputday = ? LIMIT 1"), d);
    return s.next() ? lineends::boxed(s.text("Memo")) : QString();
}

void savedaymemo(db::connection& master, const QDate& d, const QString& memo) {
    db::transaction t(master);
    writedaymemo(master, d, memo);
    t.commit();
}

void writedaymemo(db::connection& master, const QDate& d, const QString& memo) {
    const QString stored = memo.isEmpty() ? QString() : lineends::stored(memo); // a null text binds Null
    // The subselect keeps the update to one row even when a day has several. A count of 0 then
    // means the day has no row yet, and the insert below adds it.
    const int changed = master.exec(
        QStringLiteral(
            "UPDATE diary SET Memo = ? WHERE rowid = (SELECT rowid FROM diary WHERE inputday = ? LIMIT 1)"),
        stored, d);
    if (changed == 0)
        master.exec(QStringLiteral("INSERT INTO diary (inputday, Memo) VALUES (?, ?)"), d, stored);
}

} // namespace gildfern::calendar
