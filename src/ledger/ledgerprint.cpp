/*
 * Builds the printable ledger as a document: a caption, a table with a heading, one line per entry
 * and a closing rule. Cell texts come from celltexts, so paper and grid agree, and the rows are
 * numbered from 1 in the order given.
 */
#include "ledger/ledgerprint.h"

#include "platform/msgbox.h"

namespace gildfern::ledger {

// One stop per column, in the order of gridcol; titles and cells must keep the same count and
// order.
const std::vector<int> printstops{2, 10, 25, 55, 70, 85, 100};
const QString nothingtoprint = QStringLiteral("No data available to print!");

printdoc printdocument(const std::vector<row>& rows, const QString& moneyformat) {
    static const std::vector<QString> titles{QStringLiteral("Num"),     QStringLiteral("Date"),
                                             QStringLiteral("Item"),    QStringLiteral("Income"),
                                             QStringLiteral("Expense"), QStringLiteral("Balance"),
                                             QStringLiteral("Sub List")};
    printdoc doc;
    doc.title = msgbox::apptitle();
    doc.orientation = printorientation;
    // The start date itself is not printed, only the label's caption.
    doc.empty(2).text(printstops.front(), QStringLiteral("Income/Expense from : ")).empty();
    // Income, Expense and Balance are figures.
    std::vector<printdoc::tablecolumn> columns;
    // Indexes 3 to 5 are colincome to colbalance, so this range must follow any reordering of the
    // columns.
    for (std::size_t i = 0; i < printstops.size(); ++i)
        columns.push_back({printstops[i], i >= 3 && i <= 5});
    doc.table(std::move(columns)).row(titles).rule(printrulelength).heading();
    int num = 0;
    for (const row& r : rows) {
        const QStringList cells = celltexts(r, ++num, moneyformat);
        doc.row(std::vector<QString>(cells.begin(), cells.end()));
    }
    doc.rule(printrulelength);
    return doc;
}

} // namespace gildfern::ledger
