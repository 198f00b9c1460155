/*
 * Computes the bounds of a settling month, sums the ledger before a date and reads or writes the
 * settings the report windows keep. Periods are half-open and the sums use a strict "before", so
 * the balance carried into a period's first day and the period itself share no item. The functions
 * hold no state of their own; each works on the connection it is given.
 */
#include "reports/settlingperiod.h"

#include "platform/dates.h"
#include "platform/dayspan.h"

namespace gildfern::reports {

QDate settlingstart(int year, int month, int day) {
    return dates::clampday(year, month, day);
}

period settlingperiod(int year, int month, int day) {
    // Both ends are worked out from the wanted day, not one from the other, so a short month does
    // not pull later ones forward. With day 31 in 2023, January runs from 31 January until 28
    // February, and February from there until 31 March.
    return {settlingstart(year, month, day), settlingstart(year, month + 1, day)};
}

namespace {
// The items before a recent day are most of the book: one pass over it, not a walk of the dates.
QString itemsbefore(db::connection& book, const QDate& before) {
    return db::spansmost(book, QStringLiteral("nayegtable"), QDate(), before)
               ? QStringLiteral("nayegtable NOT INDEXED")
               : QStringLiteral("nayegtable");
}
} // namespace

moneysum carriedbalance(db::connection& book, const QDate& before) {
    db::statement s =
        book.query(QStringLiteral("SELECT msum(suip) AS suips, msum(jichul) AS gichul FROM %1 WHERE iday < ?")
                       .arg(itemsbefore(book, before)),
                   before);
    if (!s.next()) return moneysum();
    return s.total("suips") - s.total("gichul");
}

std::pair<moneysum, moneysum> carriedbalances(db::connection& book, const QDate& first, const QDate& second) {
    // Needs first <= second: the WHERE lets through just the rows before second, so a later first
    // would miss items. With 1 January and 1 February, an item of 15 January counts in the second
    // balance alone.
    db::statement s = book.query(
        QStringLiteral("SELECT msum(CASE WHEN iday < ?1 THEN suip END), msum(CASE WHEN iday < ?1 THEN jichul "
                       "END), msum(suip), msum(jichul) FROM %1 WHERE iday < ?2")
            .arg(itemsbefore(book, second)),
        first, second);
    if (!s.next()) return {};
    return {s.total(0) - s.total(1), s.total(2) - s.total(3)};
}

int readsettlingday(db::connection& setup) {
    db::statement s = setup.query(
        QStringLiteral("SELECT color1 FROM usercolor1 WHERE \"Desc\" = '40' ORDER BY rowid LIMIT 1"));
    if (!s.next()) {
        // Added so that storesettlingday, which can only update, finds a row afterwards.
        setup.exec(QStringLiteral("INSERT INTO usercolor1 (\"Desc\", color1) VALUES ('40', 1)"));
        return 1;
    }
    // Text that is no number converts to 0 and so falls back to 1 as well.
    const int day = int(s.text("color1").trimmed().toLongLong());
    return day >= 1 && day <= 31 ? day : 1;
}

void storesettlingday(db::connection& setup, int day) {
    setup.exec(QStringLiteral("UPDATE usercolor1 SET color1 = ? WHERE rowid = "
                              "(SELECT rowid FROM usercolor1 WHERE \"Desc\" = '40' ORDER BY rowid LIMIT 1)"),
               day);
}

namespace {

// The field names come from this fixed table, never from input.
QString fieldof(detailoption which) {
    switch (which) {
    case detailoption::monthly:
        return QStringLiteral("s8");
    case detailoption::customized:
        return QStringLiteral("s9");
    case detailoption::yearly:
        return QStringLiteral("s10");
    case detailoption::daily:
        break;
    }
    return QStringLiteral("s11");
}

// Picks the same row as the ORDER BY rowid LIMIT 1 of the read, so a stored option is the one read
// back.
const QString firstrow = QStringLiteral("(SELECT rowid FROM setupval ORDER BY rowid LIMIT 1)");

} // namespace

bool readdetailoption(db::connection& setup, detailoption which) {
    const QString f = fieldof(which);
    db::statement s = setup.query(QStringLiteral("SELECT %1 FROM setupval ORDER BY rowid LIMIT 1").arg(f));
    if (!s.next()) return false;
    if (s.isnull(0)) {
        setup.exec(QStringLiteral("UPDATE setupval SET %1 = 1 WHERE rowid = %2").arg(f, firstrow));
        return true;
    }
    return s.integer(0) != 0;
}

void storedetailoption(db::connection& setup, detailoption which, bool ticked) {
    setup.exec(QStringLiteral("UPDATE setupval SET %1 = ? WHERE rowid = %2").arg(fieldof(which), firstrow),
               ticked ? 1 : 0);
}

} // namespace gildfern::reports
