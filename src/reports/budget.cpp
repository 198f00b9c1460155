/*
 * Reads, edits and lays out monthly budgets. readbudget gathers a month into a budgetmonth, and
 * budgetcolumn and budgetaftersave work out cell texts from that alone, without touching the book
 * or a grid. After savebudget the month therefore has to be read again before budgetaftersave can
 * show the new amount. Missing amounts stay empty throughout and count as 0 in the balance only.
 */
#include "reports/budget.h"

#include "reports/reportgrid.h"

namespace gildfern::reports {

namespace {
// The first character decides the side: a code starting with 0 is income, any other, even an empty
// one, is expense.
bool isincome(const QString& code) {
    return code.startsWith(u'0');
}

// Keeps "no amount" apart from zero: nothing plus nothing stays nothing, nothing plus 5 is 5, and
// 5 plus nothing is 5.
std::optional<moneysum> add(std::optional<moneysum> a, const std::optional<money>& b) {
    if (!b) return a;
    return a ? *a + *b : moneysum(*b);
}
QString text(const std::optional<money>& v, const QString& fmt) {
    return v ? v->format(fmt) : QString();
}
QString text(const std::optional<moneysum>& v, const QString& fmt) {
    return v ? v->format(fmt) : QString();
}
} // namespace

budgetmonth readbudget(db::connection& book, const QDate& month) {
    budgetmonth b;
    // The rowid order settles which of several rows of a code counts as its first.
    db::statement s = book.query(
        QStringLiteral("SELECT code, suip, jichul FROM regtable WHERE iday = ? ORDER BY rowid"), month);
    while (s.next()) {
        const QString code = s.text(0);
        const std::optional<money> in = s.optamount(1), out = s.optamount(2);
        const QString key = code.toLower();
        // The first row wins even when its amount is Null. Later rows of the code still enter the
        // sums: expense rows of 100 and 50 show 100 for the code but add 150 to its group.
        if (!b.first.count(key)) b.first[key] = isincome(code) ? in : out;
        const int g = groupindex(code);
        // A code without a group is left out of the group sums, yet its expense still counts in
        // the month's total below.
        if (g >= 0) {
            b.income[g] = add(b.income[g], in);
            b.expense[g] = add(b.expense[g], out);
        }
        b.expensetotal = add(b.expensetotal, out);
    }
    return b;
}

std::optional<money> firstbudget(const budgetmonth& b, const QString& code) {
    auto it = b.first.find(code.toLower());
    return it == b.first.end() ? std::nullopt : it->second;
}

bool budgettyping(const QString& text) {
    if (text.isEmpty() || money::parse(text)) return true;
    // Steps over one sign and then one point, and accepts when nothing is left: "-." ends at 2 of
    // 2 characters, while "--" stops at 1 and is refused.
    qsizetype i = 0;
    if (text.at(i) == u'+' || text.at(i) == u'-') ++i;
    if (i < text.size() && text.at(i) == u'.') ++i;
    return i == text.size();
}

std::optional<std::optional<money>> budgetentry(const QString& text) {
    const QString t = text.trimmed();
    // An outer value holding an empty inner one, meaning "clear the budget"; a plain nullopt here
    // would mean "not a number".
    if (t.isEmpty()) return std::optional<money>();
    if (const std::optional<money> v = money::parse(t)) return v;
    return std::nullopt;
}

void savebudget(db::connection& book, const QDate& month, const QString& code, std::optional<money> amount) {
    db::transaction t(book);
    // A column name cannot be bound as a parameter, so it is put into the SQL text; it is one of
    // these two literals and never user input.
    const QString field = isincome(code) ? QStringLiteral("suip") : QStringLiteral("jichul");
    db::statement f = book.query(
        QStringLiteral("SELECT rowid FROM regtable WHERE iday = ? AND code = ? ORDER BY rowid LIMIT 1"),
        month, code);
    if (f.next()) {
        // Updating by rowid changes a single row even when the month holds several for the code.
        const std::int64_t id = f.integer(0);
        book.exec(QStringLiteral("UPDATE regtable SET iday = ?, Item = ?, %1 = ?, code = ? WHERE rowid = ?")
                      .arg(field),
                  month, code, amount, code, id);
    } else {
        book.exec(
            QStringLiteral("INSERT INTO regtable (iday, Item, %1, code) VALUES (?, ?, ?, ?)").arg(field),
            month, code, amount, code);
    }
    t.commit();
}

namespace {
// The income and expense totals as the grid shows them: income only when the income group
// has rows in the grid (its "Sub-total" carries it into "Total income").
struct totals {
    std::optional<moneysum> income, expense;
};
totals totalsof(const std::vector<QString>& codes, const budgetmonth& b) {
    totals t;
    const int rows = int(codes.size());
    // Row rows - 4 and the three total rows lie beyond the code rows: in a grid of 10 rows the
    // codes end at row 5 and the totals are rows 7 to 9.
    for (int r = 2; r <= rows - 5; ++r)
        if (!codes[r].isEmpty() && isincome(codes[r])) {
            t.income = b.income[0];
            break;
        }
    t.expense = b.expensetotal;
    return t;
}
QString balance(const totals& t, const QString& fmt) {
    return (t.income.value_or(moneysum()) - t.expense.value_or(moneysum())).format(fmt);
}
QString subtotal(const QString& lastcode, const budgetmonth& b, const QString& fmt) {
    // A "Sub-total" row has no code of its own, so the caller passes a code of the group it
    // closes.
    const int g = groupindex(lastcode);
    if (g < 0) return QString();
    return text(isincome(lastcode) ? b.income[g] : b.expense[g], fmt);
}
} // namespace

std::vector<budgetcell> budgetcolumn(const std::vector<QString>& codes, const budgetmonth& b,
                                     const QString& fmt) {
    std::vector<budgetcell> out;
    const int rows = int(codes.size());
    // Seven rows are the least that hold one code row: row 2, then the totals in rows 4 to 6.
    if (rows < 7 || codes[2].isEmpty()) return out;
    for (int r = 2; r <= rows - 5; ++r) {
        if (!codes[r].isEmpty()) {
            auto it = b.first.find(codes[r].toLower());
            out.push_back({r, it == b.first.end() ? QString() : text(it->second, fmt)});
        } else {
            // r - 1 is at least 2 here, because row 2 was checked above to hold a code.
            out.push_back({r, subtotal(codes[r - 1], b, fmt)});
        }
    }
    const totals t = totalsof(codes, b);
    out.push_back({rows - 3, text(t.income, fmt)});
    out.push_back({rows - 2, text(t.expense, fmt)});
    out.push_back({rows - 1, balance(t, fmt)});
    return out;
}

std::vector<budgetcell> budgetaftersave(const std::vector<QString>& codes, int editrow, const budgetmonth& b,
                                        const QString& fmt) {
    std::vector<budgetcell> out;
    const int rows = int(codes.size());
    if (editrow < 1 || editrow >= rows || codes[editrow].isEmpty()) return out;
    const QString& code = codes[editrow];
    auto it = b.first.find(code.toLower());
    out.push_back({editrow, it == b.first.end() ? QString() : text(it->second, fmt)});
    int sub = editrow + 1;
    // Looks for the first row without a code below the edited one: with codes in rows 2 to 4 and
    // row 5 blank, an edit in row 3 refreshes row 5.
    while (sub < rows && !codes[sub].isEmpty())
        ++sub;
    if (sub < rows) out.push_back({sub, subtotal(code, b, fmt)});
    const totals t = totalsof(codes, b);
    // A save touches one side, so the other side's total needs no new text; the balance depends on
    // both.
    if (isincome(code))
        out.push_back({rows - 3, text(t.income, fmt)});
    else
        out.push_back({rows - 2, text(t.expense, fmt)});
    out.push_back({rows - 1, balance(t, fmt)});
    return out;
}

} // namespace gildfern::reports
