/*
 * Checks what config::readatstart makes of gildfern.ini in a program folder: either a full set of
 * values or a fault text for the user, never both. One test writes small settings files and
 * compares the value read or the message given. The other puts pipes, links, folders and oversized
 * files under the same name and expects a quick refusal. Both run through a table, with a new
 * temporary folder for each case so that nothing carries over to the next.
 */
#include "app/config.h"
#include "platform/regularfile.h"
#include "support/nofiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

// One settings file and its outcome. Exactly one of want and fault is set in a row, and a null
// want is what sends the case to the checks for a refusal.
struct inicase {
    const char* what;
    QByteArray ini;      // the file's bytes; null: no file
    const char* setting; // "database/password" or "login/initialpassword"
    const char* want;    // the value read; nullptr when the setting is refused
    const char* fault;   // a part of the start-up message when refused
};

const inicase cases[] = {
    {"no file", QByteArray(), "database/password", "GF36K2-W8N4QZ7T-M5R", nullptr},
    {"a comma is no list", "[database]\npassword=ab,cd,ef\n", "database/password", "ab,cd,ef", nullptr},
    {"a semicolon is kept", "[database]\npassword=ab;cd\n", "database/password", "ab;cd", nullptr},
    {"a backslash is kept", "[database]\npassword=C:\\keys\\n1\n", "database/password", "C:\\keys\\n1",
     nullptr},
    {"blanks around the value, CR LF", "[database]\r\n  password = two words \r\n", "database/password",
     "two words", nullptr},
    {"CR alone ends a line", "; notes\r[database]\rpassword=cr only\r[login]\rinitialpassword=1234\r",
     "database/password", "cr only", nullptr},
    {"LF alone", "[database]\npassword=lf\n", "database/password", "lf", nullptr},
    {"section and name in any case", "[Database]\nPassWord=Mixed Case\n", "database/password", "Mixed Case",
     nullptr},
    {"a whole key in capitals", "DATABASE/PASSWORD=whole\n", "database/password", "whole", nullptr},
    {"Unicode and invisible blanks around names and value",
     "\xef\xbb\xbf\xe3\x80\x80[\xc2\xa0"
     "database\xe2\x80\x8b]\n\xe2\x80\x8bpassword\xc2\xa0=\xe2\x80\x83"
     "se "
     "cret\xe2\x80\x8b\xc2\xa0\n",
     "database/password", "se cret", nullptr},
    {"a whole key before the first section", "database/password=whole\n[login]\n", "database/password",
     "whole", nullptr},
    {"a whole key under [General]", "[General]\ndatabase/password=general\n", "database/password", "general",
     nullptr},
    {"comments", "; notes\n[database]\n# password=no\n  ; password=no\npassword=yes", "database/password",
     "yes", nullptr},
    {"an empty password", "[database]\n\npassword=\n", "database/password", nullptr,
     ", line 3: database/password is empty"},
    {"a password of blanks", "[database]\npassword= \xc2\xa0\t\n", "database/password", nullptr,
     ", line 2: database/password is empty"},
    {"an empty initial password", "[login]\ninitialpassword=\n", "login/initialpassword", nullptr,
     ", line 2: login/initialpassword is empty"},
    {"a misspelt name", "[database]\npasword=x\n", "database/password", nullptr,
     ", line 2: database/pasword is not a setting of Gildfern"},
    {"an unknown section", "[database]\npassword=a\n[other]\n", "database/password", nullptr,
     ", line 3: the section [other] is not one of Gildfern's"},
    {"a line that is no setting", "[database]\rpassword: x\r", "database/password", nullptr,
     ", line 2: \"password: x\" is no setting"},
    {"quotes are refused", "[database]\npassword=\"a,b\"\n", "database/password", nullptr,
     ", line 2: the value of database/password is in quotes"},
    {"single quotes are refused", "[database]\npassword='a,b'\n", "database/password", nullptr,
     ", line 2: the value of database/password is in quotes"},
    {"single quotes around the initial password", "[login]\ninitialpassword='6045'\n",
     "login/initialpassword", nullptr, ", line 2: the value of login/initialpassword is in quotes"},
    {"a quote at one end is part of the value", "[database]\npassword='tis mine\n", "database/password",
     "'tis mine", nullptr},
    {"a setting given twice", "[database]\npassword=a\n\n[DATABASE]\nPassword=b\n", "database/password",
     nullptr, "sets database/password twice (lines 2 and 5)"},
    {"not UTF-8", "[database]\npassword=\xff\xfe\n", "database/password", nullptr, "is not UTF-8 text"},
    {"an initial password of 12 characters", "[login]\ninitialpassword=12345678901,\n",
     "login/initialpassword", "12345678901,", nullptr},
    {"commas, semicolons and backslashes in the initial password", "[login]\ninitialpassword=a,b;c\\d\n",
     "login/initialpassword", "a,b;c\\d", nullptr},
    {"an initial password too long for the box", "[login]\ninitialpassword=1234567890123\n",
     "login/initialpassword", nullptr,
     ", line 2: login/initialpassword has 13 characters, but the password box takes at most 12"},
    {"an initial password with a tab", "[login]\ninitialpassword=ab\tcd\n", "login/initialpassword", nullptr,
     ", line 2: login/initialpassword holds a character that cannot be typed in the password box"},
};

} // namespace

