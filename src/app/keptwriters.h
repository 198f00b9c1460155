#pragma once
// What of the book's kept parts (app/keptsums) is where the program makes it, and which triggers
// of other programs write their tables: known by what the engine compiles a trigger to, not by
// its name or text.
//
// A book file is data, never a program: the check reads each stored text of the book's schema as
// the one statement the engine itself loads from it, and nothing of it runs but that statement's
// CREATE of a table, view or trigger of the kind the schema names, in a database in memory that
// can attach, read or write no file. A text that goes on past its statement is never run.
#include <QSet>
#include <QString>
#include <map>
#include <vector>

namespace gildfern::booktotals {

// The tables and indexes of the parts, by the kind the program makes each, and which parts each
// belongs to (the note belongs to all three).
struct keptobject {
    const char* name;
    const char* kind;
    bool sums, rewrites, daywrites;
};
// The one of that name, whatever its case; null when none.
const keptobject* keptnamed(const QString& name);

// A name quoted for a statement.
QString quoted(const QString& name);

// An object of the book's schema as sqlite_master holds it.
struct schemarow {
    QString type, name, table, sql;
};

// The kept tables (lower case) that a trigger's text names, whatever it does with them.
QSet<QString> namedin(const QString& sql);

// Whether a stored text holds one statement alone: after it nothing but blanks, comments and
// semicolons. `rest` is what the engine left of the text once it read the statement.
bool nothingafter(const char* rest);

// What a trigger of another program does to the kept tables: the tables (lower case) it writes,
// and whether it could be checked at all (`unread`: its text is not one statement, or the engine
// cannot compile it beside the book's tables and views; it is then taken to write every kept
// table its text names).
struct keptwrite {
    QSet<QString> tables;
    bool unread = false;
};

// Which of the `others` (triggers of the book's `schema` that are not the program's) write a kept
// table, and which: trigger (lower case) -> what it writes; only those that write one are named.
// Told by the engine itself, which names each table a statement writes, and the trigger that
// writes it, as it compiles the statement. Each trigger is checked alone, in a database in memory
// that holds the book's tables and views and that trigger: its table (or view) is given an insert,
// a change of every column and a delete, compiled and never run, so that nothing of the book is
// touched and a trigger that only reads the kept tables is known as such. The whole check is bound
// to a fraction of a second; what it did not reach by then counts as unread.
std::map<QString, keptwrite> keptwriters(const std::vector<schemarow>& schema,
                                         const std::vector<const schemarow*>& others);

} // namespace gildfern::booktotals
