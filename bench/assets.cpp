// The asset lists on a generated settings-and-assets file: the overview fill with 2,000 bank
// accounts and 20,000 bank transactions (and 200 cards with 20,000 quotas), the card register's
// list of every card in turn, and the settle list of every card's due quotas in turn. The bare
// side runs the same statements with direct sqlite3 calls and reads every column of every row.
#include "app/datafiles.h"
#include "assets/cardquota.h"
#include "assets/cardsettle.h"
#include "assets/overview.h"
#include "common/bare.h"
#include "common/genassets.h"
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/processsettings.h"

#include <QElapsedTimer>

using namespace gildfern;

namespace {

// The comparison titles in main spell out 2,000 and 200 as text, so a change here must be made
// there too.
constexpr int banks = 2000, banktxs = 20000, cards = 200, quotas = 20000;
const QString pattern = QStringLiteral("###,###,###,##0");

// Runs a statement and reads every column of every row; returns the rows read.
std::size_t readall(bench::bare::stmt& s, std::vector<QString>& texts, std::int64_t& sum) {
    // Appends to texts and adds to sum without resetting either, so the caller clears texts
    // between runs while sum goes on growing.
    std::size_t n = 0;
    const int cols = sqlite3_column_count(s.handle());
    while (s.step()) {
        ++n;
        for (int i = 0; i < cols; ++i) {
            // The switch goes by the stored type of each value, not the declared column type. A
            // NULL, such as the empty side of a bank row's inmoney and outmoney, adds nothing,
            // though its row still counts in n.
            switch (sqlite3_column_type(s.handle(), i)) {
            case SQLITE_INTEGER:
                sum += s.integer(i);
                break;
            case SQLITE_TEXT:
                texts.push_back(s.text(i));
                break;
            default:
                break;
            }
        }
    }
    return n;
}

} // namespace

