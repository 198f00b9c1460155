#include "app/datafiles.h"
#include "app/login.h"
#include "app/password.h"
#include "support/datafolder.h"
#include "support/lockholder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace gildfern;

namespace {

struct loginfixture : ::testing::Test {
    testkit::datafolder data;
    loginfixture() { data.openmaster(); }
    db::connection& master() { return md().masterconn; }

    // The stored pwd: nullopt when gagyebu has no row, "<null>" for Null.
    std::optional<QString> stored() {
        db::statement s = master().query("SELECT pwd FROM gagyebu ORDER BY rowid LIMIT 1");
        if (!s.next()) return std::nullopt;
        return s.isnull("pwd") ? QString("<null>") : s.text("pwd");
    }
    void setstored(const char* pwd) {
        master().exec("DELETE FROM gagyebu");
        if (pwd)
            master().exec("INSERT INTO gagyebu (pwd) VALUES (?)",
                          pwd == std::string("<null>") ? QString() : QString(pwd));
    }
};

} // namespace

TEST(password, hashesaresaltedandverifyexactly) {
    const QString a = password::hash("Secret 1"), b = password::hash("Secret 1");
    EXPECT_NE(a, b);
    EXPECT_TRUE(password::ishash(a));
    EXPECT_FALSE(password::ishash("$argon2id$x")); // a short value is a typed password
    EXPECT_TRUE(password::matches(a, "Secret 1"));
    EXPECT_FALSE(password::matches(a, "secret 1"));
    EXPECT_FALSE(password::matches(a, "Secret 1 "));
}

TEST_F(loginfixture, logincases) {
    const QString hashed = password::hash("Kw9");
    struct {
        const char* stored; // nullptr: no row; "<null>": pwd Null; "#": hash of "Kw9"
        const char* typed;
        password::outcome expect;
        const char*
            after; // the password that must work from then on ("" none), "clear:x" unchanged clear value
    } cases[] = {
        {nullptr, "6045", password::outcome::accepted, "6045"},
        {nullptr, "  6045 ", password::outcome::accepted, "6045"},
        {nullptr, "1234", password::outcome::refused, "6045"}, // a wrong first entry stores the row too
        {"<null>", "6045", password::outcome::refused, ""},
        {"abc", "abc", password::outcome::accepted, "abc"},   // clear value: hashed now
        {" abc ", "abc", password::outcome::accepted, "abc"}, // stored blanks are trimmed
        {"abc", "ABC", password::outcome::refused, "clear:abc"},
        {"#", "Kw9", password::outcome::accepted, "Kw9"},
        {"#", "kw9", password::outcome::refused, "Kw9"},
        {"abc", "   ", password::outcome::empty, "clear:abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(no row)") + " / " + c.typed);
        setstored(c.stored && std::string(c.stored) == "#" ? hashed.toUtf8().constData() : c.stored);
        EXPECT_EQ(password::login(master(), c.typed, "6045"), c.expect);
        const std::optional<QString> now = stored();
        const QString after = c.after;
        if (after.isEmpty()) {
            EXPECT_EQ(now, QString("<null>"));
        } else if (after.startsWith("clear:")) {
            EXPECT_EQ(now->trimmed(), after.mid(6));
        } else {
            ASSERT_TRUE(now.has_value());
            EXPECT_TRUE(password::ishash(*now)) << now->toStdString();
            EXPECT_TRUE(password::matches(*now, after));
        }
        EXPECT_EQ(master().scalar("SELECT count(*) FROM gagyebu"), 1);
    }
}

// A password's buffer overwritten in place: every string sharing it reads zeros; let go while a box
// still shows it, it stays whole; static text is only emptied.
TEST(secret, wipeoverwritesthesharedbuffer) {
    QString typed = QString::fromLatin1("Pw7 and more");
    typed.chop(9); // spare room after the text, which held it too
    const QString view = typed;
    secret::wipe(typed);
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_EQ(view, QString(3, QChar(0)));
    EXPECT_EQ(QStringView(view.constData(), 12), QString(12, QChar(0)));

    QString shown = QString::fromLatin1("Pw7");
    QString copy = shown;
    secret::letgo(copy);
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(shown, QString("Pw7"));

    QByteArray bytes = QByteArray("Pw7").append('!');
    const QByteArray seen = bytes;
    secret::wipe(bytes);
    EXPECT_EQ(seen, QByteArray(4, '\0'));

    QString fixed = QStringLiteral("Pw7");
    const QString literal = fixed;
    secret::wipe(fixed);
    EXPECT_EQ(literal, QString("Pw7"));
}

