/*
 * Stores what the calendar keeps for a day: the reminder (dan1) and colours (dan2) in the settings
 * file, and the memo (diary) in the master file. The update-or-insert steps here change one row
 * per day, the one a LIMIT 1 lookup finds, and add a row when there is none. savedaypage spans
 * both files: it attaches the settings file to the master connection and commits reminder and memo
 * together.
 */
#include "calendar/daydata.h"

#include "calendar/daymemo.h"
#include "calendar/monthview.h"
#include "platform/dates.h"
#include "platform/lineends.h"
#include "platform/msgbox.h"

namespace gildfern::calendar {

std::optional<reminder> readreminder(db::connection& setup, const QDate& d) {
    db::statement s = setup.query(QStringLiteral("SELECT num1, num2 FROM dan1 WHERE ilsi = ? LIMIT 1"), d);
    // No row gives nothing, which differs from a row whose reminder is switched off.
    if (!s.next()) return std::nullopt;
    reminder r;
    r.on = s.integer(0) == 1;
    r.daysbefore = int(s.integer(1));
    return r;
}

namespace {

// The reminder store on the table named (the settings file's dan1, possibly attached).
bool putreminder(db::connection& c, const QString& table, const QDate& d, bool ticked, int daysbefore) {
    // The table name cannot be a bound value, so it is put into the text, at both places of %1.
    // The inner select keeps the update to one row when a day has several.
    const int changed = c.exec(QStringLiteral("UPDATE %1 SET num1 = ?, num2 = ? "
                                              "WHERE rowid = (SELECT rowid FROM %1 WHERE ilsi = ? LIMIT 1)")
                                   .arg(table),
                               ticked ? 1 : 0, daysbefore, d);
    if (changed == 0) {
        // A day without a row has no reminder already, so unticking it writes nothing and returns
        // false. Where a row exists, unticking keeps it with num1 at 0 and still stores
        // daysbefore.
        if (!ticked) return false;
        c.exec(QStringLiteral("INSERT INTO %1 (ilsi, num1, num2) VALUES (?, 1, ?)").arg(table), d,
               daysbefore);
    }
    return true;
}

void putmemos(db::connection& master, const std::vector<QDate>& days, const QString& text,
              const QDate& shown) {
    const QString added = lineends::stored(text);
    for (const QDate& d : days) {
        // Declared outside the block below, whose end closes the select before the same table is
        // written.
        std::optional<std::int64_t> row;
        QString old;
        {
            db::statement s =
                master.query(QStringLiteral("SELECT rowid, Memo FROM diary WHERE inputday = ? LIMIT 1"), d);
            if (s.next()) {
                row = s.integer(0);
                old = s.text(1);
            }
        }
        // A day without a row gets one even when the text is empty; its memo is then the null
        // string.
        if (!row) {
            master.exec(QStringLiteral("INSERT INTO diary (inputday, Memo) VALUES (?, ?)"), d,
                        text.isEmpty() ? QString() : added);
            continue;
        }
        // An empty text leaves every existing memo as it is, that of the shown day included.
        if (text.isEmpty()) continue;
        // The box was loaded with the shown day's memo: appending would write that memo twice.
        const bool replace = old.isEmpty() || d == shown;
        // With "A" stored and "B" given, another day becomes "A", a line break and "B", while the
        // shown day becomes just "B".
        master.exec(QStringLiteral("UPDATE diary SET Memo = ? WHERE rowid = ?"),
                    replace ? added : lineends::stored(old) + QStringLiteral("\r\n") + added, *row);
    }
}

} // namespace

bool storereminder(db::connection& setup, const QDate& d, bool ticked, int daysbefore) {
    db::transaction t(setup);
    const bool written = putreminder(setup, QStringLiteral("dan1"), d, ticked, daysbefore);
    t.commit();
    return written;
}

void setdaycolour(db::connection& setup, const QDate& d, colourfield f, std::optional<colour> c) {
    // The column name is one of these two constants, so joining it into the statements below
    // brings in no outside text.
    const QString field = f == colourfield::back ? QStringLiteral("gul") : QStringLiteral("gul2");
    std::optional<std::int64_t> value;
    // Without a colour the value stays nothing: the field is cleared, but the day's row remains.
    if (c) value = std::int64_t(*c);
    db::transaction t(setup);
    const int changed = setup.exec(QStringLiteral("UPDATE dan2 SET ") + field +
                                       QStringLiteral(" = ? WHERE rowid = "
                                                      "(SELECT rowid FROM dan2 WHERE ilsi = ? LIMIT 1)"),
                                   value, d);
    // The new row names only the chosen field; the other colour is left to the table's default.
    if (changed == 0)
        setup.exec(QStringLiteral("INSERT INTO dan2 (ilsi, ") + field + QStringLiteral(") VALUES (?, ?)"), d,
                   value);
    t.commit();
}

QString titleline(db::connection& master, const QDate& d) {
    return shortdate(d) + QStringLiteral("   ") + calendar::memdaylookup(master, d).titles;
}

void savedaypage(db::connection& master, const QString& settingspath, const QString& key, const pagesave& p) {
    // Has to outlive the write below, which reaches the reminder table through the alias st.
    db::attachment settings(master, settingspath, QStringLiteral("st"), key);
    db::writeacross(master, [&](db::transaction& t) {
        // The reminder goes to the shown day only, even when the memo is repeated. A repeated memo
        // goes to the days listed, so the shown day gets it only if p.days contains it.
        putreminder(master, QStringLiteral("st.dan1"), p.shown, p.remind, p.daysbefore);
        if (p.repeat)
            putmemos(master, p.days, p.text, p.shown);
        else
            calendar::writedaymemo(master, p.shown, p.text);
        // Comes after both stores, so neither the reminder nor the memo is committed without the
        // other.
        t.commit();
    });
}

int deletememos(db::connection& master, const QDate& start, const QDate& end) {
    // Both ends are included: equal dates delete that one day, and an end before the start matches
    // nothing and returns 0.
    return master.exec(QStringLiteral("DELETE FROM diary WHERE inputday >= ? AND inputday <= ?"), start, end);
}

QString endbeforestart(const QDate& start, const QDate& end) {
    // The ending date fills %1 and the starting date %2, the reverse of the parameter order.
    return QStringLiteral("The ending date (%1) is before the starting date (%2).\n\n"
                          "The ending date must be the same as or after the starting date.")
        .arg(dates::ymd(end), dates::ymd(start));
}

QString deleteperiodquestion(const QDate& start, const QDate& end) {
    return msgbox::lines({QStringLiteral("Deleted data cannot be restored."),
                          QStringLiteral("Delete all between period:Starting date(") + dates::ymd(start) +
                              QStringLiteral(") ~ Ending date(") + dates::ymd(end) + QStringLiteral(")"),
                          QStringLiteral("Are you sure you want to delete?")});
}

} // namespace gildfern::calendar
