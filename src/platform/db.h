#pragma once
// One data layer over the SQLCipher C API: keyed connections, prepared statements with
// bound values only, rows read by field name, and a transaction guard. How a connection waits for
// a lock, and reads in the background, is platform/dbwait's.
#include "platform/money.h"
#include "platform/moneysum.h"

#include <QDate>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gildfern::db {

// What a failure was, in the terms the user is told it.
enum class faultkind {
    plain,  // our own words, shown as they are (a connection not open, a setting)
    engine, // any other failure the engine reported: told with its file's general sentence
    gone,   // the file was removed, replaced or moved while it was open
    full,   // the disk is full
    busy,   // another program holds the file locked
};

// How the user calls one data file, in the sentences of its failures: what happened and what to
// do, each shown as it is. The defaults serve a file the user does not know by name.
struct filewords {
    std::string closed = "The data file is not open.";
    std::string gone = "A data file of Gildfern was removed or replaced while Gildfern was running. Close "
                       "Gildfern, restore the file if it is missing, then start Gildfern again.";
    std::string busy = "A data file of Gildfern is locked by another program.";
    std::string failed = "A data file of Gildfern could not be read or written.";
};

// What a full disk is told, whichever file met it.
extern const char* const diskfull;

// A failure of the data layer. The engine's own words never reach the user: what() and reason()
// carry them (with the statement) for standard error, words() is the sentence to show.
class error : public std::runtime_error {
  public:
    // Our own words, fit to be shown to the user as they are.
    error(int code, const std::string& words)
        : std::runtime_error(words), code_(code & 0xff), kind_(faultkind::plain), reason_(words),
          words_(words) {}
    // A failure the engine reported: reason is its words, sql the statement (both for the
    // developer); words the sentence the user is told.
    error(int code, faultkind kind, const std::string& reason, const std::string& sql,
          const std::string& words)
        : std::runtime_error(sql.empty() ? reason : reason + " [" + sql + "]"), code_(code & 0xff),
          kind_(kind), reason_(reason), words_(words) {}
    int code() const { return code_; } // the engine's primary result code
    faultkind kind() const { return kind_; }
    const std::string& reason() const { return reason_; }
    const std::string& words() const { return words_; }

  private:
    int code_;
    faultkind kind_;
    std::string reason_;
    std::string words_;
};

// The failure rc (a primary or extended result code) of a file the user knows as `file`, told in
// its words: a full disk, a lock or any other failure. A file removed or replaced is known only to
// its connection (connection::failure).
error classify(int rc, const std::string& reason, const std::string& sql, const filewords& file = {});

// The words of the file at path as the open connection of that file was given them, the general
// words when no connection with words has it open.
filewords wordsof(const QString& path);

// Thrown by every use of a connection that is not open, before anything reaches the engine. Its
// reason is the connection's own plain words (what is not open), fit to be shown to the user.
class notopen : public error {
  public:
    notopen(const std::string& reason, const std::string& sql);
};

class connection;
struct openstate;
class waitguard;
class background;

// A prepared statement. Values are bound by position (1-based); fields are read by name,
// without regard to case, from the current row.
class statement {
  public:
    statement(connection& c, const QString& sql);
    statement(statement&& o) noexcept;
    statement& operator=(statement&&) = delete;
    statement(const statement&) = delete;
    ~statement();

    statement& bindnull(int i);
    statement& bind(int i, std::int64_t v);
    statement& bind(int i, int v) { return bind(i, static_cast<std::int64_t>(v)); }
    statement& bind(int i, bool v) { return bind(i, static_cast<std::int64_t>(v ? 1 : 0)); }
    statement& bind(int i, const QString& v); // a null QString binds Null
    statement& bind(int i, const char* v) { return bind(i, QString::fromUtf8(v)); }
    statement& bind(int i, money v) { return bind(i, v.raw()); }
    statement& bind(int i, const QDate& v); // "YYYY-MM-DD"; an invalid date binds Null
    statement& bind(int i, std::nullptr_t) { return bindnull(i); }
    template <class T> statement& bind(int i, const std::optional<T>& v) {
        return v ? bind(i, *v) : bindnull(i);
    }
    template <class... A> statement& bindall(const A&... a) {
        int i = 0;
        (bind(++i, a), ...);
        return *this;
    }

    // Steps to the next row; false at the end of the set.
    bool next();
    // Runs a statement that returns no rows (or ignores them); returns the rows changed.
    int run();
    void reset();

