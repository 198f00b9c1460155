#include "recurring/duelist.h"

#include "ledger/mainoptions.h"
#include "platform/dates.h"

#include <algorithm>

namespace gildfern::recurring {

const QString listformat =
    QStringLiteral("^Num |<Date            |<Item                    |>Income          |>Expense         "
                   "|<Sub List              |<Memo                           ");

namespace {

QDate firstofnext(const QDate& d) {
    return QDate(d.year(), d.month(), 1).addMonths(1);
}

listentry fromrule(const rule& r) {
    listentry e;
    e.num = r.num;
    e.item = r.item;
    e.suip = r.suip;
    e.jichul = r.jichul;
    e.code = r.code;
    e.codename = r.codename;
    e.bigo = r.bigo;
    return e;
}

// The generated entries' days of one rule from a day on, ascending ("YYYY-MM-DD" texts order
// as the days do). s is the prepared statement of entrydaysql.
const QString entrydaysql =
    QStringLiteral("SELECT iday FROM myautode WHERE janum = ? AND iday >= ? ORDER BY iday");

std::vector<QString> entrydays(db::statement& s, std::int64_t num, const QDate& from) {
    s.reset();
    s.bindall(num, from);
    std::vector<QString> days;
    while (s.next())
        days.push_back(s.text(0));
    s.reset();
    return days;
}

} // namespace

listentry readgeneratedrow(const db::statement& s) {
    listentry e;
    e.day = s.date(0);
    e.item = s.text(1);
    e.suip = s.optamount(2);
    e.jichul = s.optamount(3);
    e.code = s.text(4);
    e.codename = s.text(5);
    return e;
}

QString pattern(const QString& moneyformat) {
    return moneyformat.isEmpty() ? ledger::wholepattern : moneyformat;
}

std::vector<listentry> duelist(db::connection& book, const QDate& today) {
    const std::vector<rule> rules = readrules(book);
    std::vector<span> spans;
    std::vector<int> duecounts;
    for (const rule& r : rules) {
        spans.push_back(spanof(r, today));
        duecounts.push_back(autoduecount(spans.back(), r.autoday));
    }
    // Both statements are prepared once for all rules.
    madecounter made(book);
    db::statement daysof = book.prepare(entrydaysql);
    std::vector<listentry> out;
    for (size_t i = 0; i < rules.size(); ++i) {
        const rule& r = rules[i];
        const int due = duecounts[i];
        if (made(r.num, spans[i]) >= due) continue; // not short: not walked at all
        // The first month is the start month when its due date is not before the start date.
        const QDate start = spans[i].start;
        QDate begin = duedate(start.year(), start.month(), r.autoday) >= start ? start : firstofnext(start);
        const std::vector<QString> days = entrydays(daysof, r.num, begin);
        // The windows ascend, so the search for each starts where the last one ended. A window
        // ends with its month's last day: the day after December 9999 has no "YYYY-MM-DD" text
        // (and "10000-01-01" would sort before it). The month is stepped as numbers: a
        // long-missed rule has hundreds of months.
        auto at = days.begin();
        int y = 0, m = 0, d = 0;
        begin.getDate(&y, &m, &d);
        for (int k = 1; k <= due; ++k) {
            const QDate last(y, m, QDate(y, m, 1).daysInMonth());
            bool done = false;
            if (at != days.end()) { // past the last generated day no later month is done
                at = std::lower_bound(at, days.end(), dates::ymd(begin));
                done = at != days.end() && *at <= dates::ymd(last);
            }
            if (!done) {
                listentry e = fromrule(r);
                e.day = duedate(y, m, r.autoday);
                e.windowbegin = begin;
                e.windowlast = last;
                out.push_back(std::move(e));
            }
            begin = last.addDays(1);
            if (m == 12) ++y;
            m = m == 12 ? 1 : m + 1;
        }
    }
    return out;
}

std::vector<listentry> laterthismonth(db::connection& book, const QDate& today) {
    // A rule whose end date is missing runs without end, as the due list counts it.
    db::statement s = book.query(
        QStringLiteral("SELECT A.num, A.autoday, A.Item, A.suip, A.jichul, A.code, A.InputType, A.stday, "
                       "A.endday, A.bigo, B.CodeName "
                       "FROM myautoin AS A, codesub AS B WHERE A.code = B.code AND A.autoday > ? "
                       "AND A.stday <= ? AND (A.InputType = 0 OR A.endday IS NULL OR A.endday >= ?) "
                       "ORDER BY A.autoday ASC, A.num ASC"),
        today.day(), today, today);
    std::vector<listentry> out;
    while (s.next()) {
        const rule r = readrule(s);
        const QDate dueday = duedate(today.year(), today.month(), r.autoday);
        if (!dueday.isValid() || dueday.day() <= today.day()) continue;
        listentry e = fromrule(r);
        e.day = dueday;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<listentry> monthentries(db::connection& book, const QDate& anyday) {
    const QDate first(anyday.year(), anyday.month(), 1);
    db::statement s = book.query(
        QStringLiteral(
            "SELECT A.iday, A.Item, A.suip, A.jichul, A.code, B.CodeName "
            "FROM myautode AS A, codesub AS B WHERE A.code = B.code AND A.iday >= ? AND A.iday <= ? "
            "ORDER BY A.iday ASC"),
        first, QDate(first.year(), first.month(), first.daysInMonth())); // December 9999 too
    std::vector<listentry> out;
    while (s.next())
        out.push_back(readgeneratedrow(s));
    return out;
}

QString oneline(const QString& memo) {
    QString t = memo;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QString monthcaption(const QDate& d, const QString& suffix) {
    return dates::yyyy(d) + QLatin1Char(' ') + dates::mmm(d) + suffix;
}

QStringList listcells(const listentry& e, int num, const QString& moneyformat) {
    const QString p = pattern(moneyformat);
    return {QString::number(num),
            dates::ymd(e.day),
            e.item,
            e.suip ? e.suip->format(p) : QString(),
            e.jichul ? e.jichul->format(p) : QString(),
            e.codename,
            oneline(e.bigo)};
}

QStringList totalcells(const sums& s, int ncols, int itemcol, const QString& moneyformat) {
    const QString p = pattern(moneyformat);
    QStringList cells;
    for (int c = 0; c < ncols; ++c)
        cells << QString();
    cells[itemcol] = QStringLiteral("Total amount");
    cells[itemcol + 1] = s.suip.format(p);
    cells[itemcol + 2] = s.jichul.format(p);
    return cells;
}

} // namespace gildfern::recurring
