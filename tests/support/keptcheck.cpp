/*
 * Works out each day's count, income and expense twice, from the items in nayegtable and from the
 * kept rows in nayegdaysum, and compares the two maps. The whole book is then compared with its
 * row in nayegbooksum. Differences are gathered into one text, so a failing test shows them
 * together.
 */
#include "support/keptcheck.h"

#include "app/keptsums.h"
#include "platform/moneysum.h"

#include <map>
#include <tuple>

namespace gildfern::testkit {

namespace {

using figures = std::tuple<std::int64_t, moneysum::wide, moneysum::wide>;

// A kept sum is split over two neighbouring columns, the high part first: high 1 and low 5 give
// 4294967296 + 5 = 4294967301. The widening comes before the multiplication, so the product does
// not overflow 64 bits.
moneysum::wide joined(db::statement& s, int col) {
    return moneysum::wide(s.integer(col)) * (moneysum::wide(1) << 32) + s.integer(col + 1);
}

std::string show(const figures& f) {
    return std::to_string(std::get<0>(f)) + "/" + moneysum::widetext(std::get<1>(f)).toStdString() + "/" +
           moneysum::widetext(std::get<2>(f)).toStdString();
}

} // namespace

std::string keptsumsmismatch(db::connection& book) {
    if (!booktotals::haskeptsums(book)) return "the book keeps no totals";
    std::map<QString, figures> summed, kept;
    figures all{0, 0, 0};
    {
        db::statement s = book.query(QStringLiteral(
            "SELECT coalesce(iday, ''), count(*), msum(suip), msum(jichul) FROM nayegtable GROUP BY 1"));
        while (s.next()) {
            const figures f{s.integer(1), s.total(2).raw(), s.total(3).raw()};
            summed[s.text(0)] = f;
            std::get<0>(all) += std::get<0>(f);
            std::get<1>(all) += std::get<1>(f);
            std::get<2>(all) += std::get<2>(f);
        }
    }
    {
        db::statement s =
            book.query(QStringLiteral("SELECT iday, n, suiphi, suiplo, jichulhi, jichullo FROM nayegdaysum"));
        while (s.next()) {
            const figures f{s.integer(1), joined(s, 2), joined(s, 4)};
            // A kept row of zeros counts as no row, so a day without items may have either.
            if (f != figures{0, 0, 0}) kept[s.text(0)] = f;
        }
    }
    std::string out;
    for (const auto& [day, f] : summed)
        if (kept.count(day) == 0 || kept[day] != f)
            out += "day '" + day.toStdString() + "': summed " + show(f) + ", kept " +
                   (kept.count(day) ? show(kept[day]) : std::string("none")) + "; ";
    // The loop above misses days that only the kept side has.
    for (const auto& [day, f] : kept)
        if (summed.count(day) == 0) out += "day '" + day.toStdString() + "' kept without items; ";
    db::statement b =
        book.query(QStringLiteral("SELECT n, suiphi, suiplo, jichulhi, jichullo FROM nayegbooksum"));
    if (!b.next()) return out + "no book row";
    const figures whole{b.integer(0), joined(b, 1), joined(b, 3)};
    if (whole != all) out += "book: summed " + show(all) + ", kept " + show(whole);
    return out;
}

} // namespace gildfern::testkit
