/*
 * Tests the transaction registers for stocks and real estate and their row editors. The overview
 * form says which account is open: its selected row and its edit key are set first, and the
 * register's activation lists that account's transactions with a total row. A save in the register
 * adds a transaction and, if the box for it is ticked, a copy in the account book. A row editor
 * gets its key from the register's thiseditnum, which the tests fill from transidx, and the
 * register shows the change after the edit. Closing the register refreshes the overview.
 */
#include "assets/gui/assetwindows.h"
#include "assets/gui/zjasancerti2.h"
#include "assets/gui/zjasancerti3.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/gui/zjasaninsur2.h"
#include "assets/gui/zjasanreal2.h"
#include "assets/gui/zjasanreal3.h"
#include "books/listcodes.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

db::connection& setup() {
    return md().setupconn;
}

// Returns the key of the new row, not num: num is the stock's running number, while transactions
// point at the key.
std::int64_t addstock(const char* title, int num) {
    setup().exec(
        "INSERT INTO certiinfo (num, phday, certioff, accountname, phmoney) VALUES (?, '2024-01-01', "
        "'Co', ?, '1')",
        num, QString::fromLatin1(title));
    return setup().lastid();
}

// Adds a transaction directly to the table. Owner and date columns differ: certitable uses cnum
// and guraday, instable insnum and guraday, realtable realnum and readday. An amount passed as
// nullopt becomes NULL, which marks the side, income or expense, that the row does not have.
std::int64_t addtx(const char* table, std::int64_t owner, const char* day, std::optional<money> in,
                   std::optional<money> out) {
    const QString t = QString::fromLatin1(table);
    const QString owners = t == "certitable" ? "cnum" : t == "instable" ? "insnum" : "realnum";
    const QString date = t == "realtable" ? "readday" : "guraday";
    // Fixed table names of this test only.
    setup().exec(QStringLiteral("INSERT INTO %1 (%2, %3, Item, inmoney, outmoney) VALUES (?, ?, 'Pay', ?, ?)")
                     .arg(t, owners, date),
                 owner, QDate::fromString(QString::fromLatin1(day), Qt::ISODate), in, out);
    return setup().lastid();
}

void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace

