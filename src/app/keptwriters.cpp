#include "app/keptwriters.h"

#include <QStringList>
#include <sqlite3.h>

namespace gildfern::booktotals {

namespace {

const keptobject keptobjects[] = {
    {"nayegdaysum", "table", true, false, false},       {"nayegbooksum", "table", true, false, false},
    {"nayegreplaced", "table", true, true, true},       {"nayegrewrites", "table", false, true, false},
    {"nayegdaywrites", "table", false, false, true},    {"nayegkeywrites", "table", false, false, true},
    {"nayegkeyfloor", "table", false, false, true},     {"nayegdaywrites_at", "index", false, false, true},
    {"nayegkeywrites_at", "index", false, false, true},
};

} // namespace

const keptobject* keptnamed(const QString& name) {
    for (const keptobject& k : keptobjects)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QSet<QString> namedin(const QString& sql) {
    QSet<QString> out;
    for (const keptobject& k : keptobjects)
        if (QLatin1String(k.kind) == QLatin1String("table") &&
            sql.contains(QLatin1String(k.name), Qt::CaseInsensitive))
            out.insert(QLatin1String(k.name));
    return out;
}

std::map<QString, QSet<QString>> keptwriters(const std::vector<schemarow>& schema,
                                             const std::vector<const schemarow*>& others) {
    std::map<QString, QSet<QString>> writes; // trigger (lower case) -> kept tables written
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        for (const schemarow* t : others)
            writes[t->name.toLower()] = namedin(t->sql);
        return writes;
    }
    const auto run = [&](const QString& sql) {
        return sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    for (const char* type : {"table", "view"})
        for (const schemarow& r : schema)
            if (r.type == QLatin1String(type) &&
                !r.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                run(r.sql);
    std::map<QString, bool> readable; // table (lower case) -> every statement compiled on it
    QSet<QString> made;               // triggers made in memory (lower case)
    for (const schemarow* t : others)
        if (run(t->sql)) made.insert(t->name.toLower());
    struct seen {
        std::map<QString, QSet<QString>>* writes;
    } note{&writes};
    sqlite3_set_authorizer(
        h,
        [](void* arg, int action, const char* table, const char*, const char*, const char* trigger) {
            if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && table &&
                trigger) {
                const QString name = QString::fromUtf8(table);
                if (const keptobject* k = keptnamed(name))
                    (*static_cast<seen*>(arg)->writes)[QString::fromUtf8(trigger).toLower()].insert(
                        QLatin1String(k->name));
            }
            return SQLITE_OK;
        },
        &note);
    for (const schemarow* t : others) {
        const QString table = t->table.toLower();
        if (readable.count(table)) continue;
        bool all = false;
        QStringList columns;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, ("PRAGMA table_info(" + quoted(t->table) + ")").toUtf8().constData(), -1,
                               &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                columns << quoted(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
        }
        sqlite3_finalize(st);
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString& c : columns)
                sets << c + QStringLiteral(" = ") + c;
            all = true;
            for (const QString& sql :
                 {QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(t->table)),
                  QStringLiteral("UPDATE %1 SET %2").arg(quoted(t->table), sets.join(QStringLiteral(", "))),
                  QStringLiteral("DELETE FROM %1").arg(quoted(t->table))}) {
                st = nullptr;
                all = sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && all;
                sqlite3_finalize(st);
            }
        }
        readable[table] = all;
    }
    sqlite3_set_authorizer(h, nullptr, nullptr);
    sqlite3_close(h);
    for (const schemarow* t : others)
        if (!made.contains(t->name.toLower()) || !readable[t->table.toLower()])
            writes[t->name.toLower()] += namedin(t->sql);
    return writes;
}

} // namespace gildfern::booktotals
