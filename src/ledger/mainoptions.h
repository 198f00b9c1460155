#pragma once
// The options of the main window and where they live between runs: "Sort by recent Date" and
// "Use Point" in the row "mainorder" of iljungt (master file), "List Code Menu", "Input Order"
// and the program name in the single options row of setupval (settings file).
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <optional>

namespace gildfern::ledger {

extern const QString wholepattern;       // "###,###,###,##0"
extern const QString pointpattern;       // "###,###,###,##0.00"
extern const QString defaultprogramname; // "Gildfern"

QString moneypattern(bool usepoint);

struct mainorder {
    bool sortrecent = true; // the design state of both boxes
    bool usepoint = false;
    bool known = true; // false: the stored readok was none of "0".."3"
};

// Reads row "mainorder" and writes nothing: none when it is missing.
std::optional<mainorder> findmainorder(db::connection& master);
// Reads row "mainorder", adding it (readok "1", inputday today) when it is missing. A stored value
// other than "0".."3" keeps the design state and is not known.
mainorder readmainorder(db::connection& master, const QDate& today);
// The display pattern the load sets from the row: none when its value is not known, so that
// amounts show as stored rather than rounded to a pattern nobody chose.
QString moneypattern(const mainorder& o);
// Stores 1 x sort + 2 x point with today's date.
void storemainorder(db::connection& master, const mainorder& o, const QDate& today);

struct setupoptions {
    QString programname = defaultprogramname;
    int autocodeview = 1; // "List Code Menu"
    int inputorder = 1;   // "Input Order": 1 Item box first, 0 List Code box first
};

// Reads the options row, creating it when the table is empty and filling a Null program name,
// "List Code Menu" or "Input Order" with its default (stored at once). Values other than 0
// count as 1.
setupoptions readsetup(db::connection& setup);
// The same options, writing nothing: what is missing reads as its default, and `missing` says
// whether readsetup would store something.
struct foundsetup {
    setupoptions options;
    bool missing = false;
};
foundsetup findsetup(db::connection& setup);
void storeautocodeview(db::connection& setup, int value);
void storeinputorder(db::connection& setup, int value);
void storeprogramname(db::connection& setup, const QString& name);

// The "Change Program name" dialog: asks for the new name and stores it. Returns the name when
// it changed, nothing on an empty answer (Cancel included) or a refused one.
std::optional<QString> changeprogramname(db::connection& setup, const QString& current);

} // namespace gildfern::ledger
