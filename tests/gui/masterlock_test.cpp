// The account-book manager and the main window's book list while another program holds the
// master file (Kmaster.mdb) locked past the wait: one plain box per action, nothing changed, the
// program goes on, and the same action works once the lock is gone.
#include "app/colours.h"
#include "app/datafiles.h"
#include "books/gui/jangbufrm.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace gildfern;
using lock = testkit::lockholder;

namespace {

QString masterfile() {
    return datafiles::masterfile(md().programfolder);
}
QString bookfile(const char* file) {
    return datafiles::bookfile(md().programfolder, QString::fromLatin1(file));
}

// The master file's words when another program locks it, as a box shows them after its sentence.
QString locked() {
    return "\n\n" + QString::fromStdString(md().masterconn.words().busy);
}

QByteArray content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("none");
}

QStringList items(const QListWidget* l) {
    QStringList s;
    for (int i = 0; i < l->count(); ++i)
        s << l->item(i)->text();
    return s;
}

QStringList items(const QComboBox* c) {
    QStringList s;
    for (int i = 0; i < c->count(); ++i)
        s << c->itemText(i);
    return s;
}

// Sample (the default book: one item "bread") and Second (one item "pay").
void twobooks(testkit::datafolder& data) {
    data.openall();
    colours::fillbasecolor();
    md().vernum = "3.6";
    md().jangbuconn.exec(
        "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-05-03', 'bread', 20000, '1a')");
    QVERIFY(QFile::copy(datafiles::templatefile(data.folder()), bookfile("master2")));
    {
        db::connection b;
        b.open(bookfile("master2"), md().databasekey());
        b.exec("INSERT INTO nayegtable (iday, Item, suip, code) VALUES ('2000-05-04', 'pay', 90000, '0a')");
    }
    md().masterconn.exec("INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
}

} // namespace

