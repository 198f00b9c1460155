#include "app/keptwriters.h"

#include <QStringList>
#include <chrono>
#include <mutex>
#include <sqlite3.h>
#include <string_view>

namespace gildfern::booktotals {

namespace {

const keptobject keptobjects[] = {
    {"nayegdaysum", "table", true, false, false},       {"nayegbooksum", "table", true, false, false},
    {"nayegreplaced", "table", true, true, true},       {"nayegrewrites", "table", false, true, false},
    {"nayegdaywrites", "table", false, false, true},    {"nayegkeywrites", "table", false, false, true},
    {"nayegkeyfloor", "table", false, false, true},     {"nayegdaywrites_at", "index", false, false, true},
    {"nayegkeywrites_at", "index", false, false, true},
};

using clock = std::chrono::steady_clock;

// The whole check of a book's triggers: far above what a book of any size takes (a few
// milliseconds), far below what a user notices at an open.
constexpr auto checkbound = std::chrono::milliseconds(400);

bool same(const char* a, const QString& b) {
    return a && b.compare(QString::fromUtf8(a), Qt::CaseInsensitive) == 0;
}

// The database in memory the check runs in. Its guard is set before anything is prepared, and
// allows, at each step, only what that step needs: the book's CREATE of the one object its row
// names; the program's own reads of it; the compiling of the probes.
class sandbox {
  public:
    enum class step { own, make, probe };

