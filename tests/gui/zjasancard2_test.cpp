/*
 * Follows card purchases from entry to settlement. A purchase entered in zjasancard2 becomes one
 * cardtable row per quota; the quotas due in the shown month are handed to zjasancard4, where a
 * row gets a bank account and a list code. Saving there sets ispay and writes to banktable in the
 * same database and to nayegtable in the account book. To have a list, the settlement window needs
 * an earlier activation of the purchase window, and settlemode is set before its own. Every test
 * starts with one account, one card and the code 1a, on 10 March 2024.
 */
#include "app/md.h"
#include "assets/gui/zjasancard2.h"
#include "assets/gui/zjasancard4.h"
#include "assets/gui/zjasanfrm.h"
#include "assets/overview.h"
#include "books/listcodes.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {
// Sends key presses, so checks that run on a keystroke run as they do for a user. The box is
// cleared first because keyClicks adds to what is already there.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}
} // namespace

class zjasancard2_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    // Keys of the account and the card that init inserts anew for each test; the tests bind them
    // instead of assuming a number.
    std::int64_t bank = 0, card = 0;

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        md().moneyformat = QStringLiteral("###,###,###,##0");
        clock::settoday(QDate(2024, 3, 10));
        auto& c = md().setupconn;
        c.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES (1, 0, 'B', "
               "'Main', "
               "'K', '1')");
        // Read at once, because the next insert on this connection changes lastid.
        bank = c.lastid();
        // Settling day 14, demand period ending on the 20th of the previous month.
        c.exec("INSERT INTO cardinfo (num, cardoff, cardname, payday, payday1, payday2, payday3, payday4, "
               "accountnum) VALUES (1, 'Issuer', 'Visa', 13, 1, 20, 1, 19, ?)",
               bank);
        card = c.lastid();
        listcodes::namesub(md().jangbuconn, "1a", "Food");
    }
    // The windows go in the reverse of their opening order, and the posted deletes run before
    // data.reset takes the folder away from under them.
    void cleanup() {
        forms::unload<zjasancard4>();
        forms::unload<zjasancard2>();
        forms::unload<zjasanfrm>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
        data.reset();
    }

    void entrylistquotasandsettlement() {
        testkit::scriptedresponder boxes;
        zjasancard2& w = forms::get<zjasancard2>();
        w.activation();
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("Visa"));
        // 10 March lies in the period that ends on 20 March, and that period is settled on the
        // 14th of the next month, hence 14 April. Combo4 shows the month of that date.
        QCOMPARE(w.DTPicker2->taken(), QDate(2024, 4, 14));
        QCOMPARE(w.Combo4->currentText(), QStringLiteral("2024 Apr "));
        QCOMPARE(w.flex->rows(), 1);

        boxes.expect(QStringLiteral("Please enter the item field!"));
        w.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Please enter the item field!"));
        type(w.Text1, QStringLiteral("Shop"));
        type(w.Text2, QStringLiteral("100000"));
        type(w.Text3, QStringLiteral("1000"));
        w.Combo2->setCurrentIndex(3);
        w.inputsave_click();
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM cardtable"), 3);
        QVERIFY(w.Text1->text().isEmpty());
        QCOMPARE(w.Combo2->currentIndex(), 0);
        QCOMPARE(w.flex->rows(), 3);
        // 33,666 is a third of each typed amount in whole numbers, 33,333 + 333. The remainder is
        // taken from the total, 101,000 - 33,666 = 67,334, so nothing is lost to the division.
        QCOMPARE(w.flex->text(1, 6), QStringLiteral("33,666"));
        QCOMPARE(w.flex->text(1, 11), QStringLiteral("67,334"));
        // Of the three quotas one falls in the shown month, April; those of May and June are not
        // counted.
        QCOMPARE(md().settlecount, 1);

        // The quota view of the purchase.
        w.flex->setrow(1);
        w.detail_card();
        // Header, three quotas and the total row. The quotas go month by month from 14 April, so
        // the third is due on 14 June and leaves 0 to settle.
        QCOMPARE(w.flex2->rows(), 5);
        QCOMPARE(w.flex2->text(3, 2), QStringLiteral("24-06-14"));
        QCOMPARE(w.flex2->text(3, 6), QStringLiteral("0"));
        QVERIFY(w.Label12->text().startsWith(QStringLiteral("View Quota num 1")));

        // A hand-picked settling date on the 15th sets every quota on the 15th.
        w.DTPicker2->setDate(QDate(2024, 4, 15));
        type(w.Text1, QStringLiteral("Cafe"));
        type(w.Text2, QStringLiteral("300"));
        w.Combo2->setCurrentIndex(2);
        w.inputsave_click();
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM cardtable WHERE payday IN ('2024-04-15', "
                                       "'2024-05-15')"),
                 2);

        // Settle all: the settlement window lists the handed-over quotas.
        md().settlemode = 2;
        zjasancard4& s = forms::get<zjasancard4>();
        s.activation();
        QCOMPARE(s.flex->rows(), 4); // two quotas and the total row
        s.flex->setrow(1);
        s.bankok_click();
        QCOMPARE(s.flex->text(1, 8), QStringLiteral("Main"));
        s.Text4->setText(QStringLiteral("1"));
        boxes.expect(QStringLiteral("The entered List Code is wrong!"));
        s.jangok_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("The entered List Code is wrong!"));
        s.Text4->setText(QStringLiteral("1a"));
        s.jangok_click();
        QCOMPARE(s.flex->text(1, 10), QStringLiteral("Food"));
        // Row 0 is the header, which leaves flex3 without a selected quota, so flexmove works on
        // the selection in flex. Both lists end up with a header, one quota and a total row.
        s.flex3->setrow(0);
        s.flex->setrow(2);
        s.flexmove();
        QCOMPARE(s.flex3->rows(), 3);
        QCOMPARE(s.flex->rows(), 3);

        // Cancel must leave the tables untouched and the window usable, as the same window saves
        // next.
        boxes.expect(QStringLiteral("Do you want to settle?"), msgbox::answer::cancel);
        s.inputsave_click();
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM cardtable WHERE ispay = 1"), 0);
        boxes.expect(QStringLiteral("Do you want to settle?"), msgbox::answer::ok);
        s.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("Do you want to settle?"));
        // The quota moved to the other list stays unpaid, so one row is settled, with one entry in
        // the bank table and one in the account book.
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM cardtable WHERE ispay = 1"), 1);
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable WHERE banknum = ?", bank), 1);
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM nayegtable WHERE code = '1a'"), 1);
    }

    // A payment with more decimals than the whole-number pattern: the six quotas add up to it, the
    // last "Amount after settlement" is 0 and the total row is the total used.
    void quotadetailaddsupunderthewholepattern() {
        testkit::scriptedresponder boxes;
        zjasancard2& w = forms::get<zjasancard2>();
        w.activation();
        type(w.Text1, QStringLiteral("Sofa"));
        type(w.Text2, QStringLiteral("2500000.02"));
        type(w.Text3, QStringLiteral("19503"));
        w.Combo2->setCurrentIndex(6);
        w.inputsave_click();
        w.flex->setrow(1);
        w.detail_card();
        QCOMPARE(w.flex2->rows(), 8);
        // The figure fits two amounts divided and rounded apart: 2,500,000.02 / 6 = 416,666.67
        // shows as 416,667 and 19,503 / 6 = 3,250.5 as 3,251, together 419,918. Six times that is
        // 2,519,508, five more than the total, so the six rows cannot all repeat it and still end
        // at 0.
        QCOMPARE(w.flex2->text(1, 5), QStringLiteral("419,918"));
        QCOMPARE(w.flex2->text(6, 6), QStringLiteral("0"));
        QCOMPARE(w.flex2->text(7, 5), QStringLiteral("2,519,503"));
        QVERIFY(w.Label12->text().endsWith(QStringLiteral("Total amount used: 2,519,503")));
        // Compared in raw units, which shows that the decimals hidden by the pattern are kept in
        // the table.
        QCOMPARE(md().setupconn.scalar("SELECT sum(usemoney) + sum(susum) FROM cardtable"),
                 money::parse(QStringLiteral("2519503.02"))->raw());
    }

    void settlementwindowlabels() {
        md().settlemode = 2;
        zjasancard4& s = forms::get<zjasancard4>();
        const struct {
            const char *name, *text;
        } labels[] = {
            {"Label1", "To be settled list"},
            {"Label2", "Date:"},
            {"Label3", "Not to be settled list"},
            {"Label4", "To move selection between settled and non settled, use delete or double click."},
            {"Label7", "Account book:"},
            {"Label8", "Code:"},
            {"Label9", "Account name:"}};
        // Labels are looked up by object name, so renaming one in the window breaks this test too.
        // QVERIFY2 leaves the test on a missing label, before the pointer is used.
        for (const auto& l : labels) {
            const QLabel* found = s.findChild<QLabel*>(QLatin1String(l.name));
            QVERIFY2(found, l.name);
            QCOMPARE(found->text(), QLatin1String(l.text));
        }
    }

    void fractionalquotasandacapitalcode() {
        testkit::scriptedresponder boxes;
        auto& c = md().setupconn;
        // Quotas of 10.5 and 0.4 (one purchase of 10.9), and two purchases of 10.4, all due in April.
        auto quota = [&](const char* amount, const char* total, const char* payday, std::int64_t halnum) {
            c.exec("INSERT INTO cardtable (cardnum, cardday, halbu, Item, usemoney, totalm, ispay, payday, "
                   "halnum, whatnum) VALUES (?, '2024-03-05', ?, 'Shop', ?, ?, 0, ?, ?, NULL)",
                   card, halnum < 0 ? 0 : 2, *money::parse(QString::fromLatin1(amount)),
                   *money::parse(QString::fromLatin1(total)), QString::fromLatin1(payday), halnum);
            const auto k = c.lastid();
            // A single payment and a first quota carry their own key in halnum, and that key
            // exists only after the insert, hence the second statement.
            if (halnum <= 0) c.exec("UPDATE cardtable SET halnum = ? WHERE idx = ?", k, k);
            return k;
        };
        const auto first = quota("10.5", "10.9", "2024-04-14", 0);
        quota("0.4", "10.9", "2024-04-20", first);
        quota("10.4", "10.4", "2024-04-14", -1);
        quota("10.4", "10.4", "2024-04-15", -1);
        const money all = *money::parse(QStringLiteral("31.7"));
        QCOMPARE(assets::readoverview(c, md().moneyformat, clock::today()).cardcheck, all);

        zjasancard2& w = forms::get<zjasancard2>();
        w.activation();
        // Header, three purchases and the total row: the quotas of 10.5 and 0.4 share a halnum and
        // are listed as one purchase of 10.9. The settlement window below lists them one by one
        // and so has six rows.
        QCOMPARE(w.flex->rows(), 5);
        QCOMPARE(w.flex->text(4, 4), QStringLiteral("32")); // 31.7 stored; the shown 11 + 10 + 10 is 31

        md().settlemode = 2;
        zjasancard4& s = forms::get<zjasancard4>();
        s.activation();
        QCOMPARE(s.flex->rows(), 6);
        for (int r = 1; r <= 4; ++r) {
            s.flex->setrow(r);
            s.bankok_click();
            s.Text4->setText(QStringLiteral("1A"));
            s.jangok_click();
            QCOMPARE(s.flex->text(r, 9), QStringLiteral("1a"));
        }
        boxes.expect(QStringLiteral("Do you want to settle?"), msgbox::answer::ok);
        s.inputsave_click();

        // Both files hold the stored amounts and the book's spelling of the code.
        QCOMPARE(c.scalar("SELECT count(*) FROM cardtable WHERE ispay = 1"), 4);
        // Amounts rounded for display, 11 + 0 + 10 + 10, would add up to 31 here instead of the
        // stored 31.7.
        QCOMPARE(c.scalar("SELECT sum(outmoney) FROM banktable WHERE banknum = ?", bank), all.raw());
        QCOMPARE(c.scalar("SELECT count(*) FROM banktable WHERE outmoney IN (?, ?)",
                          *money::parse(QStringLiteral("10.5")), *money::parse(QStringLiteral("0.4"))),
                 2);
        auto& b = md().jangbuconn;
        QCOMPARE(b.scalar("SELECT sum(jichul) FROM nayegtable WHERE code = '1a'"), all.raw());
        // COLLATE BINARY makes the compare tell capitals from small letters whatever the column's
        // own rule is, so an entry stored as 1A would not be counted.
        QCOMPARE(b.scalar("SELECT count(*) FROM nayegtable WHERE code = '1a' COLLATE BINARY"), 4);
        QVERIFY(assets::readoverview(c, md().moneyformat, clock::today()).cardcheck.iszero());
    }

    void aquotasettledmeanwhileisnotsettledagain() {
        testkit::scriptedresponder boxes;
        auto& c = md().setupconn;
        for (const char* payday : {"2024-04-14", "2024-04-15"}) {
            c.exec("INSERT INTO cardtable (cardnum, cardday, halbu, Item, usemoney, totalm, ispay, payday, "
                   "halnum) VALUES (?, '2024-03-05', 0, 'Shop', 100000000, 100000000, 0, ?, 0)",
                   card, QString::fromLatin1(payday));
            c.exec("UPDATE cardtable SET halnum = idx WHERE idx = ?", c.lastid());
        }
        zjasancard2& w = forms::get<zjasancard2>();
        w.activation();
        md().settlemode = 2;
        zjasancard4& s = forms::get<zjasancard4>();
        s.activation();
        QCOMPARE(s.flex->rows(), 4);
        for (int r = 1; r <= 2; ++r) {
            s.flex->setrow(r);
            s.bankok_click();
        }
        {
            // Settled meanwhile through another connection to the same file.
            db::connection other;
            // The inner block ends before the save, so this second connection is closed by then
            // and holds no lock on the file.
            other.open(c.path(), md().databasekey());
            other.exec("UPDATE cardtable SET ispay = 1 WHERE payday = '2024-04-15'");
        }
        // Two boxes in a row: the question is answered with OK, then the save finds the stale
        // quota and reports it.
        boxes.expect(QStringLiteral("Do you want to settle?"), msgbox::answer::ok)
            .expect(QStringLiteral("has been settled or deleted in the meantime"));
        s.inputsave_click();
        QCOMPARE(boxes.texts(), QStringList({"Do you want to settle?",
                                             "The quota in row 2 (Shop, 24-04-15) has been settled or "
                                             "deleted in the meantime. Nothing was settled."}));
        // The one paid row is the one set through the other connection. The first quota was still
        // open, yet it is not settled either: a stale row stops the whole list.
        QCOMPARE(c.scalar("SELECT count(*) FROM cardtable WHERE ispay = 1"), 1);
        QCOMPARE(c.scalar("SELECT count(*) FROM banktable"), 0);
        // The window stays with its list, on the stale row, to set it aside.
        QVERIFY(forms::loaded<zjasancard4>());
        QCOMPARE(s.flex->row(), 2);
        QCOMPARE(s.flex->text(1, 8), QStringLiteral("Main"));
    }

    void deleteandsettledquota() {
        testkit::scriptedresponder boxes;
        zjasancard2& w = forms::get<zjasancard2>();
        w.activation();
        type(w.Text1, QStringLiteral("Shop"));
        type(w.Text2, QStringLiteral("500"));
        w.inputsave_click();
        QCOMPARE(w.flex->text(1, 9), QStringLiteral("Full payment"));
        w.flex->setrow(1);
        w.detail_card();
        QVERIFY(w.Label12->text().startsWith(QStringLiteral("View transaction num 1")));
        md().setupconn.exec("UPDATE cardtable SET ispay = 1");
        // The row was marked as paid directly in the table, so the detail is loaded again to give
        // flex2 the new state.
        w.detail_card();
        w.flex2->setrow(1);
        boxes.expect(QStringLiteral("Settlement already complete!"));
        w.Toolbar1_click(1);
        QCOMPARE(boxes.lasttext(), QStringLiteral("Settlement already complete!"));
        w.Combo3->setCurrentIndex(1);
        w.Combo3_click();
        QVERIFY(!w.Command1->isEnabled());
        w.flex->setrow(1);
        boxes.expect(QStringLiteral("Are you sure you want to delete number 1?"), msgbox::answer::ok);
        // Settlement barred the Toolbar1 action on a single quota above, but it does not bar
        // deleting the whole purchase.
        w.Toolbar2_click(1);
        QCOMPARE(boxes.lasttext(), QStringLiteral("Are you sure you want to delete number 1?"));
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM cardtable"), 0);
        QCOMPARE(w.flex->rows(), 1);
        boxes.expect(QStringLiteral("No data to settle!"));
        // Called directly although the button was disabled above, so the method's own check for an
        // empty list is what answers.
        w.Command1_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("No data to settle!"));
    }
};

QTEST_MAIN(zjasancard2_test)
#include "zjasancard2_test.moc"
