/*
 * Works the account book window through its own buttons: adding, renaming, copying, moving,
 * deleting and emptying books. The outcome is then read from the window's list, the main window's
 * combo, the book table and the files in the data folder, which have to agree. init() gives each
 * test a new folder holding one default book, and cleanup() takes the windows down before that
 * folder goes. Boxes are answered from a script, so an answer must be queued before the click that
 * raises its box. The path of the open connection tells which book the main window is on.
 */
#include "app/datafiles.h"
#include "app/md.h"
#include "books/gui/jangbufrm.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/lockholder.h"
#include "support/scripted.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace gildfern;

class jangbufrmtest : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;

    // Counts the rows of the book table, the default book included, so a refused or cancelled add
    // has to leave it at 1.
    std::int64_t books() { return md().masterconn.scalar("SELECT count(*) FROM jangtable"); }
    QString file(const QString& name) { return datafiles::bookfile(data->folder(), name); }
    QStringList combo() {
        QStringList l;
        QComboBox* c = forms::get<main>().combojangbu;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    QStringList listed(jangbufrm& w) {
        QStringList l;
        for (int i = 0; i < w.janglist->count(); ++i)
            l << w.janglist->item(i)->text();
        return l;
    }
    // The main window is created first, because the tests compare its combo and its open book with
    // this window. activation() is called outright, so that the tests do not depend on when the
    // platform activates a window.
    jangbufrm& open() {
        forms::get<main>();
        jangbufrm& w = forms::get<jangbufrm>();
        w.show();
        w.activation();
        return w;
    }
    // Adds a book typed into the name box; `said` is the message that follows, if any.
    void add(jangbufrm& w, const QString& name, const QString& said = QString()) {
        // Both boxes are queued before the click, since the click does not return until they have
        // been answered. An empty `said` means that the name box is the last one expected.
        boxes->expectinput(createprompt, name);
        if (!said.isEmpty()) boxes->expect(said);
        w.jangadd->click();
    }
    const QString createprompt = QStringLiteral("Enter the name of account book you want to create!");

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2024, 1, 20));
        data->openmaster();
        data->adddefaultbook();
    }
    void cleanup() {
        // The windows go first, while the data folder and the scripted boxes still exist. Deferred
        // deletions are delivered at once, as a window left for later would live on into the next
        // test's folder.
        forms::unload<jangbufrm>();
        forms::unload<main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        clock::reset();
    }

    void addnamesandthecombofollows() {
        jangbufrm& w = open();
        QVERIFY(!w.jangdel->isEnabled() && !w.upcmm->isEnabled());
        // The limit lies between 25 and 26 characters: this name of 26 is refused, while the one
        // of 25 further down is taken.
        add(w, QString(26, u'x'), "Please type less than 25 characters for the name of the account book.");
        QCOMPARE(boxes->lasttext(),
                 QString("Please type less than 25 characters for the name of the account book."));
        boxes->expect(createprompt, msgbox::answer::cancel); // a cancelled name box
        w.jangadd->click();
        QCOMPARE(books(), 1);
        QCOMPARE(boxes->records().back().box.title, QString("Create account book"));

        add(w, QString(25, u'y'));
        add(w, " Trip ");
        QCOMPARE(listed(w), (QStringList{"Sample", QString(25, u'y'), " Trip "}));
        QCOMPARE(combo(), listed(w));
        // Files are numbered as books are added: Sample has master, the 25 letters got master2 and
        // this third book master3. The refused and the cancelled name used up no number.
        QVERIFY(QFile::exists(file("master3")));

        w.janglist->setCurrentRow(2);
        boxes->expectinput("Enter the new name of the account book!", "Holiday");
        w.jangedit->click();
        QCOMPARE(listed(w).last(), QString("Holiday"));
        QCOMPARE(combo().last(), QString("Holiday"));
        QVERIFY(!w.jangedit->isEnabled());
    }

    void afailedcopysayssoandleavesnothing() {
        jangbufrm& w = open();
        // A new book starts as a copy of the template file, so moving the template away makes the
        // copy fail after the name has been accepted.
        QVERIFY(QFile::rename(datafiles::templatefile(data->folder()), data->data() + "/moved"));
        add(w, "Trip", "The account book file could not be copied.");
        QCOMPARE(boxes->lasttext(),
                 QString("The account book file could not be copied. No account book was created."));
        QCOMPARE(books(), 1);
        QVERIFY(!QFile::exists(file("master2")));
        QCOMPARE(combo(), QStringList{"Sample"});
    }

    void copyoftheopenbookkeepsitopen() {
        main& m = forms::get<main>();
        // This row marks the book's content. Finding it in master2 later proves that the open book
        // was copied, not the empty template.
        md().jangbuconn.exec("INSERT INTO codesub VALUES ('1a', 'Milk')");
        jangbufrm& w = open();
        w.janglist->setCurrentRow(0);
        boxes->expectinput("Enter the name of the account book!", "Copy");
        w.jangcopy->click();
        QCOMPARE(listed(w), (QStringList{"Sample", "Copy"}));
        QVERIFY(md().jangbuconn.isopen());
        QCOMPARE(md().jangbuconn.path(), file("master"));
        QCOMPARE(m.combojangbu->currentIndex(), 0);
        db::connection c;
        c.open(file("master2"), data->key());
        QCOMPARE(c.scalar("SELECT count(*) FROM codesub"), 1);
        QVERIFY(!w.jangcopy->isEnabled());
    }

    // Another program locks the open book: the copy says so once, and the book stays open.
    void copyofalockedbookkeepsitopen() {
        const testkit::shortbusy quick; // the copy's own connection meets the lock at once
        main& m = forms::get<main>();
        jangbufrm& w = open();
        w.janglist->setCurrentRow(0);
        // The lock is held on the source book, so the copy fails on reading it. The message then
        // carries the busy wording as a second paragraph.
        auto held = std::make_unique<testkit::lockholder>(file("master"), data->key(),
                                                          testkit::lockholder::kind::all);
        const QString locked = QString::fromStdString(bookwords().busy);
        boxes->expectinput("Enter the name of the account book!", "Copy");
        boxes->expect("The account book file could not be copied. No account book was created.\n\n" + locked);
        w.jangcopy->click();
        QCOMPARE(boxes->count(), 2); // the name, then the one box
        held.reset();
        QVERIFY(md().jangbuconn.isopen());
        QCOMPARE(md().jangbuconn.path(), file("master"));
        QCOMPARE(m.combojangbu->currentIndex(), 0);
        QCOMPARE(books(), 1);
        QCOMPARE(listed(w), QStringList{"Sample"});
        QVERIFY(!QFile::exists(file("master2")));
        // Neither the finished file nor a partial one under the .part name may stay behind after
        // the failure.
        QVERIFY(!QFile::exists(file("master2") + ".part"));
    }

    void deleteprotectsthedefaultbookwhereveritstands() {
        jangbufrm& w = open();
        add(w, "A");
        add(w, "B");
        w.janglist->setCurrentRow(0);
        QVERIFY(!w.jangdel->isEnabled());
        QVERIFY(w.downcmm->isEnabled());
        // Sample, A, B becomes A, Sample, B. The protection has to follow the default book to row
        // 1 instead of staying with row 0.
        w.downcmm->click(); // the default book moves to position 1
        QCOMPARE(listed(w), (QStringList{"A", "Sample", "B"}));
        QCOMPARE(w.janglist->currentRow(), 1);
        QVERIFY(!w.jangdel->isEnabled());
        w.jangdel_click(); // refused even when called
        QCOMPARE(books(), 3);
        QCOMPARE(combo(), listed(w));
        // The combo stays at position 0, where A now stands, and A was the first book added, hence
        // master2.
        QCOMPARE(md().jangbuconn.path(), file("master2")); // main opened the book now at its position

        w.janglist->setCurrentRow(2);
        QVERIFY(w.jangdel->isEnabled());
        boxes->expect("Are you sure you want to delete [B]?", msgbox::answer::ok);
        w.jangdel->click();
        QCOMPARE(
            boxes->lasttext(),
            QString(
                "Are you sure you want to delete [B]?\n\nCaution: Deleted account book cannot be restored!"));
        QCOMPARE(books(), 2);
        QVERIFY(!QFile::exists(file("master3")));
        QCOMPARE(combo(), (QStringList{"A", "Sample"}));
        QCOMPARE(forms::get<main>().combojangbu->currentIndex(), 0);

        w.janglist->setCurrentRow(0);
        w.upcmm->click(); // nothing above the first book
        QCOMPARE(listed(w), (QStringList{"A", "Sample"}));
    }

    // A book the user deletes, open or held as the book switched from, goes without the words of
    // a file lost under the program: the confirmation is the one box, and the run keeps nothing of
    // it for a backup.
    void adeletedbookisnottoldasgone() {
        // The first round deletes the book while it is open. The second switches back to the
        // default book first, so that the deleted one is held in sparebook instead.
        for (const bool spare : {false, true}) {
            main& m = forms::get<main>();
            jangbufrm& w = open();
            add(w, "Other");
            m.combojangbu->setCurrentIndex(1);
            m.combojangbu_click();
            // The file name is read from the program's list, so the second round does not rely on
            // which number the book added again receives.
            const QString other = file(md().jangbufiles[1]);
            QCOMPARE(md().jangbuconn.path(), other);
            if (spare) {
                m.combojangbu->setCurrentIndex(0);
                m.combojangbu_click();
                QCOMPARE(md().sparebook.path(), other);
            }
            const int before = boxes->count();
            w.janglist->setCurrentRow(1);
            boxes->expect("Are you sure you want to delete [Other]?", msgbox::answer::ok);
            w.jangdel->click();
            QCOMPARE(boxes->count(), before + 1);
            QVERIFY(!QFile::exists(other));
            QCOMPARE(md().jangbuconn.path(), file("master"));
            // No connection may still point at the deleted file, whether it was the open one or
            // the spare.
            for (db::connection* c : md().openconnections())
                QVERIFY(c->path() != other);
            forms::unload<jangbufrm>();
        }
    }

    void initializeemptiesthechosenbook() {
        main& m = forms::get<main>();
        jangbufrm& w = open();
        add(w, "Other");
        {
            // The inner block closes this connection before the book is emptied, so the test
            // itself does not hold the file open.
            db::connection c;
            c.open(file("master2"), data->key());
            c.exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2024-01-05', 'x', 1, '1a')");
            c.exec("INSERT INTO codesub VALUES ('1a', 'Milk')");
        }
        // The same row goes into the main window's own book, where it must survive: emptying Other
        // may not touch the book that was open before.
        md().jangbuconn.exec("INSERT INTO codesub VALUES ('1a', 'Milk')");
        w.janglist->setCurrentRow(1);
        boxes->expect("Are you sure you want to delete all data of [Other]?", msgbox::answer::ok);
        w.janginit->click();
        QVERIFY(boxes->lasttext().startsWith(" Are you sure you want to delete all data of [Other]?\n\n"));
        QCOMPARE(m.combojangbu->currentIndex(), 0);
        QCOMPARE(md().jangbuconn.path(), file("master")); // main is back on its own book
        QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM codesub"), 1);
        db::connection c;
        c.open(file("master2"), data->key());
        QCOMPARE(c.scalar("SELECT count(*) FROM nayegtable"), 0);
        QCOMPARE(c.scalar("SELECT count(*) FROM codesub"), 0);
    }
};

QTEST_MAIN(jangbufrmtest)
#include "jangbufrm_test.moc"
