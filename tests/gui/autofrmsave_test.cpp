/*
 * Drives the window that lists due recurring entries, both as a book is opened and in its view
 * mode, on a temporary data folder with today fixed at 2024-04-10. A test writes rules into
 * myautoin, queues its checks with whenshown and then calls reopenjangbu or showview, which come
 * back once the window is closed. The checks have to be queued before that call, since nothing
 * after it runs while the window is up. Afterwards the tests read myautode and nayegtable to see
 * what was posted.
 */
#include "app/colours.h"
#include "app/links.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "recurring/gui/autofrmsave.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return dates::fromymd(QString::fromLatin1(ymd));
}
QColor qc(colour c) {
    return QColor(colours::red(c), colours::green(c), colours::blue(c));
}

db::connection& book() {
    return md().jangbuconn;
}

// Runs fn on the due-list window once its modal loop runs; the window is closed afterwards in
// any case, so a failed check cannot leave the test waiting.
void whenshown(std::function<void(autofrmsave&)> fn) {
    // A zero timer fires in the next event loop that runs, here the window's own modal one. fn is
    // copied into the step, but locals it captures by reference are not, so they must outlive the
    // step even when no window appears.
    QTimer::singleShot(0, [fn] {
        if (forms::loaded<autofrmsave>() && forms::get<autofrmsave>().isVisible())
            fn(forms::get<autofrmsave>());
        // Asked again because fn may have closed the window itself, as a click on OK does.
        if (forms::loaded<autofrmsave>() && forms::get<autofrmsave>().isVisible())
            forms::get<autofrmsave>().done(0);
    });
}

QStringList rowtexts(flexgrid* g, int row) {
    QStringList t;
    for (int c = 0; c < g->cols(); ++c)
        t << g->text(row, c);
    return t;
}

} // namespace