int main() {
    processsettings();
    bench::bookshape shape;
    // The asset lists are in the settings file, not in the book, so the book is kept small,
    // without rules or budgets. It is generated for its folder, its files and its key.
    shape.items = 1000;
    shape.rules = 0;
    shape.budgets = false;
    QElapsedTimer g;
    g.start();
    // Declared before c, so the connection is destroyed first, while the object that set up the
    // folder still exists.
    bench::generatedbook book(shape);
    db::connection c;
    c.open(datafiles::settingsfile(book.folder()), book.key());
    bench::generateassets(c, {banks, banktxs, cards, quotas});
    std::printf("generated %d accounts, %d bank rows, %d cards, %d quotas in %.1f s\n", banks, banktxs, cards,
                quotas, g.elapsed() / 1000.0);
    // The bare side uses the raw handle of the same connection, so both sides share one page cache
    // and neither pays for opening or keying the file.
    sqlite3* h = c.handle();
    const QDate today(2025, 3, 10);
    // Quotas due from 2025-01-01 on are generated unpaid, so this date leaves four months of them
    // to settle: one due 2025-03-15 is in, one due 2025-05-02 is not.
    const QDate cutoff(2025, 4, 30);

    std::vector<QString> texts;
    // Runs through all the comparisons and is printed at the end, which gives the bare reads a
    // visible use.
    std::int64_t sum = 0;
    assets::overview ov;
    bench::compare(
        "overview fill (2,000 accounts, 200 cards)", [&] { ov = assets::readoverview(c, pattern, today); },
        [&] {
            texts.clear();
            {
                bench::bare::stmt s(h, "SELECT banknum, sum(inmoney) AS i, sum(outmoney) AS o FROM banktable "
                                       "GROUP BY banknum");
                readall(s, texts, sum);
            }
            for (const char* sql :
                 {"SELECT * FROM bankinfo ORDER BY num, idx", "SELECT * FROM cardinfo ORDER BY num, idx",
                  "SELECT * FROM certiinfo ORDER BY num, idx", "SELECT * FROM insinfo ORDER BY num, idx",
                  "SELECT * FROM realinfo ORDER BY num, idx"}) {
                bench::bare::stmt s(h, sql);
                readall(s, texts, sum);
            }
            // Reads the unpaid quotas and also the paid ones of a purchase that still has an
            // unpaid one, tied together by halnum. With quotas due 2024-12-10, 2025-01-10 and
            // 2025-02-10, the first is paid but is read because of the other two.
            bench::bare::stmt s(
                h, "SELECT cardnum, halnum, totalm, usemoney, susum, ispay, payday FROM cardtable "
                   "WHERE ispay = 0 OR halnum IN (SELECT halnum FROM cardtable WHERE ispay = 0) "
                   "ORDER BY cardnum, halnum, cardday DESC, idx DESC");
            readall(s, texts, sum);
        });
    // Stops with a failing exit code if the overview lacks a row for a generated account or card,
    // since the timing would then cover different work.
    if (ov.lists[0].size() != std::size_t(banks) || ov.lists[1].size() != std::size_t(cards)) return 1;

    std::vector<assets::cardlist> lists(cards);
    // The order matters: both passes write into lists, and what the second leaves there goes to
    // the settle comparison below.
    for (const bool notsettled : {false, true}) {
        const char* what = notsettled ? "card list of each of 200 cards, not settled"
                                      : "card list of each of 200 cards, show all";
        // Fills %1 in both statements. It holds no placeholder of its own, so the bind indexes are
        // the same for both modes.
        const QString filter = notsettled ? QStringLiteral("ispay = 0 AND") : QString();
        const QByteArray ordersql =
            QStringLiteral("SELECT halnum FROM cardtable WHERE %1 payday <= ? AND cardnum = "
                           "? ORDER BY payday ASC, idx ASC")
                .arg(filter)
                .toUtf8();
        // The inner SELECT picks purchases with a matching quota due by the cutoff, and the outer
        // test drops their later unpaid quotas. For unpaid quotas due 2025-03-10, 2025-04-10 and
        // 2025-05-10, the first two bring the purchase in and the third is left out.
        const QByteArray rowsql =
            QStringLiteral(
                "SELECT * FROM cardtable WHERE cardnum = ? AND (payday <= ? OR ispay = 1) AND halnum "
                "IN (SELECT halnum FROM cardtable WHERE %1 payday <= ? AND cardnum = ?) ORDER BY "
                "cardday DESC, idx DESC")
                .arg(filter)
                .toUtf8();
        bench::compare(
            what,
            [&] {
                // The generator numbers cards from 1 while the vector starts at 0, hence k + 1 for
                // the card and k for its slot.
                for (int k = 0; k < cards; ++k)
                    lists[std::size_t(k)] =
                        assets::readcardlist(c, k + 1, cutoff, notsettled, false, pattern);
            },
            [&] {
                texts.clear();
                const QByteArray until = bench::bare::ymd(cutoff);
                for (int k = 0; k < cards; ++k) { // each fill prepares its statements, as the program's does
                    bench::bare::stmt order(h, ordersql);
                    order.bind(1, until).bind(2, std::int64_t(k + 1));
                    readall(order, texts, sum);
                    bench::bare::stmt rows(h, rowsql);
                    rows.bind(1, std::int64_t(k + 1))
                        .bind(2, until)
                        .bind(3, until)
                        .bind(4, std::int64_t(k + 1));
                    readall(rows, texts, sum);
                }
            });
        std::size_t shown = 0;
        for (const auto& l : lists)
            shown += l.cells.size();
        std::printf("  list rows (with totals): %zu\n", shown);
    }
    std::size_t due = 0; // the last lists are the not-settled ones, as the settle list is handed
    for (const auto& l : lists)
        due += l.settleidx.size();
    std::printf("  quotas to settle: %zu\n", due);

    std::vector<std::vector<assets::settlerow>> settle(cards);
    bench::compare(
        "settle list of each of 200 cards",
        [&] {
            // Each card is handed the settleidx of its own list from the last pass above, so that
            // pass must have run first.
            for (int k = 0; k < cards; ++k)
                settle[std::size_t(k)] =
                    assets::readsettlerows(c, k + 1, cutoff, lists[std::size_t(k)].settleidx, pattern);
        },
        [&] {
            texts.clear();
            const QByteArray until = bench::bare::ymd(cutoff);
            for (int k = 0; k < cards; ++k) {
                // The bare side selects by date and ispay instead of going through settleidx, so
                // it does not depend on what the other side collected.
                bench::bare::stmt s(
                    h, "SELECT * FROM cardtable WHERE cardnum = ? AND payday <= ? AND ispay = 0");
                s.bind(1, std::int64_t(k + 1)).bind(2, until);
                readall(s, texts, sum);
            }
        });
    std::size_t settled = 0;
    for (const auto& s : settle)
        settled += s.size();
    // The settle rows must match the indexes handed in one for one, or the benchmark fails.
    if (settled != due) return 1;
    // The checksum takes in repeated runs as well, so it changes with the number of runs, not just
    // with the data.
    std::printf("  settle rows: %zu (checksum %lld)\n", settled, static_cast<long long>(sum % 1000));
    return 0;
}
