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
// as the days do).
std::vector<QString> entrydays(db::connection& book, std::int64_t num, const QDate& from) {
    db::statement s = book.query(
        QStringLiteral("SELECT iday FROM myautode WHERE janum = ? AND iday >= ? ORDER BY iday"), num, from);
    std::vector<QString> days;
    while (s.next())
        days.push_back(s.text(0));
    return days;
}

} // namespace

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
    std::vector<listentry> out;
    for (size_t i = 0; i < rules.size(); ++i) {
        const rule& r = rules[i];
        const int due = duecounts[i];
        if (madecount(book, r.num, spans[i]) >= due) continue; // not short: not walked at all
        // The first month is the start month when its due date is not before the start date.
        const QDate start = spans[i].start;
        QDate begin = duedate(start.year(), start.month(), r.autoday) >= start ? start : firstofnext(start);
        QDate end = firstofnext(begin);
        const std::vector<QString> days = entrydays(book, r.num, begin);
        for (int k = 1; k <= due; ++k) {
            const auto at = std::lower_bound(days.begin(), days.end(), dates::ymd(begin));
            const bool done = at != days.end() && *at < dates::ymd(end);
            if (!done) {
                listentry e = fromrule(r);
                e.day = duedate(begin.year(), begin.month(), r.autoday);
                e.windowbegin = begin;
                e.windowend = end;
                out.push_back(std::move(e));
            }
            begin = end;
            end = firstofnext(begin);
        }
    }
    return out;
}

std::vector<listentry> laterthismonth(db::connection& book, const QDate& today) {
    db::statement s = book.query(
        QStringLiteral("SELECT A.num, A.autoday, A.Item, A.suip, A.jichul, A.code, A.bigo, B.CodeName "
                       "FROM myautoin AS A, codesub AS B WHERE A.code = B.code AND A.autoday > ? "
                       "AND A.stday <= ? AND (A.InputType = 0 OR A.endday >= ?) "
                       "ORDER BY A.autoday ASC, A.num ASC"),
        today.day(), today, today);
    std::vector<listentry> out;
    while (s.next()) {
        const QDate dueday = duedate(today.year(), today.month(), int(s.integer(1)));
        if (!dueday.isValid() || dueday.day() <= today.day()) continue;
        listentry e;
        e.num = s.integer(0);
        e.day = dueday;
        e.item = s.text(2);
        e.suip = s.optamount(3);
        e.jichul = s.optamount(4);
        e.code = s.text(5);
        e.bigo = s.text(6);
        e.codename = s.text(7);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<listentry> monthentries(db::connection& book, const QDate& anyday) {
    const QDate first(anyday.year(), anyday.month(), 1);
    db::statement s = book.query(
        QStringLiteral(
            "SELECT A.iday, A.Item, A.suip, A.jichul, A.code, B.CodeName "
            "FROM myautode AS A, codesub AS B WHERE A.code = B.code AND A.iday >= ? AND A.iday < ? "
            "ORDER BY A.iday ASC"),
        first, first.addMonths(1));
    std::vector<listentry> out;
    while (s.next()) {
        listentry e;
        e.day = s.date(0);
        e.item = s.text(1);
        e.suip = s.optamount(2);
        e.jichul = s.optamount(3);
        e.code = s.text(4);
        e.codename = s.text(5);
        out.push_back(std::move(e));
    }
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
