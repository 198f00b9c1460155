#pragma once
// The due-month rule of the pre-registered items: a rule falls due once a month on its day (the
// month's last day in a shorter month), from its start date up to today or up to its end date.
// The due check asks whether some rule has fewer generated entries than due dates so far.
#include "platform/db.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace gildfern::recurring {

// A rule's stored values that cannot be read as a rule (no start date, no day of month).
class badrule : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One pre-registered rule (a myautoin row) with the name of its sub list.
struct rule {
    std::int64_t num = 0;
    int autoday = 0;
    QString item;
    std::optional<money> suip, jichul;
    QString code;
    int inputtype = 0; // 0: no end date; otherwise endday ends the rule
    QDate stday;
    QDate endday; // invalid when Null
    QString bigo; // empty when Null
    QString codename;
};

// A rule from a statement whose first columns are num, autoday, Item, suip, jichul, code,
// InputType, stday, endday and bigo, in that order; a CodeName in the eleventh column, when the
// statement has one, is the sub list's name.
rule readrule(const db::statement& s);

// The rule's due date in a month: day autoday, or the month's last day when it is shorter.
QDate duedate(int year, int month, int autoday);

// The days that count for a rule, both ends inclusive.
struct span {
    QDate start, end;
};

// From the start date to today; to the end date instead when the rule has one (inputtype not 0)
// and it lies before today. An end date that cannot be read counts as none. Throws badrule for a
// rule without a start date.
span spanof(const rule& r, const QDate& today);

// The number of months whose due date lies inside the span (zero or less for a span that ends in
// an earlier month than it starts).
int autoduecount(const span& s, int autoday);

// The rules whose code has a sub list row, by day of month and then key.
std::vector<rule> readrules(db::connection& book);

// The generated entries of a rule dated inside the span.
std::int64_t madecount(db::connection& book, std::int64_t num, const span& s);

// madecount for many rules: the statement is prepared once, not once per rule.
class madecounter {
  public:
    explicit madecounter(db::connection& book);
    std::int64_t operator()(std::int64_t num, const span& s);

  private:
    db::statement st_;
};

// True when some rule of the book has fewer generated entries in its span than due dates.
// Every rule is examined. Throws db::error or badrule on a failure.
bool isautodue(db::connection& book, const QDate& today);

} // namespace gildfern::recurring