    sandbox() {
        if (sqlite3_open_v2(":memory:", &h_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(h_);
            h_ = nullptr;
            return;
        }
        sqlite3_set_authorizer(h_, &sandbox::guard, this);
        sqlite3_limit(h_, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_limit(h_, SQLITE_LIMIT_SQL_LENGTH, 1000000);
        sqlite3_limit(h_, SQLITE_LIMIT_EXPR_DEPTH, 200);
        sqlite3_limit(h_, SQLITE_LIMIT_COMPOUND_SELECT, 100);
        sqlite3_limit(h_, SQLITE_LIMIT_TRIGGER_DEPTH, 10);
        sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        // The program's own total, which a view of the book may use: known to the compiler, never
        // run (nothing here is stepped but a CREATE).
        sqlite3_create_function(
            h_, "msum", 1, SQLITE_UTF8, nullptr, nullptr, [](sqlite3_context*, int, sqlite3_value**) {},
            [](sqlite3_context*) {});
        sqlite3_progress_handler(
            h_, 100, [](void* s) { return static_cast<sandbox*>(s)->late() ? 1 : 0; }, this);
    }
    ~sandbox() { sqlite3_close(h_); }
    sandbox(const sandbox&) = delete;
    sandbox& operator=(const sandbox&) = delete;

    bool open() const { return h_ != nullptr; }
    bool late() const { return clock::now() > deadline_; }

    // Makes the object of a schema row from its stored text: only when the text is one statement,
    // and that statement is the CREATE of that object as the row names it (a table made from no
    // query, a view, a trigger on the row's table), and nothing else.
    bool make(const schemarow& r) {
        if (late()) return false;
        const QByteArray text = r.sql.toUtf8();
        want_ = r.type == QLatin1String("table")  ? SQLITE_CREATE_TABLE
                : r.type == QLatin1String("view") ? SQLITE_CREATE_VIEW
                                                  : SQLITE_CREATE_TRIGGER;
        wantname_ = r.name;
        wanttable_ = r.table;
        made_ = 0;
        strange_ = false;
        now_ = step::make;
        sqlite3_stmt* st = nullptr;
        const char* rest = nullptr;
        bool ok = sqlite3_prepare_v2(h_, text.constData(), text.size(), &st, &rest) == SQLITE_OK && st &&
                  nothingafter(rest) && made_ == 1 && !strange_;
        if (ok) ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
        now_ = step::own;
        return ok;
    }

    // Compiles a statement of the program's own, never running it (a probe, or a read of a table's
    // columns); false when it does not compile.
    bool compile(const QString& sql, step as, QStringList* columns = nullptr) {
        if (late()) return false;
        now_ = as;
        sqlite3_stmt* st = nullptr;
        const bool ok = sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && st;
        if (ok && columns)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                *columns << QString::fromUtf8(sqlite3_column_name(st, c));
        sqlite3_finalize(st);
        now_ = step::own;
        return ok;
    }

    // Runs a statement of the program's own (dropping a trigger made for the check).
    void run(const QString& sql) {
        now_ = step::own;
        sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }

    // What the probes compiled lately: the triggers compiled into them (lower case), and the kept
    // tables each writes.
    QSet<QString> compiled;
    std::map<QString, QSet<QString>> writes;

  private:
    static int guard(void* arg, int action, const char* a, const char* b, const char* dbname,
                     const char* trigger) {
        return static_cast<sandbox*>(arg)->allows(action, a, b, dbname, trigger) ? SQLITE_OK : SQLITE_DENY;
    }

    bool allows(int action, const char* a, const char* b, const char* dbname, const char* trigger) {
        // Nothing but the database in memory itself, whatever the step.
        if (dbname && std::string_view(dbname) != "main") return false;
        const bool master = a && std::string_view(a) == "sqlite_master";
        switch (now_) {
        case step::make:
            switch (action) {
            case SQLITE_INSERT:
            case SQLITE_UPDATE:
            case SQLITE_READ:
                // The engine's own record of what it makes; an index of the table's keys reads it.
                if (master || (action == SQLITE_READ && same(a, wantname_))) return true;
                break;
            case SQLITE_CREATE_TABLE:
            case SQLITE_CREATE_VIEW:
            case SQLITE_CREATE_TRIGGER:
                if (action == want_ && same(a, wantname_) &&
                    (action != SQLITE_CREATE_TRIGGER || same(b, wanttable_))) {
                    ++made_;
                    return true;
                }
                // The table of the keys an AUTOINCREMENT table draws from.
                if (action == SQLITE_CREATE_TABLE && want_ == SQLITE_CREATE_TABLE && a &&
                    std::string_view(a) == "sqlite_sequence")
                    return true;
                break;
            case SQLITE_CREATE_INDEX:
                // The index of a key or a UNIQUE column of the table made.
                if (want_ == SQLITE_CREATE_TABLE && a &&
                    QString::fromUtf8(a).startsWith(QLatin1String("sqlite_autoindex_")) && same(b, wantname_))
                    return true;
                break;
            default:
                break;
            }
            strange_ = true;
            return false;
        case step::own:
            return action == SQLITE_SELECT || action == SQLITE_READ || action == SQLITE_FUNCTION ||
                   action == SQLITE_RECURSIVE || action == SQLITE_DROP_TRIGGER ||
                   (master && (action == SQLITE_DELETE || action == SQLITE_UPDATE));
        case step::probe:
            if (trigger) compiled.insert(QString::fromUtf8(trigger).toLower());
            switch (action) {
            case SQLITE_INSERT:
            case SQLITE_UPDATE:
            case SQLITE_DELETE:
                if (master) return false;
                if (trigger && a)
                    if (const keptobject* k = keptnamed(QString::fromUtf8(a)))
                        writes[QString::fromUtf8(trigger).toLower()].insert(QLatin1String(k->name));
                return true;
            case SQLITE_SELECT:
            case SQLITE_READ:
            case SQLITE_FUNCTION:
            case SQLITE_RECURSIVE:
                return true;
            default:
                return false;
            }
        }
        return false;
    }

    sqlite3* h_ = nullptr;
    clock::time_point deadline_ = clock::now() + checkbound;
    step now_ = step::own;
    int want_ = 0, made_ = 0;
    bool strange_ = false;
    QString wantname_, wanttable_;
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

bool nothingafter(const char* rest) {
    if (!rest) return true;
    const std::string_view s(rest);
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == ';') {
            ++i;
        } else if (s.substr(i, 2) == "--") {
            const std::size_t end = s.find('\n', i);
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else if (s.substr(i, 2) == "/*") {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2; // unclosed: a comment to the end
        } else {
            return false;
        }
    }
    return true;
}

namespace {

// The check itself; whole: it ran within its bound (what it did not reach is not counted unread).
std::map<QString, keptwrite> checkschema(const std::vector<schemarow>& schema,
                                         const std::vector<const schemarow*>& others, bool& whole) {
    std::map<QString, keptwrite> out; // trigger (lower case) -> what it writes
    whole = false;
    const auto unread = [&](const schemarow& t) {
        const QSet<QString> named = namedin(t.sql);
        if (named.isEmpty()) return;
        keptwrite& w = out[t.name.toLower()];
        w.tables += named;
        w.unread = true;
    };
    sandbox box;
    if (!box.open()) {
        for (const schemarow* t : others)
            unread(*t);
        return out;
    }
    for (const char* type : {"table", "view"})
        for (const schemarow& r : schema)
            if (r.type == QLatin1String(type) && !r.sql.isEmpty() &&
                !r.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                box.make(r);
    // Each trigger alone: what a probe compiles is that trigger's doing, and a trigger that fails
    // to compile fails no other.
    for (const schemarow* t : others) {
        if (!box.make(*t)) {
            unread(*t);
            continue;
        }
        QStringList columns;
        box.compile(QStringLiteral("SELECT * FROM %1").arg(quoted(t->table)), sandbox::step::own, &columns);
        QStringList sets;
        for (const QString& c : columns)
            sets << quoted(c) + QStringLiteral(" = ") + quoted(c);
        QStringList probes{QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(t->table)),
                           QStringLiteral("DELETE FROM %1").arg(quoted(t->table))};
        if (!sets.isEmpty())
            probes
                << QStringLiteral("UPDATE %1 SET %2").arg(quoted(t->table), sets.join(QStringLiteral(", ")));
        const QString name = t->name.toLower();
        bool seen = false;
        for (const QString& p : probes) {
            box.compiled.clear();
            box.writes.clear();
            if (!box.compile(p, sandbox::step::probe)) continue;
            if (!box.compiled.contains(name)) continue;
            seen = true;
            if (const auto w = box.writes.find(name); w != box.writes.end()) out[name].tables += w->second;
        }
        box.run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoted(t->name)));
        if (!seen) unread(*t);
    }
    whole = !box.late();
    return out;
}

// What the check found for a schema, by the schema's every stored text and the triggers asked
// about: the answer is the texts' alone, so a book switched to again, or opened again, with the
// same schema is not checked again, while any change of a text is another schema. Only a check
// that ran whole within its bound is kept (one cut short may reach further the next time). A few
// schemas: the books of a run.
struct checked {
    QString schema;
    std::map<QString, keptwrite> found;
};
std::mutex checkedlock;
std::vector<checked> checkedschemas; // the latest last
constexpr std::size_t checkedkept = 8;

QString schemakey(const std::vector<schemarow>& schema, const std::vector<const schemarow*>& others) {
    QString k;
    for (const schemarow& r : schema)
        k += r.type + QChar(0) + r.name + QChar(0) + r.table + QChar(0) + r.sql + QChar(1);
    k += QChar(2);
    for (const schemarow* t : others)
        k += t->name + QChar(0);
    return k;
}

} // namespace

std::map<QString, keptwrite> keptwriters(const std::vector<schemarow>& schema,
                                         const std::vector<const schemarow*>& others) {
    QString key = schemakey(schema, others);
    {
        const std::lock_guard<std::mutex> g(checkedlock);
        for (const checked& c : checkedschemas)
            if (c.schema == key) return c.found;
    }
    bool whole = false;
    std::map<QString, keptwrite> out = checkschema(schema, others, whole);
    if (whole) {
        const std::lock_guard<std::mutex> g(checkedlock);
        if (checkedschemas.size() >= checkedkept) checkedschemas.erase(checkedschemas.begin());
        checkedschemas.push_back({std::move(key), out});
    }
    return out;
}

} // namespace gildfern::booktotals