class zjasancerti2_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    // Keys of First, Second and Third, new for each test; a3 belongs to the row that open selects
    // by default.
    std::int64_t a1 = 0, a2 = 0, a3 = 0;

    // The overview with the third stock account selected, then the register.
    zjasancerti2& open(int row = 3) {
        zjasanfrm& ov = forms::get<zjasanfrm>();
        // disview fills md().certiidx, which maps a list row to its key, so it must run before the
        // key is read below. Row 0 is the header, which makes row 3 the third stock.
        ov.disview();
        ov.flex3->setrow(row);
        ov.certieditnum = md().certiidx[size_t(row)];
        zjasancerti2& r = forms::get<zjasancerti2>();
        r.show();
        r.activation();
        return r;
    }

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        md().moneyformat = QStringLiteral("###,###,###,##0");
        clock::settoday(QDate(2024, 5, 6));
        listcodes::namesub(md().jangbuconn, "1a", "Food");
        listcodes::namesub(md().jangbuconn, "0a", "Salary");
        installassetwindows();
        a1 = addstock("First", 1);
        a2 = addstock("Second", 2);
        a3 = addstock("Third", 3);
    }
    // The function pointers list the windows from the inside out: editors, registers, overview,
    // main window. The pending deletes run before the data folder goes, so that no window outlives
    // its databases.
    void cleanup() {
        for (auto unload :
             {&forms::unload<zjasancerti3>, &forms::unload<zjasanreal3>, &forms::unload<zjasancerti2>,
              &forms::unload<zjasaninsur2>, &forms::unload<zjasanreal2>, &forms::unload<zjasanfrm>,
              &forms::unload<gildfern::main>})
            unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
        data.reset();
    }

    void opensontheselectedaccountandswitches() {
        // 100 in and 30 out leave the 70 of the total row, which is row 3, below the header and
        // two transactions.
        addtx("certitable", a3, "2024-03-01", money::fromwhole(100), std::nullopt);
        addtx("certitable", a3, "2024-03-02", std::nullopt, money::fromwhole(30));
        zjasancerti2& r = open();
        QCOMPARE(r.windowTitle(), QStringLiteral("Stock related transaction"));
        QCOMPARE(r.Label9->text(), QStringLiteral("Title:"));
        QCOMPARE(r.Combo1->count(), 3);
        QCOMPARE(r.Combo1->currentText(), QStringLiteral("Third"));
        QCOMPARE(r.flex->rows(), 4);
        QCOMPARE(r.flex->text(3, 2), QStringLiteral("Total amount"));
        QCOMPARE(r.flex->text(3, 5), QStringLiteral("70"));
        // The test calls the click handler itself after setting the index. The switch must also
        // change certieditnum on the overview form, so that form and register agree on the open
        // account.
        r.Combo1->setCurrentIndex(0);
        r.Combo1_click();
        QCOMPARE(forms::get<zjasanfrm>().certieditnum, std::int64_t(a1));
        QCOMPARE(r.flex->rows(), 1); // the header alone

        // The register's save now belongs to the first account.
        testkit::scriptedresponder boxes;
        type(r.Text9, "Buy");
        type(r.Text12, "5");
        r.inputsave_click();
        // The box for the ledger copy is off by default, so the empty code field raises no
        // complaint.
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(setup().scalar("SELECT count(*) FROM certitable WHERE cnum = ? AND outmoney = ?", a1,
                                money::fromwhole(5)),
                 1);
        QCOMPARE(r.flex->rows(), 3);
        QVERIFY(r.Text9->text().isEmpty());
        QCOMPARE(r.DTPicker1->taken(), QDate(2024, 5, 6));
    }

    void saveboxiskeptperfamily() {
        zjasancerti2& r = open();
        QVERIFY(!r.Check2->isChecked());
        QVERIFY(!r.Text13->isEnabled());
        QCOMPARE(setup().scalar("SELECT count(*) FROM setupval"), 1); // added
        // Opening the register added the missing settings row with 0, so the choice is stored
        // before anyone has touched the box.
        QCOMPARE(setup().scalar("SELECT s2 FROM setupval"), 0);
        r.Check2->setChecked(true);
        // Ticking opens the code field and the choice of book for input and stores the setting at
        // once, without a save of the register.
        r.Check2_click();
        QVERIFY(r.Text13->isEnabled());
        QVERIFY(r.combojangbu->isEnabled());
        QCOMPARE(setup().scalar("SELECT s2 FROM setupval"), 1);
        r.reject();
        QVERIFY(!forms::loaded<zjasancerti2>());
        // reject unloaded the window, so this is a newly built one and its tick comes from the
        // stored s2.
        zjasancerti2& again = open();
        QVERIFY(again.Check2->isChecked());
        QVERIFY(again.Text13->isEnabled());
        QVERIFY(setup().scalar("SELECT s3 IS NULL FROM setupval") == 1); // the other registers keep theirs
    }

    void savewithaledgercopy() {
        zjasancerti2& r = open();
        r.Check2->setChecked(true);
        r.Check2_click();
        testkit::scriptedresponder boxes;
        type(r.Text9, "It's");
        type(r.Text11, "100");
        const struct {
            const char *code, *message;
        } refused[] = {
            {"", "The entered List Code is wrong!"},
            {"1", "The entered List Code is wrong!"},
            {"  ", "Please fill in the Code List field!"},
            {"1b", "Please fill in the code that is currently being used!"},
        };
        // The cases show how a code is judged: one character or none is wrong, two blanks count as
        // not filled in, and 1b has the right form but no name in the book. After each refusal the
        // focus is back on the code box.
        for (const auto& c : refused) {
            r.Text13->setText(QString::fromLatin1(c.code));
            boxes.expect(QString::fromLatin1(c.message));
            r.inputsave_click();
            QCOMPARE(boxes.lasttext(), QString::fromLatin1(c.message));
            QCOMPARE(r.focusWidget(), static_cast<QWidget*>(r.Text13));
        }
        // A refused code holds back the whole save: the register row is not written without its
        // ledger copy.
        QCOMPARE(setup().scalar("SELECT count(*) FROM certitable"), 0);
        r.Text13->setText("1A");
        r.inputsave_click();
        // An income typed under an expense code becomes a ledger expense, in the book's spelling.
        QCOMPARE(md().jangbuconn.scalar(
                     "SELECT count(*) FROM nayegtable WHERE code = '1a' AND Item = ? AND jichul = ? "
                     "AND suip IS NULL AND iday = '2024-05-06'",
                     QStringLiteral("It's"), money::fromwhole(100)),
                 1);
        // The register keeps the 100 as an income, as typed in Text11. The code decides the side
        // in the account book, the box decides it here.
        QCOMPARE(setup().scalar(
                     "SELECT count(*) FROM certitable WHERE cnum = ? AND inmoney = ? AND outmoney IS NULL "
                     "AND Memo IS NULL",
                     a3, money::fromwhole(100)),
                 1);
        QVERIFY(r.Text13->text().isEmpty());
        QCOMPARE(r.flex->rows(), 3);

        // A lone sign passes while typing but not at save.
        type(r.Text9, "x");
        r.Text12->setText("-");
        boxes.expect(QStringLiteral("Please use numbers only!"));
        r.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please use numbers only!"));
        QCOMPARE(r.focusWidget(), static_cast<QWidget*>(r.Text12));
        QCOMPARE(setup().scalar("SELECT count(*) FROM certitable"), 1);
    }

    void codeboxfollowsintomain() {
        // The main window is loaded before the register, so that its Text4 is there to follow the
        // code box. Clearing has to follow as well as typing.
        gildfern::main& m = forms::get<gildfern::main>();
        zjasancerti2& r = open();
        r.Text13->setText("1");
        QCOMPARE(m.Text4->text(), QStringLiteral("1"));
        r.Text13->clear();
        QCOMPARE(m.Text4->text(), QString());
    }

    void deletesbykeyafterconfirmation() {
        const auto k1 = addtx("certitable", a3, "2024-03-01", money::fromwhole(100), std::nullopt);
        const auto k2 = addtx("certitable", a3, "2024-03-02", std::nullopt, money::fromwhole(30));
        addtx("certitable", a3, "2024-03-03", money::fromwhole(50), std::nullopt);
        zjasancerti2& r = open();
        testkit::scriptedresponder boxes;
        r.flex->setrow(4); // the total row: nothing
        r.flex_delete();
        QCOMPARE(boxes.count(), 0);
        // Row 2 stands for k2, the transaction of 2 March. That the key and not another row was
        // deleted is checked at the end, when k2 is gone and k1 is still there.
        r.flex->setrow(2);
        boxes.expect(QStringLiteral("Are you sure you want to delete number 2?"), msgbox::answer::cancel);
        // Button 1 and flex_delete ask the same question, so one is used for the cancelled try and
        // the other for the confirmed one.
        r.Toolbar2_click(1);
        QCOMPARE(boxes.lasttext(), QStringLiteral("Are you sure you want to delete number 2?"));
        QCOMPARE(boxes.lasttitle(), QStringLiteral("Delete"));
        QCOMPARE(setup().scalar("SELECT count(*) FROM certitable"), 3);
        boxes.expect(QStringLiteral("Are you sure you want to delete number 2?"), msgbox::answer::ok);
        r.flex_delete();
        QCOMPARE(setup().scalar("SELECT count(*) FROM certitable WHERE idx = ?", k2), 0);
        QCOMPARE(setup().scalar("SELECT count(*) FROM certitable WHERE idx = ?", k1), 1);
        QCOMPARE(r.flex->rows(), 4);
        // 100 + 50 = 150, with the total row moved up to row 3.
        QCOMPARE(r.flex->text(3, 5), QStringLiteral("150"));
    }

    void editorrewritestherow() {
        // The fraction matters because moneyformat shows whole numbers: the editor must offer
        // 1234.5 as stored, since a rounded figure could be written back on save.
        const auto k = addtx("certitable", a3, "2024-03-01", *money::parse("1234.5"), std::nullopt);
        zjasancerti2& r = open();
        // transidx gives the key for a register row, and thiseditnum must hold it before the
        // editor is activated.
        r.thiseditnum = r.transidx[1];
        zjasancerti3& e = forms::get<zjasancerti3>();
        e.show();
        e.activation();
        QCOMPARE(e.Text2->text(), QStringLiteral("1234.5"));
        QCOMPARE(e.Text1->text(), QStringLiteral("Pay"));
        testkit::scriptedresponder boxes;
        e.Text2->clear();
        boxes.expect(QStringLiteral("Please enter the deposit or payment field!"));
        e.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please enter the deposit or payment field!"));
        QCOMPARE(e.focusWidget(), static_cast<QWidget*>(e.Text3));
        // With Text2 empty, the amount in Text3 turns the income into an expense: inmoney becomes
        // NULL, outmoney 40, and the register shows -40. The owner in cnum must not change with
        // it.
        e.Text3->setText("40");
        e.DTPicker1->setDate(QDate(2024, 4, 1));
        e.inputsave_click();
        QCOMPARE(setup().scalar(
                     "SELECT count(*) FROM certitable WHERE idx = ? AND inmoney IS NULL AND outmoney = ? "
                     "AND guraday = '2024-04-01' AND cnum = ?",
                     k, money::fromwhole(40), a3),
                 1);
        QCOMPARE(r.flex->text(1, 5), QStringLiteral("-40"));
    }

    void realestateregisterandeditorwording() {
        setup().exec("INSERT INTO realinfo (num, gubun, jasanname, realmoney) VALUES (1, 5, 'Gold', '10')");
        const auto owner = setup().lastid();
        addtx("realtable", owner, "2024-03-01", money::fromwhole(7), std::nullopt);
        // open serves stocks alone, so its steps are repeated here for real estate: fill the
        // overview, select the row, set the key, then activate.
        zjasanfrm& ov = forms::get<zjasanfrm>();
        ov.disview();
        ov.flex5->setrow(1);
        ov.realeditnum = owner;
        zjasanreal2& r = forms::get<zjasanreal2>();
        r.show();
        r.activation();
        QCOMPARE(r.windowTitle(), QStringLiteral("Real-Estate/Others related transaction"));
        QCOMPARE(r.Label9->text(), QStringLiteral("Name of asset:"));
        QCOMPARE(r.Label7->text(), QStringLiteral("Account name:"));
        QCOMPARE(r.Combo1->currentText(), QStringLiteral("Gold"));
        QCOMPARE(r.flex->rows(), 3);

        // Records the request to open the exported file, so the test can count it.
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        boxes.expect(QStringLiteral("Please save your Excel file first, then press OK!"));
        r.Toolbar2_click(3);
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please save your Excel file first, then press OK!"));

        r.thiseditnum = r.transidx[1];
        zjasanreal3& e = forms::get<zjasanreal3>();
        e.show();
        e.activation();
        // The editor has loaded the income of 7, so an amount in Text3 makes two, and a
        // transaction may carry just one.
        e.Text3->setText("1");
        boxes.expect(QStringLiteral("Please enter only one, either Income or Expense field"));
        e.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please enter only one, either Income or Expense field"));
    }

    void emptylistactsonnothingandclosingrefillstheoverview() {
        zjasancerti2& r = open();
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        // Button 1 deletes and button 3 exports; with no transactions all three must return
        // without a box and without opening a file.
        for (int b : {1, 2, 3})
            r.Toolbar2_click(b);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(opener.opened.size(), 0);
        // Added straight to the table, so the loaded overview does not show it yet. Five rows
        // afterwards, the header and four stocks, prove that reject refilled the list.
        addstock("Fourth", 4);
        r.reject();
        QCOMPARE(forms::get<zjasanfrm>().flex3->rows(), 5);
    }
};

QTEST_MAIN(zjasancerti2_test)
#include "zjasancerti2_test.moc"