class autofrmsave_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    std::int64_t addrule(int autoday, const char* stday, const char* code = "1a",
                         const char* amount = "500000") {
        // A code that begins with 0 is income and fills suip; any other fills jichul, and the
        // column not used stays NULL. "1a" with 500000 gives jichul 500000 and no suip.
        const bool income = code[0] == '0';
        const auto a = money::parse(QString::fromLatin1(amount));
        book().exec(
            "INSERT INTO myautoin (autoday, Item, suip, jichul, code, InputType, stday, endday, bigo) "
            "VALUES (?, 'Monthly rent', ?, ?, ?, 0, ?, ?, 'on the\nlast day')",
            autoday, income ? a : std::nullopt, income ? std::nullopt : a, QString::fromLatin1(code),
            d(stday), d(stday));
        return book().lastid();
    }

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openmaster();
        data->adddefaultbook();
        colours::fillbasecolor();
        // Entry 3 becomes rgb(3, 6, 9), so a label's colour tells which entry of the table it was
        // taken from.
        for (int i = 0; i <= 100; ++i)
            md().usercolor[i] = colours::rgb(i, 2 * i, 3 * i);
        md().moneyformat = QStringLiteral("###,###,###,##0");
        // The fixed day decides which dates are due, and the leap year makes February end on the
        // 29th.
        clock::settoday(d("2024-04-10"));
        md().openfirstjangbu(); // no rules yet: nothing is due
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Rent')");
        wire();
    }
    void cleanup() {
        // The window goes first, while the book it was filled from still exists.
        forms::unload<autofrmsave>();
        clock::reset();
        data.reset();
    }

    void monthlyrentisdueandposted() {
        // Day 31 falls back to the last day of a shorter month: January 31, February 29 and March
        // 31 are due, and 3 times 500,000 gives the total of 1,500,000.
        addrule(31, "2024-01-15");
        bool shown = false;
        whenshown([&](autofrmsave& w) {
            shown = true;
            QCOMPARE(w.windowTitle(), QString("자동입력 내용"));
            QCOMPARE(w.palette().color(QPalette::Window), qc(colours::rgb(129, 193, 49)));
            QCOMPARE(w.Label7->palette().color(QPalette::WindowText), qc(md().usercolor[3]));
            QCOMPARE(w.inputsave->text(), QString("OK"));
            QVERIFY(!w.Picker1->isEnabled());
            QCOMPARE(w.Label7->text(), QString("Data that will be added"));
            // The heading, three entries and the total.
            QCOMPARE(w.flex->rows(), 5);
            // The memo was stored with a line break, which the grid shows as a space.
            QCOMPARE(rowtexts(w.flex, 1), QStringList({"1", "2024-01-31", "Monthly rent", "", "500,000",
                                                       "Rent", "on the last day"}));
            QCOMPARE(w.flex->text(2, 1), QString("2024-02-29"));
            QCOMPARE(w.flex->text(3, 1), QString("2024-03-31"));
            QCOMPARE(rowtexts(w.flex, 4), QStringList({"", "", "Total amount", "0", "1,500,000", "", ""}));
            // April's day 30 is still ahead: listed underneath.
            QCOMPARE(w.flex2->rows(), 3);
            QCOMPARE(w.flex2->text(1, 1), QString("2024-04-30"));
            // Esc is sent to the grid and to the window itself, since either can receive the key.
            QTest::keyClick(w.flex, Qt::Key_Escape);
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isVisible()); // Esc does nothing in add mode
            QTest::mouseClick(w.inputsave, Qt::LeftButton);
            QVERIFY(!w.isVisible());
        });
        md().reopenjangbu(); // the book is opened again: the check runs
        QVERIFY(shown);
        QCOMPARE(book().scalar("SELECT count(*) FROM myautode"), 3);
        QCOMPARE(book().scalar(
                     "SELECT count(*) FROM nayegtable WHERE Item = 'Monthly rent' AND jichul = ? AND "
                     "suip IS NULL AND code = '1a' AND iday IN ('2024-01-31', '2024-02-29', '2024-03-31')",
                     money::fromwhole(500000)),
                 3);

        // Opened again, nothing is due and no list appears.
        shown = false;
        whenshown([&](autofrmsave&) { shown = true; });
        md().reopenjangbu();
        // With no window the queued step is still waiting. It is run here, while the local it
        // captures by reference exists.
        QCoreApplication::processEvents();
        QVERIFY(!shown);
    }

    void poststhestoredamount() {
        addrule(25, "2024-03-01", "0a", "12.75");
        whenshown([](autofrmsave& w) {
            // The money format has no decimals, so 12.75 is listed as 13; the checks after posting
            // need the exact amount in both tables.
            QCOMPARE(w.flex->text(1, 3), QString("13"));
            w.inputsave_click();
        });
        md().reopenjangbu();
        // Counted from March 1, only March 25 has passed by April 10, so one row is posted and the
        // queries need no filter.
        QCOMPARE(book().scalar("SELECT suip FROM nayegtable"), money::parse("12.75")->raw());
        QCOMPARE(book().scalar("SELECT suip FROM myautode"), money::parse("12.75")->raw());
    }

    void afailinginsidethecheckisshownandthebookstaysopen() {
        // The rule is added first, as an argument of the call, and its start is then replaced by a
        // text that is no date.
        book().exec("UPDATE myautoin SET stday = 'soon' WHERE num = ?", addrule(5, "2024-01-01"));
        testkit::scriptedresponder boxes;
        boxes.expect("The pre-registered items could not be checked.");
        bool shown = false;
        whenshown([&](autofrmsave&) { shown = true; });
        md().reopenjangbu(); // no programended: the run goes on
        QVERIFY(!shown);
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lasttext().startsWith("The pre-registered items could not be checked."));
        QVERIFY(md().jangbuconn.isopen());
        QCoreApplication::processEvents(); // the unused window step runs while its flag lives
    }

    void anemptylistisnotshown() {
        // Due on the 5th; the one entry of April is dated after today: the counts differ, but
        // April's month is done.
        const auto n = addrule(5, "2024-04-01");
        book().exec(
            "INSERT INTO myautode (janum, iday, Item, jichul, code) VALUES (?, '2024-04-20', 'x', 1, '1a')",
            n);
        bool shown = false;
        whenshown([&](autofrmsave&) { shown = true; });
        md().reopenjangbu();
        // The check reports something due, yet the window stays away because its list would be
        // empty.
        QVERIFY(up().isautodue());
        QVERIFY(!shown);
        QCoreApplication::processEvents();
    }

    void viewmodeshowsamonthandwritesnothing() {
        const auto n = addrule(31, "2024-01-15");
        // Entries in two different months show that a picked month lists its own and leaves out
        // the other.
        for (const char* day : {"2024-03-31", "2024-02-29"})
            book().exec("INSERT INTO myautode (janum, iday, Item, jichul, code) VALUES (?, ?, 'Monthly "
                        "rent', ?, '1a')",
                        n, d(day), money::fromwhole(500000));
        const auto before = book().scalar("SELECT count(*) FROM myautode");
        bool shown = false;
        whenshown([&](autofrmsave& w) {
            shown = true;
            QCOMPARE(w.palette().color(QPalette::Window), qc(colours::rgb(254, 185, 108)));
            QCOMPARE(w.inputsave->text(), QString("Close"));
            QVERIFY(w.Picker1->isEnabled());
            QCOMPARE(w.Picker1->taken(), d("2024-04-10"));
            QCOMPARE(w.Label7->text(), QString("2024 Apr, Data that will be added"));
            QCOMPARE(w.Label1->text(), QString("2024 Apr, Data that will be added this month"));
            QCOMPARE(w.flex->rows(), 1); // nothing generated in April
            // A new date refills the upper list and Label7, while Label1 and the lower list stay
            // with the month of today.
            w.Picker1->setDate(d("2024-03-02"));
            QCOMPARE(w.Label7->text(), QString("2024 Mar, Data that will be added"));
            QCOMPARE(w.Label1->text(), QString("2024 Apr, Data that will be added this month"));
            QCOMPARE(w.flex->rows(), 3);
            // The entries inserted above carry no memo, so the last column is empty although the
            // rule has one.
            QCOMPARE(rowtexts(w.flex, 1),
                     QStringList({"1", "2024-03-31", "Monthly rent", "", "500,000", "Rent", ""}));
            QCOMPARE(rowtexts(w.flex, 2), QStringList({"", "", "Total amount", "0", "500,000", "", ""}));
            QCOMPARE(w.flex2->text(1, 1), QString("2024-04-30"));
            QTest::keyClick(w.flex, Qt::Key_Escape);
            QVERIFY(!w.isVisible()); // Esc closes the view
        });
        autofrmsave::showview(nullptr);
        QVERIFY(shown);
        QCOMPARE(md().autoviewmode, 1);
        QCOMPARE(book().scalar("SELECT count(*) FROM myautode"), before);
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable"), 0);
    }
};

QTEST_MAIN(autofrmsave_test)
#include "autofrmsave_test.moc"
