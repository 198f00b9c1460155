#include "ledger/ledgergrid.h"

#include "platform/dates.h"

#include <algorithm>

namespace gildfern::ledger {

const QString gridformat = QStringLiteral(
    "^Num |^Date           |<Item                                |>Income             |>Expense             "
    "|>Balance             |<Sub List                     ");

namespace {

// The sub list name comes from a lookup rather than a join, so an entry whose code has no
// sub list (or several rows of one code) is still listed exactly once.
const QString rowstatement = QStringLiteral(
    "SELECT A.idx, A.iday, A.Item, A.suip, A.jichul, "
    "(SELECT B.CodeName FROM codesub AS B WHERE B.code = A.code AND B.CodeName IS NOT NULL LIMIT 1) "
    "FROM nayegtable AS A WHERE A.iday >= ? ORDER BY A.iday DESC, A.idx DESC");

std::optional<money> optcol(db::statement& s, int col) {
    if (s.isnull(col)) return std::nullopt;
    return s.amount(col);
}

} // namespace

QDate row::date() const {
    return dates::fromymd(day.left(10));
}

totals readtotals(db::connection& book, const QDate& from) {
    totals t;
    {
        db::statement s = book.query(QStringLiteral("SELECT msum(suip), msum(jichul) FROM nayegtable"));
        if (s.next()) {
            t.allincome = s.total(0);
            t.allexpense = s.total(1);
        }
    }
    const QDate m1(from.year(), from.month(), 1);
    const QDate m2 = m1.addMonths(1);
    db::statement s = book.query(
        QStringLiteral("SELECT msum(suip), msum(jichul) FROM nayegtable WHERE iday >= ? AND iday < ?"), m1,
        m2);
    if (s.next()) {
        t.monthincome = s.total(0);
        t.monthexpense = s.total(1);
    }
    return t;
}

QString monthcaption(const QDate& from) {
    return QStringLiteral("This Month(") + dates::mmm(from) + u' ' + dates::yyyy(from) + QStringLiteral(") ");
}

QString rowsql() {
    return rowstatement;
}

std::vector<row> readrows(db::connection& book, const QDate& from, moneysum balance, bool newestfirst) {
    std::vector<row> rows;
    db::statement s = book.query(rowstatement, from);
    // Rows come newest first: the first shows the book's balance, each older one the balance
    // before the entry read just before it.
    bool odd = false;
    bool first = true;
    moneysum step; // what the entry read before changed the balance
    QString newerday;
    while (s.next()) {
        row r;
        r.idx = s.integer(0);
        r.day = s.text(1);
        r.item = s.text(2);
        r.suip = optcol(s, 3);
        r.jichul = optcol(s, 4);
        r.codename = s.text(5);
        if (!first) {
            balance -= step;
            if (r.day != newerday) odd = !odd;
        }
        first = false;
        step = moneysum(r.suip.value_or(money())) - r.jichul.value_or(money());
        newerday = r.day;
        r.balance = balance;
        r.band = odd;
        rows.push_back(std::move(r));
    }
    if (!newestfirst) std::reverse(rows.begin(), rows.end());
    return rows;
}

QStringList celltexts(const row& r, int num, const QString& moneyformat) {
    return {QString::number(num),
            r.day,
            r.item,
            r.suip ? r.suip->format(moneyformat) : QString(),
            r.jichul ? r.jichul->format(moneyformat) : QString(),
            r.balance.format(moneyformat),
            r.codename};
}

daysums readdaysums(db::connection& book, const QDate& day) {
    daysums d;
    db::statement s =
        book.query(QStringLiteral("SELECT msum(suip), msum(jichul) FROM nayegtable WHERE iday = ?"), day);
    if (s.next()) {
        d.income = s.total(0);
        d.expense = s.total(1);
    }
    return d;
}

QString sbartext(const QDate& day, const daysums& sums, const QString& moneyformat) {
    return QStringLiteral("         ") + dates::ymd(day) + QStringLiteral("      Income : ") +
           sums.income.format(moneyformat) + QStringLiteral("     Expense : ") +
           sums.expense.format(moneyformat);
}

} // namespace gildfern::ledger
