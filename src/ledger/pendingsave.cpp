#include "ledger/pendingsave.h"

#include "platform/dates.h"
#include "platform/dbwait.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>

namespace gildfern::ledger {

namespace {

// The items waiting are tried again this often, each try waiting this long for the lock, in ms;
// an item held to come back looks for empty boxes at the slower pace.
constexpr int retryevery = 50;
constexpr int retrywait = 20;
constexpr int lookevery = 250;

bool empty(const entryinput& in) {
    return in.item.isEmpty() && in.income.isEmpty() && in.expense.isEmpty() && in.code.isEmpty();
}

} // namespace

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

pendingsave::pendingsave() = default;
pendingsave::~pendingsave() = default;

void pendingsave::attach(window w) {
    w_ = std::move(w);
}

void pendingsave::hand(handed h) {
    items_.push_back(std::move(h));
    schedule();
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

void pendingsave::settleround(bool) {
    if (!w_.book) return;
    // An item that ended without landing is held here, never dropped: it comes back into the boxes.
    for (ended& e : tryagain(w_.book(), retrywait)) {
        if (e.what == ended::how::saved) {
            if (w_.saved) w_.saved(e.t);
        } else {
            back_.push_back(std::move(e));
        }
    }
}

void pendingsave::schedule() {
    if (!QCoreApplication::instance()) return; // no event loop: tick() is called by hand
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
    }
    const int every = !items_.empty() ? retryevery : !back_.empty() ? lookevery : 0;
    if (every == 0)
        timer_->stop();
    else if (!timer_->isActive() || timer_->remainingTime() > every)
        timer_->start(every);
}

void pendingsave::tick() {
    if (inwait_) return; // the wait makes its own tries
    settleround(false);
    offerback();
    if (w_.shown) w_.shown(false);
    schedule();
}

bool pendingsave::comesbackhere(const handed& h) const {
    const QString open = w_.book && w_.book().isopen() ? w_.book().path() : QString();
    if (open.isEmpty()) return false;
    // An item of a book no longer listed has no book of its own to wait for.
    return h.bookpath == open || (listed_ && !listed_(h.bookpath));
}

void pendingsave::offerback() {
    if (inwait_ || givingback_ || !w_.boxesempty || !w_.putback || !w_.boxesempty()) return;
    // Boxes emptied hold the item given back there no longer: the user took it out.
    inboxes_.reset();
    for (auto i = back_.begin(); i != back_.end(); ++i) {
        if (!comesbackhere(i->item)) continue;
        ended e = std::move(*i);
        back_.erase(i);
        inboxes_ = e.item;
        // The telling's box lets timers run: nothing else comes back meanwhile.
        givingback_ = true;
        try {
            w_.putback(e);
        } catch (...) {
            givingback_ = false;
            throw;
        }
        givingback_ = false;
        break;
    }
    if (w_.shown) w_.shown(false);
    schedule();
}

bool pendingsave::leave(bool ending) {
    if (inwait_) return false; // asked from inside a wait: the one who waits goes on
    inwait_ = true;
    while (!items_.empty() && !endasked_) {
        if (w_.shown) w_.shown(true);
        // The window paints and keeps the wait in view, but takes no input: the one who asked
        // (a switch, an end) waits for this.
        QEventLoop pause;
        QTimer::singleShot(retryevery, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
        if (!endasked_) settleround(true);
    }
    inwait_ = false;
    if (endasked_) {
        // Heard meanwhile: the session's end runs now, and nothing opens after it.
        endasked_ = false;
        if (w_.end) w_.end();
        return false;
    }
    const QString open = w_.book && w_.book().isopen() ? w_.book().path() : QString();
    const bool boxesfree = w_.boxesempty && w_.boxesempty();
    if (inboxes_ && boxesfree) inboxes_.reset();
    const ended* next = nullptr;
    for (const ended& e : back_)
        if (!next && e.item.bookpath == open) next = &e;
    // An item back in the boxes holds whatever book is open: leaving would empty them.
    const bool inview = inboxes_.has_value();
    if (!next && !inview) {
        if (w_.shown) w_.shown(false);
        schedule();
        return true;
    }
    // The book stays open with what it holds: the item itself tells why.
    if (next && boxesfree) {
        offerback();
    } else if (ending) {
        const handed& first = inview ? *inboxes_ : next->item;
        std::size_t more = 0;
        for (const ended& e : back_)
            if (&e.item != &first) ++more;
        const QString others =
            more == 0 ? QString() : QStringLiteral(" (and %1 more items held after it)").arg(more);
        msgbox::request r;
        r.text =
            QStringLiteral("The item %1%2 was not saved in the account book [%3].\n\nDo you want to keep "
                           "it for the next start and end Gildfern?\n\nYes: it is kept, and comes back "
                           "into the boxes when Gildfern starts again.\nNo: go back to Gildfern.")
                .arg(handedwords(first), others, first.bookname);
        r.title = msgbox::apptitle();
        r.kind = msgbox::buttons::yesno;
        r.symbol = msgbox::icon::question;
        if (msgbox::show(r) == msgbox::answer::yes) {
            if (w_.shown) w_.shown(false);
            return true;
        }
    } else if (inview) {
        msgbox::ok(QStringLiteral("The item %1 is back in the boxes and was not saved. Press F5 to save it, "
                                  "or empty the boxes to discard it; until then the account book stays open.")
                       .arg(handedwords(*inboxes_)));
    } else {
        msgbox::ok(
            QStringLiteral("The item %1 was not saved in the account book [%2]. It comes back into the "
                           "boxes once they are empty: press F5 to save what they hold, or empty "
                           "them; until the item is saved the account book stays open.")
                .arg(handedwords(next->item), next->item.bookname));
    }
    if (w_.shown) w_.shown(false);
    schedule();
    return false;
}

std::vector<handed> pendingsave::atsessionend(bool loop) {
    if (timer_) timer_->stop();
    const bool outer = inwait_;
    inwait_ = true;
    while (!items_.empty()) {
        if (loop) {
            if (w_.shown) w_.shown(true);
            QEventLoop pause;
            QTimer::singleShot(retryevery, &pause, &QEventLoop::quit);
            pause.exec(QEventLoop::ExcludeUserInputEvents);
            settleround(true);
        } else if (!w_.book) {
            break;
        } else {
            // No event loop runs: each try waits what a window's write may wait.
            for (ended& e : tryagain(w_.book(), db::interfacewaitms))
                if (e.what == ended::how::saved) {
                    if (w_.saved) w_.saved(e.t);
                } else {
                    back_.push_back(std::move(e));
                }
        }
    }
    inwait_ = outer;
    std::vector<handed> kept;
    if (inboxes_ && w_.boxes) {
        // What the boxes hold now: the user may have corrected it.
        handed h = *inboxes_;
        h.in = w_.boxes();
        if (!empty(h.in)) kept.push_back(std::move(h));
    }
    inboxes_.reset();
    for (ended& e : back_)
        kept.push_back(std::move(e.item));
    for (handed& h : items_)
        kept.push_back(std::move(h)); // only when there was no book to try them on
    back_.clear();
    items_.clear();
    return kept;
}

void pendingsave::takekept(std::vector<handed> kept) {
    for (handed& h : kept) {
        ended e;
        e.item = std::move(h);
        e.why = QStringLiteral("Gildfern ended before it could be saved.");
        back_.push_back(std::move(e));
    }
    schedule();
}

} // namespace gildfern::ledger
