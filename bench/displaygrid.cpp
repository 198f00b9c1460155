// The ledger list of the main window on a book of 100,000 items, listed from its first date:
// the row building (one statement, running balance and date bands in the same pass) and the
// cell texts, each next to the bare SQL of the same rows read in the same run.
#include "common/genbook.h"
#include "common/timing.h"
#include "ledger/ledgergrid.h"
#include "ledger/mainoptions.h"
#include "platform/db.h"

#include <QElapsedTimer>
#include <sqlite3.h>
#include <vector>

using namespace gildfern;

namespace {

struct barerow {
    std::int64_t idx;
    QString iday, item;
    std::int64_t suip, jichul;
    QString codename;
};

} // namespace

int main() {
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    std::printf("generated %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    db::connection c;
    c.open(book.bookfile(), book.key());
    QDate from;
    {
        db::statement s = c.query(QStringLiteral("SELECT min(iday) FROM nayegtable"));
        s.next();
        from = s.date(0);
    }

    const QByteArray sql = ledger::rowsql().toUtf8();
    const QByteArray fromtext = from.toString(Qt::ISODate).toUtf8();
    sqlite3* h = c.handle();
    std::vector<barerow> bare;
    auto readbare = [&] {
        bare.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), sql.size(), &st, nullptr);
        sqlite3_bind_text(st, 1, fromtext.constData(), fromtext.size(), SQLITE_TRANSIENT);
        auto txt = [&](int i) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                     sqlite3_column_bytes(st, i));
        };
        while (sqlite3_step(st) == SQLITE_ROW)
            bare.push_back({sqlite3_column_int64(st, 0), txt(1), txt(2), sqlite3_column_int64(st, 3),
                            sqlite3_column_int64(st, 4), txt(5)});
        sqlite3_finalize(st);
    };
    const double baresql = bench::medianms(readbare);

    std::vector<ledger::row> rows;
    const double built = bench::medianms([&] {
        const ledger::totals t = ledger::readtotals(c, from);
        rows = ledger::readrows(c, from, t.balance(), true);
    });
    if (rows.size() != bare.size() || rows.empty()) return 1;
    bench::report("displaygrid rows from the first date", built, baresql);

    std::vector<QStringList> texts;
    const double withtexts = bench::medianms([&] {
        const ledger::totals t = ledger::readtotals(c, from);
        rows = ledger::readrows(c, from, t.balance(), true);
        texts.clear();
        texts.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            texts.push_back(ledger::celltexts(rows[i], int(i) + 1, ledger::wholepattern));
    });
    bench::report("displaygrid rows and cell texts", withtexts, baresql);
    std::printf("rows listed: %zu\n", rows.size());
    return 0;
}
