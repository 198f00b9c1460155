// The ledger copy of the asset registers ("Save to account book") when its check cannot be made:
// a register whose own book list chose a damaged book, and a code check that fails while the book
// is open (a lock held past the wait, a code list that cannot be read). Each save says one thing
// and writes nothing, neither the ledger item nor the asset row.
//
// Boxes expected: the damaged book's failure at the switch; then at the save either
// "No account book is open." or the failed check's sentence, and nothing else. A save that meets
// the book locked for writing says once that the account book is locked.
#include "app/colours.h"
#include "app/datafiles.h"
#include "app/md.h"
#include "assets/gui/assetwindows.h"
#include "assets/gui/zjasanbank2.h"
#include "assets/gui/zjasanbank4.h"
#include "assets/gui/zjasancerti2.h"
#include "assets/gui/zjasanfrm.h"
#include "books/listcodes.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace gildfern;

namespace {

const QString nobook = QStringLiteral("No account book is open.");
const QString notchecked = QStringLiteral("The list code could not be checked; nothing was saved.");

QString bookfile(const char* file) {
    return datafiles::bookfile(md().programfolder, QString::fromLatin1(file));
}

// What a file holds and when it was written.
QByteArray snapshot(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "none";
    return f.readAll() + '@' + QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
}

std::vector<QByteArray> snapshots() {
    std::vector<QByteArray> s;
    for (const QString& f :
         {bookfile("master"), bookfile("master2"), datafiles::masterfile(md().programfolder),
          datafiles::settingsfile(md().programfolder)})
        s.push_back(snapshot(f));
    return s;
}

template <class T> T* control(QDialog* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

void type(QLineEdit* box, const char* text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, QString::fromLatin1(text));
}

// Chooses entry i of a combo as a user does, through its list.
void choose(QComboBox* combo, int i) {
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    list->setCurrentIndex(list->model()->index(i, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

// One register with a ledger copy: how it opens, with its entry filled and "Save to account book"
// ticked, and the table its asset rows go to.
struct registerwindow {
    const char* name;
    std::function<QDialog*()> open;
    const char* table;
};

std::vector<registerwindow> registers() {
    return {
        {"bank register",
         [] {
             zjasanbank2& r = forms::get<zjasanbank2>();
             r.show();
             r.activation();
             type(r.Text11, "100");
             return static_cast<QDialog*>(&r);
         },
         "banktable"},
        {"transfer",
         [] {
             zjasanbank4& t = forms::get<zjasanbank4>();
             t.show();
             t.activation();
             type(t.Text11, "100");
             return static_cast<QDialog*>(&t);
         },
         "banktable"},
        {"stock register",
         [] {
             zjasanfrm& ov = forms::get<zjasanfrm>();
             ov.disview();
             ov.flex3->setrow(1);
             ov.certieditnum = md().certiidx[1];
             zjasancerti2& r = forms::get<zjasancerti2>();
             r.show();
             r.activation();
             type(r.Text11, "100");
             return static_cast<QDialog*>(&r);
         },
         "certitable"},
    };
}

// The register open with its entry filled, the box ticked and a code of the open book typed.
QDialog* ready(const registerwindow& w) {
    QDialog* d = w.open();
    type(control<QLineEdit>(d, "Text9"), "Lunch");
    QCheckBox* box = control<QCheckBox>(d, "Check2");
    if (!box->isChecked()) box->click();
    type(control<QLineEdit>(d, "Text13"), "1a");
    return d;
}

void save(QDialog* d) {
    control<QPushButton>(d, "inputsave")->click();
}

// Ledger items of the first book, read on a connection of its own.
std::int64_t items() {
    db::connection c;
    c.open(bookfile("master"), md().databasekey());
    return c.scalar("SELECT count(*) FROM nayegtable");
}

} // namespace

class ledgercopy_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::shortbusy> busy; // before any connection opens: a held lock is met at once
    std::unique_ptr<testkit::datafolder> data;

    gildfern::main& openmain() {
        gildfern::main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        return m;
    }

  private slots:
    void init() {
        busy = std::make_unique<testkit::shortbusy>();
        data = std::make_unique<testkit::datafolder>();
        clock::settoday(QDate(2024, 5, 6));
        wire();
        data->openmaster();
        data->adddefaultbook();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        md().setupconn.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES "
                            "(1, 0, 'B', 'A', 'K', "
                            "'1')");
        md().setupconn.exec("INSERT INTO certiinfo (num, phday, certioff, accountname, phmoney) VALUES (1, "
                            "'2024-01-01', 'Co', "
                            "'Fund', '1')");
        QVERIFY(QFile::copy(datafiles::templatefile(md().programfolder), bookfile("master2")));
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
        installassetwindows();
    }
    void cleanup() {
        forms::unload<zjasanbank4>();
        forms::unload<zjasanbank2>();
        forms::unload<zjasancerti2>();
        forms::unload<zjasanfrm>();
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        data.reset();
        busy.reset();
        clock::reset();
    }

    // The register's own book list chooses a book that does not open: both lists stay on the book
    // that was open. When that one's file was removed meanwhile no book is open: the list then
    // shows none, as the main window's does, and a save with the box ticked says so once.
    void damagedbookchosenintheregister() {
        for (const registerwindow& w : registers()) {
            testkit::scriptedresponder boxes;
            gildfern::main& m = openmain();
            QVERIFY(md().jangbuconn.isopen());
            listcodes::namesub(md().jangbuconn, "1a", "Food");
            QDialog* d = ready(w);
            QComboBox* books = control<QComboBox>(d, "combojangbu");
            QCOMPARE(books->currentIndex(), 0);
            QFile spoilt(bookfile("master2"));
            QVERIFY(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
            spoilt.write(QByteArray(4096, 'z'));
            spoilt.close();

            boxes.expect("The account book [Second] could not be opened.");
            choose(books, 1);
            QCOMPARE(boxes.count(), 1);
            QVERIFY(md().jangbuconn.isopen());
            QCOMPARE(m.combojangbu->currentIndex(), 0);
            QCOMPARE(books->currentIndex(), 0);

            const QString aside = bookfile("master") + ".aside";
            QVERIFY(QFile::rename(bookfile("master"), aside));
            boxes.clear();
            boxes.expect("The account book [Second] could not be opened.");
            choose(books, 1);
            QVERIFY(QFile::rename(aside, bookfile("master")));
            QCOMPARE(boxes.count(), 1);
            QVERIFY(!md().jangbuconn.isopen());
            QCOMPARE(m.combojangbu->currentIndex(), -1);
            QCOMPARE(books->currentIndex(), -1);
            QVERIFY2(books->currentText().isEmpty(), w.name);

            const auto before = snapshots();
            boxes.clear();
            boxes.expect(nobook);
            save(d);
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.lasttext(), nobook);
            QVERIFY2(snapshots() == before, w.name);
            QCOMPARE(md().setupconn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(w.table)), 0);
            QCOMPARE(items(), 0);
            QVERIFY(d->isVisible()); // the entry stays for another book
            QCOMPARE(control<QLineEdit>(d, "Text9")->text(), QStringLiteral("Lunch"));
            cleanup();
            init();
        }
    }