    int columns() const;
    QString name(int col) const;
    int index(const QString& field) const; // throws when the statement has no such field
    int index(const char* field) const;    // the same for a literal name, without allocation

    bool isnull(const QString& field) const;
    QString text(const QString& field) const;         // Null reads as an empty text
    std::int64_t integer(const QString& field) const; // Null reads as 0
    money amount(const QString& field) const;         // Null reads as 0
    std::optional<money> optamount(const QString& field) const;
    // A total made with msum() (Null reads as 0), which may lie beyond the range of an amount.
    moneysum total(const QString& field) const;
    std::optional<moneysum> opttotal(const QString& field) const;
    QDate date(const QString& field) const; // Null or unreadable: an invalid date

    // Literal field names (the common case) look up without building a QString.
    bool isnull(const char* f) const { return isnull(index(f)); }
    QString text(const char* f) const { return text(index(f)); }
    std::int64_t integer(const char* f) const { return integer(index(f)); }
    money amount(const char* f) const { return amount(index(f)); }
    std::optional<money> optamount(const char* f) const { return optamount(index(f)); }
    moneysum total(const char* f) const { return total(index(f)); }
    std::optional<moneysum> opttotal(const char* f) const { return opttotal(index(f)); }
    QDate date(const char* f) const { return date(index(f)); }

    bool isnull(int col) const;
    QString text(int col) const;
    std::int64_t integer(int col) const;
    money amount(int col) const;
    std::optional<money> optamount(int col) const;
    moneysum total(int col) const;
    std::optional<moneysum> opttotal(int col) const;
    QDate date(int col) const;

    // The statement of the C interface, for a read that looks at a column's type and bytes
    // without making a text of every row; stepping stays with next().
    sqlite3_stmt* raw() const { return st_; }

  private:
    void buildindex() const;
    [[noreturn]] void fail(int rc) const;

    connection* conn_;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
    mutable std::vector<QString> names_; // field names in column order, read once
};

// The page cache of a connection to a file of `filebytes`, in KiB: the whole file and a quarter
// more for what it gains while open, at least 32 MiB. SQLCipher decrypts every page it reads, so
// a file that outgrows its cache would be decrypted again by every read of most of it; the cache
// only takes memory for the pages read.
std::int64_t cachekib(std::int64_t filebytes);

class connection {
  public:
    connection() = default;
    // words: how the user calls this connection's file, in the sentences of its failures; their
    // `closed` is the error any use of the connection while it is not open throws (db::notopen),
    // e.g. "No account book is open."
    explicit connection(filewords words)
        : words_(std::make_shared<const filewords>(std::move(words))), named_(true) {}
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;
    ~connection();

    // Opens an existing file with the database key; fails when the file is missing, the key
    // is wrong or the file is damaged. create = true allows making a new file (build tools).
    // stop: the open's first read (and its wait for a lock) ends as soon as it is set.
    void open(const QString& path, const QString& key, bool create = false,
              const std::atomic<bool>* stop = nullptr);
    // From the next open on: the connection is used by the thread that opens it alone (another
    // thread only interrupts its statement), so the engine takes no lock of its own around each
    // call. A pass over a million rows makes several calls a row.
    void onethread(bool alone) { onethread_ = alone; }
    void close();
    // Trades the open files (or closedness) of two connections; each keeps its own words. Both
    // count as opened anew (openid): a statement or a note made on either before is stale.
    void swap(connection& other);
    // Gives back the memory of the page cache (pages read are read again when next needed).
    void releasememory();
    bool isopen() const { return db_ != nullptr; }
    // Open, and its path still names the file it opened (not removed, moved or replaced).
    bool stillthere() const;
    const QString& path() const { return path_; }
    const filewords& words() const { return *words_; }

    statement prepare(const QString& sql) { return statement(*this, sql); }

    template <class... A> statement query(const QString& sql, const A&... a) {
        statement s(*this, sql);
        s.bindall(a...);
        return s;
    }
    // Runs one writing statement with bound values; returns the rows changed.
    template <class... A> int exec(const QString& sql, const A&... a) { return query(sql, a...).run(); }
    // First column of the first row, 0 when there is none or it is Null.
    template <class... A> std::int64_t scalar(const QString& sql, const A&... a) {
        statement s = query(sql, a...);
        return s.next() ? s.integer(0) : 0;
    }
    // Runs a script of several statements without values (schema files).
    void script(const QString& sql);

    std::int64_t lastid() const;
    int changes() const;

