/*
 * Drives the item editor with simulated keys and clicks on a fresh data folder, then checks its
 * boxes, the rows in the book and the list it was opened from. init seeds one expense item and
 * keeps its row number in milk; open sets the mode and shows the editor, mode 1 taking the item
 * from the main window and mode 2 from the search host. Message boxes are answered by the scripted
 * responder, so a test announces the text it awaits before the key or click that raises it.
 */
#include "books/gui/codeviewfrm.h"
#include "books/gui/edithost.h"
#include "ledger/gui/editfrm.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/otherprocess.h"
#include "support/scripted.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace gildfern;

class editfrmtest : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;
    std::int64_t milk = 0;

    db::connection& book() { return md().jangbuconn; }

    // The mode has to be set before the window is fetched and activated, since it decides where
    // the item comes from. activation is called directly, so the boxes are filled when open
    // returns, whether or not the desktop makes the window active.
    editfrm& open(int mode) {
        md().editfrmmode = mode;
        editfrm& w = forms::get<editfrm>();
        w.show();
        w.activation();
        return w;
    }
    // Types through key events, so the box's input checks run as for a user; setText would go past
    // a validator. Empty text just leaves the box cleared.
    static void retype(QLineEdit* box, const QString& text) {
        box->clear();
        QTest::keyClicks(box, text);
    }

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2024, 1, 20));
        data->openall();
        book().script(R"(
            INSERT INTO codekindtable VALUES ('0', 'Income'), ('1', 'Food');
            INSERT INTO codesub VALUES ('0a', 'Salary'), ('1a', 'Milk'), ('1b', 'Bread');
            INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES ('2024-01-05', 'milk', NULL, 25000, '1a');
        )");
        // The item was the script's last insert, so this is its row number and not a code's.
        milk = book().lastid();
        md().autocodeview = 0;
    }
    // Windows go first, and their postponed deletions are carried out while the book is still
    // open. The host is emptied because its callbacks and grid pointer refer to locals of the test
    // that has just returned.
    void cleanup() {
        forms::unload<editfrm>();
        forms::unload<main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setsearchhost({});
        boxes.reset();
        data.reset();
        clock::reset();
    }

    void savesfrommainandrefreshesit() {
        main& m = forms::get<main>();
        m.editfrmnum = milk;
        editfrm& w = open(1);
        QCOMPARE(w.DTPicker1->taken(), QDate(2024, 1, 5));
        QCOMPARE(w.Text1->text(), QString("milk"));
        QVERIFY(w.Text2->text().isEmpty());
        // Stored amounts are ten thousand times the shown ones: 25000 shows as 2.5, and the 1,000
        // typed below is stored as 10000000.
        QCOMPARE(w.Text3->text(), QString("2.5"));
        QCOMPARE(w.Text4->text(), QString("1a"));
        QVERIFY(m.Text4->text().isEmpty()); // the loaded code is not passed on

        w.Text3->clear();
        QTest::keyClicks(w.Text2, "1,000");
        retype(w.Text4, "0A");
        QCOMPARE(m.Text4->text(), QString("0A")); // main's code box and list follow
        QCOMPARE(m.flex2->text(1, 0), QString("0a"));
        retype(w.Text1, "pay");
        w.DTPicker1->setDate(QDate(2024, 1, 7));
        w.inputsave->click();

        QVERIFY(boxes->records().empty());
        db::statement s = book().query("SELECT * FROM nayegtable WHERE idx = ?", milk);
        QVERIFY(s.next());
        QCOMPARE(s.text("iday"), QString("2024-01-07"));
        QCOMPARE(s.text("Item"), QString("pay"));
        QCOMPARE(s.integer("suip"), 10000000);
        QVERIFY(s.isnull("jichul"));
        QCOMPARE(s.text("code"), QString("0a"));          // the stored spelling
        QTRY_COMPARE(m.flex->text(1, 2), QString("pay")); // the main window follows the write
        QVERIFY(!forms::loaded<editfrm>());
        QCOMPARE(md().skipfocus, 1);
    }

    // The cases run one after another in the same editor, which a refusal leaves open. Just the
    // code and the income are retyped, so the expense keeps the loaded 2.5; an income of 5 in the
    // last case therefore makes two amounts and is refused.
    void checksstopthesaveattheirbox() {
        forms::get<main>().editfrmnum = milk;
        editfrm& w = open(1);
        struct {
            const char* code;
            const char* income;
            const char* message;
            QLineEdit* editfrm::*focus;
        } cases[] = {
            {"1", "", "The entered List Code is wrong!", &editfrm::Text4},
            {"  ", "", "Please fill in the Code List field!", &editfrm::Text4},
            {"1c", "", "Please fill in the Code List that is currently being used on the field!",
             &editfrm::Text4},
            {"1'", "", "Please fill in the Code List that is currently being used on the field!",
             &editfrm::Text4},
            {"1b", "5", "Please fill in one of the following fields : Income, Expense!", &editfrm::Text3},
        };
        // A code of one character, a blank one and one absent from codesub get three different
        // messages. The apostrophe must count as an unknown code and not upset the SQL.
        for (const auto& c : cases) {
            retype(w.Text4, c.code);
            retype(w.Text2, c.income);
            boxes->expect(c.message);
            QTest::keyClick(&w, Qt::Key_F5);
            QCOMPARE(boxes->lasttext(), QString(c.message));
            QCOMPARE(boxes->lasttitle(), QString("Gildfern"));
            QCOMPARE(w.focusWidget(), w.*c.focus);
        }
        // A lone sign passes while typing but is no amount.
        retype(w.Text4, "1b");
        // With the income empty, the refusal comes from the number check and not from the one for
        // two amounts.
        w.Text2->clear();
        retype(w.Text3, "-");
        QCOMPARE(w.Text3->text(), QString("-"));
        boxes->expect("Please use numbers only!");
        w.inputsave->click();
        QCOMPARE(boxes->lasttext(), QString("Please use numbers only!"));
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE code = '1a' AND jichul = 25000"), 1);
        QVERIFY(forms::loaded<editfrm>());
    }

    void enterchainsthroughtheboxesandnevermissaves() {
        forms::get<main>().editfrmnum = milk;
        editfrm& w = open(1);
        // The changed name makes an unwanted save visible: the count of milk rows below would drop
        // to 0.
        retype(w.Text1, "cheese");
        w.DTPicker1->setFocus();
        QTest::keyClick(w.DTPicker1, Qt::Key_Return); // the date is no box of the chain: nothing
        QVERIFY(forms::loaded<editfrm>());
        QTest::keyClick(w.Text1, Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.Text2);
        QTest::keyClick(w.Text4, Qt::Key_Return); // to the button, without a save
        QCOMPARE(w.focusWidget(), w.inputsave);
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE Item = 'milk'"), 1);
        QVERIFY(forms::loaded<editfrm>());
    }

    void pickercodereachestheeditorandmain() {
        main& m = forms::get<main>();
        m.editfrmnum = milk;
        editfrm& w = open(1);
        // Queued before F7 because the picker holds that key press until it is closed; the timer
        // fires while the picker waits. 1 chooses the group, B the sub list 1b in it, and Return
        // hands the code back.
        QTimer::singleShot(0, [] {
            codeviewfrm& p = forms::get<codeviewfrm>();
            QTest::keyClick(p.flex, Qt::Key_1);
            QTest::keyClick(p.flex2, Qt::Key_B);
            QTest::keyClick(p.flex2, Qt::Key_Return);
        });
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(md().codeviewmode, 2);
        QCOMPARE(w.Text4->text(), QString("1b"));
        QCOMPARE(m.Text4->text(), QString("1b"));
        QCOMPARE(w.Text1->text(), QString("milk")); // the activation after the pick does not reload
    }

    void searchwindowhostsitscodelist() {
        // These locals take the place of the search window. The callbacks hold them by reference,
        // so the host must not be used once the test has returned.
        flexgrid grid;
        int detail = 0, search = 0;
        std::vector<bool> shown;
        searchhost host;
        host.editfrmnum = [this] { return milk; };
        host.flex2 = &grid;
        host.showcodelist = [&](bool on) { shown.push_back(on); };
        host.displaygrid = [&] { ++search; };
        host.displaygrid_detail = [&] { ++detail; };
        setsearchhost(host);
        md().searchfrmmode = 3; // a report drill-down

        editfrm& w = open(2);
        QCOMPARE(shown, std::vector<bool>{true});
        // Row 0 is the heading, so 2 rows mean one match. The shorter code "1" then matches Milk
        // and Bread and gives 3.
        QCOMPARE(grid.rows(), 2); // the sub lists matching "1a"
        retype(w.Text4, "1");
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.text(2, 1), QString("Bread"));
        w.Text4->clear();
        QCOMPARE(grid.text(0, 1), QString("List")); // the groups
        retype(w.Text4, "1b");
        w.inputsave->click();
        // In search mode 3 a save asks for a report refresh and refills the detail list, without
        // calling displaygrid.
        QCOMPARE(md().reportrefresh, 1);
        QCOMPARE(detail, 1);
        QCOMPARE(search, 0);
        QCOMPARE(shown, (std::vector<bool>{true, false}));
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE code = '1b'"), 1);

        // The saved editor's postponed deletion is carried out before open asks for the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        md().searchfrmmode = 0;
        editfrm& v = open(2);
        QTest::keyClick(&v, Qt::Key_Escape);
        QCOMPARE(shown.back(), false);
        // In search mode 0 a save calls displaygrid, as the test below shows; Escape hides the
        // code list without that call.
        QCOMPARE(search, 0);
        QVERIFY(!forms::loaded<editfrm>());
    }
    // Another program writes the item while the editor is open (mode 1 from the main window,
    // mode 2 from a search list): F5 writes nothing, one box says what became of the item, the
    // editor closes and the list it came from shows the book as the other program left it.
    void saveleavesanotherprogramswrite_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("after"); // the item's fields afterwards; empty: gone
        const QString changed = "UPDATE nayegtable SET jichul = 31000, code = '1b' WHERE Item = 'milk';";
        const QString deleted = "DELETE FROM nayegtable WHERE Item = 'milk';";
        const QString waschanged =
            "The item \"milk\" of 2024-01-05 was changed by another program meanwhile. Nothing was saved.";
        const QString wasdeleted =
            "The item \"milk\" of 2024-01-05 was deleted by another program meanwhile. Nothing was saved.";
        QTest::newRow("changed, from the main window") << 1 << changed << waschanged << "milk|31000|1b";
        QTest::newRow("deleted, from the main window") << 1 << deleted << wasdeleted << QString();
        QTest::newRow("changed, from a search list") << 2 << changed << waschanged << "milk|31000|1b";
        QTest::newRow("deleted, from a search list") << 2 << deleted << wasdeleted << QString();
    }
    void saveleavesanotherprogramswrite() {
        QFETCH(int, mode);
        QFETCH(QString, meanwhile);
        QFETCH(QString, told);
        QFETCH(QString, after);
        main& m = forms::get<main>();
        m.editfrmnum = milk;
        flexgrid grid;
        int search = 0;
        searchhost host;
        host.editfrmnum = [this] { return milk; };
        host.flex2 = &grid;
        host.displaygrid = [&] { ++search; };
        setsearchhost(host);
        md().searchfrmmode = 0;
        // Waits for the first filling of the list; otherwise the later check for a heading row
        // alone could pass on a list that was never filled.
        QTRY_COMPARE(m.flex->text(1, 2), QString("milk"));

        editfrm& w = open(mode);
        retype(w.Text1, "cheese");
        retype(w.Text4, "0a");
        // The expense is emptied and an income typed, which makes a valid entry, so it is the
        // other program's write that stops this save.
        retype(w.Text3, "");
        retype(w.Text2, "7");
        QVERIFY(testkit::writeinotherprocess(book().path(), data->key(), meanwhile));
        boxes->expect(told);
        QTest::keyClick(&w, Qt::Key_F5);

        // Comparing the whole list proves that one box came, and that it names the item as loaded,
        // milk, not the typed cheese.
        QCOMPARE(boxes->texts(), QStringList{told});
        QVERIFY(!forms::loaded<editfrm>());
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE Item = 'cheese'"), 0);
        db::statement s = book().query(
            "SELECT Item || '|' || jichul || '|' || code AS r FROM nayegtable WHERE idx = ?", milk);
        // No row gives an empty string, which is what after holds for a deleted item.
        QCOMPARE(s.next() ? s.text("r") : QString(), after);
        if (mode == 2) {
            QCOMPARE(search, 1); // the search list is filled again
        } else {
            // The main window follows the other program's write by itself.
            if (after.isEmpty())
                QTRY_COMPARE(m.flex->rows(), 1);
            else
                QTRY_COMPARE(m.flex->text(1, 6), QString("Bread"));
        }
    }
};

QTEST_MAIN(editfrmtest)
#include "editfrm_test.moc"
