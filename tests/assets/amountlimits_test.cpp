// The savers that add amounts refuse, with a message and before writing anything, a save whose
// sum passes the largest amount; what reaches the largest amount exactly is accepted.
#include "assets/bankbook.h"
#include "assets/cardquota.h"
#include "assets/cards.h"
#include "platform/numbercheck.h"

#include <functional>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

QString transfer(const char* amount, const char* charge) {
    assets::transferentry e;
    e.day = QDate(2024, 2, 2);
    e.payee = QStringLiteral("Move");
    e.amount = QString::fromLatin1(amount);
    e.charge = QString::fromLatin1(charge);
    e.from = 1;
    e.to = 2;
    assets::transferrows out;
    return assets::checktransfer(e, out).message;
}

// A purchase in `halbu` quotas at `decimals` decimals: the entry check, then the shares check.
QString purchase(const char* pay, const char* charge, int halbu, int decimals) {
    assets::purchase p;
    if (const auto no = assets::checkpurchase(QStringLiteral("Shop"), QString::fromLatin1(pay),
                                              QString::fromLatin1(charge), p))
        return no.message;
    p.halbu = halbu;
    return assets::checkshares(p, decimals).message;
}

// A quota of 100 in a purchase whose total is `total`, edited to `pay`.
QString quota(const money& total, const char* pay) {
    assets::quotarow held;
    held.totalm = total;
    held.usemoney = money::fromwhole(100);
    const assets::quotaedit e{QDate(2024, 5, 20),
                              QDate(2024, 3, 11),
                              QStringLiteral("Shop"),
                              QString::fromLatin1(pay),
                              QString(),
                              QString(),
                              false};
    return assets::checkquota(e, &held).message;
}

} // namespace

TEST(amountlimits, saversrefusesumspasttherange) {
    const money top = money::largest();
    const struct {
        const char* what;
        std::function<QString()> save;
        QString want;
    } cases[] = {
        {"transfer reaching the largest", [] { return transfer("922337203685476.5807", "1"); }, QString()},
        {"transfer plus charge one above", [] { return transfer("922337203685477", "1"); }, totaltoolarge},
        {"transfer amount one above", [] { return transfer("922337203685478", ""); }, toolarge},
        {"purchase reaching the largest", [] { return purchase("922337203685476.5807", "1", 0, 4); },
         QString()},
        {"purchase plus charge one above", [] { return purchase("922337203685477", "1", 0, 4); },
         totaltoolarge},
        {"one quota rounded past the range", [] { return purchase("922337203685477.5", "", 1, 0); },
         toolarge},
        {"charge quota rounded past the range", [] { return purchase("0", "922337203685477.5", 1, 0); },
         toolarge},
        {"quota moving the total to the largest", [top] { return quota(top - money::fromwhole(100), "200"); },
         QString()},
        {"quota moving the total one above", [top] { return quota(top - money::fromwhole(100), "201"); },
         totaltoolarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.save().toStdString(), c.want.toStdString());
    }
}
