// Another program that writes a data file, for the tests and benchmarks that need one: it opens
// the file and commits the script in one transaction, once, or (every > 0) every `every`
// milliseconds until its standard input closes, then prints how many commits it made. With every
// -1 it holds its transaction open after the script, the file's write lock with it, says "held"
// and commits only when its standard input closes.
//   other_writer <file> <key> <every ms> <script, "%1" the commit's number from 1>
// A program of its own rather than a fork of the caller: a fork of a process whose other thread
// holds one of SQLite's mutexes would wait for it forever.
#include "platform/db.h"

#include <cstdio>
#include <poll.h>
#include <unistd.h>

using namespace gildfern;

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString key = QString::fromLocal8Bit(argv[2]);
    const int every = QString::fromLatin1(argv[3]).toInt();
    const QString script = QString::fromUtf8(argv[4]);
    int commits = 0;
    try {
        db::connection c;
        c.open(path, key);
        pollfd told{STDIN_FILENO, POLLIN, 0};
        if (every < 0) {
            db::transaction t(c);
            c.script(QString(script).replace(QStringLiteral("%1"), QStringLiteral("1")));
            std::printf("held\n");
            std::fflush(stdout);
            char ignored[64];
            while (::read(STDIN_FILENO, ignored, sizeof ignored) > 0) {
            }
            t.commit();
            std::printf("1\n");
            return 0;
        }
        do {
            db::transaction t(c);
            c.script(QString(script).replace(QStringLiteral("%1"), QString::number(commits + 1)));
            t.commit();
            ++commits;
        } while (every > 0 && ::poll(&told, 1, every) == 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "other_writer: %s\n", e.what());
        return 1;
    }
    std::printf("%d\n", commits);
    return 0;
}
