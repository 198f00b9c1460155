#include "reports/reportprint.h"

namespace gildfern::reports {

const QString nodatatoprint = QStringLiteral("There is no data to print!");

printlayout monthlyprint() {
    printlayout l;
    l.stops = {2, 18, 40, 58, 76, 92, 110};
    l.headers = {QStringLiteral("Group list"),     QStringLiteral("Sub list"),
                 QStringLiteral("Prev Mon"),       QStringLiteral("This Mon"),
                 QStringLiteral("Difference"),     QStringLiteral("This Mon budget"),
                 QStringLiteral("Next Mon budget")};
    l.orientation = QPageLayout::Landscape;
    return l;
}

printlayout customprint(int startyear) {
    printlayout l;
    l.stops = {2, 20, 50, 78, 106};
    l.headers = {QStringLiteral("Group list"), QStringLiteral("Sub list"),
                 QStringLiteral("Customized report"),
                 QString::number(startyear).rightJustified(4, u'0') + QStringLiteral("'s report"),
                 QStringLiteral("Total sum")};
    l.orientation = QPageLayout::Landscape;
    return l;
}

printlayout yearlyprint() {
    printlayout l;
    l.stops = {2, 15};
    for (int k = 0; k <= 12; ++k)
        l.stops.push_back(36 + 11 * k);
    l.headers = {QStringLiteral("Group list"), QStringLiteral("Sub list")};
    for (const char* m : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        l.headers.append(QString::fromLatin1(m));
    l.headers.append(QStringLiteral("Total amount"));
    l.rule = 149;
    l.shortrule = 136;
    l.orientation = QPageLayout::Landscape;
    // A year is read at a glance on one sheet: the type gives way to hold it there.
    l.onepage = true;
    return l;
}

printdoc reportdoc(const printlayout& l, const QString& title, const std::vector<QStringList>& gridrows) {
    printdoc d;
    d.title = title;
    d.orientation = l.orientation;
    d.onepage = l.onepage;
    d.empty(2);
    d.text(l.stops.front(), title);
    d.empty();
    // The names of the group and the sub list, then the figures.
    std::vector<printdoc::tablecolumn> columns;
    for (std::size_t i = 0; i < l.stops.size(); ++i)
        columns.push_back({l.stops[i], i >= 2});
    d.table(std::move(columns)).row(std::vector<QString>(l.headers.begin(), l.headers.end()));
    d.rule(l.rule).heading();
    const int ncols = int(l.stops.size()); // grid columns 1..ncols
    auto cell = [](const QStringList& cells, int c) { return c < cells.size() ? cells[c] : QString(); };
    // The summary rows close the grid, after the last row of a group: they go on a page with the
    // rows they sum, as a group's "Sub-total" does.
    std::size_t summaries = gridrows.size();
    while (summaries > 1 && cell(gridrows[summaries - 1], 1).isEmpty())
        --summaries;
    for (std::size_t r = 1; r < gridrows.size(); ++r) {
        const QStringList& row = gridrows[r];
        const QStringList& above = gridrows[r - 1];
        std::vector<QString> texts;
        const QString name = cell(row, 1);
        texts.push_back(name != cell(above, 1) ? name : QString());
        for (int c = 2; c <= ncols; ++c)
            texts.push_back(cell(row, c));
        d.row(texts);
        if (texts.front().isEmpty() && !name.isEmpty()) d.again(0, name);
        const bool subtotal = cell(row, 2) == QLatin1String("Sub-total");
        if (subtotal || r >= summaries) d.total();
        if (subtotal) d.rule(l.shortrule, l.stops[1]);
    }
    d.rule(l.rule);
    return d;
}

} // namespace gildfern::reports
