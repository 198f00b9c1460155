#include "ledger/mainqueries.h"

#include "platform/dates.h"

namespace gildfern::ledger {

std::vector<bookentry> readbooks(db::connection& master) {
    std::vector<bookentry> all;
    db::statement s =
        master.query(QStringLiteral("SELECT jangname, FileName, num FROM jangtable ORDER BY bigo ASC"));
    while (s.next())
        all.push_back({s.text(0), s.text(1), s.integer(2)});
    return all;
}

bool reminderreached(db::connection& setup, const QDate& today) {
    db::statement s = setup.query(QStringLiteral("SELECT ilsi, num2 FROM dan1 WHERE num1 = 1"));
    while (s.next()) {
        const QDate day = dates::fromymd(s.text(0).left(10));
        if (!day.isValid()) continue;
        if (today >= day.addDays(-s.integer(1))) return true;
    }
    return false;
}

assetcounts readassetcounts(db::connection& setup) {
    assetcounts a;
    a.bank = setup.scalar(QStringLiteral("SELECT count(*) FROM bankinfo")) > 0;
    a.card = setup.scalar(QStringLiteral("SELECT count(*) FROM cardinfo")) > 0;
    return a;
}

} // namespace gildfern::ledger
