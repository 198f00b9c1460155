#include "ledger/pendingsave.h"

#include "platform/dates.h"
#include "platform/dbwait.h"
#include "platform/tell.h"

#include <optional>

namespace gildfern::ledger {

QString handedwords(const handed& h) {
    QString amount;
    if (!trimblanks(h.in.income).isEmpty())
        amount = QStringLiteral("income ") + trimblanks(h.in.income);
    else if (!trimblanks(h.in.expense).isEmpty())
        amount = QStringLiteral("expense ") + trimblanks(h.in.expense);
    else
        amount = QStringLiteral("no amount");
    const QString item =
        h.in.item.isEmpty() ? QStringLiteral("(no item)") : QStringLiteral("\"%1\"").arg(h.in.item);
    const QString code =
        h.in.code.isEmpty() ? QStringLiteral("no list code") : QStringLiteral("list code ") + h.in.code;
    return QStringLiteral("%1, %2, %3, %4").arg(dates::ymd(h.day), item, amount, code);
}

void pendingsave::hand(handed h) {
    items_.push_back(std::move(h));
}

std::vector<pendingsave::ended> pendingsave::tryagain(db::connection& book, int waitms) {
    std::vector<ended> out;
    while (!items_.empty()) {
        handed& h = items_.front();
        ended e;
        if (!book.isopen() || book.openid() != h.book) {
            e.why = QStringLiteral(
                "The account book it was typed for was closed before the item could be saved.");
        } else {
            try {
                std::optional<savetry> t;
                {
                    const db::waitguard brief(book, db::lockwait::plain(waitms));
                    t = trysave(book, h.day, h.in);
                }
                if (t->how == savetry::result::locked) {
                    if (!h.until.hasExpired()) return out; // still waiting: the rest wait behind it
                    e.why = shortreason(*t->lock);
                } else {
                    e.what = t->how == savetry::result::saved ? ended::how::saved : ended::how::refused;
                }
                e.t = std::move(*t);
            } catch (const std::exception& x) {
                e.why = shortreason(x);
            }
        }
        e.item = std::move(h);
        items_.pop_front();
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<pendingsave::ended> pendingsave::giveup(const QString& why) {
    std::vector<ended> out;
    for (handed& h : items_) {
        ended e;
        e.item = std::move(h);
        e.why = why;
        out.push_back(std::move(e));
    }
    items_.clear();
    return out;
}

} // namespace gildfern::ledger
