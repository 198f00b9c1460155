#pragma once
// What of the book's kept parts (app/keptsums) is where the program makes it, and which triggers
// of other programs write their tables: known by what the engine compiles a trigger to, not by
// its name or text.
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

// Which of the `others` (triggers of the book's `schema` that are not the program's) write a kept
// table, and which: trigger (lower case) -> the kept tables it writes. Told by the engine itself,
// which names each table a statement writes, and the trigger that writes it, as it compiles the
// statement. The tables those triggers are on are given an insert, a change of every column and a
// delete, compiled and never run, in a database in memory that holds the book's tables and views
// and those triggers, so that nothing of the book is touched. A trigger the engine cannot compile
// there (it calls a function of another program, or is on a view) is taken to write every kept
// table its text names.
std::map<QString, QSet<QString>> keptwriters(const std::vector<schemarow>& schema,
                                             const std::vector<const schemarow*>& others);

} // namespace gildfern::booktotals