class masterlock_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::shortbusy> quick;
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        quick = std::make_unique<testkit::shortbusy>();
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2000, 5, 10));
        twobooks(*data);
    }
    void cleanup() {
        forms::unload<jangbufrm>();
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        quick.reset();
        clock::reset();
    }

    // Opened while the master file is locked, the manager says so once and lists nothing; opened
    // again once the lock is gone, it lists the books.
    void manageropens() {
        forms::get<gildfern::main>();
        const QString words = "The list of account books could not be read.";
        boxes->expect(words);
        jangbufrm& w = forms::get<jangbufrm>();
        {
            lock held(masterfile(), md().databasekey(), lock::kind::all);
            w.show();
            w.activation();
        }
        QCOMPARE(boxes->texts(), QStringList{words + locked()});
        QCOMPARE(w.janglist->count(), 0);
        QVERIFY(md().jangbuconn.isopen());

        boxes->clear();
        w.activation();
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(items(w.janglist), (QStringList{"Sample", "Second"}));
    }

    // Each action of the manager under a lock of the writers, or of everyone: one box, the list,
    // the book list of the main window and the master file as they were, the open book still
    // open and listed. Once the lock is gone the same action works and both lists follow.
    void manageractions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("readerstoo");
        QTest::addColumn<QStringList>("after");
        for (const bool all : {false, true}) {
            const char* k = all ? " (all)" : " (writers)";
            QTest::addRow("add%s", k) << "add" << all << QStringList{"Sample", "Second", "Trip"};
            QTest::addRow("rename%s", k) << "rename" << all << QStringList{"Sample", "Holiday"};
            QTest::addRow("down%s", k) << "down" << all << QStringList{"Second", "Sample"};
            QTest::addRow("delete%s", k) << "delete" << all << QStringList{"Sample"};
        }
    }
    void manageractions() {
        QFETCH(QString, action);
        QFETCH(bool, readerstoo);
        QFETCH(QStringList, after);
        gildfern::main& m = forms::get<gildfern::main>();
        m.activation();
        jangbufrm& w = forms::get<jangbufrm>();
        w.show();
        w.activation();
        const QStringList before{"Sample", "Second"};
        QCOMPARE(items(w.janglist), before);

        // The user's steps of the action (the row chosen, the name typed, the confirmation), then
        // the box expected after them, if any.
        const auto choose = [&](int row) { // a click on the row
            w.janglist->setCurrentRow(-1);
            w.janglist->setCurrentRow(row);
        };
        const std::function<void(const QString&)> act = [&](const QString& then) {
            QAbstractButton* press = w.jangadd;
            if (action == "add") {
                boxes->expectinput("Enter the name of account book you want to create!", "Trip");
            } else if (action == "rename") {
                choose(1);
                boxes->expectinput("Enter the new name of the account book!", "Holiday");
                press = w.jangedit;
            } else if (action == "down") {
                choose(0);
                press = w.downcmm;
            } else {
                choose(1);
                boxes->expect("Are you sure you want to delete [Second]?", msgbox::answer::ok);
                press = w.jangdel;
            }
            if (!then.isEmpty()) boxes->expect(then);
            press->click();
        };
        const QString refused = "The account books could not be changed.";
        const QByteArray master = content(masterfile());
        {
            lock held(masterfile(), md().databasekey(), readerstoo ? lock::kind::all : lock::kind::writers);
            act(refused);
        }
        const QStringList said = boxes->texts();
        QCOMPARE(said.size(), action == "down" ? 1 : 2);
        QCOMPARE(said.last(), refused + locked());
        boxes->clear();
        QCOMPARE(content(masterfile()), master);
        QCOMPARE(items(w.janglist), before);
        QCOMPARE(items(m.combojangbu), before);
        QVERIFY(QFile::exists(bookfile("master2")));
        QCOMPARE(md().jangbuconn.path(), bookfile("master"));
        QCOMPARE(m.flex->text(1, 2), QString("bread"));

        act(QString()); // the lock is gone
        QCOMPARE(boxes->unscripted(), 0);
        QCOMPARE(items(w.janglist), after);
        QCOMPARE(items(m.combojangbu), after);
        QVERIFY(md().jangbuconn.isopen());
        QCOMPARE(md().jangbuconn.path(),
                 datafiles::bookfile(md().programfolder, md().jangbufiles[m.combojangbu->currentIndex()]));
    }

    // The main window's book list refilled while the master file is locked (as the list-code
    // editor and the manager refill it): one box, the list as it was, and the book at the chosen
    // position open and listed; a switch by the user needs no master file. Once the lock is gone
    // the list is read again.
    void bookswitch() {
        gildfern::main& m = forms::get<gildfern::main>();
        m.activation();
        const QString words = "The list of account books could not be read.";
        {
            lock held(masterfile(), md().databasekey(), lock::kind::all);
            m.combojangbu->setCurrentIndex(1);
            emit m.combojangbu->activated(1); // chosen by the user
            QCOMPARE(boxes->count(), 0);
            QCOMPARE(md().jangbuconn.path(), bookfile("master2"));
            QCOMPARE(m.flex->text(1, 2), QString("pay"));

            boxes->expect(words);
            m.jangbuviewcombo();
            QCOMPARE(boxes->texts(), QStringList{words + locked()});
            QCOMPARE(items(m.combojangbu), (QStringList{"Sample", "Second"}));
            QCOMPARE(m.combojangbu->currentIndex(), 1);
            QCOMPARE(md().jangbuconn.path(), bookfile("master2"));
            QCOMPARE(m.flex->rows(), 2);
            QCOMPARE(m.flex->text(1, 2), QString("pay"));

            boxes->clear();
            boxes->expect(words);
            m.jangbuviewcombo2(); // after a delete: the first book
            QCOMPARE(boxes->count(), 1);
            QCOMPARE(m.combojangbu->currentIndex(), 0);
            QCOMPARE(md().jangbuconn.path(), bookfile("master"));
            QCOMPARE(m.flex->text(1, 2), QString("bread"));
        }
        boxes->clear();
        md().masterconn.exec("UPDATE jangtable SET jangname = 'Holiday' WHERE FileName = 'master2'");
        m.jangbuviewcombo();
        QCOMPARE(boxes->count(), 0);
        QCOMPARE(items(m.combojangbu), (QStringList{"Sample", "Holiday"}));
        QCOMPARE(md().jangbunames, (std::vector<QString>{"Sample", "Holiday"}));
        QCOMPARE(md().jangbuconn.path(), bookfile("master"));
    }
};

QTEST_MAIN(masterlock_test)
#include "masterlock_test.moc"
