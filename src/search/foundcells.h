#pragma once
// The result grid's cells made when the grid draws them rather than all before it shows: the
// found items (number, date, item, income, expense, sub list) and, when there are any, the total
// row. Every text, and every length the grid fits its columns by, is that of search::gridrows.
#include "platform/cellsource.h"
#include "platform/money.h"
#include "search/freesearch.h"

#include <QString>
#include <array>
#include <vector>

namespace gildfern::search {

// One cell of a found item listed as grid row `num` (col 0..5).
QString celltext(const founditem& f, int num, int col, const QString& moneyformat);

class foundcells : public cellsource {
  public:
    // Lists `rows` with the display pattern; grid row n (from 1) is rows[n - 1], the total row
    // follows the last.
    void set(std::vector<founditem> rows, const QString& moneyformat);
    const std::vector<founditem>& rows() const { return items; }
    // The grid's data rows: the items and the total row, none without items.
    int gridrows() const { return items.empty() ? 0 : int(items.size()) + 1; }

    QString text(int row, int col) const override;
    int length(int row, int col) const override;
    bool longest(int col, std::vector<sampled>& out) const override;

  private:
    std::vector<founditem> items;
    QString pattern;
    money::shape shape;
    std::array<QString, 6> total; // the total row's texts
    // Per column, the texts the grid measures, found once per list.
    mutable std::array<std::vector<sampled>, 6> fits;
    mutable bool fitted = false;
};

} // namespace gildfern::search
