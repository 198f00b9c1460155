#include "app/datafiles.h"
#include "support/nofiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace gildfern;

namespace {

unsigned mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0xffff;
}

} // namespace

// The build's data step: a data folder an earlier build left open becomes private, and every
// file it makes is the user's alone, whatever the umask.
TEST(datafiles, datastepmakesprivatefolderandfiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.path() + "/data"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path() + "/data").constData(), 0755), 0);
    const mode_t old = ::umask(0);
    const QStringList made = datafiles::make(GILDFERN_SCHEMA_DIR, dir.path(), "k");
    ::umask(old);
    EXPECT_EQ(made.size(), 4);
    EXPECT_EQ(mode(dir.path() + "/data"), 0700u);
    for (const QString& f : made)
        EXPECT_EQ(mode(f), 0600u) << f.toStdString();
}

// A schema file that is no file is refused, named with what it is, without waiting on it, and no
// data file is made from the others.
TEST(datafiles, schemathatisnofileisrefusedwithoutwaiting) {
    QTemporaryDir schema, pf;
    for (const QString& name : QDir(GILDFERN_SCHEMA_DIR).entryList({"*.sql"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QString(GILDFERN_SCHEMA_DIR) + '/' + name, schema.filePath(name)));
    ASSERT_TRUE(QFile::remove(schema.filePath("settings.sql")));
    testkit::makepipe(schema.filePath("settings.sql"));
    testkit::watchdog guard("the schema's named pipe", std::chrono::seconds(20));
    try {
        datafiles::make(schema.path(), pf.path(), "k");
        ADD_FAILURE() << "a named pipe was taken for the schema";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  schema.filePath("settings.sql") + " is a named pipe, not a file.");
    }
    EXPECT_TRUE(QDir(datafiles::datafolder(pf.path())).entryList({"*.mdb"}, QDir::Files).isEmpty());
}
