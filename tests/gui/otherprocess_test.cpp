// Another process writes the open book while the main window lists it (the user's own script, a
// sync, a restore): with nothing done in the window, within a second, or at once when the grid
// is drawn, the window shows the book as it is: rows, balances, totals and the status bar. While
// the book stays as it is nothing is filled again, also while another process holds it locked.
#include "app/colours.h"
#include "ledger/listing.h"
#include "platform/clock.h"
#include "platform/dbwait.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/keptcheck.h"
#include "support/lockholder.h"
#include "support/otherprocess.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <atomic>
#include <functional>

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace gildfern;

namespace {

db::connection& book() {
    return md().jangbuconn;
}

// A data folder whose default book holds `entries` items from 2000-01-01 to 2000-05-09, and a
// main window listing them all, every column fitted.
struct session {
    testkit::datafolder data;
    testkit::scriptedresponder boxes;

    explicit session(int entries) {
        clock::settoday(QDate(2000, 5, 10));
        data.openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Food')");
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        db::transaction t(book());
        for (int i = 0; i < entries; ++i)
            book().exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, '1a')",
                        QDate(2000, 1, 1).addDays(i % 130), QStringLiteral("item %1").arg(i),
                        money::fromwhole(1 + i % 40));
        t.commit();
    }
    ~session() {
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
    }
    gildfern::main& open() {
        gildfern::main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        [&] { QVERIFY(QTest::qWaitForWindowActive(&m)); }();
        m.DTPicker2->setDate(QDate(1999, 12, 1));
        m.finishpending();
        m.flex->viewport()->repaint(); // the first screen drawn
        return m;
    }
    bool writeoutside(const char* sql) {
        return testkit::writeinotherprocess(book().path(), data.key(), sql);
    }
};

// Everything the grid, the totals strip and the status bar show, with the row keys.
QStringList shown(gildfern::main& m) {
    QStringList l{m.Label9->text(),    m.yeartext1->text(),  m.yeartext2->text(),
                  m.yeartext3->text(), m.SBarpanel1->text(), QString::number(m.flex->row())};
    for (int r = 0; r < m.flex->rows(); ++r) {
        QString cells = QString::number(r < int(m.mainidx.size()) ? m.mainidx[r] : -1);
        for (int c = 0; c < m.flex->cols(); ++c)
            cells += u'|' + m.flex->text(r, c) + u'|' + QString::number(m.flex->cellbackcolor(r, c));
        l << cells;
    }
    return l;
}

// The rows of the grid only (the keys and every cell), without the totals and the status bar.
QStringList gridrows(gildfern::main& m) {
    return shown(m).mid(6);
}

// Before the delete question is answered, runs `meanwhile` and lets the event loop turn for
// `waitms`, as a box does while the user reads it; every box then goes to the responder below.
struct slowanswer : msgbox::responder {
    msgbox::responder* next = msgbox::currentresponder();
    std::function<void()> meanwhile;
    int waitms = 0;
    slowanswer(std::function<void()> m, int ms) : meanwhile(std::move(m)), waitms(ms) {
        msgbox::setresponder(this);
    }
    ~slowanswer() override { msgbox::setresponder(next); }
    slowanswer(const slowanswer&) = delete;
    slowanswer& operator=(const slowanswer&) = delete;
    msgbox::reply respond(const msgbox::request& r) override {
        if (meanwhile && r.text.contains(QStringLiteral("Are you sure you want to delete?"))) {
            const auto m = std::move(meanwhile);
            meanwhile = nullptr;
            m();
            if (waitms > 0) QTest::qWait(waitms);
        }
        return next->respond(r);
    }
};

std::int64_t count(const QString& where = QStringLiteral("1")) {
    // The test's own count waits for the writer's lock as a read in the background does: on the
    // interface thread a plain wait gives up after a tenth of a second, which a loaded machine's
    // commit can outlast.
    static const std::atomic<bool> never{false};
    const db::waitguard wait(book(), db::lockwait::stoppable(&never, 10000));
    return book().scalar(QStringLiteral("SELECT count(*) FROM nayegtable WHERE ") + where);
}

