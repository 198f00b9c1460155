#include "ledger/keptitems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace gildfern;

// The items still held at the session's end come back at the next start as they were, once: the
// file is readable by this user alone and goes when they are taken.
TEST(keptitems, keptforthenextstartandtakenonce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    ledger::handed a{{"milk", "", "3", "1a"}, QDate(2000, 5, 9), 7,
                     QDeadlineTimer(0),       "/b/master.mdb",   "Sample"};
    ledger::handed b{{"pay \"May\"", "1,000", "", "0a"},
                     QDate(1999, 12, 31),
                     7,
                     QDeadlineTimer(0),
                     "/b/master2.mdb",
                     "Second"};
    EXPECT_TRUE(ledger::keptitems::take(folder).empty());
    ASSERT_TRUE(ledger::keptitems::keep(folder, {a, b}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ledger::keptitems::file(folder)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(ledger::keptitems::keep(folder, {b})); // in place of what it held
    ASSERT_TRUE(ledger::keptitems::keep(folder, {a, b}));
    const std::vector<ledger::handed> back = ledger::keptitems::take(folder);
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        const ledger::handed& want = k == 0 ? a : b;
        EXPECT_EQ(ledger::handedwords(back[k]), ledger::handedwords(want));
        EXPECT_EQ(back[k].in.income, want.in.income);
        EXPECT_EQ(back[k].bookpath, want.bookpath);
        EXPECT_EQ(back[k].bookname, want.bookname);
    }
    EXPECT_FALSE(QFileInfo::exists(ledger::keptitems::file(folder)));
    EXPECT_TRUE(ledger::keptitems::take(folder).empty());
    // A named pipe at the file's name is never waited on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ledger::keptitems::file(folder)).constData(), 0600), 0);
    EXPECT_TRUE(ledger::keptitems::take(folder).empty());
}
