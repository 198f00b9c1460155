// Busy, damaged, empty and missing files met by the windows: the password change, the entry
// panel's and the entry editor's saves, the password window's load and OK, the book switch and the main
// window's load. Each says in its own words what could not be done, keeps what was typed, writes nothing and
// does not end the program.
#include "app/colours.h"
#include "app/datafiles.h"
#include "app/gui/changpwform.h"
#include "app/gui/endbackup.h"
#include "app/password.h"
#include "ledger/gui/editfrm.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/frmLogin.h"
#include "shell/gui/main.h"
#include "shell/gui/sessionend.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/otherprocess.h"
#include "support/scripted.h"
#include "whenmodal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;
using lock = testkit::lockholder;

namespace {

// What a file locked by another process is told, after the window's words.
QString locked(const db::connection& c) {
    return "\n\n" + QString::fromStdString(c.words().busy);
}

QString masterfile() {
    return datafiles::masterfile(md().programfolder);
}
QString settingsfile() {
    return datafiles::settingsfile(md().programfolder);
}
QString bookfile(const char* file) {
    return datafiles::bookfile(md().programfolder, QString::fromLatin1(file));
}
QString key() {
    return md().databasekey();
}

// What a file holds; "none" when it is missing.
QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("none");
}

// Sample (the default book, first, one item) and Second (one item), every file open.
void twobooks(testkit::datafolder& data) {
    data.openall();
    colours::fillbasecolor();
    colours::loadcolorset(colours::colourset::general);
    md().vernum = "3.6";
    md().jangbuconn.exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living')");
    md().jangbuconn.exec(
        "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-05-03', 'bread', 20000, '1a')");
    QVERIFY(QFile::copy(datafiles::templatefile(data.folder()), bookfile("master2")));
    {
        db::connection b;
        b.open(bookfile("master2"), key());
        b.exec("INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-05-04', 'pay', 90000, '0a')");
    }
    md().masterconn.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
    md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Home money', 0, 1)");
}

} // namespace