    // The code check fails by an exception while the book is open: the save ends there, told
    // once, and neither the ledger item nor the asset row is written.
    void codecheckthatcannotrun() {
        const struct {
            const char* fault;
            std::function<std::shared_ptr<void>()> make; // the fault lasts as long as what it returns
        } faults[] = {
            {"a lock held past the wait",
             [] {
                 return std::make_shared<testkit::lockholder>(bookfile("master"), md().databasekey(),
                                                              testkit::lockholder::kind::all);
             }},
            {"a code list that cannot be read",
             [] {
                 db::connection other;
                 other.open(bookfile("master"), md().databasekey());
                 other.exec("ALTER TABLE codesub RENAME TO codesubgone");
                 return std::shared_ptr<void>();
             }},
        };
        for (const auto& f : faults) {
            for (const registerwindow& w : registers()) {
                testkit::scriptedresponder boxes;
                openmain();
                listcodes::namesub(md().jangbuconn, "1a", "Food");
                QDialog* d = ready(w);
                QCOMPARE(boxes.count(), 0);
                std::shared_ptr<void> held = f.make();
                boxes.expect(notchecked);
                save(d);
                QCOMPARE(boxes.count(), 1);
                QVERIFY2(boxes.lasttext().startsWith(notchecked), qPrintable(boxes.lasttext()));
                QVERIFY(md().jangbuconn.isopen());
                QCOMPARE(control<QLineEdit>(d, "Text13")->text(), QStringLiteral("1a"));
                held.reset(); // the lock goes: a write made meanwhile would now be seen
                QVERIFY2(md().setupconn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(w.table)) == 0,
                         f.fault);
                QVERIFY2(items() == 0, f.fault);
                cleanup();
                init();
            }
        }
    }

    // The book locked by another program for writing once the code is checked: the save names
    // the account book, not the settings file it writes across, and writes nothing.
    void savewiththebooklocked() {
        const QString locked = QString::fromStdString(bookwords().busy);
        for (const registerwindow& w : registers()) {
            testkit::scriptedresponder boxes;
            openmain();
            listcodes::namesub(md().jangbuconn, "1a", "Food");
            QDialog* d = ready(w);
            auto held = std::make_unique<testkit::lockholder>(bookfile("master"), md().databasekey(),
                                                              testkit::lockholder::kind::writers);
            boxes.expect(locked);
            save(d);
            QCOMPARE(boxes.count(), 1);
            QVERIFY2(boxes.lasttext().endsWith("\n\n" + locked), qPrintable(boxes.lasttext()));
            held.reset();
            QVERIFY2(md().setupconn.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(w.table)) == 0,
                     w.name);
            QVERIFY2(items() == 0, w.name);
            QCOMPARE(control<QLineEdit>(d, "Text9")->text(), QStringLiteral("Lunch"));
            cleanup();
            init();
        }
    }
};

QTEST_MAIN(ledgercopy_test)
#include "ledgercopy_test.moc"
