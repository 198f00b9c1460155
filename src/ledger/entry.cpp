#include "ledger/entry.h"

#include "books/codelist.h"
#include "platform/dbwait.h"
#include "platform/numbercheck.h"

#include <QElapsedTimer>
#include <optional>

namespace gildfern::ledger {

namespace {

entrycheck fail(const char* message, entrybox focus) {
    entrycheck c;
    c.message = QString::fromUtf8(message);
    c.focus = focus;
    return c;
}

// The checks in their order; `subcode` gives the stored spelling of the sub list a code names,
// none when it names none.
template <class subcodeof> entrycheck checkwith(const entryinput& in, subcodeof subcode) {
    const QString income = trimblanks(in.income), expense = trimblanks(in.expense);
    if (trimblanks(in.item).isEmpty()) return fail("Please fill in the Item field!", entrybox::item);
    if (income.isEmpty() && expense.isEmpty())
        return fail("Please fill in the Income or the Expense field!", entrybox::expense);
    if (!income.isEmpty() && !expense.isEmpty())
        return fail("Please fill in one of the following fields : Income, Expense!", entrybox::expense);
    if (in.code.size() != 2) return fail("The entered List Code is wrong!", entrybox::code);
    if (trimblanks(in.code).isEmpty()) return fail("Please fill in the Code List field!", entrybox::code);
    const std::optional<QString> code = subcode(in.code);
    if (!code)
        return fail("Please fill in the Code List that is currently being used on the field!",
                    entrybox::code);
    const bool incomecode = code->startsWith(u'0');
    if (incomecode && !expense.isEmpty())
        return fail(
            "The entered or selected Code List is an Income. Please enter the Code List on the Income field.",
            entrybox::expense);
    if (!incomecode && !income.isEmpty())
        return fail("The entered or selected Code List is an Expense. Please enter the Code List on the "
                    "Expense field.",
                    entrybox::income);
    const bool inincome = !income.isEmpty();
    const std::optional<money> amount = money::parse(inincome ? income : expense);
    if (!amount) {
        entrycheck c;
        c.message = numberrefusal(inincome ? income : expense);
        c.focus = inincome ? entrybox::income : entrybox::expense;
        return c;
    }
    entrycheck c;
    c.ok = true;
    c.code = *code;
    (inincome ? c.suip : c.jichul) = amount;
    return c;
}

} // namespace

QString trimblanks(const QString& text) {
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == u' ')
        ++a;
    while (b > a && text[b - 1] == u' ')
        --b;
    return text.mid(a, b - a);
}

entrycheck checkentry(db::connection& book, const entryinput& in) {
    // The code must name a sub list of the book itself, whatever a list on screen shows.
    return checkwith(in, [&](const QString& code) { return listcodes::namedsubcode(book, code); });
}

entrycheck checkalone(const entryinput& in) {
    // A sub list's code and the code typed for it differ at most in the case of a letter: the
    // kind its first character tells is the same.
    return checkwith(in, [](const QString& code) { return std::optional<QString>(code); });
}

entrycheck checknow(db::connection& book, const entryinput& in) {
    try {
        return checkentry(book, in);
    } catch (const db::error& e) {
        if (e.kind() != db::faultkind::busy) throw;
        return checkalone(in);
    }
}

std::int64_t addentry(db::connection& book, const QDate& day, const entryinput& in,
                      const entrycheck& checked) {
    book.exec(
        QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)"), day,
        in.item.isEmpty() ? QString() : in.item, checked.suip, checked.jichul, checked.code);
    return book.lastid();
}

savetry trysave(db::connection& book, const QDate& day, const entryinput& in) {
    savetry t;
    // One wait for the whole save, its check's read and its write together: a save that met a
    // commit while it read waits only what is left for its write.
    QElapsedTimer waited;
    waited.start();
    try {
        std::optional<db::waitguard> brief(std::in_place, book, db::lockwait::plain(db::savewaitms));
        try {
            t.check = checkentry(book, in);
        } catch (const db::error& e) {
            if (e.kind() != db::faultkind::busy) throw;
            // The book cannot be read now: what needs no book is still refused at once.
            if (entrycheck alone = checkalone(in); !alone.ok) {
                t.how = savetry::result::refused;
                t.check = std::move(alone);
                return t;
            }
            throw;
        }
        if (!t.check.ok) {
            t.how = savetry::result::refused;
            return t;
        }
        const qint64 left = db::savewaitms - waited.elapsed();
        brief.reset();
        brief.emplace(book, left > 0 ? db::lockwait::plain(int(left)) : db::lockwait::none());
        t.before = stampof(book);
        // One statement in its own transaction: a lock it meets, at its commit too, leaves no row.
        t.key = addentry(book, day, in, t.check);
        t.how = savetry::result::saved;
    } catch (const db::error& e) {
        if (e.kind() != db::faultkind::busy) throw;
        t = savetry();
        t.lock = e;
    }
    return t;
}

bool deleteentry(db::connection& book, std::int64_t idx) {
    return book.exec(QStringLiteral("DELETE FROM nayegtable WHERE idx = ?"), idx) > 0;
}

} // namespace gildfern::ledger
