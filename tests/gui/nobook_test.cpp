// The main window with no account book open: at start, when the only book is damaged, and after a
// switch to a damaged book. Every action of the window either works, because it needs no book, or
// says once "No account book is open." and does nothing else; none ends the program, shows the
// database layer's words or writes a file. A mended book chosen again opens and takes an item.
//
// Boxes expected: the book's failure at start or at the switch; then, per action, the one its row
// names ("No account book is open.", the program-name input box, the restore instructions) or
// none.
#include "app/colours.h"
#include "app/datafiles.h"
#include "app/gui/changpwform.h"
#include "app/gui/colorfrm.h"
#include "app/gui/endbackup.h"
#include "books/gui/jangbufrm.h"
#include "calendar/gui/officediaryfrm.h"
#include "ledger/gui/aboutfrm.h"
#include "organizer/gui/addressfrm.h"
#include "organizer/gui/zilgifrm.h"
#include "organizer/gui/zmemofrm.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/launcher.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"
#include "support/scripteddialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace gildfern;
using gildfern::main;

namespace {

const QString nobook = QStringLiteral("No account book is open.");

QString bookfile(const char* file) {
    return datafiles::bookfile(md().programfolder, QString::fromLatin1(file));
}

// What a file holds and when it was written.
QByteArray snapshot(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "none";
    return f.readAll() + '@' + QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

void spoil(const char* file) {
    QFile f(bookfile(file));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'z'));
}

// A fresh book file in place of a damaged one, with a list code to save an item under.
void mend(const char* file) {
    QFile::remove(bookfile(file));
    QVERIFY(QFile::copy(datafiles::templatefile(md().programfolder), bookfile(file)));
    db::connection b;
    b.open(bookfile(file), md().databasekey());
    b.exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living')");
    b.exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food')");
}

// Chooses book i in the combo as a user does, through its list.
void choosebook(main& m, int i) {
    m.combojangbu->showPopup();
    QAbstractItemView* list = m.combojangbu->view();
    list->setCurrentIndex(list->model()->index(i, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

// Words of the database layer that must never reach the user.
bool databasewords(const QString& t) {
    for (const char* w : {"connection", "sqlite", "SQLITE", "SELECT", "INSERT", "UPDATE", "codekindtable",
                          "nayegtable", "misuse", "could not be completed", "not an error"})
        if (t.contains(QLatin1String(w))) return true;
    return false;
}

// One action of the main window and what it answers with no book open.
struct action {
    const char* name;
    std::function<void(main&)> run;
    enum { works, tells, asks } answer = works; // asks: the row's own box (inputbox: cancelled)
    QString box = {};
    bool inputbox = false;
};

void key(main& m, Qt::Key k) {
    QTest::keyClick(m.Text1, k);
}

QAction* button(main& m, int i) {
    return m.Toolbar2->findChild<QAction*>(QStringLiteral("Toolbar2_%1").arg(i));
}

std::vector<action> actions() {
    std::vector<action> a;
    const auto menu = [&a](const char* name, QAction* main::*entry, bool needsbook) {
        a.push_back({name, [entry](main& m) { (m.*entry)->trigger(); },
                     needsbook ? action::tells : action::works, needsbook ? nobook : QString()});
    };
    // ---- the menus, in the order of the menu bar
    menu("Edit List Code", &main::maked, true);
    menu("Create Pre-registered", &main::willsave, true);
    menu("View Pre-registered", &main::willsaveed, true);
    menu("Account Book Management", &main::makejang2, false);
    menu("Change Password", &main::changpwmenu, false);
    a.push_back({"Change Program name", [](main& m) { m.programnamech->trigger(); }, action::asks,
                 QStringLiteral("Enter the new name of the program!"), true});
    menu("Change Color", &main::colorchmenu, false);
    menu("Print", &main::printmenu, true);
    menu("Backup", &main::backupmenu, false); // the folder dialog is cancelled
    a.push_back({"How to restore backup data", [](main& m) { m.howreapair->trigger(); }, action::asks,
                 QStringLiteral("Restoring backup data")});
    menu("Exit", &main::exit, false); // the exit window's Cancel
    menu("Search", &main::searchmenu, true);
    menu("View Graph", &main::chartmenu, true);
    menu("Yearly Report", &main::reportview2, true);
    menu("Monthly Report", &main::reportview1, true);
    menu("Customized Report", &main::reportview11, true);
    menu("Yearly Budget Report", &main::reportview4, true);
    menu("Month's Daily Report", &main::reportview5, true);
    menu("Calendar", &main::diarymenu, false);
    menu("Assets Management", &main::jasan, true);
    menu("Adress Book", &main::addressmenu, false);
    menu("Diary", &main::ilgi, false);
    menu("Note Pad", &main::memojang, false);
    menu("Help Contents", &main::help01, false);
    menu("Web Page", &main::help03, false);
    menu("About", &main::help02, false);
    // ---- the toolbar: Delete, Edit, Excel, Search, Graph need the book; Calc does not
    for (int i = 1; i <= 6; ++i)
        a.push_back({i == 6 ? "toolbar Calc" : "toolbar button", [i](main& m) { button(m, i)->trigger(); },
                     i == 6 ? action::works : action::tells, i == 6 ? QString() : nobook});
    // ---- the keys
    for (Qt::Key k : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F8, Qt::Key_Escape})
        a.push_back({"key F1-F4, F8, Esc", [k](main& m) { key(m, k); }});
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7})
        a.push_back({"key F5-F7", [k](main& m) { key(m, k); }, action::tells, nobook});
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Return})
        a.push_back({"grid key Delete, Enter",
                     [k](main& m) {
                         m.flex->setFocus();
                         QTest::keyClick(m.flex, k);
                     },
                     action::tells, nobook});
    // ---- the buttons and pictures of the entry panel
    a.push_back({"SAVE(F5)", [](main& m) { m.inputsave->click(); }, action::tells, nobook});
    a.push_back({"Account", [](main& m) { m.Command1->click(); }, action::tells, nobook});
    a.push_back({"Card", [](main& m) { m.Command2->click(); }, action::tells, nobook});
    a.push_back({"List Code menu F7", [](main& m) { m.Image2->click(); }, action::tells, nobook});
    a.push_back({"Edit List Code F6", [](main& m) { m.Image35->click(); }, action::tells, nobook});
    // ---- the boxes
    for (QCheckBox* main::*box : {&main::Check1, &main::Check2, &main::Check3, &main::Check4})
        a.push_back({"option box (twice)", [box](main& m) {
                         (m.*box)->click();
                         (m.*box)->click();
                     }});
    a.push_back({"input date", [](main& m) { m.DTPicker1->setDate(m.DTPicker1->taken().addDays(-3)); }});
    a.push_back({"start-date move", [](main& m) {
                     m.DTPicker2->setDate(m.DTPicker2->taken().addMonths(-2));
                     m.DTPicker2->setDate(m.DTPicker2->taken().addMonths(2));
                 }});
    a.push_back({"typing and Enter in the entry boxes", [](main& m) {
                     for (QLineEdit* t : {m.Text1, m.Text2, m.Text3, m.Text4}) {
                         QTest::keyClicks(t, t == m.Text1 ? "bread" : t == m.Text4 ? "1a" : "100");
                         QTest::keyClick(t, Qt::Key_Return);
                     }
                     for (QLineEdit* t : {m.Text1, m.Text2, m.Text3, m.Text4})
                         t->clear();
                 }});
    a.push_back({"List Code box with List Code Menu ticked", [](main& m) {
                     m.Check3->click(); // the picker would open as the box gets the focus
                     key(m, Qt::Key_F4);
                     QCoreApplication::processEvents();
                     m.Check3->click();
                 }});
    a.push_back({"code list click", [](main& m) { emit m.flex2->clicked(1, 0); }});
    return a;
}