class busy_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;
    std::unique_ptr<testkit::shortbusy> quick;

    // OK on the password window while another program holds the first book locked; how long it took.
    static qint64 okwithfirstbooklocked(frmLogin& w) {
        lock held(bookfile("master"), key(), lock::kind::all);
        QElapsedTimer took;
        took.start();
        w.cmdOK_Click();
        return took.elapsed();
    }

    // The first book named as in use, the second opened in its place.
    void secondopenedinstead() {
        QCOMPARE(boxes->texts(),
                 QStringList{"The account book [Sample] could not be opened.\n\n" + bookfile("master") +
                             " file is in use by another program. Try again in a moment.\n\nThe account "
                             "book [Second] was opened instead."});
        QVERIFY(forms::loaded<gildfern::main>());
        QCOMPARE(forms::get<gildfern::main>().combojangbu->currentText(), QString("Second"));
    }

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        quick = std::make_unique<testkit::shortbusy>();
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2000, 5, 10));
    }
    void cleanup() {
        forms::unload<changpwform>();
        forms::unload<editfrm>();
        forms::unload<gildfern::main>();
        forms::unload<frmLogin>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        quick.reset();
        clock::reset();
    }

    // The password change with the master file locked by another process.
    void passwordchange() {
        data->openall();
        colours::fillbasecolor();
        changpwform& w = forms::get<changpwform>();
        w.show();
        w.activation();
        QTest::keyClicks(w.pwText1, "new1");
        QTest::keyClicks(w.pwText2, "new1");
        boxes->expect("The new password could not be stored; the password has not been changed.");
        {
            lock held(masterfile(), key(), lock::kind::writers);
            w.pwcmdOK_Click();
        }
        QCOMPARE(boxes->texts(),
                 QStringList{"The new password could not be stored; the password has not been changed." +
                             locked(md().masterconn)});
        QVERIFY(w.isVisible());
        QCOMPARE(w.pwText1->text(), QString("new1"));
        QCOMPARE(w.pwText2->text(), QString("new1"));
        QCOMPARE(md().masterconn.scalar("SELECT count(*) FROM gagyebu"), 0);
        boxes->clear();
        boxes->expect("Password has been changed!");
        w.pwcmdOK_Click(); // free again: OK works
        QCOMPARE(boxes->texts(), QStringList{"Password has been changed!"});
    }

    // The entry editor's save: the check reads, the save writes.
    void entrysave_data() {
        QTest::addColumn<bool>("readerstoo");
        QTest::addColumn<QString>("words");
        QTest::newRow("check") << true << "The entry could not be checked; nothing was saved.";
        QTest::newRow("save") << false
                              << "The entry could not be saved; the account book keeps it as it was.";
    }
    void entrysave() {
        QFETCH(bool, readerstoo);
        QFETCH(QString, words);
        twobooks(*data);
        md().jangbuconn.exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food')");
        gildfern::main& m = forms::get<gildfern::main>();
        m.editfrmnum = md().jangbuconn.scalar("SELECT idx FROM nayegtable WHERE Item = 'bread'");
        md().editfrmmode = 1;
        md().autocodeview = 0;
        editfrm& w = forms::get<editfrm>();
        w.show();
        w.activation();
        QCOMPARE(w.Text1->text(), QString("bread"));
        w.Text1->setText("rolls");
        boxes->clear();
        boxes->expect(words);
        {
            lock held(bookfile("master"), key(), readerstoo ? lock::kind::all : lock::kind::writers);
            w.save();
        }
        QCOMPARE(boxes->texts(), QStringList{words + locked(md().jangbuconn)});
        QVERIFY(w.isVisible());
        QCOMPARE(w.Text1->text(), QString("rolls"));
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM nayegtable WHERE Item = 'bread'"), 1);
    }

    // The entry panel's save while another process holds a write open on the book. F5 hands the
    // item over: the boxes take the next item at once (no key refused, nothing typed mixed into the
    // item waiting), the status bar says what waits the whole time, and whatever the user does
    // next (types on, F5 again, a switch, Exit, the window's close, the session's end) the item is
    // saved once in its book, or told, named, with its values given back, and the switch or the
    // end called off. The event loop never stalls long meanwhile.
    void entrypanelsave_data() {
        QTest::addColumn<QString>("then");  // what the user does while the item waits
        QTest::addColumn<bool>("letsgo");   // the other process commits within the wait
        QTest::addColumn<QString>("begin"); // how it holds the book
        for (const char* how : {"BEGIN IMMEDIATE;", "BEGIN EXCLUSIVE;"}) {
            const QString h = how;
            const QString k = h.contains("EXCL") ? " (reads held too)" : "";
            QTest::newRow(qPrintable("types on" + k)) << "type" << true << h;
            QTest::newRow(qPrintable("types on, past the wait" + k)) << "type" << false << h;
        }
        QTest::newRow("F5 again") << "again" << true << "BEGIN IMMEDIATE;";
        QTest::newRow("switch") << "switch" << true << "BEGIN IMMEDIATE;";
        QTest::newRow("switch, past the wait") << "switch" << false << "BEGIN IMMEDIATE;";
        QTest::newRow("Exit") << "exit" << true << "BEGIN IMMEDIATE;";
        QTest::newRow("Exit, past the wait") << "exit" << false << "BEGIN IMMEDIATE;";
        QTest::newRow("close") << "close" << true << "BEGIN EXCLUSIVE;";
        QTest::newRow("session ends") << "session" << true << "BEGIN IMMEDIATE;";
        QTest::newRow("session ends, past the wait") << "session" << false << "BEGIN IMMEDIATE;";
    }
    void entrypanelsave() {
        QFETCH(QString, then);
        QFETCH(bool, letsgo);
        QFETCH(QString, begin);
        twobooks(*data);
        md().jangbuconn.exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food')");
        md().autocodeview = 0;
        gildfern::main& m = forms::get<gildfern::main>();
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.DTPicker1->setDate(QDate(2000, 5, 9));
        m.Text1->setText("milk");
        m.Text3->setText("3");
        m.Text4->setText("1a");
        const QString sample = bookfile("master");
        const auto count = [&](const char* item) {
            db::connection b;
            b.open(sample, key());
            return b.scalar("SELECT count(*) FROM nayegtable WHERE Item = ?", item);
        };
        const auto typed = [&] {
            return QStringList{m.Text1->text(), m.Text2->text(), m.Text3->text(), m.Text4->text()};
        };
        const auto note = [&] { return m.findChild<QLabel*>("savingnote"); };
        const QString milk = "2000-05-09, \"milk\", expense 3, list code 1a";
        // The wait: past the other's commit, or over while it still holds on.
        const testkit::shortbusy wait(letsgo ? 30000 : 1500);
        auto other =
            std::make_unique<testkit::heldwrite>(sample, key(),
                                                 begin + "INSERT INTO nayegtable (iday, Item, jichul, code) "
                                                         "VALUES ('2000-05-08', 'other', 10000, '1a');");
        QVERIFY(other->held());
        const auto letgo = [&] { QVERIFY(other->commit()); };
        // The longest the event loop went without running a timer of 10 ms, the test's own waits
        // for the other process left out.
        QElapsedTimer since;
        since.start();
        qint64 stall = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { stall = std::max(stall, since.restart()); });
        tick.start(10);

        QTest::keyClick(m.Text1, Qt::Key_F5);
        QCOMPARE(typed(), (QStringList{"", "", "", ""})); // the item is the program's now
        QVERIFY(note()->isVisible());
        QVERIFY(note()->toolTip().contains(milk));
        QVERIFY(note()->toolTip().contains("another program is writing"));
        // Typing goes on, every key taken, and the wait stays in view the while.
        for (const char c : QByteArray("butter")) {
            QTest::keyClick(m.Text1, c);
            QTest::qWait(60);
            QVERIFY(note()->isVisible());
        }
        QCOMPARE(m.Text1->text(), QString("butter"));
        const QString told = "The item " + milk + " was not saved." + locked(md().jangbuconn);

        if (then == "type") {
            if (letsgo) {
                letgo();
                since.restart();
                QTRY_COMPARE_WITH_TIMEOUT(count("milk"), 1, 10000);
                QTRY_VERIFY(!note()->isVisible());
                QCOMPARE(m.Text1->text(), QString("butter")); // the next item untouched
            } else {
                // Its wait over while the boxes hold the next item: it is held, in view, nothing asked,
                // and comes back once F5 has taken what the boxes hold (the book still locked).
                QTRY_VERIFY_WITH_TIMEOUT(note()->toolTip().contains("comes back into the boxes"), 10000);
                QVERIFY(note()->toolTip().contains(milk));
                QVERIFY(boxes->texts().isEmpty());
                QCOMPARE(typed(), (QStringList{"butter", "", "", ""}));
                QTest::keyClicks(m.Text3, "4");
                QTest::keyClicks(m.Text4, "1a");
                boxes->expect(told + "\n\nIts values are back in the boxes: press F5 to save it.");
                QTest::keyClick(m.Text1, Qt::Key_F5);
                QCOMPARE(typed(), (QStringList{"milk", "", "3", "1a"}));
                letgo();
                since.restart();
                QTest::keyClick(m.Text1, Qt::Key_F5);
                // Each lands once, in the order handed over; the second may meet a read of the
                // window's own beside it and land at the next try.
                QTRY_COMPARE_WITH_TIMEOUT(count("butter"), 1, 10000);
                QTRY_COMPARE_WITH_TIMEOUT(count("milk"), 1, 10000);
                QCOMPARE(count("butter"), 1);
                QTRY_VERIFY(!note()->isVisible());
            }
        } else if (then == "again") {
            QTest::keyClicks(m.Text3, "4");
            QTest::keyClicks(m.Text4, "1a");
            QTest::keyClick(m.Text1, Qt::Key_F5); // handed over after the first
            QCOMPARE(typed(), (QStringList{"", "", "", ""}));
            QTest::keyClick(m.Text1, Qt::Key_F5); // empty boxes hand over nothing
            QTest::keyClicks(m.Text1, "cheese");
            letgo();
            since.restart();
            QTRY_COMPARE_WITH_TIMEOUT(count("butter"), 1, 10000);
            QCOMPARE(count("milk"), 1);
            QCOMPARE(m.Text1->text(), QString("cheese"));
        } else if (then == "switch") {
            m.Text1->clear(); // an item given back goes into empty boxes
            if (letsgo)
                QTimer::singleShot(300, [&] { letgo(); });
            else
                boxes->expect(told + "\n\nIts values are back in the boxes: press F5 to save it.");
            m.combojangbu->setCurrentIndex(1);
            emit m.combojangbu->activated(1);
            since.restart();
            if (letsgo) {
                QCOMPARE(count("milk"), 1); // in the book it was typed for
                QCOMPARE(md().jangbuconn.path(), bookfile("master2"));
                QCOMPARE(m.combojangbu->currentText(), QString("Second"));
            } else {
                // The user stays in the book with the item back in the boxes, for a second F5.
                QCOMPARE(count("milk"), 0);
                QCOMPARE(md().jangbuconn.path(), sample);
                QCOMPARE(m.combojangbu->currentText(), QString("Sample"));
                QCOMPARE(typed(), (QStringList{"milk", "", "3", "1a"}));
                letgo();
                boxes->clear();
                QTest::keyClick(m.Text1, Qt::Key_F5);
                QCOMPARE(count("milk"), 1);
            }
        } else if (then == "exit" || then == "close") {
            m.Text1->clear();
            int whenshown = -1; // the item's count as the exit window showed
            if (letsgo) {
                QTimer::singleShot(300, [&] { letgo(); });
                whenmodal<endbackup>([&](endbackup& w) {
                    whenshown = int(count("milk"));
                    QTest::mouseClick(w.cancelcmm, Qt::LeftButton);
                });
            } else {
                boxes->expect(told + "\n\nIts values are back in the boxes: press F5 to save it.");
            }
            then == "exit" ? m.exit->trigger() : (void)m.close();
            since.restart();
            QVERIFY(!programending());
            if (letsgo) {
                QCOMPARE(whenshown, 1);
            } else {
                QVERIFY(!forms::loaded<endbackup>()); // the end was called off before it asked
                QCOMPARE(typed(), (QStringList{"milk", "", "3", "1a"}));
                // Asked to end again with the item back in the boxes, the user may keep it for the
                // next start; No (as Esc and the box's close) goes back with it where it is.
                boxes->expect("The item " + milk +
                                  " was not saved in the account book [Sample].\n\nDo you "
                                  "want to keep it for the next start and end Gildfern?",
                              msgbox::answer::no);
                then == "exit" ? m.exit->trigger() : (void)m.close();
                QVERIFY(!forms::loaded<endbackup>());
                QCOMPARE(typed(), (QStringList{"milk", "", "3", "1a"}));
                letgo();
                QCOMPARE(count("milk"), 0);
            }
        } else if (then == "session") {
            if (letsgo) QTimer::singleShot(300, [&] { letgo(); });
            bool ended = false;
            try {
                sessionended(); // as SIGTERM or SIGHUP runs it: no box may come
            } catch (const programended&) {
                ended = true;
            }
            since.restart();
            QVERIFY(ended);
            if (!letsgo) letgo();
            QCOMPARE(count("milk"), letsgo ? 1 : 0);
        }
        tick.stop();
        QVERIFY2(stall < 1000, qPrintable(QString::number(stall) + " ms"));
        other.reset();
    }

    // The password window's load goes on past a write that fails, with the step named.
    void loginload() {
        const QString words = "The colours could not be read; the default colours are used.";
        const QByteArray before = content(settingsfile());
        boxes->expect(words);
        {
            lock held(settingsfile(), key(), lock::kind::writers);
            forms::get<frmLogin>();
        }
        QCOMPARE(boxes->texts(), QStringList{words + locked(md().setupconn)});
        QVERIFY(md().masterconn.isopen());
        QVERIFY(md().setupconn.isopen());
        QCOMPARE(md().usercolor[5], colours::defaultcolor(5));
        QCOMPARE(content(settingsfile()), before);
    }

    // The book list's repair is housekeeping: a master file another program holds locked is
    // neither waited for nor told, and the list gains its default book once the file is free,
    // while the window waits for the password.
    void loginloadwithbusymasterfile() {
        const QByteArray before = content(masterfile());
        {
            lock held(masterfile(), key(), lock::kind::writers);
            forms::showmodeless(forms::get<frmLogin>());
            QTest::qWait(400); // a try or two meanwhile
            QCOMPARE(content(masterfile()), before);
        }
        QVERIFY(boxes->texts().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(
            md().masterconn.scalar("SELECT count(*) FROM jangtable WHERE FileName = 'master'"), 1, 15000);
    }

    // The password window's OK on a busy master file, then once it is free.
    void loginok() {
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        QTest::keyClicks(w.txtPassword, "6045");
        boxes->expect("The password could not be checked.");
        {
            lock held(masterfile(), key(), lock::kind::all);
            w.cmdOK_Click();
        }
        QCOMPARE(boxes->texts(), QStringList{"The password could not be checked." + locked(md().masterconn)});
        QCOMPARE(w.txtPassword->text(), QString("6045"));
        QVERIFY(!forms::loaded<gildfern::main>());
        QCOMPARE(md().masterconn.scalar("SELECT count(*) FROM gagyebu"), 0);
        boxes->clear();
        w.cmdOK_Click();
        QVERIFY(forms::loaded<gildfern::main>());
        QVERIFY(w.txtPassword->text().isEmpty()); // the secret does not stay in the hidden window
        QVERIFY(!w.txtPassword->isUndoAvailable());
    }

    // The control of a start that met a lock: the same start again, after the windows of the one
    // before are gone, with the first book free (the rest of a start takes seconds on a loaded
    // machine). Its time.
    qint64 freelogin(const char* typed) {
        boxes->clear();
        forms::unload<gildfern::main>();
        forms::unload<frmLogin>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        md().reset();
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        w.waitkeys();
        QTest::keyClicks(w.txtPassword, typed);
        QElapsedTimer took;
        took.start();
        w.cmdOK_Click();
        const qint64 ms = took.elapsed();
        [&] {
            QVERIFY(boxes->texts().isEmpty());
            QCOMPARE(forms::get<gildfern::main>().combojangbu->currentText(), QString("Sample"));
        }();
        return ms;
    }

    // The right password while another program holds the first book locked through the whole
    // start: the book is named as in use and the second opens instead. The lock is waited for
    // once (the start's read beside the check), not once more by the load: the start takes the
    // wait and less than half as long again as the control, a start with the book free.
    void loginwithlockedbook() {
        twobooks(*data);
        md().reset(); // the login's load opens the files itself
        const int wait = 8000;
        const testkit::shortbusy patient(wait);
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        w.waitkeys();
        QTest::keyClicks(w.txtPassword, "6045");
        boxes->expect("The account book [Sample] could not be opened.");
        const qint64 ms = okwithfirstbooklocked(w);
        secondopenedinstead();
        const qint64 control = freelogin("6045");
        QVERIFY2(ms >= wait && ms < wait + wait / 2 + 3 * control,
                 qPrintable(QString::number(ms) + " ms, the control " + QString::number(control) + " ms"));
    }

    // A wrong password while another program holds the first book locked: told as soon as the
    // check finds it wrong, not after the lock's wait (the reads beside the check stop at once),
    // and no file is written. The right one then meets the lock as ever: waited for once, the
    // book named as in use and the second opened.
    void wrongpasswordwithlockedbook() {
        twobooks(*data);
        md().masterconn.exec("INSERT INTO gagyebu (pwd) VALUES (?)", password::hash("Pw7"));
        md().reset(); // the login's load opens the files itself
        const int wait = 6000;
        const testkit::shortbusy patient(wait);
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        w.waitkeys();
        const QStringList files{masterfile(), settingsfile(), bookfile("master"), bookfile("master2")};
        QByteArrayList before;
        for (const QString& f : files)
            before << content(f);
        // The control: the same wrong password with the book free.
        QTest::keyClicks(w.txtPassword, "Pw8");
        boxes->expect("Wrong password. Please try again");
        QElapsedTimer freetook;
        freetook.start();
        w.cmdOK_Click();
        const qint64 free = freetook.elapsed();
        boxes->clear();
        QVERIFY(!md().jangbuconn.isopen());
        w.txtPassword->selectAll();
        QTest::keyClicks(w.txtPassword, "Pw8");
        boxes->expect("Wrong password. Please try again");
        const qint64 ms = okwithfirstbooklocked(w);
        QCOMPARE(boxes->texts(), QStringList{"Wrong password. Please try again"});
        // Before the lock's wait would end, as the check with the book free is (its own key
        // derivation has taken up to 3 s on a machine running other tests beside it).
        QVERIFY2(ms < wait / 2 + 2 * free,
                 qPrintable(QString::number(ms) + " ms, the control " + QString::number(free) + " ms"));
        QVERIFY(!forms::loaded<gildfern::main>());
        QVERIFY(!md().jangbuconn.isopen());
        for (int i = 0; i < files.size(); ++i)
            QVERIFY2(content(files[i]) == before[i], qPrintable(files[i]));

        boxes->clear();
        w.txtPassword->selectAll();
        QTest::keyClicks(w.txtPassword, "Pw7");
        boxes->expect("The account book [Sample] could not be opened.");
        const qint64 right = okwithfirstbooklocked(w);
        secondopenedinstead();
        const qint64 control = freelogin("Pw7");
        QVERIFY2(right >= wait && right < wait + wait / 2 + 3 * control,
                 qPrintable(QString::number(right) + " ms, the control " + QString::number(control) + " ms"));
    }

    // The main window's load with the first book's writes locked: the naming of the income group
    // is left until the book is free, the rest is read.
    void mainloadwithbusybook() {
        twobooks(*data);
        md().jangbuconn.exec("DELETE FROM codekindtable WHERE codekind = '0'");
        const QByteArray before = content(bookfile("master"));
        const auto named = [] {
            return md().jangbuconn.scalar(
                "SELECT count(*) FROM codekindtable WHERE codekind = '0' AND \"Desc\" = 'Income'");
        };
        {
            lock held(bookfile("master"), key(), lock::kind::writers);
            forms::get<gildfern::main>();
            QTest::qWait(1200); // a try again meanwhile
            QCOMPARE(content(bookfile("master")), before);
        }
        // Housekeeping: not told, and done once the book is free.
        QVERIFY(boxes->texts().isEmpty());
        gildfern::main& m = forms::get<gildfern::main>();
        QCOMPARE(m.combojangbu->count(), 2);
        QCOMPARE(m.programname, QString("Home money"));
        QCOMPARE(md().usercolor[21], colours::defaultcolor(21));
        QTRY_COMPARE_WITH_TIMEOUT(named(), 1, 15000);
    }

    // A first book that cannot be opened at start, and a switch to a book that cannot be opened.
    void badbook_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("cause");
        QTest::newRow("busy") << "busy"
                              << " file is in use by another program. Try again in a moment.";
        QTest::newRow("damaged") << "damaged"
                                 << " file is a corrupt file, or it was made with another database password.";
        QTest::newRow("empty") << "empty"
                               << " file is empty (0 bytes).";
        QTest::newRow("missing") << "missing"
                                 << " file does not exist.";
    }
    void badbook() {
        QFETCH(QString, how);
        QFETCH(QString, cause);
        twobooks(*data);
        md().jangbuconn.close();
        auto spoil = [&](const char* file) -> std::unique_ptr<lock> {
            if (how == "busy") return std::make_unique<lock>(bookfile(file), key(), lock::kind::all);
            if (how == "missing") {
                QFile::remove(bookfile(file));
                return nullptr;
            }
            QFile f(bookfile(file));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            if (how == "damaged") f.write(QByteArray(4096, 'z'));
            return nullptr;
        };

        // At start: the first book is named and the second opens.
        boxes->expect("The account book [Sample] could not be opened.");
        {
            const auto held = spoil("master");
            const QByteArray spoiled = content(bookfile("master"));
            forms::get<gildfern::main>();
            QCOMPARE(content(bookfile("master")), spoiled);
        }
        gildfern::main& m = forms::get<gildfern::main>();
        QCOMPARE(boxes->texts(),
                 QStringList{"The account book [Sample] could not be opened.\n\n" + bookfile("master") +
                             cause + "\n\nThe account book [Second] was opened instead."});
        QCOMPARE(m.combojangbu->currentText(), QString("Second"));
        QCOMPARE(md().jangbuname, QString("Second"));
        QCOMPARE(md().jangbuindex, 1);
        m.activation();
        QCOMPARE(m.flex->rows(), 2);
        QCOMPARE(m.flex->text(1, 2), QString("pay"));

        // The switch that cannot open the book says so; the user stays in the book they were in.
        boxes->clear();
        forms::unload<gildfern::main>();
        QFile::remove(bookfile("master"));
        QVERIFY(QFile::copy(datafiles::templatefile(data->folder()), bookfile("master")));
        {
            db::connection b;
            b.open(bookfile("master"), key());
            b.exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-05-03', 'bread', 20000, "
                   "'1a')");
        }
        gildfern::main& n = forms::get<gildfern::main>();
        n.activation();
        QCOMPARE(n.combojangbu->currentIndex(), 0);
        QCOMPARE(n.flex->rows(), 2);
        QVERIFY(!n.yeartext3->text().isEmpty());
        QVERIFY(n.flex2->rows() > 1);
        n.Text1->setText("typed");
        boxes->expect("The account book [Second] could not be opened.");
        {
            const auto held = spoil("master2");
            const QByteArray spoiled = content(bookfile("master2"));
            n.combojangbu->setCurrentIndex(1);
            emit n.combojangbu->activated(1); // chosen by the user
            QCOMPARE(content(bookfile("master2")), spoiled);
        }
        QCOMPARE(boxes->texts(),
                 QStringList{"The account book [Second] could not be opened.\n\n" + bookfile("master2") +
                             cause + "\n\nThe account book [Sample] stays open."});
        QVERIFY(md().jangbuconn.isopen());
        QCOMPARE(md().jangbuconn.path(), bookfile("master"));
        QCOMPARE(n.combojangbu->currentIndex(), 0);
        QCOMPARE(md().jangbuname, QString("Sample"));
        QCOMPARE(n.flex->rows(), 2);
        QCOMPARE(n.flex->text(1, 2), QString("bread"));
        QVERIFY(n.flex2->rows() > 1);
        QVERIFY(!n.yeartext3->text().isEmpty());
        QCOMPARE(n.Text1->text(), QString("typed"));
        boxes->clear();
        n.activation(); // nothing said again
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(n.flex->rows(), 2);
        n.combojangbu->setCurrentIndex(0); // chosen again, the open book is read again
        emit n.combojangbu->activated(0);
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(n.flex->rows(), 2);
        QCOMPARE(n.flex->text(1, 2), QString("bread"));
    }
};

QTEST_MAIN(busy_test)
#include "busy_test.moc"
