#include "reports/yearlybudget.h"

#include "reports/budget.h"

#include <stdexcept>

namespace gildfern::reports {

const QString yearlybudgetformat = QStringLiteral(
    "|<Group list                |<Sub list                    |>Jan       |>Feb       |>Mar       "
    "|>Apr       |>May       |>Jun       |>Jul       |>Aug       |>Sep       |>Oct       |>Nov        "
    "|>Dec       |>Total amount");

namespace {
std::array<QDate, 13> monthstarts(int year) {
    std::array<QDate, 13> s;
    for (int m = 0; m < 13; ++m)
        s[std::size_t(m)] = QDate(year, 1, 1).addMonths(m);
    return s;
}

struct sidesums {
    std::optional<moneysum> suip, jichul;
};
// Budget sums of the calendar month from `first`, of the codes that begin with `prefix`
// (empty: every code).
sidesums budgetsums(db::connection& book, const QDate& first, const QString& prefix) {
    QString sql =
        QStringLiteral("SELECT msum(suip), msum(jichul) FROM regtable WHERE iday >= ? AND iday < ?");
    if (!prefix.isEmpty()) sql += QStringLiteral(" AND code LIKE ? ESCAPE '\\'");
    db::statement s = book.prepare(sql);
    s.bind(1, first).bind(2, first.addMonths(1));
    if (!prefix.isEmpty()) s.bind(3, db::likeliteral(prefix) + QStringLiteral("%"));
    sidesums out;
    if (s.next()) {
        out.suip = s.opttotal(0);
        out.jichul = s.opttotal(1);
    }
    return out;
}
} // namespace

yearlygrid reportbudgetYY(db::connection& book, int year, const QString& fmt) {
    const std::array<QDate, 13> starts = monthstarts(year);
    const std::vector<group> groups = readgroups(book);
    moneysum lead;
    {
        db::statement s = book.query(
            QStringLiteral("SELECT msum(suip) AS suips, msum(jichul) AS gichul FROM regtable WHERE iday < ?"),
            starts[0]);
        if (s.next()) lead = s.total("suips") - s.total("gichul");
    }
    const yearsummap sums = sumsbymonth(book, "regtable", starts);
    const QString title = QString::number(year) + QStringLiteral(" ") + QStringLiteral(" Budget report");
    return layoutyearly(yearlybudgetformat, title, groups, lead, sums, fmt);
}

bool editablecell(const yearlygrid& g, int row, int col) {
    return col >= 3 && col <= 14 && row > 1 && row < g.totalincomerow() && !g.code(row).isEmpty();
}

std::vector<cellchange> savebudgetcell(db::connection& book, yearlygrid& g, int year, int row, int col,
                                       const QString& typed, const QString& fmt) {
    if (!editablecell(g, row, col)) throw std::invalid_argument("not a budget cell");
    const QString t = typed.trimmed();
    const std::optional<money> amount = t.isEmpty() ? std::nullopt : money::parse(t);
    if (!t.isEmpty() && !amount) throw std::invalid_argument("not a number");

    const QString code = g.code(row);
    const QString gch = code.left(1);
    const bool income = gch == QLatin1String("0");
    const QDate month(year, col - 2, 1);
    savebudget(book, month, code, amount);
    const sidesums group = budgetsums(book, month, gch);
    const sidesums all = budgetsums(book, month, QString());

    // The texts before, to report only what changed.
    std::vector<std::array<QString, yearlycols>> before(std::size_t(g.rows()));
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 3; c < yearlycols; ++c)
            before[std::size_t(r)][std::size_t(c)] = g.grid.at(r, c);

    g.set(row, col, amount.value_or(money()), amount ? amount->format(fmt) : QStringLiteral("0"));
    int sub = row + 1;
    while (sub < g.rows() && !g.code(sub).isEmpty())
        ++sub;
    // A sum over no amounts shows the plain "0"; January's income figures carry the lead amount.
    auto put = [&](int r, const std::optional<moneysum>& v) {
        if (income && col == 3)
            g.set(r, col, v.value_or(moneysum()) + g.lead, (v.value_or(moneysum()) + g.lead).format(fmt));
        else
            g.set(r, col, v.value_or(moneysum()), v ? v->format(fmt) : QStringLiteral("0"));
    };
    if (sub < g.totalincomerow()) put(sub, income ? group.suip : group.jichul);
    put(income ? g.totalincomerow() : g.totalexpenserow(), income ? all.suip : all.jichul);
    rowtotals(g, fmt);
    balances(g, fmt);

    std::vector<cellchange> out;
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 3; c < yearlycols; ++c)
            if (g.grid.at(r, c) != before[std::size_t(r)][std::size_t(c)])
                out.push_back({r, c, g.grid.at(r, c)});
    return out;
}

} // namespace gildfern::reports