TEST(config, valuesarereadaswrittenorrefusedatstart) {
    for (const inicase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir pf;
        const QString ini = config::inipath(pf.path());
        // A null array means no file at all, which differs from an empty file. The QFile closes at
        // the end of this block, so the bytes are on disk before readatstart opens the file.
        if (!c.ini.isNull()) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.ini);
        }
        // Any setting other than database/password is compared with the initial password, so a
        // misspelt name in the table would check the wrong field.
        const bool database = QLatin1String(c.setting) == QLatin1String("database/password");
        const config::checked r = config::readatstart(pf.path());
        if (c.want) {
            EXPECT_TRUE(r.values.has_value()) << r.fault.toStdString();
            // The failure is already recorded above. Going on to the next case avoids reading an
            // empty optional and still lets the remaining rows run.
            if (!r.values) continue;
            EXPECT_EQ(database ? r.values->databasepassword : r.values->initialpassword,
                      QString::fromUtf8(c.want));
            // The path is reported only when a file was read. Without one the defaults apply and
            // it stays empty.
            EXPECT_EQ(r.values->file, c.ini.isNull() ? QString() : ini);
            EXPECT_EQ(r.fault, QString());
        } else {
            EXPECT_FALSE(r.values.has_value());
            EXPECT_TRUE(r.fault.startsWith(ini)) << r.fault.toStdString();
            // The fault is looked for anywhere in the text because its place varies: most parts
            // follow the path with a comma and a line number, but the one for a setting given
            // twice names its lines at the end.
            EXPECT_TRUE(r.fault.contains(QString::fromUtf8(c.fault))) << r.fault.toStdString();
            EXPECT_TRUE(r.fault.endsWith("\n\nCorrect it and start Gildfern again."))
                << r.fault.toStdString();
        }
    }
}

// What stands under the name of gildfern.ini and is no settings file is refused at once, named
// with what it is, and nothing is waited on or read whole; a file of the largest size read is read.
TEST(config, nosettingsfileunderthenameisrefusedwithoutwaiting) {
    // Writes exactly size bytes as one long comment line: size - 1 number signs and a line feed.
    // The file therefore sets nothing, and only its length can cause a refusal. A failed ASSERT
    // leaves just this lambda, not the test that called it.
    const auto fill = [](const QString& ini, qint64 size) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(size - 1, '#') + '\n'), size);
    };
    // The two filled files pin the limit from both sides: smalllimit bytes are still read, and one
    // more is refused. The looping link points to its own path, and the one that leads nowhere
    // points to gone.ini, which is not created.
    const struct {
        const char* what;
        std::function<void(const QString& ini, const QString& folder)> make;
        const char* fault; // after the path; nullptr: read, the defaults apply
    } cases[] = {
        {"a named pipe", [](const QString& ini, const QString&) { testkit::makepipe(ini); },
         " is a named pipe, not a file."},
        {"a link to /dev/zero",
         [](const QString& ini, const QString&) { testkit::makelink("/dev/zero", ini); },
         " is a link to a device, not a file."},
        {"a sparse file of 10 GB",
         [](const QString& ini, const QString&) {
             QFile f(ini);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Setting the length writes no data, so the file can be huge without filling the
             // disk. The cast comes before the shift because 10 << 30 does not fit in a 32-bit
             // int.
             ASSERT_TRUE(f.resize(qint64(10) << 30));
         },
         " is larger than 1 MB"},
        {"one byte past the limit",
         [&](const QString& ini, const QString&) { fill(ini, regularfile::smalllimit + 1); },
         " is larger than 1 MB"},
        {"comments up to the limit",
         [&](const QString& ini, const QString&) { fill(ini, regularfile::smalllimit); }, nullptr},
        {"a folder", [](const QString& ini, const QString&) { ASSERT_TRUE(QDir().mkdir(ini)); },
         " is a folder, not a file."},
        {"a link that loops", [](const QString& ini, const QString&) { testkit::makelink(ini, ini); },
         " is a link that loops, not a file."},
        {"a link that leads nowhere",
         [](const QString& ini, const QString& folder) { testkit::makelink(folder + "/gone.ini", ini); },
         " is a link that leads nowhere, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir pf;
        const QString ini = config::inipath(pf.path());
        c.make(ini, pf.path());
        // Opening a pipe that has no writer can block for good, and /dev/zero has no end, so a
        // reader that did not check first would hang instead of failing. The guard covers the read
        // and the checks, and ends with this case.
        testkit::watchdog guard(c.what, std::chrono::seconds(20));
        const config::checked r = config::readatstart(pf.path());
        if (!c.fault) {
            ASSERT_TRUE(r.values.has_value()) << r.fault.toStdString();
            EXPECT_EQ(r.values->databasepassword, config::defaultdatabasepassword());
            // Unlike the case with no file, a file that holds only comments is still named here,
            // although the password is the default.
            EXPECT_EQ(r.values->file, ini);
            continue;
        }
        EXPECT_FALSE(r.values.has_value());
        // The description has to follow the path directly, so this check is stricter than the
        // search in the test above.
        EXPECT_TRUE(r.fault.startsWith(ini + QString::fromUtf8(c.fault))) << r.fault.toStdString();
        EXPECT_TRUE(r.fault.endsWith("\n\nCorrect it and start Gildfern again.")) << r.fault.toStdString();
    }
}
