// Reads every ledger item ordered by date, through the data layer and through bare
// sqlite3 calls on the same file in the same run.
#include "common/genbook.h"
#include "common/timing.h"
#include "platform/db.h"

#include <QElapsedTimer>
#include <sqlite3.h>
#include <vector>

using namespace gildfern;

namespace {

struct item {
    std::int64_t idx;
    QString iday, text;
    // Raw integer amounts, so both sides store the same plain values.
    std::int64_t suip, jichul;
    QString code;
};

// The bare loop reads these columns by position, 0 to 5, and the layer by name, so a reordered
// list breaks only the bare side. The idx key settles the order of items sharing a day.
const char* ksql = "SELECT idx, iday, Item, suip, jichul, code FROM nayegtable ORDER BY iday, idx";

} // namespace

int main() {
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    db::connection c;
    c.open(book.bookfile(), book.key());
    std::vector<item> rows;
    double layer = bench::medianms([&] {
        rows.clear();
        db::statement s = c.query(QString::fromLatin1(ksql));
        while (s.next())
            rows.push_back({s.integer("idx"), s.text("iday"), s.text("Item"), s.amount("suip").raw(),
                            s.amount("jichul").raw(), s.text("code")});
    });
    // Kept from the layer's last pass, because the bare passes clear and refill the same vector.
    const size_t n = rows.size();

    // Borrowed from c, which already opened the file with its key, so the bare time holds no key
    // derivation.
    sqlite3* h = c.handle();
    double bare = bench::medianms([&] {
        rows.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, ksql, -1, &st, nullptr);
        // Copies the text into a QString, since sqlite's buffer lasts only until the next step.
        auto txt = [&](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                     sqlite3_column_bytes(st, i));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(st, 0), txt(1), txt(2), sqlite3_column_int64(st, 3),
                            sqlite3_column_int64(st, 4), txt(5)});
        sqlite3_finalize(st);
    });
    // Differing row counts make the two times incomparable, so nothing is reported.
    if (rows.size() != n) return 1;
    bench::report("ledger read, all items by date", layer, bare);
    return 0;
}
