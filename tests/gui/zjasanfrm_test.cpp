/*
 * Drives the bank account overview, its register and the transfer window as real widgets, and
 * checks what they show against what reaches the tables. Every test starts from a newly opened
 * data folder, a fixed date and window callbacks that only count, and the forms are unloaded
 * before that folder goes. Accounts are inserted before the overview is first fetched, or it is
 * told to reread them. Message boxes are answered by a responder that must exist and be primed
 * before the call that raises the box.
 */
#include "assets/gui/zjasanbank2.h"
#include "assets/gui/zjasanbank4.h"
#include "assets/gui/zjasanfrm.h"
#include "books/listcodes.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace gildfern;
using assets::family;

namespace {

// Returns the key of the new row, which is separate from num, the account's place in the list. The
// key has to be read on the same connection straight after the insert.
std::int64_t addbank(const char* name, int num) {
    md().setupconn.exec(
        "INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES (?, 0, 'B', ?, "
        "'K', '1')",
        num, QString::fromLatin1(name));
    return md().setupconn.lastid();
}

// Sends key events so that the text passes through the box's own input handling, which setText
// would bypass.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace

// QtTest runs the private slots in the order they are declared, with init and cleanup around each
// test and initTestCase once before them all.
class zjasanfrm_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    // Count how often the overview asked for the record window and for the register. They stay at
    // 0 in a test that installs its own callbacks.
    int records = 0, registers = 0;

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        // Expected texts such as "1,000" depend on this format, so it is set before a window is
        // created.
        md().moneyformat = QStringLiteral("###,###,###,##0");
        clock::settoday(QDate(2024, 5, 6));
        records = registers = 0;
        // The record window and register are recorded instead of shown modally.
        zjasanfrm::setwindows(family::bank, {[this](form*) { ++records; }, [this](form*) { ++registers; }});
    }
    void cleanup() {
        forms::unload<zjasanbank2>();
        forms::unload<zjasanbank4>();
        forms::unload<zjasanfrm>();
        // Deletions put off with deleteLater would otherwise wait for an event loop. Flushing them
        // here makes sure such a widget is gone before the connections it may use are closed by
        // data.reset().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
        data.reset();
    }

    // The grid counts its heading as a row, so rows() is 1 when there are no accounts. Asking for
    // the register then leads to the record window in create mode instead, hence one record and no
    // register.
    void emptylistasksforarecordfirst() {
        testkit::scriptedresponder boxes;
        zjasanfrm& w = forms::get<zjasanfrm>();
        QCOMPARE(w.flex1->rows(), 1);
        QVERIFY(!w.upcmm[0]->isEnabled());
        boxes.expect(QStringLiteral("Please create a bank account first!"));
        w.callmain1();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please create a bank account first!"));
        QCOMPARE(w.bankmode, 1);
        QCOMPARE(records, 1);
        QCOMPARE(registers, 0);
        w.editrecord(family::bank); // nothing on an empty list
        QCOMPARE(records, 1);
    }

    void keysbeyondthirtytwobits() {
        // The key is larger than 32 bits can hold: cut down to them, 5000000001 would become
        // 705032705. It is inserted explicitly because addbank leaves the key to the database.
        const std::int64_t big = 5000000001;
        md().setupconn.exec("INSERT INTO bankinfo (idx, num, isuse, bankname, tongname, Name, accountnum) "
                            "VALUES (?, 1, 0, 'B', 'Far', 'K', '1')",
                            big);
        zjasanfrm& w = forms::get<zjasanfrm>();
        w.flex1->setrow(1);
        w.callmain1();
        QCOMPARE(registers, 1);
        QCOMPARE(w.bankeditnum, big);
        w.editrecord(family::bank);
        QCOMPARE(w.bankeditnum, big);
    }

    // Follows one account through listing, moving, opening and deleting. The steps build on each
    // other: the delete question names num 2 only because Salary was moved down from the first
    // place.
    void listsdeleteandorder() {
        const auto a = addbank("Salary", 1);
        const auto b = addbank("Saving", 2);
        md().setupconn.exec(
            "INSERT INTO banktable (banknum, guraday, Item, inmoney) VALUES (?, '2024-01-01', 'x', ?)", a,
            money::fromwhole(1000));
        zjasanfrm& w = forms::get<zjasanfrm>();
        QCOMPARE(w.flex1->rows(), 3);
        QCOMPARE(w.flex1->text(1, 5), QStringLiteral("1,000"));
        QCOMPARE(w.tmoney[0]->text(), QStringLiteral("1,000"));
        QCOMPARE(w.tmoney[9]->text(), QStringLiteral("1,000"));
        QVERIFY(w.downcmm[0]->isEnabled());

        w.flex1->setrow(1);
        w.movedown(family::bank);
        QCOMPARE(w.flex1->text(2, 2), QStringLiteral("Salary"));
        QCOMPARE(w.flex1->row(), 2);
        // bankidx maps a grid row, counted from 1, to an account key. It has to change together
        // with the grid, or the calls below would open or delete the other account.
        QCOMPARE(md().bankidx[2], a);

        w.callmain1(); // the register of the current row
        QCOMPARE(registers, 1);
        QCOMPARE(w.bankeditnum, std::int64_t(a));

        testkit::scriptedresponder boxes;
        // Only the beginning of the message is given here; the full text, with its warning about
        // transactions, is compared afterwards.
        boxes.expect(QStringLiteral("Are you sure you want to delete num 2, account Salary?"));
        w.deleterecord(family::bank, true);
        QCOMPARE(boxes.lasttext(),
                 QStringLiteral("Are you sure you want to delete num 2, account Salary?\r\n\r\n"
                                "All transactions will also be deleted."));
        QCOMPARE(boxes.lasttitle(), QStringLiteral("Delete"));
        QCOMPARE(w.flex1->rows(), 2);
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable"), 0);
        // Saving moves up to row 1 once Salary is gone, so the row map must have been rebuilt
        // after the delete.
        QCOMPARE(md().bankidx[1], b);
    }

    // Only code 1a is registered in the ledger, so 1b can be used to provoke the refusal. A
    // successful save writes to two databases: the withdrawal under the account, and an expense
    // under the code.
    void registersaveswithaledgercopy() {
        listcodes::namesub(md().jangbuconn, "1a", "Food");
        const auto a = addbank("Salary", 1);
        forms::get<zjasanfrm>();
        zjasanbank2& r = forms::get<zjasanbank2>();
        r.show();
        r.activation();
        QCOMPARE(r.Combo1->count(), 1);
        QCOMPARE(r.windowTitle(), QStringLiteral("Salary Account transaction  "));
        QVERIFY(!r.Text13->isEnabled());

        testkit::scriptedresponder boxes;
        type(r.Text9, "Lunch");
        type(r.Text12, "12");
        r.Check2->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand. It stores the choice
        // in setupval.
        r.Check2_click();
        QCOMPARE(md().setupconn.scalar("SELECT s1 FROM setupval"), 1);
        type(r.Text13, "1b");
        boxes.expect(QStringLiteral("Please fill in the code that is currently being used!"));
        r.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please fill in the code that is currently being used!"));
        // The code is checked before anything is written, so a refusal leaves no bank row without
        // its ledger copy.
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable"), 0);

        // Only the code is typed again: the refused save must have left "Lunch" and 12 in their
        // boxes.
        type(r.Text13, "1a");
        r.inputsave_click();
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable WHERE banknum = ? AND outmoney = ?", a,
                                       money::fromwhole(12)),
                 1);
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM nayegtable WHERE code = '1a' AND jichul = ?",
                                        money::fromwhole(12)),
                 1);
        QCOMPARE(r.flex->rows(), 3); // the row and the total
        QCOMPARE(r.Label1->text(), QStringLiteral("Balance : -12"));
        QVERIFY(r.Text9->text().isEmpty());
        QVERIFY(r.Text13->text().isEmpty());

        // A lone sign is refused at save.
        type(r.Text9, "x");
        // The sign is set directly, without key events, so that the check made by the save itself
        // is what gets tested.
        r.Text11->setText("-");
        boxes.expect(QStringLiteral("Please use numbers only!"));
        r.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please use numbers only!"));
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable"), 1);
    }

    void accountbuttonwithoutanaccount() {
        testkit::scriptedresponder boxes;
        boxes.expect(QStringLiteral("Please create a bank account first!"));
        zjasanbank2::showfrommain(nullptr);
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please create a bank account first!"));
        QCOMPARE(records, 1); // the account form, in create mode
        QCOMPARE(forms::get<zjasanfrm>().bankmode, 1);
        // Asks whether the register exists without creating it, which forms::get would do.
        QVERIFY(!forms::loaded<zjasanbank2>());
        QCOMPARE(md().jasanfrommain, 0);

        // A register whose account is deleted under it writes nothing and keeps the boxes.
        listcodes::namesub(md().jangbuconn, "1a", "Food");
        const auto a = addbank("Salary", 1);
        // The overview was already loaded with an empty list by the first half of this test, so it
        // must reread the table to learn of the new account.
        forms::get<zjasanfrm>().disview();
        zjasanbank2& r = forms::get<zjasanbank2>();
        r.activation();
        QCOMPARE(forms::get<zjasanfrm>().bankeditnum, int(a));
        // The row is removed behind the windows' backs, so the register still holds the old key.
        // Code and amount are valid, which leaves the missing account as the only ground for
        // refusal.
        md().setupconn.exec("DELETE FROM bankinfo");
        type(r.Text9, "Lunch");
        type(r.Text12, "12");
        r.Check2->setChecked(true);
        r.Check2_click();
        type(r.Text13, "1a");
        boxes.expect(QStringLiteral("Please create a bank account first!"));
        r.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please create a bank account first!"));
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable"), 0);
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM nayegtable"), 0);
        QCOMPARE(r.Text9->text(), QStringLiteral("Lunch"));
    }

    void overviewhiddenwhilearegisterisopen() {
        // The screen is 2560 pixels wide: a window moved to the old off-screen place stayed on it.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().width(), 2560);
        addbank("Salary", 1);
        zjasanfrm& w = forms::get<zjasanfrm>();
        w.show();
        w.move(300, 200);
        const QPoint at = w.pos();
        // Starts as true so that the test also fails if the register callback is never called.
        bool shownduring = true;
        // Replaces the counting callbacks. The lambda holds references to locals, so it must not
        // be called after this test; init installs new callbacks before the next one.
        zjasanfrm::setwindows(family::bank, {[](form*) {}, [&](form*) { shownduring = w.isVisible(); }});
        w.callmain1();
        QVERIFY(!shownduring);
        QVERIFY(!w.isVisible());
        returnjasan(); // the register's closing
        QVERIFY(w.isVisible());
        QCOMPARE(w.pos(), at);
        returnjasan(); // a second return (the settlement's, then the card register's) changes nothing
        QCOMPARE(w.pos(), at);
    }

    void transferwritesbothrows() {
        const auto a = addbank("A", 1);
        const auto b = addbank("B", 2);
        forms::get<zjasanfrm>();
        zjasanbank4& t = forms::get<zjasanbank4>();
        t.show();
        t.activation();
        auto* form = qobject_cast<QFormLayout*>(t.Frame1->layout());
        QVERIFY(form);
        // Finds the label through the field it belongs to, so the check covers the pairing in the
        // form as well as the text.
        auto* codelabel = qobject_cast<QLabel*>(form->labelForField(t.Text13));
        QVERIFY(codelabel);
        QCOMPARE(codelabel->text(), QStringLiteral("code:"));
        // Picks B as the receiving account, while the paying side stays on A, the first in the
        // list.
        t.Combo2->setCurrentIndex(1);
        type(t.Text9, "Move");
        type(t.Text11, "1000");
        type(t.Text1, "20");
        t.inputsave_click();
        // The 20 is charged to the paying account: A loses 1000 + 20 = 1020, while B receives just
        // 1000.
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable WHERE banknum = ? AND outmoney = ?", a,
                                       money::fromwhole(1020)),
                 1);
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable WHERE banknum = ? AND inmoney = ?", b,
                                       money::fromwhole(1000)),
                 1);
    }
};

// The overview's tests run on a screen wider than the place it was once moved to while hidden.
int main(int argc, char** argv) {
    // Declared before the application so that it is destroyed after it, which keeps the screen
    // file in place for the whole run.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":2560,"height":1440,"logicalDpi":96,)"
            R"("logicalBaseDpi":96,"dpr":1}]})");
    // Closing flushes the text to disk, so the platform plugin finds the complete file when it
    // reads it.
    f.close();
    // Must come before QApplication, whose constructor picks and loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    zjasanfrm_test t;
    return QTest::qExec(&t, argc, argv);
}
#include "zjasanfrm_test.moc"
