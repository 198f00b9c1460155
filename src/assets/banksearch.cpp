/*
 * Searches the transactions of the bank accounts by whichever criteria are filled in. runsearch
 * turns each criterion into a piece of SQL with its values, joins the pieces into one WHERE clause
 * and binds the values in the same order. A refusal comes back as a message in an otherwise empty
 * result. The rows found become grid texts with their keys, followed by one total row.
 */
#include "assets/banksearch.h"

#include "platform/dates.h"
#include "platform/numbercheck.h"

#include <map>
#include <variant>

namespace gildfern::assets {

const QString searchformat = QStringLiteral("^Num |^Date          |<Payee                     |>Deposit      "
                                            "     |>Payment          |<Account name     "
                                            "               ");

// The position in this list is the condition number and must match the operator table in
// runsearch: entry 3, "Greater amount", stands for >.
const QStringList conditions = {QStringLiteral("Exact amount"), QStringLiteral("Same or greater amount"),
                                QStringLiteral("Same or smaller amount"), QStringLiteral("Greater amount"),
                                QStringLiteral("Smaller amount")};

QString searchresult::caption() const {
    return QStringLiteral("Search result ") + QStringLiteral("  (found :") + QString::number(count) +
           QStringLiteral(")");
}

namespace {

// One piece of the condition with its values, in bind order.
struct piece {
    // Needs exactly one question mark for each entry of values, or the later pieces would get the
    // wrong values.
    QString sql;
    std::vector<std::variant<QDate, std::int64_t, QString, money>> values;
};

} // namespace

searchresult runsearch(db::connection& setup, const searchcriteria& c, const QString& pattern) {
    searchresult r;
    std::vector<piece> pieces;
    if (c.usedates) {
        if (c.to < c.from) {
            r.message = QStringLiteral("Starting date must be the same or before the ending date.");
            return r;
        }
        pieces.push_back({QStringLiteral("(guraday >= ? AND guraday <= ?)"), {c.from, c.to}});
    }
    if (c.bank) pieces.push_back({QStringLiteral("banknum = ?"), {*c.bank}});
    // The percent signs let the text stand anywhere in the payee; the ESCAPE character has to be
    // the one db::likeliteral puts before wildcards.
    if (!c.payee.isEmpty())
        pieces.push_back({QStringLiteral("Item LIKE ? ESCAPE '\\'"),
                          {QStringLiteral("%") + db::likeliteral(c.payee) + QStringLiteral("%")}});
    if (!c.amount.isEmpty()) {
        const auto m = money::parse(c.amount);
        if (!m) {
            r.message = numberrefusal(c.amount);
            return r;
        }
        static const char* const ops[5] = {"=", ">=", "<=", ">", "<"};
        // A condition outside 0 to 4 falls back to "=". The operator cannot be bound, so it is
        // taken from the fixed table into the SQL text, while the amount is bound.
        const QString op = QString::fromLatin1(ops[(c.condition >= 0 && c.condition < 5) ? c.condition : 0]);
        if (c.column == 0)
            pieces.push_back({QStringLiteral("inmoney ") + op + QStringLiteral(" ?"), {*m}});
        else if (c.column == 1)
            pieces.push_back({QStringLiteral("outmoney ") + op + QStringLiteral(" ?"), {*m}});
        else
            pieces.push_back({QStringLiteral("(inmoney ") + op + QStringLiteral(" ? OR outmoney ") + op +
                                  QStringLiteral(" ?)"),
                              {*m, *m}});
    }
    // Without a piece the WHERE clause would be empty and the statement invalid.
    if (pieces.empty()) {
        r.message = QStringLiteral("No search option found");
        return r;
    }
    QStringList parts;
    for (const piece& p : pieces)
        parts << p.sql;
    const QString where = parts.join(QStringLiteral(" AND "));

    // Account names are read once up front instead of for each row found. An account whose
    // tongname is Null gets no entry, and its transactions show a blank name.
    std::map<std::int64_t, QString> names;
    {
        db::statement s = setup.query("SELECT idx, bankname, tongname FROM bankinfo");
        while (s.next())
            if (!s.isnull("tongname"))
                names[s.integer("idx")] = s.text("bankname") + QLatin1Char('-') + s.text("tongname");
    }

    db::statement s = setup.prepare(QStringLiteral("SELECT * FROM banktable WHERE ") + where +
                                    (c.newestfirst ? QStringLiteral(" ORDER BY guraday DESC, idx ASC")
                                                   : QStringLiteral(" ORDER BY guraday ASC, idx ASC")));
    // Bind positions start at 1 and run on across the pieces: with a date range and an account,
    // the dates take 1 and 2 and the account 3.
    int i = 0;
    for (const piece& p : pieces)
        for (const auto& v : p.values)
            std::visit([&](const auto& x) { s.bind(++i, x); }, v);
    moneysum din, dout;
    while (s.next()) {
        const auto in = s.optamount("inmoney");
        const auto out = s.optamount("outmoney");
        const QDate d = s.date("guraday");
        const auto name = names.find(s.integer("banknum"));
        QStringList row;
        row << QString::number(r.cells.size() + 1) << (d.isValid() ? dates::ymd(d) : s.text("guraday"))
            << s.text("Item") << (in ? in->format(pattern) : QString())
            << (out ? out->format(pattern) : QString()) << (name == names.end() ? QString() : name->second);
        r.cells.push_back(row);
        r.keys.push_back(s.integer("idx"));
        if (in) din += *in;
        if (out) dout += *out;
    }
    // Taken from the keys, so the total row added next is not counted.
    r.count = int(r.keys.size());
    if (r.count > 0) {
        QStringList total;
        total << QString() << QString() << QStringLiteral("Total amount") << din.format(pattern)
              << dout.format(pattern) << QString();
        r.cells.push_back(total);
    }
    return r;
}

} // namespace gildfern::assets