// Closes each modal window the actions open, as its user would leave it without a change (the
// exit window by its Cancel).
class closer : public QObject {
  public:
    closer() { startTimer(10); }

  protected:
    void timerEvent(QTimerEvent*) override {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        if (auto* cancel = d->findChild<QPushButton*>(QStringLiteral("cancelcmm")))
            cancel->click();
        else
            d->reject();
    }
};

} // namespace

class nobook_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;
    std::unique_ptr<testkit::scripteddialogs> dialogs;

    main& open() {
        main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        [&] { QVERIFY(QTest::qWaitForWindowActive(&m)); }();
        return m;
    }

    // Nothing of a book is shown and none is chosen.
    static void showsnobook(main& m) {
        QVERIFY(!md().jangbuconn.isopen());
        QCOMPARE(m.combojangbu->currentIndex(), -1);
        QVERIFY(m.combojangbu->currentText().isEmpty());
        for (QWidget* w :
             std::initializer_list<QWidget*>{m.Label9, m.yeartext1, m.yeartext2, m.yeartext3, m.SBarpanel1}) {
            const QString t = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                       : qobject_cast<QLineEdit*>(w)->text();
            QVERIFY2(t.isEmpty(), qPrintable(w->objectName() + ": " + t));
        }
        QCOMPARE(m.flex->rows(), 1);
        QCOMPARE(m.flex2->rows(), 1);
    }

    // Every action in turn, each as its row says.
    void everyaction(main& m) {
        const QStringList files = {bookfile("master"), bookfile("master2"),
                                   datafiles::masterfile(md().programfolder),
                                   datafiles::settingsfile(md().programfolder)};
        closer modals;
        int row = 0;
        for (const action& a : actions()) {
            const QString name = QStringLiteral("%1 (row %2)").arg(QLatin1String(a.name)).arg(++row);
            std::vector<QByteArray> before;
            for (const QString& f : files)
                before.push_back(snapshot(f));
            boxes->clear();
            if (a.inputbox)
                boxes->cancelinput();
            else if (a.answer != action::works)
                boxes->expect(a.box);
            try {
                a.run(m);
                QCoreApplication::processEvents();
            } catch (const programended&) {
                QFAIL(qPrintable(name + ": the program ended"));
            } catch (const std::exception& e) {
                QFAIL(qPrintable(name + ": an exception left the window: " + e.what()));
            }
            QVERIFY2(forms::loaded<gildfern::main>() && m.isVisible(),
                     qPrintable(name + ": the window is gone"));
            QVERIFY2(QApplication::activeModalWidget() == nullptr,
                     qPrintable(name + ": a window stays open"));
            QVERIFY2(boxes->pending() == 0, qPrintable(name + ": its box did not come"));
            QVERIFY2(boxes->count() == (a.answer == action::works ? 0 : 1),
                     qPrintable(name + ": boxes " + boxes->texts().join(QStringLiteral(" | "))));
            if (a.answer == action::tells) QCOMPARE(boxes->lasttext(), nobook);
            for (const QString& t : boxes->texts())
                QVERIFY2(!databasewords(t), qPrintable(name + ": " + t));
            // No book is written; an action that needs one writes nothing at all.
            const std::size_t checked = a.answer == action::tells ? files.size() : 2;
            for (std::size_t f = 0; f < checked; ++f)
                QVERIFY2(snapshot(files[int(f)]) == before[f], qPrintable(name + ": wrote " + files[int(f)]));
            QVERIFY2(!md().jangbuconn.isopen(), qPrintable(name + ": a book was opened"));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &m && w->isVisible() && qobject_cast<QDialog*>(w))
                    w->hide(); // the diary, the note pad
            m.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&m));
        }
        showsnobook(m);
    }

    // A mended book chosen in the combo opens, lists and takes an item with F5.
    void mendedopens(main& m, int position, const char* file) {
        mend(file);
        boxes->clear();
        choosebook(m, position);
        QCOMPARE(boxes->count(), 0);
        QVERIFY(md().jangbuconn.isopen());
        QCOMPARE(md().jangbuconn.path(), bookfile(file));
        QCOMPARE(m.combojangbu->currentIndex(), position);
        QVERIFY(!m.Label9->text().isEmpty());
        QVERIFY(!m.yeartext3->text().isEmpty());
        QTest::keyClicks(m.Text1, "bread");
        QTest::keyClicks(m.Text3, "2000");
        QTest::keyClicks(m.Text4, "1a");
        key(m, Qt::Key_F5);
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM nayegtable WHERE Item = 'bread'"), 1);
        QCOMPARE(m.flex->rows(), 2);
        QCOMPARE(m.flex->text(1, 2), QString("bread"));
    }

  private slots:
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        dialogs = std::make_unique<testkit::scripteddialogs>();
        clock::settoday(QDate(2000, 5, 10));
        launcher::seturlhook([](const QUrl&) { return true; });
        launcher::setcalculatorhook([] { return true; });
        wire();
        data->openmaster();
        data->adddefaultbook();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        // A bank account and a card, so that the "Account" and "Card" buttons show.
        md().setupconn.exec("INSERT INTO bankinfo (tongname) VALUES ('Savings')");
        md().setupconn.exec("INSERT INTO cardinfo (cardname) VALUES ('Visa')");
    }
    void cleanup() {
        forms::unload<jangbufrm>();
        forms::unload<changpwform>();
        forms::unload<colorfrm>();
        forms::unload<endbackup>();
        forms::unload<officediaryfrm>();
        forms::unload<addressfrm>();
        forms::unload<zilgifrm>();
        forms::unload<zmemofrm>();
        forms::unload<aboutfrm>();
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        launcher::seturlhook(nullptr);
        launcher::setcalculatorhook(nullptr);
        dialogs.reset();
        boxes.reset();
        data.reset();
        clock::reset();
    }

    // The only book is damaged: the window opens with none, and a mended one chosen opens.
    void atstart() {
        spoil("master");
        boxes->expect("The account book [Sample] could not be opened.");
        main& m = open();
        QCOMPARE(boxes->count(), 1);
        QVERIFY(m.Command1->isVisible() && m.Command2->isVisible());
        showsnobook(m);
        everyaction(m);
        mendedopens(m, 0, "master");
    }

    // A switch to a damaged book away from one whose file was removed meanwhile leaves none open
    // (a failed switch otherwise stays in the book it was in), and the one box says too that the
    // run keeps the removed book's copy; chosen again once mended, it opens.
    void afterafailedswitch() {
        QVERIFY(QFile::copy(datafiles::templatefile(md().programfolder), bookfile("master2")));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
        main& m = open();
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(m.combojangbu->currentIndex(), 0);
        QVERIFY(!m.Label9->text().isEmpty());
        spoil("master2");
        QVERIFY(QFile::remove(bookfile("master")));
        boxes->expect("The account book [Second] could not be opened.");
        choosebook(m, 1);
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->lasttext().contains("Choose another account book.\n\nThe file of the account book "
                                           "[Sample] was removed or replaced while Gildfern was running: " +
                                           bookfile("master")));
        QVERIFY(boxes->lasttext().contains("Gildfern keeps the account book as it had it open"));
        showsnobook(m);
        everyaction(m);
        mendedopens(m, 1, "master2");
    }
};

QTEST_MAIN(nobook_test)
#include "nobook_test.moc"
