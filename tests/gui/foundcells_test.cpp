#include "platform/gui/flexgrid.h"
#include "search/foundcells.h"
#include "search/freesearch.h"

#include <QtTest>

using namespace gildfern;

namespace {

search::founditem item(const char* day, const QString& text, std::optional<std::int64_t> suip,
                       std::optional<std::int64_t> jichul, const char* name) {
    search::founditem f;
    f.iday = QDate::fromString(QString::fromLatin1(day), Qt::ISODate);
    f.item = text;
    if (suip) f.suip = money::fromraw(*suip);
    if (jichul) f.jichul = money::fromraw(*jichul);
    f.codename = QString::fromUtf8(name);
    return f;
}

// Found items whose longest texts tie, so that which of them a grid measures decides its widths:
// more than the measured number of item texts of one length, the narrow ones first; amounts whose
// formatted length differs from their digits (rounding, signs, decimals); days that are no date.
std::vector<search::founditem> awkward() {
    std::vector<search::founditem> rows;
    for (int i = 0; i < 70; ++i)
        rows.push_back(item("2024-02-01", QString(12, u'i'), std::nullopt, 9999 + i, "Lunch"));
    for (int i = 0; i < 30; ++i)
        rows.push_back(item("2024-02-02", QString(12, u'W'), 99995000, std::nullopt, "Ü"));
    rows.push_back(item("", QStringLiteral("no day"), -4999, -5000, ""));
    rows.push_back(item("2024-13-01", QStringLiteral("Éa 😀"), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), "A very long sub-list name"));
    for (int i = 0; i < 120; ++i)
        rows.push_back(item("2023-12-31", QString(i % 13, u'x'), std::int64_t(i) * 123456789, -i, "m"));
    return rows;
}

void fillwithtexts(flexgrid& g, const std::vector<search::founditem>& rows, const QString& pattern) {
    const std::vector<QStringList> texts = search::gridrows(rows, pattern);
    g.setredraw(false);
    g.clear();
    g.setformat(search::gridformat);
    g.setcols(6);
    g.setrows(rows.empty() ? 1 : int(rows.size()) + 2);
    for (std::size_t r = 0; r < texts.size(); ++r)
        for (int c = 0; c < 6; ++c)
            g.settext(int(r) + 1, c, texts[r][c]);
    g.setredraw(true);
}

void fillwithsource(flexgrid& g, search::foundcells& cells, std::vector<search::founditem> rows,
                    const QString& pattern) {
    g.setredraw(false);
    g.settextsource(&cells);
    cells.set(std::move(rows), pattern);
    g.clear();
    g.setformat(search::gridformat);
    g.setcols(6);
    g.setrows(cells.gridrows() + 1);
    g.setredraw(true);
}

} // namespace

class foundcellstest : public QObject {
    Q_OBJECT
  private slots:
    // The search's result grid with its texts made as it draws them shows every text, the total
    // row and every column width exactly as the grid filled with every text beforehand.
    void sameasthetextsmadebeforehand() {
        const QString patterns[] = {"###,###,###,##0", "###,###,###,##0.00", "0.0#", ""};
        const std::vector<search::founditem> lists[] = {awkward(), {}, {awkward()[101]}};
        for (const QString& pattern : patterns)
            for (const std::vector<search::founditem>& rows : lists) {
                flexgrid texts, drawn;
                for (flexgrid* g : {&texts, &drawn})
                    g->resize(4000, 600); // room for every column whole
                search::foundcells cells;
                fillwithtexts(texts, rows, pattern);
                fillwithsource(drawn, cells, rows, pattern);
                texts.settlewidths();
                drawn.settlewidths();
                QCOMPARE(drawn.rows(), texts.rows());
                for (int r = 0; r < texts.rows(); ++r)
                    for (int c = 0; c < 6; ++c) {
                        QCOMPARE(drawn.text(r, c), texts.text(r, c));
                        QCOMPARE(cells.length(r, c), int(texts.text(r, c).size()) * (r > 0));
                    }
                for (int c = 0; c < 6; ++c) {
                    QCOMPARE(drawn.columnWidth(c), texts.columnWidth(c));
                    QCOMPARE(drawn.leastwidth(c), texts.leastwidth(c));
                }
                drawn.settextsource(nullptr);
            }
    }
};

QTEST_MAIN(foundcellstest)
#include "foundcells_test.moc"
