#include "app/colours.h"
#include "app/datafiles.h"
#include "app/gui/backupmenu.h"
#include "app/gui/endbackup.h"
#include "books/gui/codeviewfrm.h"
#include "ledger/gui/editfrm.h"
#include "ledger/ledgergrid.h"
#include "ledger/ledgerlist.h"
#include "ledger/listing.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/filekeys.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"
#include "support/scripteddialogs.h"
#include "whenmodal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <optional>

using namespace gildfern;
using gildfern::main;

namespace {

// A data folder whose default book has the codes 0a Salary, 1a Food, 2a Rent and the options
// "List Code Menu" off and "Input Order" as given.
struct session {
    testkit::datafolder data;
    testkit::scriptedresponder boxes;

    explicit session(int inputorder = 1) {
        clock::settoday(QDate(2000, 5, 10));
        data.openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living'), ('2', 'Home')");
        book().exec(
            "INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Food'), ('1b', 'Drinks'), "
            "('2a', 'Rent')");
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, ?)", inputorder);
    }
    ~session() {
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
    }
    static db::connection& book() { return md().jangbuconn; }
    static void add(const char* day, const char* item, std::int64_t suip, std::int64_t jichul,
                    const char* code) {
        book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                    QDate::fromString(day, Qt::ISODate), item,
                    suip ? std::optional<money>(money::fromwhole(suip)) : std::nullopt,
                    jichul ? std::optional<money>(money::fromwhole(jichul)) : std::nullopt, code);
    }
    main& open() {
        main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        [&] { QVERIFY(QTest::qWaitForWindowActive(&m)); }();
        return m;
    }
};

