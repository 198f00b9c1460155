/*
 * Reads, checks, writes and words the rows of memday on the master connection. Both readers select
 * the same column list and build the value through readrow, so a column added to one must be added
 * to the other. savecelebration checks nothing itself, so checkentry has to pass first;
 * faultmessage turns its result into the text for the user.
 */
#include "calendar/celebrations.h"

#include "platform/msgbox.h"

namespace gildfern::calendar {

namespace {

// Keeps Null apart from an empty text, which the list shows differently: a Null phyung gives an
// empty cell, an empty one gives "Weekday".
std::optional<QString> opttext(const db::statement& s, const char* f) {
    return s.isnull(f) ? std::nullopt : std::optional<QString>(s.text(f));
}

celebration readrow(const db::statement& s) {
    celebration c;
    c.num = s.integer("num");
    c.subname = opttext(s, "subname");
    c.iday = opttext(s, "iday");
    c.yundo = opttext(s, "yundo");
    c.phyung = opttext(s, "phyung");
    return c;
}

// Ends in a blank because the callers append ORDER BY or WHERE directly.
const char* const columns = "SELECT num, subname, iday, yundo, phyung FROM memday ";

} // namespace

// The five parts between the bars stand in the order in which celebrationcells returns its cells;
// change both together.
const QString celebrationformat =
    QStringLiteral("^Num  |<Title                     |^Date       |^Year       |^Day type          ");

std::vector<celebration> readcelebrations(db::connection& master) {
    std::vector<celebration> all;
    db::statement s = master.query(QLatin1String(columns) + QStringLiteral("ORDER BY num"));
    while (s.next())
        all.push_back(readrow(s));
    return all;
}

std::optional<celebration> readcelebration(db::connection& master, std::int64_t num) {
    db::statement s = master.query(QLatin1String(columns) + QStringLiteral("WHERE num = ?"), num);
    if (!s.next()) return std::nullopt;
    return readrow(s);
}

QStringList celebrationcells(const celebration& c, int n) {
    QString year, type;
    // Only "rep" is translated; another value, such as "2003", is shown as stored.
    if (c.yundo) year = *c.yundo == QLatin1String("rep") ? QStringLiteral("Repeat") : *c.yundo;
    if (c.phyung)
        type = *c.phyung == QLatin1String("gong") ? QStringLiteral("Holiday") : QStringLiteral("Weekday");
    return {QString::number(n), c.subname.value_or(QString()), c.iday.value_or(QString()), year, type};
}

// The title is checked first, so an entry with both faults reports the title. What the year holds
// does not matter when everyyear is set.
entryfault checkentry(const celebrationentry& e) {
    if (e.title.trimmed().isEmpty()) return entryfault::title;
    if (!e.everyyear && e.year.size() != 4) return entryfault::year;
    return entryfault::none;
}

QString faultmessage(entryfault f) {
    switch (f) {
    case entryfault::title:
        return QStringLiteral("Please enter the title!");
    case entryfault::year:
        return QStringLiteral("Year should be 4 characters!");
    case entryfault::none:
        break;
    }
    return QString();
}

std::int64_t savecelebration(db::connection& master, std::optional<std::int64_t> num,
                             const celebrationentry& e) {
    // Two digits each, so month 1 and day 5 give "0105".
    const QString iday =
        QStringLiteral("%1%2").arg(e.month, 2, 10, QLatin1Char('0')).arg(e.day, 2, 10, QLatin1Char('0'));
    const QString yundo = e.everyyear ? QStringLiteral("rep") : e.year;
    const QString phyung = e.holiday ? QStringLiteral("gong") : QStringLiteral("pday");
    // With a key the row is rewritten and keeps its number; without one a row is added and its new
    // key returned.
    if (num) {
        master.exec(QStringLiteral("UPDATE memday SET subname = ?, iday = ?, yundo = ?, yangum = 'plus', "
                                   "phyung = ? WHERE num = ?"),
                    e.title, iday, yundo, phyung, *num);
        return *num;
    }
    master.exec(QStringLiteral("INSERT INTO memday (subname, iday, yundo, yangum, phyung) "
                               "VALUES (?, ?, ?, 'plus', ?)"),
                e.title, iday, yundo, phyung);
    // Read straight after the insert, since a further insert on this connection would change the
    // answer.
    return master.lastid();
}

void deletecelebration(db::connection& master, std::int64_t num) {
    master.exec(QStringLiteral("DELETE FROM memday WHERE num = ?"), num);
}

// running is the number shown in the list, not the key that deletecelebration takes.
QString deletequestion(const QString& running, const QString& title) {
    return msgbox::lines({QStringLiteral("Num:") + running, QStringLiteral("기념일 제목: ") + title,
                          QStringLiteral("Are you sure you want to delete?")});
}

} // namespace gildfern::calendar
