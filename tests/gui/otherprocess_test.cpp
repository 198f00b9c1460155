// Another process writes the open book while the main window lists it (the user's own script, a
// sync, a restore): with nothing done in the window, within a second, or at once when the grid
// is drawn, the window shows the book as it is: rows, balances, totals and the status bar. While
// the book stays as it is nothing is filled again, also while another process holds it locked.
#include "app/colours.h"
#include "ledger/listing.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/otherprocess.h"
#include "support/scripted.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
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
        if (drawn) {
            m.flex->viewport()->repaint();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // no timer runs
            QCOMPARE(m.flex->rows(), entries + 2);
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

    // The user's place in the list (the current row, which a fill moves to the top) stays while
    // the book does not change, and nothing waits while another process holds it locked.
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
            QCOMPARE(shown(m), before);
        }
        QTest::qWait(500);
        QCOMPARE(shown(m), before);
        QCOMPARE(s.boxes.count(), 0);
    }
};

QTEST_MAIN(otherprocesstest)
#include "otherprocess_test.moc"