// What a fill of the book as it is now shows.
QStringList fresh(gildfern::main& m) {
    m.displaygrid();
    m.finishpending();
    return shown(m);
}

} // namespace

class otherprocesstest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program

    void followsawrite_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("drawn"); // the grid drawn at once, else nothing done
        for (const int n : {5, 2500}) {
            const QByteArray shape = n < ledger::listing::shortlist ? "short list" : "read a page at a time";
            QTest::newRow(shape + ", nothing done") << n << false;
            QTest::newRow(shape + ", drawn") << n << true;
        }
    }
    void followsawrite() {
        QFETCH(int, entries);
        QFETCH(bool, drawn);
        session s(entries);
        gildfern::main& m = s.open();
        QCOMPARE(m.listed().whole(), entries < ledger::listing::shortlist);
        QCOMPARE(m.flex->rows(), entries + 1);
        const QString balance = m.yeartext3->text();
        QVERIFY(s.writeoutside("INSERT INTO nayegtable (iday, Item, suip, code) "
                               "VALUES ('2000-05-10', 'outside', 700000000, '0a');"));
        if (drawn && !m.listed().whole()) {
            m.flex->viewport()->repaint();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // no timer runs
            QCOMPARE(m.flex->rows(), entries + 2);
        } else if (drawn) {
            // A short list is filled anew beside the window, and taken a moment later.
            m.flex->viewport()->repaint();
            QTRY_COMPARE_WITH_TIMEOUT(m.flex->rows(), entries + 2, 1000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m.flex->rows(), entries + 2, 1000);
        }
        m.finishpending();
        QVERIFY(m.yeartext3->text() != balance);
        QVERIFY(m.SBarpanel1->text().contains(QStringLiteral("Income : 70,000")));
        const QStringList after = shown(m);
        QVERIFY(after.join(u'\n').contains(QStringLiteral("|outside|")));
        QCOMPARE(after, fresh(m));
        QCOMPARE(s.boxes.count(), 0);
    }

    // The day's sums beside the input date are those of the list shown: a date chosen after
    // another program's write, before the list followed it, shows none of the write; the list then
    // follows it and the sums read with it show it.
    void daysumsareofthelistshown() {
        session s(3000);
        gildfern::main& m = s.open();
        m.DTPicker1->setDate(QDate(2000, 5, 9));
        QVERIFY(!m.SBarpanel1->text().contains(QStringLiteral("70,000")));
        QVERIFY(s.writeoutside("INSERT INTO nayegtable (iday, Item, suip, code) "
                               "VALUES ('2000-05-10', 'outside', 700000000, '0a');"));
        m.DTPicker1->setDate(QDate(2000, 5, 10)); // no timer has run: the list is as before
        QVERIFY(!shown(m).join(u'\n').contains(QStringLiteral("|outside|")));
        QVERIFY(!m.SBarpanel1->text().contains(QStringLiteral("70,000")));
        QTRY_VERIFY_WITH_TIMEOUT(m.SBarpanel1->text().contains(QStringLiteral("Income : 70,000")), 2000);
        m.finishpending();
        QVERIFY(shown(m).join(u'\n').contains(QStringLiteral("|outside|")));
        QCOMPARE(shown(m), fresh(m));
        QCOMPARE(s.boxes.count(), 0);
    }

    // Whatever another program writes, with the engine's default settings (recursive triggers off)
    // or the program's own (on): every form of REPLACE, a bulk of thousands of rows at spread days
    // in one transaction, a DELETE of thousands in one statement. Within two seconds the list is
    // what a fresh fill shows, its balance and totals those of the items.
    void followseverywriter_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("sql");
        const struct {
            const char* name;
            const char* sql;
        } writes[] = {
            {"insert or replace", "INSERT OR REPLACE INTO nayegtable (idx, iday, Item, jichul, code) VALUES "
                                  "(2, '2000-03-03', 'replaced', 450, '1a');"},
            {"replace onto the newest day", "REPLACE INTO nayegtable (idx, iday, Item, suip, code) VALUES "
                                            "(3, '2000-05-09', 'moved', 77, '0a');"},
            {"update or replace onto another key",
             "UPDATE OR REPLACE nayegtable SET idx = 4, jichul = 9 WHERE idx = 1;"},
            {"a bulk at spread days",
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
             "INSERT INTO nayegtable (iday, Item, jichul, code) SELECT date('1999-12-01', '+' || (i % 160) "
             "|| ' days'), 'bulk ' || i, 3, '1a' FROM n;"},
            {"a bulk replaced", "INSERT OR REPLACE INTO nayegtable (idx, iday, Item, suip, code) SELECT idx, "
                                "date(iday, '+3 days'), Item, 5, '0a' FROM nayegtable WHERE idx % 3 = 0;"},
            {"a delete of thousands", "DELETE FROM nayegtable WHERE idx % 5 <> 0;"},
        };
        for (const int n : {5, 2500})
            for (const auto& w : writes)
                for (const bool recursive : {false, true})
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1 items, %2, recursive triggers %3")
                                       .arg(n)
                                       .arg(QLatin1String(w.name))
                                       .arg(recursive ? QStringLiteral("on") : QStringLiteral("off"))))
                        << n
                        << QStringLiteral("PRAGMA recursive_triggers = %1; ").arg(recursive ? 1 : 0) +
                               QLatin1String(w.sql);
    }
    void followseverywriter() {
        QFETCH(int, entries);
        QFETCH(QString, sql);
        session s(entries);
        gildfern::main& m = s.open();
        QVERIFY(s.writeoutside(qPrintable(sql)));
        QTest::qWait(2000);
        m.finishpending();
        QCOMPARE(testkit::keptsumsmismatch(book()), std::string());
        const QStringList after = shown(m);
        QCOMPARE(after, fresh(m));
        QCOMPARE(std::int64_t(m.flex->rows() - 1), count());
        QCOMPARE(s.boxes.count(), 0);
    }

    // Another program adds an item once a second on the newest day while the list is shown from
    // the first date: the list keeps following, each write taken in place as an append, and at
    // the end it is what a fresh fill shows. No box.
    void followsawriteroncearsecond() {
        session s(2500);
        gildfern::main& m = s.open();
        QVERIFY(!m.listed().whole());
        const std::int64_t before = count();
        {
            testkit::steadywriter writer(book().path(), s.data.key(),
                                         QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, code) "
                                                        "VALUES ('2000-05-09', 'outside %1', 70, '0a');"),
                                         1000);
            // The seconds are counted from the writer's first commit: a loaded machine can take
            // a good part of a second to start it and open the book.
            QTRY_VERIFY_WITH_TIMEOUT(count() > before, 15000);
            // The list catches up between writes; the bound only bounds a list that stopped
            // following, so it leaves a loaded machine room.
            for (int second = 0; second < 4; ++second) {
                QTest::qWait(1000);
                QTRY_COMPARE_WITH_TIMEOUT(std::int64_t(m.flex->rows() - 1), count(), 5000);
            }
            QVERIFY(writer.stop() >= 4);
        }
        QTRY_COMPARE_WITH_TIMEOUT(std::int64_t(m.flex->rows() - 1), count(), 10000);
        m.finishpending();
        QCOMPARE(shown(m), fresh(m));
        QCOMPARE(s.boxes.count(), 0);
    }

    // The user's place in the list (the current row, which a fill moves to the top) stays while
    // the book does not change, and nothing waits while another process holds it locked: only the
    // status bar says meanwhile that the book is busy, and its day sums come back after.
    void nothingchanged() {
        session s(5);
        gildfern::main& m = s.open();
        m.flex->setrow(3);
        const QStringList before = shown(m);
        QTest::qWait(1000);
        m.flex->viewport()->repaint();
        QCOMPARE(shown(m), before);
        {
            testkit::lockholder held(book().path(), s.data.key(), testkit::lockholder::kind::all);
            QElapsedTimer t;
            t.start();
            QTest::qWait(1000);
            m.flex->viewport()->repaint();
            QVERIFY2(t.elapsed() < 3000, "a look at the locked book waited for the lock");
            QStringList busy = before;
            busy[4] =
                QStringLiteral("The account book is busy: another program is writing it. The list shows "
                               "it as it was.");
            QCOMPARE(shown(m), busy);
        }
        QTest::qWait(500);
        QCOMPARE(shown(m), before);
        QCOMPARE(s.boxes.count(), 0);
    }

    // The delete question names the row the user chose, and OK deletes exactly that item, whatever
    // another process writes while the question is up and whether the list was filled again
    // meanwhile. When that item itself was changed or deleted, one box says so and nothing is
    // deleted.
    void deleteswhatwasseen_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("meanwhile"); // another process's script; empty: none
        QTest::addColumn<int>("answerms");      // the time the question is up
        QTest::addColumn<QString>("told");      // the box that follows; empty: none, deleted
        const QString newer =
            "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-05-09', 'newer', 1, '0a');";
        const QString older =
            "INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('1999-12-20', 'older', 1, '0a');";
        for (const int ms : {0, 700}) {
            const QByteArray at = ms ? ", answered after the timer ran" : ", answered at once";
            QTest::newRow("control" + at) << 3 << QString() << ms << QString();
            QTest::newRow("a newer item added" + at) << 3 << newer << ms << QString();
            QTest::newRow("an older item added" + at) << 1 << older << ms << QString();
            QTest::newRow("another item deleted" + at)
                << 2 << "DELETE FROM nayegtable WHERE Item = 'item 4';" << ms << QString();
            QTest::newRow("the item deleted" + at)
                << 3 << "DELETE FROM nayegtable WHERE Item = 'item 2';" << ms
                << "was deleted by another program meanwhile. Nothing was deleted.";
            QTest::newRow("the item changed" + at)
                << 3 << "UPDATE nayegtable SET jichul = 999 WHERE Item = 'item 2';" << ms
                << "was changed by another program meanwhile. Nothing was deleted.";
        }
    }
    void deleteswhatwasseen() {
        QFETCH(int, row);
        QFETCH(QString, meanwhile);
        QFETCH(int, answerms);
        QFETCH(QString, told);
        session s(5);
        gildfern::main& m = s.open();
        m.flex->setrow(row);
        const std::int64_t key = m.mainidx[row];
        const QString item = m.flex->text(row, 2);
        std::int64_t between = count(); // the items when the question is answered
        {
            const slowanswer slow(
                [&] {
                    if (!meanwhile.isEmpty()) QVERIFY(s.writeoutside(meanwhile.toUtf8().constData()));
                    between = count();
                },
                answerms);
            s.boxes.expect("Item:" + item + "\n\nAre you sure you want to delete?", msgbox::answer::ok);
            if (!told.isEmpty()) s.boxes.expect(told);
            QTest::keyClick(m.flex, Qt::Key_Delete);
        }
        if (told.isEmpty()) {
            QCOMPARE(count(QStringLiteral("idx = %1").arg(key)), 0);
            QVERIFY(s.boxes.lasttext().contains(item));
        } else {
            QVERIFY(s.boxes.lasttext().contains("\"" + item + "\""));
        }
        QCOMPARE(count(), told.isEmpty() ? between - 1 : between); // nothing else deleted
        m.finishpending();
        QCOMPARE(shown(m), fresh(m));
    }

    // A save, then another program locks the book before the event loop turns: the write notice
    // that follows neither ends the program nor raises a box, the status bar says the book is
    // busy, and the list and totals follow once the lock goes.
    void savethenlocked() {
        session s(5);
        gildfern::main& m = s.open();
        m.Text1->setText("saved");
        m.Text2->setText("25");
        m.Text4->setText("0a");
        QElapsedTimer t;
        {
            m.inputsave_click();
            testkit::lockholder held(book().path(), s.data.key(), testkit::lockholder::kind::all);
            t.start();
            QTest::qWait(800);
            m.flex->viewport()->repaint();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QVERIFY2(t.elapsed() < 3000, "a check waited for the lock");
            QVERIFY(m.SBarpanel1->text().contains("busy"));
            QVERIFY(gridrows(m).join(u'\n').contains("|saved|"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m.SBarpanel1->text().contains("busy"), 1000);
        QCOMPARE(shown(m), fresh(m));
        QCOMPARE(s.boxes.count(), 0);
    }

    // Another program commits, then holds the book locked longer than a read waits, three times,
    // while the user does nothing: no box; the list keeps its rows while the lock lasts, and is
    // the book as it is within a second of the lock going.
    void committedthenlocked() {
        const testkit::shortbusy wait(400); // the book's connection waits 400 ms for a lock
        session s(5);
        gildfern::main& m = s.open();
        for (int round = 0; round < 3; ++round) {
            const QStringList before = gridrows(m);
            QVERIFY(s.writeoutside(QStringLiteral("INSERT INTO nayegtable (iday, Item, suip, code) "
                                                  "VALUES ('2000-05-0%1', 'outside %1', 700000, '0a');")
                                       .arg(round + 1)
                                       .toUtf8()
                                       .constData()));
            if (round == 1) QTest::qWait(400); // this time the timer sees the write before the lock
            {
                testkit::lockholder held(book().path(), s.data.key(), testkit::lockholder::kind::all);
                const QStringList held0 = gridrows(m);
                QTest::qWait(1000); // longer than a read waits
                m.flex->viewport()->repaint();
                QCOMPARE(gridrows(m), held0);
                if (round != 1) QCOMPARE(held0, before);
                QVERIFY(m.SBarpanel1->text().contains("busy"));
            }
            QTRY_VERIFY_WITH_TIMEOUT(
                gridrows(m).join(u'\n').contains(QStringLiteral("|outside %1|").arg(round + 1)), 1000);
            QTest::qWait(100);
            QCOMPARE(shown(m), fresh(m));
        }
        QCOMPARE(s.boxes.count(), 0);
    }

    // A print asked for right after another program wrote, before the list followed: what is
    // printed is what the list then shows, the other program's item included.
    void printswhatisshown() {
        session s(5);
        gildfern::main& m = s.open();
        QTemporaryDir dir;
        const QString file = dir.filePath("list.pdf");
        printout::setdialoghook([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            return true;
        });
        QVERIFY(s.writeoutside("INSERT INTO nayegtable (iday, Item, suip, code) "
                               "VALUES ('2000-05-09', 'written outside', 700000, '0a');"));
        m.printmenu->trigger();
        printout::setdialoghook(nullptr);
        QVERIFY(gridrows(m).join(u'\n').contains("|written outside|"));
        const QString text = testkit::output("pdftotext", {"-layout", file, "-"});
        QVERIFY(text.contains("written outside"));
        QCOMPARE(text.count("item "), 5);
        QCOMPARE(s.boxes.count(), 0);
    }

    // The user types two entries into the main window's boxes and saves each with F5 while
    // another process adds an item every 200 ms: every key arrives, no box comes up, and within a
    // second of the writer's end the list is the book, the typed entries in it.
    void typingwhileanotherprogramwrites() {
        session s(5);
        gildfern::main& m = s.open();
        md().autocodeview = 0; // the code box opens no picker as it takes the focus
        testkit::steadywriter writer(book().path(), s.data.key(),
                                     "INSERT INTO nayegtable (iday, Item, suip, code) "
                                     "VALUES ('2000-05-10', 'outside %1', 10000, '0a');",
                                     200);
        const struct {
            const char* item;
            QLineEdit* gildfern::main::*amountbox;
            const char* amount;
            const char* code;
        } entries[] = {{"bread and milk", &gildfern::main::Text3, "1234", "1a"},
                       {"weekly salary", &gildfern::main::Text2, "98765", "0a"}};
        for (const auto& e : entries) {
            const int keydelayms = 40; // the event loop turns before each key, as between keystrokes
            QTest::keyClicks(m.Text1, e.item, Qt::NoModifier, keydelayms);
            QTest::keyClicks(m.*e.amountbox, e.amount, Qt::NoModifier, keydelayms);
            QTest::keyClicks(m.Text4, e.code, Qt::NoModifier, keydelayms);
            QCOMPARE(m.Text1->text(), QString(e.item));
            QCOMPARE(QString((m.*e.amountbox)->text()).remove(u','), QString(e.amount));
            QCOMPARE(m.Text4->text(), QString(e.code));
            QTest::keyClick(m.Text1, Qt::Key_F5, Qt::NoModifier, keydelayms);
            // Saved: the boxes are empty again, at once, or once the writer's commit is done when
            // the save met it (the save waits for the book without holding the window).
            QTRY_COMPARE_WITH_TIMEOUT(m.Text1->text(), QString(), 5000);
        }
        // A few seconds of the writer in all, however fast the typing went.
        QTRY_VERIFY_WITH_TIMEOUT(count("Item LIKE 'outside %'") >= 15, 20000);
        const int commits = writer.stop();
        QVERIFY(commits >= 15);
        QCOMPARE(count("Item LIKE 'outside %'"), commits);
        // An entry handed over as the writer committed (its boxes emptied at once) lands at the
        // next try once the book is free: on a loaded machine the writer's commits may all have
        // been made while the last entry was typed, and it is stopped right after that F5.
        QTRY_COMPARE_WITH_TIMEOUT(count("Item = 'bread and milk' AND jichul = 12340000 AND code = '1a'"), 1,
                                  5000);
        QTRY_COMPARE_WITH_TIMEOUT(count("Item = 'weekly salary' AND suip = 987650000 AND code = '0a'"), 1,
                                  5000);
        QTRY_COMPARE_WITH_TIMEOUT(m.flex->rows() - 1, int(count()), 1000);
        const QString rows = gridrows(m).join(u'\n');
        QVERIFY(rows.contains("|bread and milk|"));
        QVERIFY(rows.contains("|weekly salary|"));
        QVERIFY(rows.contains(QStringLiteral("|outside %1|").arg(commits)));
        m.finishpending();
        QCOMPARE(shown(m), fresh(m));
        QCOMPARE(s.boxes.count(), 0);
    }
    // A code typed while another program holds the book locked: the key does not wait for the
    // lock (which would end in a box), the code list stays as it was meanwhile and follows the
    // code box once the lock goes.
    void codelistfollowsoncethelockgoes() {
        session s(5);
        gildfern::main& m = s.open();
        md().autocodeview = 0; // the code box opens no picker as it takes the focus
        const QString groups = m.flex2->text(0, 1);
        {
            testkit::lockholder held(book().path(), s.data.key(), testkit::lockholder::kind::all);
            QElapsedTimer t;
            t.start();
            QTest::keyClicks(m.Text4, "1");
            QVERIFY2(t.elapsed() < 3000, "a typed key waited for the lock");
            QCOMPARE(m.Text4->text(), QString("1"));
            QCOMPARE(m.flex2->text(0, 1), groups);
            QTest::qWait(200);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m.flex2->text(1, 1), QString("Food"), 1000);
        QCOMPARE(m.flex2->text(1, 0), QString("1a"));
        QCOMPARE(s.boxes.count(), 0);
    }
};

QTEST_MAIN(otherprocesstest)
#include "otherprocess_test.moc"
