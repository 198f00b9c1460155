#include "platform/db.h"

#include "platform/dates.h"
#include "platform/dbopen.h"

#include <cstring>
#include <sqlite3.h>

namespace gildfern::db {

namespace {

// msum(x): the exact sum of money values in 128 bits, so that amounts summing past the range
// of one amount neither fail the statement (as sum() does) nor wrap. Null when no value
// counted (as sum()); an integer when the total fits, else its decimal digits as text.
// SQLite hands out aggregate memory aligned for 8 bytes only, so the 128-bit total is kept as
// bytes and copied in and out.
struct msumstate {
    unsigned char total[sizeof(moneysum::wide)];
    bool any;
};

moneysum::wide loadtotal(const msumstate& st) {
    moneysum::wide v;
    std::memcpy(&v, st.total, sizeof v);
    return v;
}

void msumstep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    auto* st = static_cast<msumstate*>(sqlite3_aggregate_context(ctx, sizeof(msumstate)));
    if (!st) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const moneysum::wide v = loadtotal(*st) + sqlite3_value_int64(argv[0]);
    std::memcpy(st->total, &v, sizeof v);
    st->any = true;
}

void msumfinal(sqlite3_context* ctx) {
    auto* st = static_cast<msumstate*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->any) {
        sqlite3_result_null(ctx);
        return;
    }
    const moneysum s = moneysum::fromwide(loadtotal(*st));
    if (const std::optional<money> m = s.value()) {
        sqlite3_result_int64(ctx, m->raw());
        return;
    }
    const QByteArray t = moneysum::widetext(s.raw()).toLatin1();
    sqlite3_result_text(ctx, t.constData(), t.size(), SQLITE_TRANSIENT);
}

} // namespace

std::string describe(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

int extended(sqlite3* db, int rc) {
    if (!db) return rc;
    const int e = sqlite3_extended_errcode(db);
    return (e & 0xff) == (rc & 0xff) ? e : rc;
}

void addfunctions(sqlite3* h) {
    sqlite3_create_function(h, "msum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, msumstep,
                            msumfinal);
}

// Not "disk is full": the engine's own words are never the user's.
const char* const diskfull = "There is no space left on the disk. Free some space, then try again.";

error classify(int rc, const std::string& reason, const std::string& sql, const filewords& file) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return error(rc, faultkind::full, reason, sql, diskfull);
    case SQLITE_BUSY:
        return error(rc, faultkind::busy, reason, sql, file.busy);
    default:
        break;
    }
    if (rc == SQLITE_READONLY_DBMOVED) return error(rc, faultkind::gone, reason, sql, file.gone);
    return error(rc, faultkind::engine, reason, sql, file.failed);
}

notopen::notopen(const std::string& reason, const std::string& sql)
    : error(SQLITE_MISUSE, faultkind::plain, reason, sql, reason) {}

statement::statement(connection& c, const QString& sql) : conn_(&c), sql_(sql) {
    c.mustbeopen(sql);
    QByteArray u = sql.toUtf8();
    int rc = sqlite3_prepare_v2(c.handle(), u.constData(), u.size(), &st_, nullptr);
    if (rc != SQLITE_OK) {
        const std::string m = describe(c.handle(), rc);
        const int code = extended(c.handle(), rc);
        sqlite3_finalize(st_);
        st_ = nullptr;
        throw c.failure(code, m, sql.toStdString());
    }
}

statement::statement(statement&& o) noexcept
    : conn_(o.conn_), st_(o.st_), sql_(std::move(o.sql_)), names_(std::move(o.names_)) {
    o.st_ = nullptr;
}

statement::~statement() {
    sqlite3_finalize(st_);
}

void statement::fail(int rc) const {
    sqlite3* h = conn_->isopen() ? conn_->handle() : nullptr;
    throw conn_->failure(extended(h, rc), describe(h, rc), sql_.toStdString());
}

