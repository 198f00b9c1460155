#include "app/colours.h"
#include "app/datafiles.h"
#include "app/gui/paint.h"
#include "app/keptsums.h"
#include "app/password.h"
#include "books/codelist.h"
#include "ledger/ledgergrid.h"
#include "ledger/listing.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/filekeys.h"
#include "platform/gui/flexgrid.h"
#include "recurring/duerule.h"
#include "shell/gui/frmLogin.h"
#include "shell/gui/main.h"
#include "support/datafolder.h"
#include "support/keptcheck.h"
#include "support/nowindows.h"
#include "support/scripted.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QWindow>
#include <QtTest>
#include <map>

using namespace gildfern;

namespace {

// The stored pwd of the first gagyebu row: "(none)" without a row, "(null)" for Null.
QString storedpwd() {
    db::statement s = md().masterconn.query("SELECT pwd FROM gagyebu ORDER BY rowid LIMIT 1");
    if (!s.next()) return "(none)";
    return s.isnull("pwd") ? "(null)" : s.text("pwd");
}

// Every byte of every file of the data folder, by name: what a start may not have written.
std::map<QString, QByteArray> filebytes(const QString& folder) {
    std::map<QString, QByteArray> all;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + name);
        if (f.open(QIODevice::ReadOnly)) all[name] = f.readAll();
    }
    return all;
}

// A data folder whose login holds the hash of "Pw7", with one item in this month's book, no
// income group (the main window's load names it) and no options rows (its load adds them): a
// start that goes on writes to all three files.
// Counts what of the main window was shown, and finds its top-level widgets, built or loaded.
struct mainwatch : QObject {
    int shown = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        // Laid out and drawn off screen (a load beside the check) is not shown.
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("main") &&
            !static_cast<QWidget*>(o)->testAttribute(Qt::WA_DontShowOnScreen))
            ++shown;
        return false;
    }
    static int built() {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("main")) ++n;
        return n;
    }
};

struct startfolder {
    testkit::datafolder data;
    startfolder() {
        clock::settoday(QDate(2000, 5, 10));
        data.openmaster();
        md().masterconn.exec("INSERT INTO gagyebu (pwd) VALUES (?)", password::hash("Pw7"));
        md().reset(); // the login's load opens the files itself
        db::connection b;
        b.open(bookfile(), data.key());
        b.exec("DELETE FROM codekindtable");
        additem(b, "Bus");
        // The run under test starts with no key kept, as a run does: the setup's opens kept theirs.
        db::filekeys::forget();
    }
    ~startfolder() { clock::reset(); }
    QString bookfile() const { return datafiles::bookfile(data.folder(), "master"); }
    static void additem(db::connection& b, const QString& item) {
        b.exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, '1a')", QDate(2000, 5, 9),
               item, money::fromwhole(3));
    }
};

// Counts the due checks asked and the due lists shown.
struct duelinks : testkit::nowindows {
    int asked = 0, shown = 0;
    bool isautodue() override {
        ++asked;
        return recurring::isautodue(md().jangbuconn, clock::today());
    }
    void showautofrmsave() override { ++shown; }
};

// A rule due on the 1st of April and of May, none made yet.
void adddue(const startfolder& f) {
    db::connection b;
    b.open(f.bookfile(), f.data.key());
    b.exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Rent')");
    b.exec("INSERT INTO myautoin (autoday, Item, jichul, code, InputType, stday, endday, regday) "
           "VALUES (1, 'Rent', 500, '1a', 0, '2000-04-01', '2000-04-01', '2000-04-01')");
}

void typeandok(frmLogin& w, const QString& typed) {
    w.txtPassword->selectAll();
    QTest::keyClicks(w.txtPassword, typed);
    QTest::keyClick(w.txtPassword, Qt::Key_Return);
}

// Shows the password window, waits for its keys and signs in with `typed`: returns once the main
// window shows, before any event after it.
void signin(const QString& typed) {
    frmLogin& w = forms::get<frmLogin>();
    forms::showmodeless(w);
    w.waitkeys();
    typeandok(w, typed);
}

} // namespace

