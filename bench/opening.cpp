// Opening the generated book from the password to a filled main window, and switching to a
// second book of the same size. The opening runs what the program runs: the master and settings
// files opened with the book-list repair of the login window, the password check, the first book
// opened with its due check, and the grid fill from the first of the month (today is set to
// mid-December of the book's last year). The switch closes the book, opens the other one with
// its due check and fills the grid.
//
// The bare side opens the same files with sqlite3_key (the key derivation costs each open about
// the same on both sides), verifies the same password hash with libsodium and runs the same
// statements with direct sqlite3 calls. The key derivation and the hash verification are printed
// on their own lines, so the share of each fixed cost shows.
#include "app/config.h"
#include "app/datafiles.h"
#include "app/links.h"
#include "app/login.h"
#include "app/md.h"
#include "app/password.h"
#include "common/bare.h"
#include "common/genbook.h"
#include "common/gridfill.h"
#include "common/timing.h"
#include "ledger/mainoptions.h"
#include "ledger/mainqueries.h"
#include "platform/clock.h"
#include "platform/processsettings.h"
#include "recurring/duerule.h"

#include <QElapsedTimer>
#include <QFile>
#include <sodium.h>
#include <stdexcept>

using namespace gildfern;

namespace {

const QString typed = QStringLiteral("bench pass");

struct barestate {
    sqlite3 *master = nullptr, *setup = nullptr, *book = nullptr;
    void closeall() {
        for (sqlite3** h : {&book, &setup, &master}) {
            bench::bare::close(*h);
            *h = nullptr;
        }
    }
};

} // namespace

int main() {
    processsettings();
    QElapsedTimer g;
    g.start();
    bench::generatedbook book;
    const QString folder = book.folder(), key = book.key();
    const QString second = datafiles::bookfile(folder, QStringLiteral("master2"));
    if (!QFile::copy(book.bookfile(), second)) return 1;
    {
        db::connection m;
        m.open(datafiles::masterfile(folder), key);
        m.exec(
            QStringLiteral("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Copy', 'master2', 2)"));
        password::change(m, typed);
    }
    std::printf("generated two books of %d items in %.1f s\n", book.shape().items, g.elapsed() / 1000.0);

    const QDate today(book.shape().firstyear + book.shape().years - 1, 12, 15);
    const QDate from(today.year(), today.month(), 1);
    clock::settoday(today);
    md().programfolder = folder;
    struct duecheck : unsetlinks {
        bool isautodue() override { return recurring::isautodue(md().jangbuconn, clock::today()); }
        void showautofrmsave() override {} // the due list would show here
    } benchlinks;
    setlinks(&benchlinks);
    setendprogramhook([](int code) { throw programended{code}; });
    const QString initial = config::readatstart(folder).values.value().initialpassword;

    bench::filledgrid filled;
    std::vector<bench::bare::gridrow> rows;
    barestate b;

    // The fixed costs on their own: one keyed open, one password verification.
    {
        const QString master = datafiles::masterfile(folder);
        QByteArray stored;
        {
            bench::bare::stmt s(b.master = bench::bare::open(master, key), "SELECT pwd FROM gagyebu");
            s.step();
            stored = s.text(0).toLatin1();
        }
        b.closeall();
        const QByteArray p = typed.toUtf8();
        bench::compare(
            "  fixed: one keyed file open (key derivation)",
            [&] {
                db::connection c;
                c.open(master, key);
            },
            [&] { bench::bare::close(bench::bare::open(master, key)); }, 5);
        bench::compare(
            "  fixed: one password hash verification",
            [&] { password::matches(QString::fromLatin1(stored), typed); },
            [&] {
                if (crypto_pwhash_str_verify(stored.constData(), p.constData(), p.size()) != 0)
                    throw std::runtime_error("password refused");
            },
            5);
    }

    bench::compare(
        "open: password to a filled main window",
        [&] {
            md().reset();
            md().openmasterdb();
            login::repairbooklist(md().masterconn);
            md().opensetupdb();
            if (password::login(md().masterconn, typed, initial) != password::outcome::accepted)
                throw std::runtime_error("password refused");
            md().openfirstjangbu();
            bench::fillgrid(md().jangbuconn, from, today, ledger::wholepattern, filled);
        },
        [&] {
            b.closeall();
            b.master = bench::bare::open(datafiles::masterfile(folder), key);
            bench::bare::exec(b.master, "BEGIN IMMEDIATE");
            {
                bench::bare::stmt s(b.master, "SELECT count(*) FROM jangtable WHERE FileName = ?");
                s.bind(1, QByteArrayLiteral("master")).step();
            }
            bench::bare::exec(b.master, "UPDATE jangtable SET bigo = num WHERE bigo IS NULL");
            bench::bare::exec(b.master, "COMMIT");
            b.setup = bench::bare::open(datafiles::settingsfile(folder), key);
            {
                bench::bare::stmt s(b.master, "SELECT rowid AS id, pwd FROM gagyebu ORDER BY rowid LIMIT 1");
                s.step();
                const QByteArray h = s.text(1).toLatin1(), p = typed.toUtf8();
                if (crypto_pwhash_str_verify(h.constData(), p.constData(), p.size()) != 0)
                    throw std::runtime_error("password refused");
            }
            QString file;
            {
                bench::bare::stmt s(
                    b.master, "SELECT num, jangname, FileName FROM jangtable ORDER BY bigo ASC LIMIT 1");
                s.step();
                file = s.text(2);
            }
            b.book = bench::bare::open(datafiles::bookfile(folder, file), key);
            bench::bare::duecheck(b.book, today);
            bench::bare::grid(b.book, from, today, rows);
        },
        5);
    if (filled.list.size() != rows.size() || rows.empty()) return 1;
    std::printf("  rows listed: %zu\n", rows.size());

    // The book list as the account-book combo holds it, for the switch.
    md().jangbunames.clear();
    md().jangbufiles.clear();
    md().jangbunums.clear();
    for (const ledger::bookentry& e : ledger::readbooks(md().masterconn)) {
        md().jangbunames.push_back(e.name);
        md().jangbufiles.push_back(e.file);
        md().jangbunums.push_back(e.num);
    }
    if (md().jangbufiles.size() != 2) return 1;
    int barebook = 0;
    bench::compare(
        "switch: reopen the other book and fill the grid",
        [&] {
            md().jangbuindex = 1 - md().jangbuindex;
            md().reopenjangbu();
            bench::fillgrid(md().jangbuconn, from, today, ledger::wholepattern, filled);
        },
        [&] {
            barebook = 1 - barebook;
            bench::bare::close(b.book);
            b.book = bench::bare::open(
                datafiles::bookfile(folder, barebook ? QStringLiteral("master2") : QStringLiteral("master")),
                key);
            bench::bare::duecheck(b.book, today);
            bench::bare::grid(b.book, from, today, rows);
        },
        6);
    b.closeall();
    md().reset();
    return filled.list.size() == rows.size() ? 0 : 1;
}
