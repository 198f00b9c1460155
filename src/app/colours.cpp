/*
 * Keeps the user's colours in memory and in the settings database in step, with one table of
 * entries deciding defaults, set membership and column numbers. Loading puts the defaults into
 * md().usercolor and then overlays the stored row; storing goes the other way, reading the colours
 * from md().usercolor, so a caller changes the memory first and stores afterwards. Loading,
 * storing and resetting work through md().setupconn, which must be open by then. The fixed palette
 * is separate and touches no database.
 */
#include "app/colours.h"

#include "platform/db.h"

namespace gildfern::colours {

namespace {

using enum colourset;

// An entry's number decides both its index in usercolor and its column, so renumbering one would
// make rows already stored read back under the wrong entry. The numbers have gaps at 13 to 20, 33
// to 40 and 48; code that walks a set takes its numbers from here instead of counting. As an
// example of the stored form, rgb(45, 45, 172) is 45 + 11520 + 11272192 = 11283757.
const std::vector<userentry> entries = {
    {1, general, "Background Color\n", rgb(244, 250, 255)},
    {2, general, "Font color of : Use point, List \ncode menu, etc..\n", rgb(45, 45, 172)},
    {3, general, "Font color of : Item, Income, \nExpense, Code list, Sheet\n", rgb(0, 0, 0)},
    {4, general, "Change the title cell of sheet\n", rgb(202, 228, 255)},
    {5, general, "Font color of monthly Income, \nExpense, Balance\n", rgb(0, 0, 255)},
    {6, general, "Background color of \nAccount and Card \nbutton\n", rgb(239, 243, 255)},
    {7, general, "Background color of Sheet\n", rgb(255, 255, 255)},
    {8, general, "Vertical and horizontal line color\n", rgb(149, 202, 255)},
    {9, general, "Background color of selected line\n", rgb(223, 239, 255)},
    {10, general, "Font color of selected line\n", rgb(45, 45, 172)},
    {11, general, "Small calendar on the main screens holiday box color\n", rgb(255, 212, 212)},
    {12, general, "Font color of Income and Expense date viewed on the sheet\n", rgb(244, 250, 255)},
    {21, calendar, "Background Color\n", rgb(244, 250, 255)},
    {22, calendar, "Previous week and next week's \nholiday background color\n", rgb(244, 250, 255)},
    {23, calendar, "This month's \nholiday background \ncolor\n", rgb(223, 239, 255)},
    {24, calendar, "Date font color\n", rgb(45, 45, 172)},
    {25, calendar, "Previous month and next month's normal day background color\n", rgb(239, 235, 239)},
    {26, calendar, "Today's background color\n", rgb(255, 212, 212)},
    {27, calendar, "Calendar's background color\n", rgb(255, 255, 255)},
    {28, calendar, "Calendar's line color\n", rgb(149, 202, 255)},
    {29, calendar, "", rgb(223, 239, 255)},
    {30, calendar, "", rgb(45, 45, 172)},
    {31, calendar, "Background color of \nthe days of the week\n", rgb(202, 228, 255)},
    {32, calendar, "Calendar's font color\n", rgb(0, 0, 0)},
    {41, assets, "Background Color\n", rgb(244, 250, 255)},
    {42, assets, "Font color\n", rgb(45, 45, 172)},
    {43, assets, "Asset management statistic's \nbackground color\n", rgb(202, 228, 255)},
    {44, assets, "Asset management statistic's \nfont color\n", rgb(0, 0, 255)},
    {45, assets, "Sheet font color\n", rgb(0, 0, 0)},
    {46, assets, "Background color of sheet\n", rgb(202, 228, 255)},
    {47, assets, "Sheet background color\n", rgb(255, 255, 255)},
    {49, assets, "Sheet line color\n", rgb(149, 202, 255)},
    {50, assets, "Background color of selected line\n", rgb(223, 239, 255)},
    {51, assets, "Font color of selected line\n", rgb(45, 45, 172)},
};

// The number that maps to field 1 of the set's row; slotof counts from it.
int firstentry(colourset s) {
    return s == general ? 1 : s == calendar ? 21 : 41;
}

// Field names come from the fixed numbers 1..12 only, never from input.
QString fieldname(int n) {
    return QStringLiteral("color%1").arg(n);
}

// Writes every field of a set's row from its entries: the row is updated, or added when
// missing (settings rows are upserted).
void writeset(colourset s) {
    const QString key = rowkey(s);
    // These entries come from the table itself, so slotof finds each of them and its result is
    // dereferenced unchecked.
    const std::vector<int> list = setentries(s);
    QStringList assigns, names, marks;
    for (int e : list) {
        const QString f = fieldname(slotof(e)->field);
        assigns << f + QStringLiteral(" = ?");
        names << f;
        marks << QStringLiteral("?");
    }
    db::connection& c = md().setupconn;
    // The update and the insert that may follow it form one transaction, and the commit is reached
    // only when neither throws.
    db::transaction t(c);
    // Desc is quoted because it is a keyword of SQL.
    db::statement up = c.prepare(QStringLiteral("UPDATE usercolor1 SET ") +
                                 assigns.join(QStringLiteral(", ")) + QStringLiteral(" WHERE \"Desc\" = ?"));
    // Placeholders are numbered from 1 in list order, with the row key last because WHERE follows
    // the assignments.
    int i = 0;
    for (int e : list)
        up.bind(++i, std::int64_t(md().usercolor[e]));
    up.bind(++i, key);
    // No row changed means that no row has this key yet.
    if (up.run() == 0) {
        db::statement add = c.prepare(QStringLiteral("INSERT INTO usercolor1 (\"Desc\", ") +
                                      names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ") +
                                      marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
        add.bind(1, key);
        // In the insert the key comes first, so the colours start at placeholder 2.
        i = 1;
        for (int e : list)
            add.bind(++i, std::int64_t(md().usercolor[e]));
        add.run();
    }
    t.commit();
}

} // namespace

const std::vector<userentry>& userentries() {
    return entries;
}

colour defaultcolor(int entry) {
    for (const userentry& u : entries)
        if (u.entry == entry) return u.defaultcolour;
    // 0 is also black, the true default of entries 3, 32 and 45, so it cannot tell that an entry
    // is not in use; slotof can.
    return 0;
}

QString rowkey(colourset s) {
    return s == general ? QStringLiteral("1") : s == calendar ? QStringLiteral("2") : QStringLiteral("3");
}

std::optional<slot> slotof(int entry) {
    // Entry 49 gives row "3" and field 49 - 41 + 1 = 9. Entry 48 is not in the table and gives
    // nothing, so color8 of that row is never read or written here.
    for (const userentry& u : entries)
        if (u.entry == entry) return slot{rowkey(u.set), entry - firstentry(u.set) + 1};
    return std::nullopt;
}

std::vector<int> setentries(colourset s) {
    std::vector<int> list;
    for (const userentry& u : entries)
        if (u.set == s) list.push_back(u.entry);
    return list;
}

void fillbasecolor() {
    auto& b = md().basecolor;
    // Indexes not assigned below, such as 2, 3, 14 and 18, stay 0, which is black.
    b.fill(0);
    b[1] = rgb(208, 198, 218);
    b[4] = rgb(45, 45, 172);
    b[5] = rgb(168, 182, 238);
    b[6] = rgb(231, 238, 252);
    b[7] = rgb(240, 248, 255);
    b[8] = rgb(0, 51, 102);
    b[9] = rgb(121, 210, 198);
    b[10] = rgb(0, 84, 116);
    b[11] = rgb(255, 255, 255);
    b[12] = rgb(211, 223, 249);
    b[13] = rgb(45, 45, 172);
    b[15] = rgb(255, 192, 192);
    b[16] = rgb(129, 193, 49);
    b[17] = rgb(254, 185, 108);
    b[19] = rgb(191, 15, 213);
}

void loadcolorset(colourset s) {
    // writeset stores what findcolorset has just left in memory, the defaults. An exception from
    // the read skips the write, so a row that could not be read is not overwritten.
    if (!findcolorset(s)) writeset(s);
}

bool findcolorset(colourset s) {
    const std::vector<int> list = setentries(s);
    // Until the row is read the set holds its defaults, so that a failed read leaves colours to
    // paint with.
    for (int e : list)
        md().usercolor[e] = defaultcolor(e);
    {
        db::statement r = md().setupconn.query(
            QStringLiteral("SELECT * FROM usercolor1 WHERE \"Desc\" = ? LIMIT 1"), rowkey(s));
        if (r.next()) {
            // Taken as stored: nothing is tested or completed.
            for (int e : list)
                md().usercolor[e] = colour(r.integer(fieldname(slotof(e)->field)));
            return true;
        }
    }
    return false;
}

void storecolor(int entry) {
    const std::optional<slot> at = slotof(entry);
    // Tested before usercolor is indexed, so a number outside the table never reaches the array.
    if (!at) return;
    const int changed = md().setupconn.exec(QStringLiteral("UPDATE usercolor1 SET ") + fieldname(at->field) +
                                                QStringLiteral(" = ? WHERE \"Desc\" = ?"),
                                            std::int64_t(md().usercolor[entry]), at->row);
    // With no row to update, the whole set is written from memory, so the set's other entries are
    // stored too, with whatever values they hold at that moment.
    if (changed == 0) {
        for (const userentry& u : entries)
            if (u.entry == entry) writeset(u.set);
    }
}

void resetcolor(int entry) {
    // Without this test an unknown number would get the colour 0 written at its index.
    if (!slotof(entry)) return;
    // Memory is set first because storecolor takes the value from there.
    md().usercolor[entry] = defaultcolor(entry);
    storecolor(entry);
}

void resetcolorset(colourset s) {
    for (int e : setentries(s))
        md().usercolor[e] = defaultcolor(e);
    // One write of the row stores the whole set, where resetcolor on each entry would run a
    // statement apiece.
    writeset(s);
}

} // namespace gildfern::colours
