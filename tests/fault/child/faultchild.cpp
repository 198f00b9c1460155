// Runs one writing operation on a data folder, for the kill tests: the parent starts this
// program, waits for "go" (written just before the operation begins) and kills it at a random
// moment. "done" follows when the operation has returned.
//   fault_child post|move|delete|init|copy|drop <programfolder>
#include "app/config.h"
#include "app/datafiles.h"
#include "app/md.h"
#include "books/accountbooks.h"
#include "books/cascades.h"
#include "platform/clock.h"
#include "recurring/duelist.h"
#include "recurring/posting.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

using namespace gildfern;

namespace {

void say(const char* line) {
    // Unbuffered, so the parent sees the line at once.
    const std::size_t n = std::strlen(line);
    if (::write(STDOUT_FILENO, line, n) != static_cast<ssize_t>(n)) std::_Exit(3);
}

int run(const QString& op) {
    appstate& s = md();
    const QString key = s.databasekey();
    s.masterconn.open(datafiles::masterfile(s.programfolder), key);
    s.jangbufiles = {QStringLiteral("master")};
    s.jangbunames = {QStringLiteral("Sample")};
    s.jangbunums = {1};
    s.jangbuindex = 0;
    s.openjangbu();
    db::connection& book = s.jangbuconn;

    if (op == QLatin1String("post")) {
        const auto due = recurring::duelist(book, clock::today());
        say("go\n");
        return recurring::postdue(book, due);
    }
    if (op == QLatin1String("move")) {
        say("go\n");
        return listcodes::movesub(book, QStringLiteral("1a"), QStringLiteral("1b")).result ==
                       listcodes::moveresult::moved
                   ? 1
                   : 0;
    }
    if (op == QLatin1String("delete")) {
        say("go\n");
        listcodes::deletesub(book, QStringLiteral("1a"));
        return 1;
    }
    if (op == QLatin1String("init")) {
        say("go\n");
        books::initializebook(book);
        return 1;
    }
    if (op == QLatin1String("copy")) {
        say("go\n");
        const books::makeoutcome out = books::copybook(QStringLiteral("master"), QStringLiteral("Copy"));
        return out.made && s.jangbuconn.isopen() ? 1 : 0;
    }
    if (op == QLatin1String("drop")) {
        // Deletes the book at position 1 of the list, whichever it is.
        db::statement b = s.masterconn.query(
            QStringLiteral("SELECT num, FileName FROM jangtable ORDER BY bigo ASC LIMIT 1 OFFSET 1"));
        if (!b.next()) return 0;
        const std::int64_t num = b.integer(0);
        const QString file = b.text(1);
        b.reset();
        say("go\n");
        return books::deletebook(1, num, file) == books::deleteresult::deleted ? 1 : 0;
    }
    std::fprintf(stderr, "unknown operation %s\n", qPrintable(op));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s post|move|delete|init|copy|drop <programfolder>\n", argv[0]);
        return 2;
    }
    md().programfolder = QString::fromLocal8Bit(argv[2]);
    // The due list of the kill tests is computed for this day.
    clock::settoday(QDate(2024, 5, 31));
    try {
        const int n = run(QString::fromLatin1(argv[1]));
        if (n < 0) return 2;
        char line[64];
        std::snprintf(line, sizeof line, "done %d\n", n);
        say(line);
        md().reset();
        return n > 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fault_child: %s\n", e.what());
        return 1;
    }
}