class frmLogintest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() {
        forms::unload<gildfern::main>();
        forms::unload<frmLogin>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadpreparesthedatafiles() {
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        for (int start = 0; start < 2; ++start) { // a second start adds nothing
            frmLogin& w = forms::get<frmLogin>();
            QCOMPARE(md().vernum, QString("3.6"));
            QCOMPARE(md().basecolor[7], colours::rgb(240, 248, 255));
            QCOMPARE(w.txtPassword->palette().color(QPalette::Base), paint::qcolour(md().basecolor[7]));
            QCOMPARE(md().masterconn.scalar("SELECT count(*) FROM jangtable"), 1);
            QCOMPARE(md().masterconn.scalar("SELECT count(*) FROM jangtable WHERE FileName='master' AND "
                                            "jangname='Sample' AND bigo=num"),
                     1);
            QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM usercolor1 WHERE \"Desc\"='1'"), 1);
            QCOMPARE(md().usercolor[5], colours::rgb(0, 0, 255));
            QCOMPARE(w.windowTitle(), QString("Password"));
            QCOMPARE(w.txtPassword->maxLength(), 12);
            QVERIFY(w.cmdOK->isDefault());
            forms::unload<frmLogin>();
            md().reset();
        }
        QCOMPARE(boxes.count(), 0);
    }

    // A book delete cut off before its row went gets its file back at start-up; a gildfern.ini
    // that others can read is reported, a private one is not.
    void startupsettlesbooksandwarnsofanopenini() {
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        const QString book = data.data() + "/Ktempmaster2.mdb";
        QVERIFY(QFile::copy(data.data() + "/Ktemp.mdb", book + ".deleted"));
        const QString ini = data.folder() + "/gildfern.ini";
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[login]\ninitialpassword=6045\n");
        f.close();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        {
            db::connection m; // the row stands: the delete was cut off before it went
            m.open(data.data() + "/Kmaster.mdb", data.key());
            m.exec("INSERT INTO jangtable (num, FileName, jangname, bigo) VALUES (2, 'master2', 'B', 2)");
        }
        boxes.expect(ini + " can be read by other users of this computer.");
        forms::get<frmLogin>();
        QVERIFY(QFileInfo(book).isFile());
        QVERIFY(!QFile::exists(book + ".deleted"));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.lasttext(), ini + " can be read by other users of this computer. It may hold the "
                                         "database password: make it readable only by you (mode 600).");
        forms::unload<frmLogin>();
        md().reset();
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        forms::get<frmLogin>();
        QCOMPARE(boxes.count(), 1);
    }

    void road_data() {
        QTest::addColumn<QString>("stored"); // "(none)", "(null)", a clear value or "#hash:<pw>"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("first start") << "(none)"
                                     << "6045" << true;
        QTest::newRow("first start, blanks around") << "(none)"
                                                    << "  6045 " << true;
        QTest::newRow("first start, wrong") << "(none)"
                                            << "6046" << false;
        QTest::newRow("hash") << "#hash:Pw7"
                              << "Pw7" << true;
        QTest::newRow("hash, other case") << "#hash:Pw7"
                                          << "pw7" << false;
        QTest::newRow("clear value migrates") << "abc"
                                              << "abc" << true;
        QTest::newRow("null accepts nothing") << "(null)"
                                              << "6045" << false;
        QTest::newRow("blank entry ignored") << "abc"
                                             << "   " << false;
    }
    void road() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        data.openmaster();
        if (stored == "(null)")
            md().masterconn.exec("INSERT INTO gagyebu (pwd) VALUES (NULL)");
        else if (stored.startsWith("#hash:"))
            md().masterconn.exec("INSERT INTO gagyebu (pwd) VALUES (?)", password::hash(stored.mid(6)));
        else if (stored != "(none)")
            md().masterconn.exec("INSERT INTO gagyebu (pwd) VALUES (?)", stored);
        md().reset(); // the login's load opens the files itself

        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        QTest::keyClicks(w.txtPassword, typed);
        const QString trimmed = typed.trimmed();
        if (!opens && !trimmed.isEmpty()) boxes.expect("Wrong password. Please try again");
        QTest::keyClick(w.txtPassword, Qt::Key_Return); // Enter presses OK
        // A password that opened the program does not stay in the hidden window.
        QCOMPARE(w.txtPassword->text(), opens ? QString() : trimmed);
        QCOMPARE(forms::loaded<gildfern::main>(), opens);
        QCOMPARE(w.isVisible(), !opens);
        if (opens) {
            QVERIFY(forms::get<gildfern::main>().isVisible());
            QVERIFY(password::ishash(storedpwd()));
            QVERIFY(password::matches(storedpwd(), trimmed));
            QCOMPARE(boxes.count(), 0);
        } else if (trimmed.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(storedpwd(), stored); // not even looked up
        } else {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.lasttext(), QString("Wrong password. Please try again"));
            QCOMPARE(boxes.lasttitle(), QString("Log in"));
            QCOMPARE(w.txtPassword->selectedText(), trimmed); // the next keystroke replaces it
            QCOMPARE(w.focusWidget(), w.txtPassword);
            if (stored == "(none)") QVERIFY(password::matches(storedpwd(), "6045"));
            if (stored == "(null)") QCOMPARE(storedpwd(), QString("(null)"));
        }
    }

    // A wrong password while the start opens the book and reads its month beside the check:
    // nothing of it is shown, no file is written, and the login asks again as if nothing had been
    // read. The right one then opens the main window as before, its start-up writes made only
    // now, and the book's key was derived once in the run, while the window waited.
    void wrongpasswordleavesnothingofthestart() {
        startfolder f;
        testkit::scriptedresponder boxes;
        const std::uint64_t derived = db::filekeys::derivations();
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        w.waitkeys();
        QCOMPARE(db::filekeys::derivations(), derived + 1);
        const auto before = filebytes(f.data.data());
        mainwatch seen;
        qApp->installEventFilter(&seen);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::uint64_t served = db::filekeys::opens();
            boxes.expect("Wrong password. Please try again");
            typeandok(w, "Pw8");
            QVERIFY(db::filekeys::opens() > served); // the book was opened beside the check
            QCOMPARE(boxes.count(), attempt + 1);
            QVERIFY(!forms::loaded<gildfern::main>());
            QCOMPARE(seen.shown, 0); // its controls, built beside the check, were never shown
            QCOMPARE(mainwatch::built(), 0);
            QVERIFY(w.isVisible());
            QCOMPARE(w.txtPassword->selectedText(), QString("Pw8"));
            QVERIFY(!md().jangbuconn.isopen());
            QVERIFY(md().jangbufiles.empty());
            QVERIFY(filebytes(f.data.data()) == before);
        }

        typeandok(w, "Pw7");
        QVERIFY(forms::loaded<gildfern::main>());
        gildfern::main& m = forms::get<gildfern::main>();
        QVERIFY(m.isVisible());
        QVERIFY(!w.isVisible());
        QCOMPARE(mainwatch::built(), 1);
        qApp->removeEventFilter(&seen);
        QCOMPARE(m.flex->rows(), 2);
        QCOMPARE(m.flex->text(1, 2), QString("Bus"));
        QCOMPARE(m.yeartext2->text(), QString("3"));
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM codekindtable WHERE codekind = '0' AND "
                                        "\"Desc\" = 'Income'"),
                 1);
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM setupval WHERE s7 = 1"), 1);
        m.waitkeys();
        QCOMPARE(db::filekeys::derivations(), derived + 1);
        QCOMPARE(boxes.count(), 2);
    }

    // The due check of the first book runs beside the password check, on the book as the start
    // read it: a right password takes that answer (the due list shows when items are due) and
    // asks the book again only when it was written meanwhile; a wrong one shows nothing, asks
    // nothing and leaves no step behind for the events that follow.
    void duecheckbesidethepasswordcheck_data() {
        QTest::addColumn<bool>("duerule");   // the book holds a rule due today
        QTest::addColumn<bool>("writeside"); // another connection adds a due rule during the check
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("asked"); // the due check asked again after the password check
        QTest::addColumn<int>("shown"); // due lists shown
        QTest::newRow("due") << true << false << "Pw7" << 0 << 1;
        QTest::newRow("nothing due") << false << false << "Pw7" << 0 << 0;
        QTest::newRow("written during the check") << false << true << "Pw7" << 1 << 1;
        QTest::newRow("wrong password") << true << false << "Pw8" << 0 << 0;
    }
    void duecheckbesidethepasswordcheck() {
        QFETCH(bool, duerule);
        QFETCH(bool, writeside);
        QFETCH(QString, typed);
        QFETCH(int, asked);
        QFETCH(int, shown);
        startfolder f;
        testkit::scriptedresponder boxes;
        duelinks links;
        const testkit::linksscope scope(links);
        const auto addrule = [&] { adddue(f); };
        if (duerule) addrule();
        {
            // A book opened in an earlier run: it keeps its totals already, so that its open writes
            // nothing (a write would be news to the due check read ahead).
            db::connection b;
            b.open(f.bookfile(), f.data.key());
            booktotals::ensurekeptsums(b);
        }
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        w.waitkeys();
        // Run by the events the window runs while it waits for the check, after its reads.
        if (writeside) QMetaObject::invokeMethod(qApp, addrule, Qt::QueuedConnection);
        const bool right = typed == "Pw7";
        if (!right) boxes.expect("Wrong password. Please try again");
        typeandok(w, typed);
        QCoreApplication::processEvents(); // whatever the start left posted runs now
        QCOMPARE(forms::loaded<gildfern::main>(), right);
        QCOMPARE(links.asked, asked);
        QCOMPARE(links.shown, shown);
        QCOMPARE(boxes.count(), right ? 0 : 1);
        if (!right) QVERIFY(!md().jangbuconn.isopen());
    }

    // A start writes only what changes something: the second start of the same folder, with the
    // income group named and the options stored by the first, leaves every file as it was.
    void secondstartwritesnothing() {
        startfolder f;
        testkit::scriptedresponder boxes;
        for (int start = 0; start < 2; ++start) {
            const auto before = filebytes(f.data.data());
            frmLogin& w = forms::get<frmLogin>();
            forms::showmodeless(w);
            typeandok(w, "Pw7");
            QVERIFY(forms::loaded<gildfern::main>());
            QCOMPARE(forms::get<gildfern::main>().flex->text(1, 2), QString("Bus"));
            forms::get<gildfern::main>().waitkeys();
            forms::unload<gildfern::main>();
            forms::unload<frmLogin>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            md().reset();
            QCOMPARE(filebytes(f.data.data()) == before, start == 1);
        }
        QCOMPARE(boxes.count(), 0);
    }

    // A start with nothing to write or tell loads, fills and draws the main window beside the
    // check, unmapped, and only maps it after: the files are as they were until the answer, a
    // due list shows after it (the due answer read ahead, not asked again), a wrong password
    // leaves no window and the book closed. A first start reads the options it finds missing as
    // their defaults and stores them once the window shows, so it too loads beside the check.
    void startloadedbesidethecheck_data() {
        QTest::addColumn<bool>("second"); // a start of the folder ran before
        QTest::addColumn<bool>("due");    // a rule due today added before this start
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ahead"); // the window was loaded beside the check
        QTest::newRow("second start") << true << false << "Pw7" << true;
        QTest::newRow("second start, items due") << true << true << "Pw7" << true;
        QTest::newRow("second start, wrong password") << true << false << "Pw8" << false;
        QTest::newRow("first start") << false << false << "Pw7" << true;
    }
    void startloadedbesidethecheck() {
        QFETCH(bool, second);
        QFETCH(bool, due);
        QFETCH(QString, typed);
        QFETCH(bool, ahead);
        startfolder f;
        testkit::scriptedresponder boxes;
        duelinks links;
        const testkit::linksscope scope(links);
        const auto start = [&](const QString& password) {
            frmLogin& w = forms::get<frmLogin>();
            forms::showmodeless(w);
            w.waitkeys();
            typeandok(w, password);
            QCoreApplication::processEvents();
        };
        if (second) {
            start("Pw7");
            forms::get<gildfern::main>().waitkeys();
            forms::unload<gildfern::main>();
            forms::unload<frmLogin>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            md().reset();
        }
        if (due) adddue(f);
        links.asked = 0;
        const auto before = filebytes(f.data.data());
        const bool right = typed == "Pw7";
        if (!right) boxes.expect("Wrong password. Please try again");
        start(typed);
        QCOMPARE(forms::loaded<gildfern::main>(), right);
        QCOMPARE(boxes.count(), right ? 0 : 1);
        QCOMPARE(links.shown, due ? 1 : 0);
        if (!right) {
            QVERIFY(!md().jangbuconn.isopen());
            QCOMPARE(filebytes(f.data.data()) == before, true);
            return;
        }
        gildfern::main& m = forms::get<gildfern::main>();
        QCOMPARE(m.loadedahead(), ahead);
        if (ahead) QCOMPARE(links.asked, 0); // a first start's open adds the kept totals: asked again
        QVERIFY(m.isVisible());
        QVERIFY(m.windowHandle() && m.windowHandle()->isVisible());
        QVERIFY(!m.testAttribute(Qt::WA_DontShowOnScreen));
        QVERIFY(m.updatesEnabled() && m.flex->updatesEnabled());
        QCOMPARE(m.flex->text(1, 2), QString("Bus"));
        QVERIFY(m.Text1->isEnabled());
        if (second) QCOMPARE(filebytes(f.data.data()) == before, true);
        // The options and colours a first start found missing are stored as a load stores them, and
        // the income group is named in the book.
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM codekindtable WHERE codekind = '0' AND "
                                        "\"Desc\" = 'Income'"),
                 1);
        QVERIFY(ledger::findmainorder(md().masterconn).has_value());
        QVERIFY(!ledger::findsetup(md().setupconn).missing);
        for (const colours::colourset set : {colours::colourset::calendar, colours::colourset::assets})
            QVERIFY(colours::findcolorset(set));
    }

    // Kept totals another program wrote wrong before the start (no trace of it in the book's
    // schema) are found by the count of the items, and the window's figures are made right. The
    // start does not count them, which it would wait for: short or long (its keys span more than a
    // count made at once may), the book is counted beside the window once the window shows, and
    // its figures are made right when the count is in.
    void keptcountatthestart_data() {
        QTest::addColumn<bool>("longbook");
        QTest::newRow("short book") << false;
        QTest::newRow("long book") << true;
    }
    void keptcountatthestart() {
        QFETCH(bool, longbook);
        startfolder f;
        testkit::scriptedresponder boxes;
        duelinks links;
        const testkit::linksscope scope(links);
        {
            db::connection b;
            b.open(f.bookfile(), f.data.key());
            booktotals::ensurekeptsums(b);
            // Outside the month listed, in the balance.
            b.exec("INSERT INTO nayegtable (idx, iday, Item, suip, code) VALUES (?, '2000-01-15', 'far', ?, "
                   "'0a')",
                   longbook ? booktotals::countatonce * 90 : 2, money::fromwhole(1));
            // Another program's direct write of the kept totals: the book's row and the day's.
            b.script("UPDATE nayegbooksum SET suiplo = suiplo + 5; "
                     "UPDATE nayegdaysum SET suiplo = suiplo + 5 WHERE iday = '2000-05-09';");
            QVERIFY(testkit::keptsumsmismatch(b) != "");
        }
        signin("Pw7");
        QVERIFY(forms::loaded<gildfern::main>());
        gildfern::main& m = forms::get<gildfern::main>();
        QVERIFY(m.isVisible());
        const auto right = [&] {
            return m.yeartext3->text() == "-2" && m.yeartext2->text() == "3" && m.flex->rows() == 2 &&
                   m.flex->text(1, ledger::colbalance) == "-2";
        };
        QElapsedTimer waited;
        waited.start();
        while ((!right() || testkit::keptsumsmismatch(md().jangbuconn) != "") && waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        QVERIFY(right());
        QCOMPARE(testkit::keptsumsmismatch(md().jangbuconn), std::string());
        QCOMPARE(boxes.count(), 0);
    }

    // A book written in an earlier session notes the keys written, which the open's upkeep clears
    // once the window shows: the month read beside the check is shown and kept, not filled again,
    // also on the first start of a data folder, which stores its options only once the window
    // shows. The only fill on the window's thread is the read beside the check.
    void startafterwritesshowsthemonthreadahead_data() {
        QTest::addColumn<bool>("second"); // a start of the folder ran before
        QTest::newRow("second start") << true;
        QTest::newRow("first start") << false;
    }
    void startafterwritesshowsthemonthreadahead() {
        QFETCH(bool, second);
        startfolder f;
        testkit::scriptedresponder boxes;
        duelinks links;
        const testkit::linksscope scope(links);
        if (second) {
            signin("Pw7");
            forms::get<gildfern::main>().waitkeys();
            forms::unload<gildfern::main>();
            forms::unload<frmLogin>();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            md().reset();
        }
        const auto noted = [](db::connection& b) { return b.scalar("SELECT count(*) FROM nayegkeywrites"); };
        {
            // The earlier session's write, its keys noted (and the income group named, as the
            // window's load names it).
            db::connection b;
            b.open(f.bookfile(), f.data.key());
            QVERIFY(listcodes::nameincomegroup(b));
            QCOMPARE(booktotals::tidy(b, true), booktotals::upkeep::done);
            startfolder::additem(b, "Tram");
            QVERIFY(noted(b) > 0);
        }
        db::filekeys::forget();
        const std::uint64_t fills = ledger::listing::fillsonthisthread();
        signin("Pw7");
        QVERIFY(forms::loaded<gildfern::main>());
        gildfern::main& m = forms::get<gildfern::main>();
        QVERIFY(m.loadedahead());
        // The upkeep clears the notes (tried again on its timer when a read beside the window holds
        // the book), and the window looks at the book after each commit.
        QElapsedTimer waited;
        waited.start();
        while (noted(md().jangbuconn) > 0 && waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        QCOMPARE(noted(md().jangbuconn), 0);
        m.finishpending();
        QCoreApplication::processEvents();
        QCOMPARE(ledger::listing::fillsonthisthread() - fills, std::uint64_t(1));
        QCOMPARE(m.flex->rows(), 3);
        QCOMPARE(m.flex->text(1, 2), QString("Tram"));
        QCOMPARE(m.flex->text(2, 2), QString("Bus"));
        QCOMPARE(boxes.count(), 0);
    }

    // A long month of a book kept by an older program, which notes no writes, shown as read beside
    // the check (its income group named): the open's upkeep then gives the book its notes, which
    // the month shown takes: it is not filled again, on the window's thread or beside it.
    void startofanolderbookkeepsthemonthreadahead() {
        startfolder f;
        testkit::scriptedresponder boxes;
        duelinks links;
        const testkit::linksscope scope(links);
        const int entries = int(ledger::listing::shortlist) + 10;
        {
            db::connection b;
            b.open(f.bookfile(), f.data.key());
            QVERIFY(listcodes::nameincomegroup(b));
            QCOMPARE(booktotals::tidy(b, true), booktotals::upkeep::done); // the kept totals
            db::transaction t(b);
            for (int k = 1; k < entries; ++k)
                startfolder::additem(b, "Bus");
            QStringList older;
            db::statement s = b.query("SELECT name FROM sqlite_master WHERE type = 'trigger' AND sql LIKE "
                                      "'%nayegdaywrites%'");
            while (s.next())
                older << "DROP TRIGGER " + s.text(0) + ";";
            older << "DROP TABLE nayegdaywrites; DROP TABLE nayegkeywrites; DROP TABLE nayegkeyfloor;";
            b.script(older.join(" "));
            t.commit();
            QVERIFY(!booktotals::lastwrite(b));
        }
        db::filekeys::forget();
        const std::uint64_t fills = ledger::listing::fillsonthisthread();
        signin("Pw7");
        QVERIFY(forms::loaded<gildfern::main>());
        gildfern::main& m = forms::get<gildfern::main>();
        QVERIFY(m.loadedahead());
        QVERIFY(booktotals::lastwrite(md().jangbuconn));
        const std::uint64_t shown = m.listed().fillnumber();
        m.finishpending();
        QCOMPARE(m.flex->rows(), entries + 1);
        QCOMPARE(ledger::listing::fillsonthisthread() - fills, std::uint64_t(1)); // the read beside the check
        QCOMPARE(m.listed().fillnumber(), shown);
        QCOMPARE(boxes.count(), 0);
    }

    // The book's key was derived while the window waited; the file is then replaced by another
    // (another salt) before OK. The start opens the file now under the name, with the password.
    void bookreplacedafteritskeywasderived() {
        startfolder f;
        testkit::scriptedresponder boxes;
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        w.waitkeys();
        const QString other = f.data.data() + "/other.mdb";
        QVERIFY(QFile::copy(datafiles::templatefile(f.data.folder()), other));
        {
            db::connection b;
            b.open(other, f.data.key());
            startfolder::additem(b, "Replaced");
        }
        db::filekeys::salt was{}, now{};
        QVERIFY(db::filekeys::readsalt(f.bookfile(), was));
        QVERIFY(db::filekeys::readsalt(other, now));
        QVERIFY(was != now);
        QVERIFY(QFile::remove(f.bookfile()));
        QVERIFY(QFile::rename(other, f.bookfile()));
        typeandok(w, "Pw7");
        QVERIFY(forms::loaded<gildfern::main>());
        gildfern::main& m = forms::get<gildfern::main>();
        QCOMPARE(m.flex->rows(), 2);
        QCOMPARE(m.flex->text(1, 2), QString("Replaced"));
        QCOMPARE(boxes.count(), 0);
    }

    // Esc while the check is under way (pressed while the window was held, heard as it waits
    // for the answer) ends the program before the login writes anything: neither the password's
    // row (a first start, a clear value hashed) nor the main window's start-up writes to the
    // book and the settings file. A wrong password the same.
    void escduringthecheckwritesnothing_data() {
        QTest::addColumn<QString>("stored"); // "#hash" (of Pw7), "(none)" or a clear value
        QTest::addColumn<QString>("typed");
        QTest::newRow("right password") << "#hash"
                                        << "Pw7";
        QTest::newRow("wrong password") << "#hash"
                                        << "Pw8";
        QTest::newRow("first start") << "(none)"
                                     << "6045";
        QTest::newRow("clear value") << "abc"
                                     << "abc";
    }
    void escduringthecheckwritesnothing() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        startfolder f;
        testkit::scriptedresponder boxes;
        if (stored != "#hash") {
            db::connection m;
            m.open(datafiles::masterfile(f.data.folder()), f.data.key());
            m.exec("DELETE FROM gagyebu");
            if (stored != "(none)") m.exec("INSERT INTO gagyebu (pwd) VALUES (?)", stored);
        }
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        w.waitkeys();
        const auto before = filebytes(f.data.data());
        QTest::keyClicks(w.txtPassword, typed);
        QCoreApplication::postEvent(w.txtPassword,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        bool ended = false;
        try {
            w.cmdOK_Click();
        } catch (const programended&) {
            ended = true;
        }
        QVERIFY(ended);
        QVERIFY(!forms::loaded<gildfern::main>());
        QCOMPARE(mainwatch::built(), 0);
        QVERIFY(!md().jangbuconn.isopen());
        QVERIFY(filebytes(f.data.data()) == before);
        QCOMPARE(boxes.count(), 0);
    }

    void escendstheprogram() {
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        bool ended = false;
        try {
            w.reject(); // where the dialog's Esc key and close box lead
        } catch (const programended&) {
            ended = true;
        }
        QVERIFY(ended);
        QVERIFY(!forms::loaded<gildfern::main>());
    }
};

QTEST_MAIN(frmLogintest)
#include "frmLogin_test.moc"