    // A second file on this connection, keyed like the first, named alias in SQL. Its failures
    // are told in the words of the open connection of the same file, if any.
    void attach(const QString& path, const QString& alias, const QString& key);
    void detach(const QString& alias);
    // A lock met by a write across this connection's files (its own and those attached), after
    // its transaction ended: the failure retold in the words of the file another connection holds
    // locked, or nothing when that is not known (the caller's error stands as it is). The engine
    // does not say which file it found locked.
    std::optional<error> lockedfile(const error& e);

    // The error of a failure rc (a primary or extended result code) met on this connection, in
    // the user's words: a file of it (its own or an attached one) that is no longer the file it
    // opened was removed or replaced under the program, whatever the engine made of it.
    error failure(int rc, const std::string& reason, const std::string& sql) const;

    bool intransaction() const;
    // While held, the file open on the connection (also one opened meanwhile) takes no write (the
    // engine's query-only mode) and every write it refused is counted: work done before the
    // user's go-ahead reads, and learns whether it would have written, to do that work again
    // after. The count belongs to the open, the hold to the connection.
    void holdwrites(bool held);
    int refusedwrites() const;
    // The handle of the C interface; throws db::notopen when the connection is not open, so that
    // no call of the engine is ever made on a closed connection.
    sqlite3* handle() const;
    // Throws db::notopen (for the statement sql, which goes to the log only) when not open.
    void mustbeopen(const QString& sql = QString()) const;
    // Differs for every open of any connection in the process: what was read from one open is
    // known not to come from a later one.
    std::uint64_t openid() const { return openid_; }
    std::string message() const;

    // A file as it was opened: the path and what it named then (device and inode), so that a
    // file removed, moved or replaced under an open connection is known as such.
    struct watched {
        QString alias; // empty: the connection's own file
        QString path;
        std::uint64_t device = 0, inode = 0;
        std::shared_ptr<const filewords> words;
        bool stillthere() const;
    };

    // The files open on the connection as they were opened: its own first, then those attached.
    std::vector<watched> files() const;

  private:
    // The guards of the lock-wait policy (platform/dbwait) push their waits on the open.
    friend class waitguard;
    friend class background;

    std::shared_ptr<openstate> state_; // what belongs to the open: its handle, waits, attached files
    sqlite3* db_ = nullptr;            // state_'s handle
    QString path_;
    std::shared_ptr<const filewords> words_ = std::make_shared<const filewords>();
    bool named_ = false;   // given the user's words for its file
    bool holding_ = false; // holdwrites
    bool onethread_ = false;
    void applyhold();
    watched file_;
    std::uint64_t openid_ = 0;
};

// A second file attached to a connection for the guard's life, so that one transaction can write
// both files; detached again when the guard ends (after that transaction has ended).
class attachment {
  public:
    attachment(connection& c, const QString& path, const QString& alias, const QString& key);
    attachment(const attachment&) = delete;
    attachment& operator=(const attachment&) = delete;
    ~attachment();

  private:
    connection& c_;
    QString alias_;
};

// Begins a transaction; rolls it back on destruction unless commit() ran.
class transaction {
  public:
    explicit transaction(connection& c);
    transaction(const transaction&) = delete;
    transaction& operator=(const transaction&) = delete;
    ~transaction();
    void commit();

  private:
    connection& c_;
    bool done_ = false;
};

// Runs writes(tr) in a transaction tr of c, which writes commits; across c's attached files, a
// lock met is told in the words of the file that is locked (connection::lockedfile).
template <class F> auto writeacross(connection& c, F&& writes) {
    try {
        transaction tr(c);
        return writes(tr);
    } catch (const error& e) {
        // The transaction has ended here: its locks are gone, another's still stands.
        if (auto told = c.lockedfile(e)) throw *told;
        throw;
    }
}

// Counts the write transactions committed on every connection of the process: a reader that
// notes it knows cheaply that nothing in the process wrote since.
std::uint64_t commits();
// Called on the committing thread as each write transaction of any connection commits (before
// the commit is complete: the notice may only hand the news on, e.g. queue it to a window, and
// must not touch a connection). Set while no other thread writes (the main window sets it as it
// loads; the only other thread of the program only reads).
void setcommitnotice(std::function<void()> notice);

// The text with "%", "_" and "\" escaped, so that in a LIKE pattern written with ESCAPE '\'
// (and bound as a value) it matches only itself.
QString likeliteral(const QString& text);

} // namespace gildfern::db