statement& statement::bindnull(int i) {
    int rc = sqlite3_bind_null(st_, i);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

statement& statement::bind(int i, std::int64_t v) {
    int rc = sqlite3_bind_int64(st_, i, v);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

statement& statement::bind(int i, const QString& v) {
    if (v.isNull()) return bindnull(i);
    QByteArray u = v.toUtf8();
    int rc = sqlite3_bind_text(st_, i, u.constData(), u.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

statement& statement::bind(int i, const QDate& v) {
    if (!v.isValid()) return bindnull(i);
    // dates::ymd writes the same text for years 1..9999 without Qt's format parser.
    const QString t = dates::ymd(v);
    if (!t.isEmpty()) return bind(i, t);
    // A day after December 9999 is only ever a bound (the end of that month, the next day): it
    // has no "YYYY-MM-DD" text, and "10000-01-01" would sort before every year-9999 day. It is
    // bound as a text that sorts after every stored day.
    if (v.year() > 9999) return bind(i, dates::afterlastday());
    return bind(i, v.toString(QStringLiteral("yyyy-MM-dd")));
}

bool statement::next() {
    int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(st_);
    fail(rc);
}

int statement::run() {
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st_);
        fail(rc);
    }
    return sqlite3_changes(conn_->handle());
}

void statement::reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
}

int statement::columns() const {
    return sqlite3_column_count(st_);
}

QString statement::name(int col) const {
    return QString::fromUtf8(sqlite3_column_name(st_, col));
}

void statement::buildindex() const {
    int n = columns();
    names_.reserve(n);
    for (int c = 0; c < n; ++c)
        names_.push_back(name(c));
}

int statement::index(const QString& field) const {
    if (names_.empty()) buildindex();
    // A handful of columns: a scan without allocation beats hashing a lowered copy.
    for (size_t c = 0; c < names_.size(); ++c)
        if (names_[c].compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
    throw classify(SQLITE_RANGE, "no field " + field.toStdString(), sql_.toStdString(), conn_->words());
}

int statement::index(const char* field) const {
    if (names_.empty()) buildindex();
    const QLatin1String f(field);
    for (size_t c = 0; c < names_.size(); ++c)
        if (names_[c].compare(f, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
    throw classify(SQLITE_RANGE, std::string("no field ") + field, sql_.toStdString(), conn_->words());
}

bool statement::isnull(int col) const {
    return sqlite3_column_type(st_, col) == SQLITE_NULL;
}

QString statement::text(int col) const {
    const unsigned char* t = sqlite3_column_text(st_, col);
    if (!t) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st_, col));
}

std::int64_t statement::integer(int col) const {
    if (sqlite3_column_type(st_, col) == SQLITE_FLOAT)
        return static_cast<std::int64_t>(sqlite3_column_double(st_, col));
    return sqlite3_column_int64(st_, col);
}

money statement::amount(int col) const {
    return money::fromraw(integer(col));
}

std::optional<money> statement::optamount(int col) const {
    if (isnull(col)) return std::nullopt;
    return amount(col);
}

moneysum statement::total(int col) const {
    if (sqlite3_column_type(st_, col) == SQLITE_TEXT) {
        if (const auto w = moneysum::parsewide(text(col))) return moneysum::fromwide(*w);
    }
    return moneysum(amount(col));
}

std::optional<moneysum> statement::opttotal(int col) const {
    if (isnull(col)) return std::nullopt;
    return total(col);
}

QDate statement::date(int col) const {
    if (isnull(col)) return QDate();
    const QString t = text(col).left(10);
    // The stored form "YYYY-MM-DD" is read directly; Qt's format parser (slow) reads the rest.
    const QDate d = dates::fromymd(t);
    return d.isValid() ? d : QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
}

bool statement::isnull(const QString& f) const {
    return isnull(index(f));
}
QString statement::text(const QString& f) const {
    return text(index(f));
}
std::int64_t statement::integer(const QString& f) const {
    return integer(index(f));
}
money statement::amount(const QString& f) const {
    return amount(index(f));
}
std::optional<money> statement::optamount(const QString& f) const {
    return optamount(index(f));
}
moneysum statement::total(const QString& f) const {
    return total(index(f));
}
std::optional<moneysum> statement::opttotal(const QString& f) const {
    return opttotal(index(f));
}
QDate statement::date(const QString& f) const {
    return date(index(f));
}
// ---------------------------------------------------------------- LIKE patterns

QString likeliteral(const QString& text) {
    QString p;
    p.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') p += u'\\';
        p += c;
    }
    return p;
}

} // namespace gildfern::db
