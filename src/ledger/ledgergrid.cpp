#include "ledger/ledgergrid.h"

#include "app/keptsums.h"
#include "platform/dates.h"

#include <QSet>
#include <algorithm>

namespace gildfern::ledger {

const QString gridformat = QStringLiteral(
    "^Num |^Date           |<Item                                |>Income             |>Expense             "
    "|>Balance             |<Sub List                     ");

namespace {

// The rows carry their code; the sub list names are read once into a map rather than looked
// up per row, so an entry whose code has no sub list (or several rows of one code) is still
// listed exactly once.
const QString rowstatement = QStringLiteral("SELECT idx, iday, Item, suip, jichul, code FROM nayegtable "
                                            "WHERE iday >= ? ORDER BY iday DESC, idx DESC");

// Codes compare as the tables declare them (NOCASE): ASCII letters without regard to case.
QString foldcode(QString code) {
    for (QChar& ch : code)
        if (ch >= u'A' && ch <= u'Z') ch = QChar(ch.unicode() + (u'a' - u'A'));
    return code;
}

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
    const QDate m1(from.year(), from.month(), 1);
    const QDate m2 = m1.addMonths(1);
    // The kept sums are a row or two; a book that could not take them is summed. Kept totals a
    // count found wrong (another program wrote them) are the book's row set right by what the count
    // found, until they are made again: the month is summed from its own items.
    if (const auto all = booktotals::keptbook(book)) {
        t.allincome = all->income;
        t.allexpense = all->expense;
        if (const auto month = booktotals::keptdays(book, m1, m2)) {
            t.monthincome = month->income;
            t.monthexpense = month->expense;
            return t;
        }
    } else if (const auto counted = booktotals::countedbook(book)) {
        t.allincome = counted->income;
        t.allexpense = counted->expense;
    } else {
        db::statement s = book.query(QStringLiteral("SELECT msum(suip), msum(jichul) FROM nayegtable"));
        if (s.next()) {
            t.allincome = s.total(0);
            t.allexpense = s.total(1);
        }
    }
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

QString subnamesql() {
    return QStringLiteral(
        "SELECT code, CodeName FROM codesub WHERE code IS NOT NULL AND CodeName IS NOT NULL "
        "ORDER BY rowid");
}

subnames readsubnames(db::connection& book) {
    subnames names;
    db::statement s = book.query(subnamesql());
    // The first named row of a code names it.
    while (s.next()) {
        const QString code = foldcode(s.text(0));
        if (!names.names.contains(code)) names.names.insert(code, s.text(1));
    }
    return names;
}

bool samesubnames(db::connection& book, const subnames& known) {
    // As readsubnames, each code's first named row, compared as read: a followed write asks this
    // of every sub list, and a table of names made anew to compare cost more than the reads.
    db::statement s = book.query(subnamesql());
    QSet<QString> seen;
    seen.reserve(known.names.size());
    while (s.next()) {
        const QString code = foldcode(s.text(0));
        if (seen.contains(code)) continue;
        const auto at = known.names.constFind(code);
        if (at == known.names.cend() || *at != s.text(1)) return false;
        seen.insert(code);
    }
    return seen.size() == known.names.size();
}

QString subnames::name(const QString& code) const {
    auto it = names.constFind(code);
    if (it == names.cend()) {
        const QString folded = foldcode(code);
        if (folded == code) return QString();
        it = names.constFind(folded);
        if (it == names.cend()) return QString();
    }
    return it.value();
}

rowreader::rowreader(const row& oldest)
    : next(oldest.balance - stepof(oldest)), newerday(oldest.day), odd(oldest.band), any(true) {}

moneysum stepof(const row& r) {
    return moneysum(r.suip.value_or(money())) - r.jichul.value_or(money());
}

void rowreader::read(db::statement& s, const subnames& names, std::vector<row>& rows) {
    // Rows come newest first: each shows the balance before the entry read just before it.
    while (s.next()) {
        row r;
        r.idx = s.integer(0);
        r.day = s.text(1);
        r.item = s.text(2);
        r.suip = optcol(s, 3);
        r.jichul = optcol(s, 4);
        if (!s.isnull(5)) r.codename = names.name(s.text(5));
        if (any && r.day != newerday) odd = !odd;
        if (r.day == newerday) r.day = newerday; // one text for the rows of a day
        any = true;
        r.balance = next;
        r.band = odd;
        next -= stepof(r);
        newerday = r.day;
        rows.push_back(std::move(r));
    }
}

std::vector<row> readrows(db::connection& book, const QDate& from, moneysum balance, bool newestfirst) {
    std::vector<row> rows;
    const subnames names = readsubnames(book);
    db::statement s = book.query(rowstatement, from);
    rowreader(balance).read(s, names, rows);
    if (!newestfirst) std::reverse(rows.begin(), rows.end());
    return rows;
}

QString celltext(const row& r, int num, int col, const QString& moneyformat) {
    switch (col) {
    case colnumber:
        return QString::number(num);
    case coldate:
        return r.day;
    case colitem:
        return r.item;
    case colincome:
        return r.suip ? r.suip->format(moneyformat) : QString();
    case colexpense:
        return r.jichul ? r.jichul->format(moneyformat) : QString();
    case colbalance:
        return r.balance.format(moneyformat);
    case colsub:
        return r.codename;
    default:
        return QString();
    }
}

QStringList celltexts(const row& r, int num, const QString& moneyformat) {
    QStringList cells;
    cells.reserve(gridcols);
    for (int c = 0; c < gridcols; ++c)
        cells << celltext(r, num, c, moneyformat);
    return cells;
}

QString gridcells::text(int row, int col) const {
    if (!rows || row < 1 || row > int(rows->size())) return QString();
    return celltext((*rows)[row - 1], row, col, moneyformat);
}

// The length of an amount as the pattern shows it, without formatting it: grows with its digits.
int amountlength(moneysum v, const QString& pattern) {
    return amountlength(v, amountpattern{money::decimalsof(pattern), pattern.contains(QLatin1Char(','))});
}

int amountlength(moneysum v, const amountpattern& pattern) {
    if (!v.fits()) return int(outofrange.size());
    const int decimals = pattern.decimals;
    const moneysum::wide raw = v.raw();
    // A fitting total's magnitude fits 64 bits unsigned: its digits counted by comparisons, as a
    // grid fitting its columns asks this of every row (and of every listed day at each change).
    const std::uint64_t whole =
        static_cast<std::uint64_t>(raw < 0 ? -raw : raw) / std::uint64_t(money::scale);
    int digits = 1;
    for (std::uint64_t ten = 10; digits < 20 && whole >= ten; ten *= 10)
        ++digits;
    const int groups = pattern.grouped ? (digits - 1) / 3 : 0;
    return (raw < 0 ? 1 : 0) + digits + groups + (decimals > 0 ? decimals + 1 : 0);
}

quint32 gridcells::backcolor(int row, int col) const {
    if (!rows || row < 1 || row > int(rows->size()) || col < coldate || col > colsub) return nocolour;
    return (*rows)[row - 1].band ? bandcolour : nocolour;
}

int gridcells::length(int row, int col) const {
    if (!rows || row < 1 || row > int(rows->size())) return 0;
    return celllength((*rows)[row - 1], row, col, moneyformat);
}

int celllength(const row& r, int num, int col, const QString& moneyformat) {
    switch (col) {
    case coldate:
        return int(r.day.size());
    case colitem:
        return int(r.item.size());
    case colincome:
        return r.suip ? amountlength(*r.suip, moneyformat) : 0;
    case colexpense:
        return r.jichul ? amountlength(*r.jichul, moneyformat) : 0;
    case colbalance:
        return amountlength(r.balance, moneyformat);
    case colsub:
        return int(r.codename.size());
    default:
        return int(celltext(r, num, col, moneyformat).size());
    }
}

daysums readdaysums(db::connection& book, const QDate& day) {
    daysums d;
    if (const auto kept = booktotals::keptday(book, day)) {
        d.income = kept->income;
        d.expense = kept->expense;
        return d;
    }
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