// Chooses book i in the combo as a user does, through its list.
void choosebook(main& m, int i) {
    m.combojangbu->showPopup();
    QAbstractItemView* list = m.combojangbu->view();
    list->setCurrentIndex(list->model()->index(i, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

// Everything the grid, the totals strip and the status bar show, with the row keys.
QStringList shown(main& m) {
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

QStringList column(const flexgrid* g, int col) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        l << g->text(r, col);
    return l;
}

// Picks a sub code in the list-code picker.
void pick(const QString& group) {
    whenmodal<codeviewfrm>([group](codeviewfrm& p) {
        p.editbigcode = group;
        p.smallcode();
        p.flex2->setrow(1);
        p.returnv();
    });
}

// The control that has (or, while another window is active, will get back) the focus.
QString focused() {
    QWidget* w = forms::get<gildfern::main>().focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace

class maintest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void saveroad_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("focus");
        QTest::newRow("1 item") << " "
                                << ""
                                << "5"
                                << "1a"
                                << "Please fill in the Item field!"
                                << "Text1";
        QTest::newRow("2 no amount") << "Lunch"
                                     << ""
                                     << ""
                                     << "1a"
                                     << "Please fill in the Income or the Expense field!"
                                     << "Text3";
        QTest::newRow("3 both") << "Lunch"
                                << "5"
                                << "5"
                                << "1a"
                                << "Please fill in one of the following fields : Income, Expense!"
                                << "Text3";
        QTest::newRow("4 one char") << "Lunch"
                                    << ""
                                    << "5"
                                    << "1"
                                    << "The entered List Code is wrong!"
                                    << "Text4";
        QTest::newRow("5 blanks") << "Lunch"
                                  << ""
                                  << "5"
                                  << "  "
                                  << "Please fill in the Code List field!"
                                  << "Text4";
        QTest::newRow("6 not in use")
            << "Lunch"
            << ""
            << "5"
            << "1z"
            << "Please fill in the Code List that is currently being used on the field!"
            << "Text4";
        QTest::newRow("7 income code") << "Pay"
                                       << ""
                                       << "5"
                                       << "0a"
                                       << "The entered or selected Code List is an Income. Please enter the "
                                          "Code List on the Income field."
                                       << "Text3";
        QTest::newRow("8 expense code") << "Lunch"
                                        << "5"
                                        << ""
                                        << "1a"
                                        << "The entered or selected Code List is an Expense. Please enter "
                                           "the Code List on the Expense field."
                                        << "Text2";
        QTest::newRow("lone sign") << "Lunch"
                                   << ""
                                   << "-"
                                   << "1a"
                                   << "Please use numbers only!"
                                   << "Text3";
        QTest::newRow("saved") << "Lunch"
                               << ""
                               << "50"
                               << "1a"
                               << ""
                               << "Text1";
    }
    void saveroad() {
        QFETCH(QString, item);
        QFETCH(QString, income);
        QFETCH(QString, expense);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        session s;
        main& m = s.open();
        m.Text1->setText(item);
        m.Text2->setText(income);
        m.Text3->setText(expense);
        m.Text4->setText(code);
        if (!message.isEmpty()) s.boxes.expect(message);
        QTest::keyClick(m.Check1, Qt::Key_F5); // F5 saves wherever the focus is
        QCOMPARE(focused(), focus);
        const auto stored = session::book().scalar("SELECT count(*) FROM nayegtable");
        if (!message.isEmpty()) {
            QCOMPARE(s.boxes.lasttext(), message);
            QCOMPARE(s.boxes.lasttitle(), QString("Gildfern"));
            QCOMPARE(stored, 0);
            QCOMPARE(m.Text1->text(), item); // a failed check changes nothing but the focus
            return;
        }
        QCOMPARE(s.boxes.count(), 0);
        QCOMPARE(stored, 1);
        for (QLineEdit* t : {m.Text1, m.Text2, m.Text3, m.Text4})
            QVERIFY(t->text().isEmpty());
        QCOMPARE(m.flex->rows(), 2);
        QCOMPARE(m.flex->text(1, 2), QString("Lunch"));
        QCOMPARE(m.flex->text(1, 5), QString("-50"));
        QCOMPARE(m.flex2->text(0, 1), QString("Group List"));
        QCOMPARE(m.SBarpanel1->text(), QString("         2000-05-10      Income : 0     Expense : 50"));
    }

    // Income 1000 and expense 300 in all; from the start date: expense 50, income 200, expense 50.
    void balancesinbothorders() {
        session s;
        session::add("2000-04-01", "old in", 800, 0, "0a");
        session::add("2000-04-02", "old out", 0, 200, "1a");
        session::add("2000-05-01", "third", 0, 50, "1a");
        session::add("2000-05-02", "second", 200, 0, "0a");
        session::add("2000-05-03", "newest", 0, 50, "9z"); // no sub list: listed, empty name
        main& m = s.open();
        QCOMPARE(column(m.flex, 5), QStringList({"700", "750", "550"}));
        QCOMPARE(column(m.flex, 6), QStringList({"", "Salary", "Food"}));
        QTest::mouseClick(m.Check1, Qt::LeftButton);
        QCOMPARE(column(m.flex, 5), QStringList({"550", "750", "700"}));
        QCOMPARE(column(m.flex, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(column(m.flex, 2), QStringList({"third", "second", "newest"}));
        QCOMPARE(m.mainidx.size(), size_t(4));
        QCOMPARE(m.mainidx[3], m.listed()[2].idx);
        QCOMPARE(m.yeartext3->text(), QString("700"));
        db::statement order = md().masterconn.query("SELECT readok FROM iljungt WHERE Memo = 'mainorder'");
        QVERIFY(order.next());
        QCOMPARE(order.text(0), QString("0")); // sort unticked, no decimals
    }

    // The grid makes its texts as it draws; each must be what the whole list's texts are, in
    // both orders, with and without decimals, for named and orphaned codes alike.
    void drawntextsmatchthelist() {
        session s;
        session::book().exec("INSERT INTO codesub (code, CodeName) VALUES ('3c', NULL), ('3C', 'Gifts')");
        session::book().exec(
            "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES ('2000-04-30', 'before', 7, "
            "NULL, "
            "'0a'), ('2000-05-01', 'cents', 123456, NULL, '0A'), ('2000-05-01', 'orphan', NULL, 20050, "
            "'9z'), "
            "('2000-05-02', 'no code', NULL, 5, NULL), ('2000-05-03', 'gift', NULL, 1234567, '3c'), "
            "('2000-05-03', 'lunch', NULL, 99999, '1a')");
        main& m = s.open();
        m.DTPicker2->setDate(QDate(2000, 5, 1));
        for (bool newestfirst : {false, true})
            for (bool point : {false, true}) {
                if (m.Check1->isChecked() != newestfirst) QTest::mouseClick(m.Check1, Qt::LeftButton);
                if (m.Check2->isChecked() != point) QTest::mouseClick(m.Check2, Qt::LeftButton);
                const QDate from = m.DTPicker2->taken();
                const auto rows = ledger::readrows(
                    session::book(), from, ledger::readtotals(session::book(), from).balance(), newestfirst);
                QCOMPARE(int(rows.size()), 5);
                QCOMPARE(m.flex->rows(), 6);
                const QString fmt = md().moneyformat;
                md().moneyformat = ledger::moneypattern(!point); // the texts keep the pattern of the fill
                for (int r = 1; r <= 5; ++r) {
                    const QStringList want = ledger::celltexts(rows[r - 1], r, fmt);
                    for (int c = 0; c < ledger::gridcols; ++c) {
                        QCOMPARE(m.flex->text(r, c), want[c]);
                        QCOMPARE(m.flex->model()->index(r - 1, c).data().toString(), want[c]);
                    }
                }
                md().moneyformat = fmt;
            }
        QCOMPARE(column(m.flex, 6), QStringList({"Food", "Gifts", "", "", "Salary"}));
        QCOMPARE(column(m.flex, 3), QStringList({"", "", "", "", "12.35"}));
        QCOMPARE(column(m.flex, 5), QStringList({"-123.12", "-113.12", "10.34", "10.34", "12.35"}));
    }

    void datebands() {
        session s;
        for (const char* d : {"2000-05-01", "2000-05-02", "2000-05-03", "2000-05-03"})
            session::add(d, "x", 0, 1, "1a");
        main& m = s.open();
        const quint32 band = md().usercolor[12], plain = m.flex->backcolor();
        QVERIFY(band != plain);
        for (int r = 1; r <= 4; ++r)
            for (int c = 1; c <= 6; ++c)
                QCOMPARE(m.flex->cellbackcolor(r, c), r == 3 ? band : plain);
        QVERIFY(m.flex->cellbackcolor(3, 0) != band);
    }

    // A save and a move of the start date change the list in place; it shows what a whole fill
    // shows: rows, numbers, balances, bands, keys, totals and the status bar.
    void savesandmovesshowthefreshlist() {
        session s;
        for (const char* d : {"2000-03-31", "2000-04-02", "2000-04-02", "2000-04-05", "2000-05-01"})
            session::add(d, "x", 0, 7, "1a");
        main& m = s.open();
        m.DTPicker2->setDate(QDate(2000, 4, 1));
        const struct {
            QDate day;
            const char *income, *expense, *code;
        } saves[] = {{QDate(2000, 5, 3), "100", "", "0a"},
                     {QDate(2000, 4, 2), "", "5", "1a"},
                     {QDate(2000, 4, 3), "", "6", "2a"},
                     {QDate(2000, 3, 1), "9", "", "0a"}};
        for (bool newestfirst : {true, false}) {
            if (m.Check1->isChecked() != newestfirst) QTest::mouseClick(m.Check1, Qt::LeftButton);
            for (const auto& v : saves) {
                m.DTPicker1->setDate(v.day);
                m.Text1->setText("saved");
                m.Text2->setText(v.income);
                m.Text3->setText(v.expense);
                m.Text4->setText(v.code);
                m.inputsave_click();                  // F5
                QCOMPARE(m.Text1->text(), QString()); // saved
                const QStringList after = shown(m);
                m.displaygrid();
                QCOMPARE(after, shown(m));
            }
            for (const QDate& d : {QDate(2000, 4, 3), QDate(2000, 4, 1), QDate(2000, 3, 1), QDate(2000, 6, 1),
                                   QDate(2000, 4, 2)}) {
                m.DTPicker2->setDate(d);
                const QStringList after = shown(m);
                m.displaygrid();
                QCOMPARE(after, shown(m));
            }
        }
    }

    // A save the list cannot simply add (another program wrote the book since it was read) has the
    // list filled again beside the window, however short it is; the entry shows once it is taken.
    void asaveafteranotherswritefillsbesidethewindow() {
        session s;
        session::add("2000-05-10", "Lunch", 0, 30, "1a");
        main& m = s.open();
        QTRY_VERIFY(!m.listpending());
        session::book().exec("UPDATE nayegtable SET Item = 'Dinner'");
        const std::uint64_t here = ledger::listing::fillsonthisthread();
        m.DTPicker1->setDate(QDate(2000, 5, 11));
        m.Text1->setText("Tea");
        m.Text3->setText("5");
        m.Text4->setText("1a");
        m.inputsave_click(); // F5
        QCOMPARE(m.Text1->text(), QString());
        QTRY_COMPARE(m.flex->rows(), 3);
        QCOMPARE(ledger::listing::fillsonthisthread(), here);
        const QStringList after = shown(m);
        QVERIFY(after.join(' ').contains("Dinner"));
        m.displaygrid();
        QCOMPARE(after, shown(m));
    }

    void deleteandcancel() {
        session s;
        session::add("2000-05-10", "Lunch", 0, 30, "1a");
        main& m = s.open();
        QCOMPARE(m.SBarpanel1->text(), QString("         2000-05-10      Income : 0     Expense : 30"));
        m.flex->setFocus();
        m.flex->setrow(1);
        s.boxes.expect("Are you sure you want to delete?", msgbox::answer::cancel);
        QTest::keyClick(m.flex, Qt::Key_Delete);
        QCOMPARE(s.boxes.lasttext(),
                 QString("Num:1\n\nDate:2000-05-10\n\nItem:Lunch\n\nAre you sure you want to delete?"));
        QCOMPARE(s.boxes.lasttitle(), QString("Delete"));
        QCOMPARE(session::book().scalar("SELECT count(*) FROM nayegtable"), 1);
        s.boxes.expect("Are you sure you want to delete?", msgbox::answer::ok);
        m.Toolbar2->actions().at(0)->trigger();
        QCOMPARE(session::book().scalar("SELECT count(*) FROM nayegtable"), 0);
        // The list is filled again beside the window and taken a moment later.
        QTRY_COMPARE(m.flex->rows(), 1);
        QVERIFY(m.mainidx.size() <= 1);
        // The status bar follows also when nothing is listed any more.
        QTRY_COMPARE(m.SBarpanel1->text(), QString("         2000-05-10      Income : 0     Expense : 0"));
        const int shown = s.boxes.count();
        QTest::keyClick(m.flex, Qt::Key_Delete); // no data row: nothing asked
        QCOMPARE(s.boxes.count(), shown);
    }

    void totalsrollintojanuary() {
        session s;
        session::add("2000-11-30", "a", 1, 0, "0a");
        session::add("2000-12-01", "b", 10, 0, "0a");
        session::add("2000-12-31", "c", 0, 100, "1a");
        session::add("2001-01-01", "d", 1000, 0, "0a");
        main& m = s.open();
        m.DTPicker2->setDate(QDate(2000, 12, 15));
        QCOMPARE(m.Label9->text(), QString("This Month(Dec 2000) "));
        QCOMPARE(m.yeartext1->text(), QString("10"));
        QCOMPARE(m.yeartext2->text(), QString("100"));
        QCOMPARE(m.yeartext3->text(), QString("911"));
        QCOMPARE(column(m.flex, 1), QStringList({"2001-01-01", "2000-12-31"}));
        m.DTPicker1->setDate(QDate(2000, 12, 31));
        QCOMPARE(m.SBarpanel1->text(), QString("         2000-12-31      Income : 0     Expense : 100"));
    }

    void optionspersist() {
        session s;
        session::add("2000-05-10", "x", 0, 5, "1a");
        {
            main& m = s.open();
            QCOMPARE(m.windowTitle(), QString("Gildfern Ver3.6"));
            QVERIFY(m.Text1->y() < m.Text4->y());
            QTest::mouseClick(m.Check2, Qt::LeftButton);
            QCOMPARE(m.flex->text(1, 4), QString("5.00"));
            QTest::mouseClick(m.Check3, Qt::LeftButton);
            QTest::mouseClick(m.Check4, Qt::LeftButton);
            QCOMPARE(md().inputorder, 0);
            QTRY_VERIFY(m.Text4->y() < m.Text1->y());
            s.boxes.expectinput("Enter the new name of the program!", "Home budget");
            m.programnamech->trigger();
            QCOMPARE(m.windowTitle(), QString("Home budget Ver3.6"));
        }
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        md().moneyformat.clear();
        main& m = s.open();
        QVERIFY(m.Check1->isChecked());
        QVERIFY(m.Check2->isChecked());
        QVERIFY(m.Check3->isChecked());
        QVERIFY(!m.Check4->isChecked());
        QCOMPARE(md().autocodeview, 1);
        QCOMPARE(md().moneyformat, QString("###,###,###,##0.00"));
        QCOMPARE(m.windowTitle(), QString("Home budget Ver3.6"));
    }

    void enterchain_data() {
        QTest::addColumn<int>("inputorder");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("item first") << 1 << ""
                                    << "Text1" << QStringList({"Text2", "Text3", "Text4", "inputsave"});
        QTest::newRow("code first, income")
            << 0 << "0a"
            << "Text4" << QStringList({"Text2", "Text3", "Text1", "inputsave"});
        QTest::newRow("code first, empty") << 0 << ""
                                           << "Text4" << QStringList({"Text2"});
        QTest::newRow("code first, expense") << 0 << "1a"
                                             << "Text4" << QStringList({"Text3", "Text1", "inputsave"});
    }
    void enterchain() {
        QFETCH(int, inputorder);
        QFETCH(QString, code);
        QFETCH(QString, start);
        QFETCH(QStringList, path);
        session s(inputorder);
        main& m = s.open();
        m.Text1->setText("Lunch");
        m.Text3->setText("7");
        m.Text4->setText(code);
        m.findChild<QWidget*>(start)->setFocus();
        for (const QString& next : path) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(focused(), next);
        }
        if (code == "1a" && inputorder == 1) { // Enter on the button saves
            QTest::keyClick(m.inputsave, Qt::Key_Return);
            QCOMPARE(session::book().scalar("SELECT count(*) FROM nayegtable"), 1);
        }
    }

    void codelistfollowsthecodebox() {
        session s;
        main& m = s.open();
        QCOMPARE(column(m.flex2, 0), QStringList({"0", "1", "2"}));
        QCOMPARE(column(m.flex2, 1), QStringList({"Income", "Living", "Home"}));
        m.flex2->setrow(2);
        m.flex2_click();
        QCOMPARE(m.Text4->text(), QString("1"));
        QCOMPARE(m.flex2->text(0, 1), QString("Sub List"));
        QCOMPARE(column(m.flex2, 0), QStringList({"1a", "1b"}));
        m.flex2->setrow(2);
        m.flex2_click();
        QCOMPARE(m.Text4->text(), QString("1b"));
        QCOMPARE(column(m.flex2, 0), QStringList({"1b"}));
        m.Text4->setText("9");
        QCOMPARE(m.flex2->rows(), 1);
        QTest::keyClick(m.Text1, Qt::Key_F4);
        QCOMPARE(focused(), QString("Text4"));
        QVERIFY(m.Text4->hasSelectedText());
    }

    // F7: the code box is emptied, the picker writes the code, and the focus stays on the save
    // button, so Enter saves.
    void pickerfromf7() {
        session s;
        main& m = s.open();
        m.Text1->setText("Lunch");
        m.Text3->setText("12");
        m.Text4->setText("2");
        pick("1");
        QTest::keyClick(m.Text1, Qt::Key_F7);
        QCOMPARE(m.Text4->text(), QString("1a"));
        QCOMPARE(md().skipfocus, 0);
        QCOMPARE(focused(), QString("inputsave"));
        QCOMPARE(m.flex2->text(0, 1), QString("Group List")); // the activation lists the groups again
        QTest::keyClick(m.inputsave, Qt::Key_Return);
        QCOMPARE(session::book().scalar("SELECT count(*) FROM nayegtable WHERE code = '1a'"), 1);
    }

    // "List Code Menu" ticked, "Input Order" unticked: the code box opens the picker when it gets
    // the focus, and after the pick the focus goes to the box of the code's kind.
    void pickerfromcodebox() {
        session s(0);
        md().setupconn.exec("UPDATE setupval SET s6 = 1");
        main& m = s.open();
        pick("0");
        m.Text4->setFocus();
        QTRY_COMPARE(m.Text4->text(), QString("0a"));
        QTRY_COMPARE(focused(), QString("Text2"));
        QCOMPARE(m.codepicked, 0);
    }

    void enteropenstheeditor() {
        session s;
        session::add("2000-05-09", "Bus", 0, 3, "1a");
        main& m = s.open();
        QString loaded;
        whenmodal<editfrm>([&loaded](editfrm& e) {
            loaded = e.Text1->text();
            e.reject();
        });
        m.flex->setFocus();
        QTest::keyClick(m.flex, Qt::Key_Return);
        QCOMPARE(loaded, QString("Bus"));
        QCOMPARE(md().editfrmmode, 1);
        QCOMPARE(m.editfrmnum, m.mainidx[1]);
    }

    void bookswitchemptiestheboxes() {
        session s;
        session::add("2000-05-10", "in sample", 0, 5, "1a");
        QVERIFY(QFile::copy(datafiles::templatefile(s.data.folder()),
                            datafiles::bookfile(s.data.folder(), "master2")));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Travel', 'master2', 2)");
        main& m = s.open();
        QCOMPARE(m.combojangbu->count(), 2);
        m.Text1->setText("half typed");
        // The listed books' keys were derived in the background: the switch derives none.
        m.waitkeys();
        const std::uint64_t served = db::filekeys::opens();
        choosebook(m, 1);
        QVERIFY(db::filekeys::opens() > served);
        QCOMPARE(md().jangbuindex, 1);
        QCOMPARE(md().jangbuname, QString("Travel"));
        QCOMPARE(m.flex->rows(), 1);
        QVERIFY(m.Text1->text().isEmpty());
        QCOMPARE(m.flex2->rows(), 1); // a new book has no named group yet
        m.jangbuviewcombo();          // keeps the position and reopens that book
        QCOMPARE(m.combojangbu->currentIndex(), 1);
        m.jangbuviewcombo2();
        QCOMPARE(m.combojangbu->currentIndex(), 0);
        QCOMPARE(m.flex->text(1, 2), QString("in sample"));
    }

    // A switch to a book another program holds locked says so and leaves the user in the book
    // they were in: the combo names it again, its rows and totals as before, the typed text kept.
    // Once the lock is gone the switch goes through.
    void switchtoalockedbookstays() {
        session s;
        session::add("2000-05-10", "in sample", 0, 5, "1a");
        session::add("2000-05-09", "wage", 70, 0, "0a");
        const QString travel = datafiles::bookfile(s.data.folder(), "master2");
        QVERIFY(QFile::copy(datafiles::templatefile(s.data.folder()), travel));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Travel', 'master2', 2)");
        main& m = s.open();
        m.DTPicker2->setDate(QDate(2000, 1, 1));
        m.finishpending();
        m.Text1->setText("half typed");
        m.Text4->setText("1a");
        const QStringList before = shown(m);
        QCOMPARE(m.flex->rows(), 3);
        {
            const testkit::shortbusy quick;
            const testkit::lockholder held(travel, s.data.key(), testkit::lockholder::kind::all);
            s.boxes.expect("The account book [Travel] could not be opened.");
            choosebook(m, 1);
            QCOMPARE(s.boxes.count(), 1);
            QVERIFY(s.boxes.texts().constFirst().contains("The account book [Sample] stays open."));
            QVERIFY(md().jangbuconn.isopen());
            QCOMPARE(QFileInfo(md().jangbuconn.path()).fileName(),
                     QFileInfo(datafiles::bookfile(s.data.folder(), "master")).fileName());
            QCOMPARE(md().jangbuindex, 0);
            QCOMPARE(md().jangbuname, QString("Sample"));
            QCOMPARE(m.combojangbu->currentIndex(), 0);
            m.finishpending();
            QCOMPARE(shown(m), before);
            QCOMPARE(m.Text1->text(), QString("half typed"));
            // The code box has its code back, and the code list beside it that code's list.
            QCOMPARE(m.Text4->text(), QString("1a"));
            QCOMPARE(m.flex2->text(0, 1), QString("Sub List"));
            QCOMPARE(column(m.flex2, 0), QStringList{"1a"});
        }
        choosebook(m, 1);
        QCOMPARE(s.boxes.count(), 1);
        QCOMPARE(md().jangbuindex, 1);
        QCOMPARE(md().jangbuname, QString("Travel"));
        QCOMPARE(m.flex->rows(), 1);
    }

    // The open book's file removed or replaced under the program, then a switch: the switch says
    // that the file is gone and what to do, and the run's copy stays where the backup takes it;
    // the backup made after it holds the book, as the run had it, and says so. A switch away from
    // a book whose file is there says nothing.
    void switchfromabookwhosefilewent_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("removed") << "removed";
        QTest::newRow("replaced") << "replaced";
        QTest::newRow("nothing") << "nothing";
    }
    void switchfromabookwhosefilewent() {
        QFETCH(QString, meanwhile);
        session s;
        testkit::scripteddialogs dialogs;
        QTemporaryDir out;
        session::add("2000-05-10", "in sample", 0, 5, "1a");
        const QString sample = datafiles::bookfile(s.data.folder(), "master");
        QVERIFY(QFile::copy(datafiles::templatefile(s.data.folder()),
                            datafiles::bookfile(s.data.folder(), "master2")));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Travel', 'master2', 2)");
        main& m = s.open();
        if (meanwhile == "removed")
            QVERIFY(QFile::remove(sample));
        else if (meanwhile == "replaced") // another book put under its name
            QVERIFY(QFile::copy(datafiles::templatefile(s.data.folder()), sample + ".new") &&
                    ::rename(QFile::encodeName(sample + ".new").constData(),
                             QFile::encodeName(sample).constData()) == 0);
        const bool gone = meanwhile != "nothing";
        if (gone)
            s.boxes.expect("The file of the account book [Sample] was removed or replaced while Gildfern was "
                           "running: " +
                           sample);
        choosebook(m, 1);
        QCOMPARE(s.boxes.count(), gone ? 1 : 0);
        if (gone)
            QVERIFY2(
                s.boxes.lasttext().contains("Make a backup now: its message names the file") &&
                    s.boxes.lasttext().contains("copy that file, as Ktempmaster.mdb, into " + s.data.data()),
                qPrintable(s.boxes.lasttext()));
        QCOMPARE(md().jangbuname, QString("Travel"));
        QCOMPARE(m.flex->rows(), 1);

        const QString target = out.path() + "/backup00-05-10";
        const QString completed = "Location: " + target + "\n\nBackup completed!";
        s.boxes.expect(completed);
        dialogs.folders = {out.path()};
        QVERIFY(backupmenu_Click(&m));
        QCOMPARE(s.boxes.count(), gone ? 2 : 1);
        // Not reported complete without the book: the message names it as taken from the run.
        QCOMPARE(s.boxes.lasttext(),
                 gone
                     ? completed + "\n\nThese files were removed or replaced while Gildfern was running; the "
                                   "backup holds them as Gildfern has them open:\nKtempmaster.mdb"
                     : completed);
        db::connection copy;
        copy.open(target + "/data/Ktempmaster.mdb", s.data.key());
        QCOMPARE(copy.scalar("SELECT count(*) FROM nayegtable WHERE Item = 'in sample'"), 1);
    }

    // A long list's column widths are found in the background: once they are in, a book's
    // columns fit exactly the texts a fill with its widths at once fits them to, also when the
    // book was switched away and back while its widths were being found.
    void widthsafteraswitch() {
        session s;
        {
            db::transaction t(session::book());
            for (int i = 0; i < int(ledger::listing::widthslaterfrom) + 100; ++i)
                session::add(qPrintable(QDate(2000, 1, 1).addDays(i % 90).toString(Qt::ISODate)),
                             qPrintable(QStringLiteral("item %1").arg(i)), 0, 1 + i % 50, "1a");
            t.commit();
        }
        QVERIFY(QFile::copy(md().jangbuconn.path(), datafiles::bookfile(s.data.folder(), "master2")));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Copy', 'master2', 2)");
        session::add("1999-12-31", "the oldest and by far the longest item of the book", 0, 123456789, "1a");
        main& m = s.open();
        auto widths = [&] {
            QList<int> w;
            for (int c = 0; c < m.flex->cols(); ++c)
                w << m.flex->columnWidth(c);
            return w;
        };
        auto fitted = [&] {
            ledger::listing fresh;
            fresh.moneyformat = md().moneyformat;
            fresh.fill(md().jangbuconn, m.DTPicker2->taken(),
                       ledger::readtotals(md().jangbuconn, m.DTPicker2->taken()).balance(),
                       m.Check1->isChecked());
            QStringList out;
            for (int c = 0; c < ledger::gridcols; ++c) {
                std::vector<cellsource::sampled> got, want;
                QVERIFY(m.listed().longest(c, got));
                QVERIFY(fresh.longest(c, want));
                for (const auto& x : got)
                    out << QStringLiteral("%1 %2 %3").arg(c).arg(x.row).arg(x.text);
                QCOMPARE(got.size(), want.size());
                for (std::size_t i = 0; i < got.size(); ++i) {
                    QCOMPARE(got[i].row, want[i].row);
                    QCOMPARE(got[i].text, want[i].text);
                }
            }
            QVERIFY(out.join(' ').contains("the oldest and by far the longest item"));
        };
        // The long list is filled beside the window, and its widths found after it.
        const std::uint64_t here = ledger::listing::fillsonthisthread();
        m.DTPicker2->setDate(QDate(1999, 12, 1));
        QVERIFY(m.listed().widthspending() || m.listed().size() < ledger::listing::widthslaterfrom);
        m.finishpending();
        QCOMPARE(ledger::listing::fillsonthisthread(), here);
        QVERIFY(!m.listed().widthspending());
        fitted();

        choosebook(m, 1);
        m.finishpending();
        QCOMPARE(m.flex->rows(), int(ledger::listing::widthslaterfrom) + 101);
        choosebook(m, 0);
        m.finishpending();
        QCOMPARE(m.flex->rows(), int(ledger::listing::widthslaterfrom) + 102);
        fitted();
        const QList<int> first = widths();

        // Away and back before the widths of either fill are in: the first pass's are dropped.
        m.combojangbu->setCurrentIndex(1);
        m.combojangbu_click();
        m.combojangbu->setCurrentIndex(0);
        m.combojangbu_click();
        m.finishpending();
        fitted();
        QCOMPARE(widths(), first);

        // A save while the list is being filled and its widths found goes through (the fill and
        // the pass in the background give way) and the list shows it with its widths.
        choosebook(m, 1);
        choosebook(m, 0);
        QVERIFY(m.listed().widthspending() || m.listed().size() == 0);
        m.DTPicker1->setDate(QDate(2000, 2, 1));
        m.Text1->setText("saved while the widths were being found");
        m.Text3->setText("7");
        m.Text4->setText("1a");
        m.inputsave_click();
        QCOMPARE(m.Text1->text(), QString());
        // On a loaded machine the fill may hold the book past the save's wait: the item is then
        // handed over and lands a moment later.
        QTRY_COMPARE(
            session::book().scalar(
                "SELECT count(*) FROM nayegtable WHERE Item = 'saved while the widths were being found'"),
            1);
        m.finishpending();
        QCOMPARE(m.flex->rows(), int(ledger::listing::widthslaterfrom) + 103);
        fitted();
    }

    // The first save in a new book, on this screen (run at 1024x768 too, offscreen and on a
    // window manager): the date shows whole, and so do the item and the sub list while the
    // grid has room for them, beside sums of the largest size.
    void firstsaveshowswholedate_data() {
        QTest::addColumn<QString>("expense");
        QTest::newRow("small") << "50";
        QTest::newRow("billions") << "987654321987";
    }
    void firstsaveshowswholedate() {
        QFETCH(QString, expense);
        session s;
        clock::settoday(QDate(2026, 12, 28));
        main& m = s.open();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.DTPicker1->setDate(QDate(2026, 12, 28));
        m.Text1->setText("Groceries for the week");
        m.Text3->setText(expense);
        m.Text4->setText("1a");
        QTest::keyClick(m.Text1, Qt::Key_F5);
        QCOMPARE(s.boxes.count(), 0);
        QCOMPARE(m.flex->rows(), 2);
        QTest::qWait(50);
        m.flex->settlewidths();
        QCoreApplication::processEvents();
        const flexgrid* g = m.flex;
        const int margin =
            2 *
            (static_cast<const QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) +
             1);
        const QFontMetrics fm(g->font());
        QCOMPARE(g->text(1, 1), QString("2026-12-28"));
        for (int c = 1; c < g->cols(); ++c)
            QVERIFY2(fm.horizontalAdvance(g->text(1, c)) + margin <= g->columnWidth(c),
                     qPrintable(QStringLiteral("\"%1\" in %2 px").arg(g->text(1, c)).arg(g->columnWidth(c))));
        QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
    }

    // Totals of eight and nine digits: each caption of the totals strip stays on one line and
    // every figure shows whole, on either screen.
    void totalsstayononeline() {
        session s;
        session::add("2000-04-02", "carried", 123'456'789, 0, "0a");
        session::add("2000-05-02", "salary", 12'345'678, 0, "0a");
        session::add("2000-05-03", "rent", 0, 98'765'432, "2a");
        main& m = s.open();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QCoreApplication::processEvents();
        QCOMPARE(m.yeartext3->text().count(u','), 2); // the balance has eight digits or more
        for (QLabel* l : {m.Label9, m.Label10, m.Label12, m.Label11}) {
            const QFontMetrics fm(l->font());
            QVERIFY2(
                l->height() < 2 * fm.lineSpacing() && l->width() >= fm.horizontalAdvance(l->text().trimmed()),
                qPrintable(
                    QStringLiteral("\"%1\": %2 x %3 px").arg(l->text()).arg(l->width()).arg(l->height())));
        }
        for (QLineEdit* t : {m.yeartext1, m.yeartext2, m.yeartext3})
            QVERIFY2(t->width() >= t->fontMetrics().horizontalAdvance(t->text()), qPrintable(t->text()));
    }

    // Choosing the open book again reopens it: a row written meanwhile shows and the entry boxes
    // are emptied.
    void choosingtheopenbookagainrefreshesit() {
        session s;
        session::add("2000-05-10", "first", 0, 5, "1a");
        main& m = s.open();
        QCOMPARE(m.flex->rows(), 2);
        session::add("2000-05-10", "written elsewhere", 0, 7, "1a");
        m.Text1->setText("typed");
        m.Text2->setText("5");
        m.Text3->setText("6");
        m.Text4->setText("1a");
        QCOMPARE(m.flex->rows(), 2);
        choosebook(m, 0);
        QCOMPARE(m.combojangbu->currentIndex(), 0);
        QCOMPARE(m.flex->rows(), 3);
        QVERIFY(column(m.flex, 2).contains("written elsewhere"));
        for (QLineEdit* t : {m.Text1, m.Text2, m.Text3, m.Text4})
            QVERIFY2(t->text().isEmpty(), qPrintable(t->objectName()));
    }

    // A stored option value none of "0".."3" leaves the amount pattern empty: amounts show as
    // stored.
    void unknownoptionvalueshowsamountsasstored() {
        session s;
        md().masterconn.exec(
            "INSERT INTO iljungt (Memo, inputday, readok) VALUES ('mainorder', '2000-05-01', '7')");
        session::book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                             QDate(2000, 5, 10), QString("half"), std::optional<money>(),
                             money::parse("12.5"), QString("1a"));
        md().moneyformat = ledger::wholepattern; // what an earlier opening may have left
        main& m = s.open();
        QVERIFY(md().moneyformat.isEmpty());
        QCOMPARE(m.flex->text(1, 4), QString("12.5"));
    }

    void activationshowsshortcutbuttons() {
        session s;
        main& m = s.open();
        QVERIFY(!m.Command1->isVisible());
        md().setupconn.exec("INSERT INTO bankinfo (bankname) VALUES ('B')");
        m.activation();
        QVERIFY(m.Command1->isVisible());
        QVERIFY(!m.Command2->isVisible());
        QCOMPARE(md().searchfrmmode, 0);
    }

    void printneedsrows() {
        session s;
        main& m = s.open();
        s.boxes.expect("No data available to print!");
        m.printmenu->trigger();
        QCOMPARE(s.boxes.lasttext(), QString("No data available to print!"));
    }

    // F1..F3 reach the window from any control, with or without Shift, Ctrl or Alt held.
    void functionkeysfromanycontrol_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("to");
        QTest::newRow("grid F1") << "flex" << int(Qt::Key_F1) << int(Qt::NoModifier) << "Text1";
        QTest::newRow("grid F2") << "flex" << int(Qt::Key_F2) << int(Qt::NoModifier) << "Text2";
        QTest::newRow("combo F3 shift")
            << "combojangbu" << int(Qt::Key_F3) << int(Qt::ShiftModifier) << "Text3";
        QTest::newRow("date F2 ctrl")
            << "DTPicker1" << int(Qt::Key_F2) << int(Qt::ControlModifier) << "Text2";
        QTest::newRow("memo F1 shift+ctrl")
            << "caltext2" << int(Qt::Key_F1) << int(Qt::ShiftModifier | Qt::ControlModifier) << "Text1";
        QTest::newRow("box F3 alt") << "Text1" << int(Qt::Key_F3) << int(Qt::AltModifier) << "Text3";
    }
    void functionkeysfromanycontrol() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, held);
        QFETCH(QString, to);
        session s;
        main& m = s.open();
        auto* w = m.findChild<QWidget*>(from);
        QVERIFY(w);
        w->setFocus();
        QTRY_COMPARE(focused(), from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(held));
        QCOMPARE(focused(), to);
    }

    // The list follows every write of its book, whoever makes it: after writes that no window
    // followed with a refill (through the book's connection, or another one as the asset
    // windows write), the window shows the book as it is, and print and export copy it.
    void listfollowsanywrite() {
        session s;
        {
            db::transaction t(session::book());
            for (int i = 0; i < 3000; ++i)
                session::add(qPrintable(QDate(2000, 1, 1).addDays(i % 120).toString(Qt::ISODate)),
                             qPrintable(QStringLiteral("item %1").arg(i)), 0, 1 + i % 40, "1a");
            t.commit();
        }
        main& m = s.open();
        m.DTPicker2->setDate(QDate(1999, 12, 1));
        m.finishpending();
        QVERIFY(!m.listed().whole());
        QCOMPARE(m.flex->rows(), 3001);
        (void)shown(m); // every page drawn
        auto fresh = [&] {
            const QDate from = m.DTPicker2->taken();
            return ledger::readrows(session::book(), from,
                                    ledger::readtotals(session::book(), from).balance(),
                                    m.Check1->isChecked());
        };
        for (const bool other : {false, true}) {
            db::connection second;
            if (other) second.open(session::book().path(), s.data.key());
            db::connection& w = other ? second : session::book();
            w.exec("UPDATE nayegtable SET Item = 'changed' WHERE idx = ?", other ? 1700 : 1500);
            w.exec(
                "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-02-03', 'added', 5, '1a')");
            w.exec("DELETE FROM nayegtable WHERE idx = ?", other ? 30 : 20);
            QCoreApplication::processEvents();
            m.finishpending();
            const std::vector<ledger::row> now = fresh();
            QCOMPARE(m.flex->rows(), int(now.size()) + 1);
            QStringList want;
            for (std::size_t i = 0; i < now.size(); ++i)
                want << now[i].item;
            QCOMPARE(column(m.flex, 2), want);
            QCOMPARE(
                m.yeartext3->text(),
                ledger::readtotals(session::book(), m.DTPicker2->taken()).balance().format(md().moneyformat));
            const std::vector<ledger::row> copy = m.listed().all();
            QCOMPARE(copy.size(), now.size());
            for (std::size_t i = 0; i < now.size(); ++i)
                QCOMPARE(ledger::celltexts(copy[i], int(i) + 1, md().moneyformat),
                         ledger::celltexts(now[i], int(i) + 1, md().moneyformat));
        }
        QCOMPARE(s.boxes.count(), 0);
    }

    // The main window's close shows the exit window. Its Cancel keeps the main window open with
    // the book; its close by other means (Alt+F4, the window manager) ends the program when nothing
    // is at stake and Cancel was never chosen, and otherwise keeps it running.
    void exitcancelkeepsthewindow_data() {
        QTest::addColumn<bool>("cancel");       // Cancel pressed in it
        QTest::addColumn<int>("exitcancelwas"); // Cancel chosen in an earlier showing
        QTest::addColumn<bool>("ends");
        QTest::newRow("Cancel") << true << 0 << false;
        QTest::newRow("exit window closed") << false << 0 << true;
        QTest::newRow("exit window closed after an earlier Cancel") << false << 1 << false;
    }
    void exitcancelkeepsthewindow() {
        QFETCH(bool, cancel);
        QFETCH(int, exitcancelwas);
        QFETCH(bool, ends);
        session s;
        main& m = s.open();
        md().exitcancel = exitcancelwas;
        std::optional<int> endedwith;
        setendprogramhook([&](int code) { endedwith = code; });
        QTimer::singleShot(0, [cancel] {
            endbackup& w = forms::get<endbackup>();
            if (cancel)
                QTest::mouseClick(w.cancelcmm, Qt::LeftButton);
            else
                w.close();
        });
        m.close();
        setendprogramhook([](int code) { throw programended{code}; });
        QCOMPARE(endedwith.has_value(), ends);
        if (ends) QCOMPARE(*endedwith, 0);
        QVERIFY(m.isVisible());
        if (!ends) QVERIFY(md().jangbuconn.isopen());
        QCOMPARE(md().exitcancel, cancel ? 1 : exitcancelwas);
    }
};

QTEST_MAIN(maintest)
#include "main_test.moc"