// The check writes nothing before its result is asked for, says a wrong password as soon as it
// knows it (before result(), which the start's reads beside it stop at), and overwrites the
// password it was handed once it is done: the caller's string that shares it reads zeros.
TEST_F(loginfixture, thecheckwritesonlyatitsresultandwipesthepassword) {
    const QString hashed = password::hash("Kw9");
    struct {
        const char* stored; // as in logincases
        const char* typed;
        bool wrong;
        password::outcome expect;
    } cases[] = {
        {"#", "Kw9", false, password::outcome::accepted},
        {"#", "  kw9", true, password::outcome::refused},
        {"abc", "abc", false, password::outcome::accepted},  // a clear value: hashed at the result
        {nullptr, "1234", true, password::outcome::refused}, // a first start: the row at the result
        {"<null>", "6045", true, password::outcome::refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(no row)") + " / " + c.typed);
        setstored(c.stored && std::string(c.stored) == "#" ? hashed.toUtf8().constData() : c.stored);
        const std::optional<QString> before = stored();
        QString typed = QString::fromLatin1(c.typed);
        const QString view = typed;
        const qsizetype n = typed.size();
        {
            password::check pending(master(), secret::held(std::move(typed)), "6045");
            QElapsedTimer t;
            t.start();
            while (!pending.ready() && t.elapsed() < 20000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(pending.ready());
            EXPECT_EQ(pending.wrong()->load(), c.wrong);
            EXPECT_EQ(stored(), before); // nothing written yet
            EXPECT_EQ(pending.result(), c.expect);
            if (c.expect == password::outcome::accepted) { // hashed from the password, not from zeros
                EXPECT_TRUE(password::matches(*stored(), QString(c.typed).trimmed()));
            }
        }
        EXPECT_EQ(view, QString(n, QChar(0)));
    }
}

TEST_F(loginfixture, changestoresatrimmedhashinthefirstrow) {
    setstored(nullptr);
    password::change(master(), " New1 ");
    EXPECT_TRUE(password::matches(*stored(), "New1"));
    master().exec("INSERT INTO gagyebu (pwd) VALUES ('second')");
    password::change(master(), "New2");
    EXPECT_EQ(master().scalar("SELECT count(*) FROM gagyebu"), 2);
    EXPECT_TRUE(password::matches(*stored(), "New2"));
    EXPECT_EQ(password::login(master(), "New1", "6045"), password::outcome::refused);
    EXPECT_EQ(password::login(master(), "New2", "6045"), password::outcome::accepted);
}

TEST_F(loginfixture, repairaddsthedefaultbookandfillsdisplayorders) {
    master().exec("INSERT INTO jangtable (FileName, jangname, bigo) VALUES ('master3', 'Trip', NULL)");
    master().exec("INSERT INTO jangtable (FileName, jangname, bigo) VALUES ('master4', 'Home', 9)");
    EXPECT_TRUE(login::repairbooklist(master()));
    EXPECT_TRUE(login::repairbooklist(master())); // a second start adds nothing
    std::vector<std::tuple<QString, QString, std::int64_t, std::int64_t>> rows;
    db::statement s = master().query("SELECT num, FileName, jangname, bigo FROM jangtable ORDER BY num");
    while (s.next())
        rows.emplace_back(s.text("FileName"), s.text("jangname"), s.integer("num"), s.integer("bigo"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::get<3>(rows[0]), std::get<2>(rows[0])); // Null bigo -> num
    EXPECT_EQ(std::get<3>(rows[1]), 9);
    EXPECT_EQ(std::get<0>(rows[2]), "master");
    EXPECT_EQ(std::get<1>(rows[2]), "Sample");
    EXPECT_EQ(std::get<3>(rows[2]), std::get<2>(rows[2]));
}

TEST_F(loginfixture, repairmeetingalockwritesnothingandcomeslater) {
    master().exec("DELETE FROM jangtable");
    {
        const testkit::lockholder other(datafiles::masterfile(data.folder()), data.key(),
                                        testkit::lockholder::kind::writers);
        EXPECT_FALSE(login::repairbooklist(master()));
    }
    EXPECT_EQ(master().scalar("SELECT count(*) FROM jangtable"), 0);
    EXPECT_TRUE(login::repairbooklist(master()));
    EXPECT_EQ(master().scalar("SELECT count(*) FROM jangtable WHERE FileName = 'master'"), 1);
}
