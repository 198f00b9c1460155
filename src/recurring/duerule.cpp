/*
 * Finds out whether recurring rules have fallen behind. Each stored rule gets the span of days
 * that counts for it, the due dates in that span are worked out from month numbers without walking
 * the calendar, and the result is compared with the number of entries stored for the rule. The due
 * check reads and evaluates all rules before it prepares the counting statement, so an unreadable
 * rule throws before an entry is counted.
 */
#include "recurring/duerule.h"

#include "platform/dates.h"

namespace gildfern::recurring {

namespace {

// Consecutive months differ by 1 across a year's end too: December 2023 gives 24288, January 2024
// gives 24289.
int monthindex(const QDate& d) {
    return d.year() * 12 + d.month();
}

} // namespace

rule readrule(const db::statement& s) {
    rule r;
    r.num = s.integer(0);
    r.autoday = int(s.integer(1));
    r.item = s.text(2);
    r.suip = s.optamount(3);
    r.jichul = s.optamount(4);
    r.code = s.text(5);
    r.inputtype = int(s.integer(6));
    r.stday = s.date(7);
    r.endday = s.date(8);
    r.bigo = s.text(9);
    if (s.columns() > 10) r.codename = s.text(10);
    return r;
}

QDate duedate(int year, int month, int autoday) {
    return dates::clampday(year, month, autoday);
}

span spanof(const rule& r, const QDate& today) {
    if (!r.stday.isValid())
        throw badrule("the pre-registered item " + std::to_string(r.num) + " has no readable start date");
    if (r.autoday < 1)
        throw badrule("the pre-registered item " + std::to_string(r.num) + " has no day of month");
    span s{r.stday, today};
    if (r.inputtype != 0 && r.endday.isValid() && r.endday < today) s.end = r.endday;
    return s;
}

// The months strictly between the ends count in full; the two end months count if their due date
// is inside. For day 12 from 15 January to 10 March, m is 2 and both end dates fall outside,
// leaving 1 for February.
int autoduecount(const span& s, int autoday) {
    const int m = monthindex(s.end) - monthindex(s.start);
    const QDate first = duedate(s.start.year(), s.start.month(), autoday);
    if (m == 0) return (s.start <= first && first <= s.end) ? 1 : 0;
    const QDate last = duedate(s.end.year(), s.end.month(), autoday);
    return (m - 1) + (first >= s.start ? 1 : 0) + (last <= s.end ? 1 : 0);
}

std::vector<rule> readrules(db::connection& book) {
    db::statement s = book.query(QStringLiteral(
        "SELECT A.num, A.autoday, A.Item, A.suip, A.jichul, A.code, A.InputType, A.stday, A.endday, A.bigo, "
        "B.CodeName FROM myautoin AS A, codesub AS B WHERE A.code = B.code "
        "ORDER BY A.autoday ASC, A.num ASC"));
    std::vector<rule> all;
    while (s.next())
        all.push_back(readrule(s));
    return all;
}

madecounter::madecounter(db::connection& book)
    : st_(book.prepare(
          QStringLiteral("SELECT count(*) FROM myautode WHERE janum = ? AND iday >= ? AND iday <= ?"))) {}

std::int64_t madecounter::operator()(std::int64_t num, const span& s) {
    st_.reset();
    st_.bindall(num, s.start, s.end);
    const std::int64_t n = st_.next() ? st_.integer(0) : 0;
    st_.reset();
    return n;
}

std::int64_t madecount(db::connection& book, std::int64_t num, const span& s) {
    return madecounter(book)(num, s);
}

bool isautodue(db::connection& book, const QDate& today) {
    const std::vector<rule> rules = readrules(book);
    std::vector<std::pair<span, int>> due;
    due.reserve(rules.size());
    for (const rule& r : rules) {
        const span s = spanof(r, today);
        due.emplace_back(s, autoduecount(s, r.autoday));
    }
    madecounter made(book);
    bool short_ = false;
    // due[i] belongs to rules[i]. A rule starting in a later month has zero or fewer due dates, so
    // its count cannot fall below that.
    for (size_t i = 0; i < rules.size(); ++i)
        if (made(rules[i].num, due[i].first) < due[i].second) short_ = true;
    return short_;
}

} // namespace gildfern::recurring
