/*
 * Checks, writes and reads back one row of myautoin. checkrule turns the typed texts into a
 * rulecheck, and saverule takes code and amounts from that result rather than from the input, so
 * it must be given a check that passed.
 */
#include "recurring/ruleeditor.h"

#include "ledger/entry.h"

namespace gildfern::recurring {

const QString codeformat = QStringLiteral("^Code |<Sub List                     ");

rulecheck checkrule(db::connection& book, const ruleinput& in) {
    // The item, amount and code checks are those of the ledger's entry panel; only the first
    // message reads differently here.
    const ledger::entrycheck e = ledger::checkentry(book, {in.item, in.income, in.expense, in.code});
    rulecheck c;
    if (!e.ok) {
        c.message =
            e.focus == ledger::entrybox::item ? QStringLiteral("Please fill in the Item field") : e.message;
        // Translates the ledger's box names into those of this editor; a box not listed leaves the
        // focus at none.
        switch (e.focus) {
        case ledger::entrybox::item:
            c.focus = rulebox::item;
            break;
        case ledger::entrybox::income:
            c.focus = rulebox::income;
            break;
        case ledger::entrybox::expense:
            c.focus = rulebox::expense;
            break;
        case ledger::entrybox::code:
            c.focus = rulebox::code;
            break;
        }
        return c;
    }
    // Equal dates are refused as well: a start and end both on 1 March fail, an end on 2 March
    // passes. No box is named, so the focus stays where it is.
    if (!in.noend && !(in.endday > in.stday)) {
        c.message =
            QStringLiteral("Starting Date is the Same as Ending Date or the Dates are in wrong order.");
        return c;
    }
    c.ok = true;
    c.code = e.code;
    c.suip = e.suip;
    c.jichul = e.jichul;
    return c;
}

std::int64_t saverule(db::connection& book, const ruleinput& in, const rulecheck& checked, const QDate& today,
                      std::int64_t editnum) {
    const QString item = in.item.isEmpty() ? QString() : in.item;
    const QString memo = in.memo.isEmpty() ? QString() : in.memo;
    // 0 means no end date, which is how rulecells reads it back. The end date is stored in either
    // case.
    const int inputtype = in.noend ? 0 : 1;
    if (editnum == 0) {
        book.exec(
            QStringLiteral("INSERT INTO myautoin (regday, stday, endday, Item, suip, jichul, code, autoday, "
                           "InputType, bigo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            today, in.stday, in.endday, item, checked.suip, checked.jichul, checked.code, in.autoday,
            inputtype, memo);
        // Read straight after the insert, before another insert on this connection can change it.
        return book.lastid();
    }
    // A rewrite also moves regday to today; entries already generated from the rule are not
    // touched.
    const int changed =
        book.exec(QStringLiteral("UPDATE myautoin SET regday = ?, stday = ?, endday = ?, Item = ?, suip = ?, "
                                 "jichul = ?, code = ?, autoday = ?, InputType = ?, bigo = ? WHERE num = ?"),
                  today, in.stday, in.endday, item, checked.suip, checked.jichul, checked.code, in.autoday,
                  inputtype, memo, editnum);
    // No changed row means that the key no longer exists.
    return changed > 0 ? editnum : 0;
}

std::optional<rule> loadrule(db::connection& book, std::int64_t num) {
    // Reads myautoin alone, without a join to codesub, so a rule whose code has no sub list can
    // still be opened for editing.
    db::statement s =
        book.query(QStringLiteral("SELECT num, autoday, Item, suip, jichul, code, InputType, stday, "
                                  "endday, bigo FROM myautoin WHERE num = ?"),
                   num);
    if (!s.next()) return std::nullopt;
    return readrule(s);
}

} // namespace gildfern::recurring
