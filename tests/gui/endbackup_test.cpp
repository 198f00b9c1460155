/*
 * Checks the ways out of the program and the menu's backup: which of them end the run, what they
 * write and what they tell the user. Each test builds an opened, which gives it a data folder,
 * scripted answers for boxes and folder dialogs, and an empty folder for copies. Ending the
 * program is an exception, which ends turns into a bool; checkedcopy then opens the files of a
 * finished backup. Answers have to be queued before the call that needs them, and a stored
 * location before the exit window is loaded.
 */
#include "app/backup.h"
#include "app/datafiles.h"
#include "app/gui/backupmenu.h"
#include "app/gui/endbackup.h"
#include "platform/clock.h"
#include "support/datafolder.h"
#include "support/heldfiles.h"
#include "support/scripted.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace gildfern;

namespace {

// Members are destroyed in reverse order, so the folder for copies goes first and the data folder
// last. A test that needs an account book adds and opens one itself.
struct opened {
    testkit::datafolder data;
    testkit::scriptedresponder boxes;
    testkit::scripteddialogs dialogs;
    QTemporaryDir out;
    opened() { data.openmaster(); }
};

// Runs press and tells whether the program ended.
template <class F> bool ends(F press) {
    // Other exceptions pass on, so an error is not taken for an end of the program.
    try {
        press();
    } catch (const programended&) {
        return true;
    }
    return false;
}

// For a sound file integrity_check answers with a row saying ok; a missing row or another text
// rejects the copy at the first bad file.
bool checkedcopy(const QString& folder, const QString& key) {
    for (const char* f : {"KVS.mdb", "Kmaster.mdb", "Ktemp.mdb", "Ktempmaster.mdb"}) {
        db::connection c;
        c.open(folder + "/data/" + f, key);
        db::statement s = c.query("PRAGMA integrity_check");
        if (!s.next() || s.text(0) != "ok") return false;
    }
    return true;
}

} // namespace

class endbackuptest : public QObject {
    Q_OBJECT
  private slots:
    // The window and the set day outlive a test's locals and would otherwise reach the next test.
    void cleanup() {
        forms::unload<endbackup>();
        clock::reset();
    }

    void cancelkeepstheprogramrunning() {
        opened o;
        md().exitcancel = 0;
        // Queued first because showfrom returns only once the window is done; the click arrives
        // during that wait.
        QTimer::singleShot(0, [] { QTest::mouseClick(forms::get<endbackup>().cancelcmm, Qt::LeftButton); });
        endbackup::showfrom(nullptr);
        QCOMPARE(md().exitcancel, 1);
        QVERIFY(!forms::loaded<endbackup>());
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM table2 WHERE num = 0 AND s9 = ?",
                                       o.data.folder() + "/backup"),
                 1); // the first showing made the row
        QCOMPARE(o.boxes.count(), 0);
    }

    void exitandbackupend() {
        opened o;
        // Starts at 1 so that the 0 checked afterwards proves that ending resets it.
        md().exitcancel = 1;
        endbackup& w = forms::get<endbackup>();
        QCOMPARE(w.Text1->text(), o.data.folder() + "/backup");
        // Called directly and not clicked: the end throws programended, and Qt does not support
        // exceptions passing through its event delivery. The window stays loaded after the caught
        // end, so it can go on to the backup below.
        QVERIFY(ends([&] { w.endcmm_Click(); }));
        QCOMPARE(md().exitcancel, 0);
        QVERIFY(!QDir(o.data.folder() + "/backup").exists());

        md().exitcancel = 1;
        QVERIFY(ends([&] { w.bendcmm_Click(); }));
        QCOMPARE(md().exitcancel, 0);
        QVERIFY(checkedcopy(o.data.folder() + "/backup", o.data.key()));
        // With no file removed under the run, a backup at exit shows no completion box.
        QCOMPARE(o.boxes.count(), 0);
    }

    void failedbackupstaysopen() {
        opened o;
        // A plain file as the location makes the backup fail, since no folder can be created
        // beneath it.
        QFile f(o.out.path() + "/afile");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Stored before the window is loaded, which would otherwise make this row with its default
        // location.
        md().setupconn.exec("INSERT INTO table2 (num, s9) VALUES (0, ?)", o.out.path() + "/afile");
        md().exitcancel = 0;
        endbackup& w = forms::get<endbackup>();
        w.show();
        o.boxes.expect("Backup failed!\n\nLocation: " + o.out.path() + "/afile");
        QVERIFY(!ends([&] { QTest::mouseClick(w.bendcmm, Qt::LeftButton); })); // no end: safe to click
        QVERIFY(w.isVisible());
        QCOMPARE(o.boxes.count(), 1);
        QVERIFY(o.boxes.lasttext().startsWith("Backup failed!\n\nLocation: " + o.out.path() + "/afile"));

        // Another location picked through the box, stored with a trailing separator; Cancel
        // in the dialog changes nothing.
        o.dialogs.folders.push_back(std::nullopt);
        QTest::mouseClick(w.Text1, Qt::LeftButton);
        QCOMPARE(w.Text1->text(), o.out.path() + "/afile");
        o.dialogs.folders.push_back(o.out.path());
        QTest::mouseClick(w.Text1, Qt::LeftButton);
        QCOMPARE(o.dialogs.folderstarts.back(), o.out.path() + "/afile");
        QCOMPARE(o.dialogs.foldertitles.back(), QString("Please select the folder you want to backup"));
        QCOMPARE(w.Text1->text(), o.out.path() + "/");
        // The picked folder is stored at once, before another backup is tried.
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM table2 WHERE s9 = ?", o.out.path() + "/"), 1);
        QVERIFY(ends([&] { w.bendcmm_Click(); }));
        QVERIFY(checkedcopy(o.out.path(), o.data.key()));
    }

    // The program folder as the location, also through a link: refused with a message, the
    // window stays open and the open files still take writes.
    void backupontotheprogramfolderisrefused() {
        opened o;
        QVERIFY(QFile::link(o.data.folder(), o.out.path() + "/link"));
        endbackup& w = forms::get<endbackup>();
        w.show();
        // Both spellings differ from the folder's plain path, so comparing text would miss them;
        // what counts is where the path leads.
        for (const QString& location : {o.data.folder() + "/", o.out.path() + "/link"}) {
            w.Text1->setText(location);
            o.boxes.expect("cannot be the data folder");
            QVERIFY(!ends([&] { w.bendcmm_Click(); }));
            QVERIFY(w.isVisible());
            QVERIFY(o.boxes.lasttext().contains("cannot be the data folder"));
        }
        QCOMPARE(o.boxes.count(), 2);
        md().masterconn.exec(
            "INSERT INTO jangtable (FileName, jangname, bigo) VALUES ('master', 'Sample', 1)");
    }

    // The account book's or the settings file's name removed under the running program: Backup
    // at exit and the menu's Backup take the file from the run's connection, say so, and the
    // copy holds its rows.
    void fileremovedundertherunistakenfromit_data() {
        QTest::addColumn<bool>("atexit");
        QTest::addColumn<QString>("file");
        QTest::newRow("exit, book") << true << "Ktempmaster.mdb";
        QTest::newRow("exit, settings") << true << "KVS.mdb";
        QTest::newRow("menu, book") << false << "Ktempmaster.mdb";
        QTest::newRow("menu, settings") << false << "KVS.mdb";
    }
    void fileremovedundertherunistakenfromit() {
        QFETCH(bool, atexit);
        QFETCH(QString, file);
        opened o;
        // The book has to be open before its file is removed, as the run's connection is the way
        // left to reach its rows.
        o.data.adddefaultbook();
        QVERIFY(md().openfirstjangbu());
        clock::settoday(QDate(2025, 1, 5));
        md().jangbuconn.exec("INSERT INTO codesub (code, CodeName) VALUES ('zz', 'Held')");
        md().setupconn.exec("INSERT INTO banktable (Memo) VALUES ('held')");
        backup::storeexitfolder(md().setupconn, o.out.path() + "/");
        // On POSIX systems, removing the name leaves the file readable through a handle that is
        // already open, and the backup draws on that here.
        QVERIFY(QFile::remove(o.data.data() + "/" + file));

        // The exit backup writes into the stored folder itself, the menu's into a dated one below
        // the picked folder: 5 January 2025 gives backup25-01-05.
        const QString target = atexit ? o.out.path() + "/" : o.out.path() + "/backup25-01-05";
        o.boxes.expect("Location: " + target +
                       "\n\nBackup completed!\n\nThese files were removed or replaced "
                       "while Gildfern was running; the backup holds them as Gildfern has them open:\n" +
                       file);
        if (atexit) {
            endbackup& w = forms::get<endbackup>();
            QCOMPARE(w.Text1->text(), target);
            QVERIFY(ends([&] { w.bendcmm_Click(); }));
        } else {
            o.dialogs.folders = {o.out.path()};
            QVERIFY(backupmenu_Click(nullptr));
        }
        QCOMPARE(o.boxes.count(), 1);
        QVERIFY(checkedcopy(target, o.data.key()));
        db::connection book, settings;
        book.open(target + "/data/Ktempmaster.mdb", o.data.key());
        settings.open(target + "/data/KVS.mdb", o.data.key());
        // Both marks are checked in each case, so the file that was not removed must be copied
        // with its rows too.
        QCOMPARE(book.scalar("SELECT count(*) FROM codesub WHERE CodeName = 'Held'"), 1);
        QCOMPARE(settings.scalar("SELECT count(*) FROM banktable WHERE Memo = 'held'"), 1);
    }

    // Every way out of the exit window and of its question with the book's file removed under the
    // run: each either makes the backup (which holds the book) or leaves the program running with
    // the book open; only the question's No, which says so, ends the run without the last copy.
    // The question names the book as the book list shows it, and the settings by what they hold.
    void everywayoutkeepsthelastcopyortherun_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");  // the question's answer (Exit only)
        QTest::addColumn<bool>("writes"); // the location can take the backup
        QTest::addColumn<bool>("over");   // the run ends
        QTest::addColumn<bool>("copied"); // the backup was made
        const QString book = "Ktempmaster.mdb";
        // Held as int so that the column can also carry -1, for the ways that raise no question.
        const int yes = int(msgbox::answer::yes), no = int(msgbox::answer::no),
                  cancel = int(msgbox::answer::cancel);
        QTest::newRow("Backup") << book << "backup" << -1 << true << true << true;
        QTest::newRow("Backup fails") << book << "backup" << -1 << false << false << false;
        QTest::newRow("Cancel") << book << "cancel" << -1 << true << false << false;
        QTest::newRow("Esc on the window") << book << "escape" << -1 << true << false << false;
        QTest::newRow("window closed (Alt+F4)") << book << "close" << -1 << true << false << false;
        QTest::newRow("Exit, Yes") << book << "exit" << yes << true << true << true;
        QTest::newRow("Exit, Yes, backup fails") << book << "exit" << yes << false << false << false;
        QTest::newRow("Exit, Cancel, Esc or the box closed")
            << book << "exit" << cancel << true << false << false;
        QTest::newRow("Exit, No: ends without the copy") << book << "exit" << no << true << true << false;
        QTest::newRow("settings, Exit, Yes") << "KVS.mdb"
                                             << "exit" << yes << true << true << true;
        QTest::newRow("settings, Exit, Cancel") << "KVS.mdb"
                                                << "exit" << cancel << true << false << false;
    }
    void everywayoutkeepsthelastcopyortherun() {
        QFETCH(QString, file);
        QFETCH(QString, way);
        QFETCH(int, answer);
        QFETCH(bool, writes);
        QFETCH(bool, over);
        QFETCH(bool, copied);
        opened o;
        o.data.adddefaultbook();
        QVERIFY(md().openfirstjangbu());
        md().jangbuconn.exec("INSERT INTO codesub (code, CodeName) VALUES ('zz', 'Held')");
        // The trailing separator goes with a folder that can take the copy; afile is created just
        // below as a plain file, so a backup into it fails.
        const QString target = o.out.path() + (writes ? "/" : "/afile");
        if (!writes) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        backup::storeexitfolder(md().setupconn, target);
        QVERIFY(QFile::remove(o.data.data() + "/" + file));
        md().exitcancel = 0;
        const QString named = file == "KVS.mdb" ? "The settings, the colours, the reminders and the assets"
                                                : "The account book [Sample]";
        // The order of the two expectations is the order of the boxes: Yes raises the question and
        // then the backup's own message, while No and Cancel raise the question alone.
        if (answer >= 0)
            o.boxes.expect("These were removed or replaced while Gildfern was running, and Gildfern holds "
                           "their last copy, which is lost when Gildfern ends without a backup:\n" +
                               named + "\n\nDo you want to make the backup in " + target +
                               " before Gildfern ends?\n\nYes: make the backup, then end.\nNo: end "
                               "without a backup; the last copy is lost.\nCancel: go back to Gildfern.",
                           msgbox::answer(answer));
        if (way == "backup" || answer == int(msgbox::answer::yes))
            o.boxes.expect(writes ? "Backup completed!" : "Backup failed!");

        bool ended = false;
        if (way == "backup" || way == "exit") {
            endbackup& w = forms::get<endbackup>();
            w.show();
            ended = ends([&] { way == "backup" ? w.bendcmm_Click() : w.endcmm_Click(); });
            if (!ended) QVERIFY(w.isVisible()); // back in the exit window
        } else {
            // The window as the opener shows it: it returns only when the run goes on.
            bool stayed = false;
            // Holding locals by reference works because the timer fires inside showfrom, while
            // they still exist.
            QTimer::singleShot(0, [&] {
                endbackup& w = forms::get<endbackup>();
                if (way == "cancel") QTest::mouseClick(w.cancelcmm, Qt::LeftButton);
                if (way == "escape") {
                    QTest::keyClick(&w, Qt::Key_Escape);
                    // Escape must leave the window open; the close after it lets showfrom return,
                    // or the test would hang.
                    stayed = w.isVisible();
                    w.close();
                }
                if (way == "close") w.close();
            });
            endbackup::showfrom(nullptr);
            if (way == "escape") QVERIFY(stayed);
            QVERIFY(!programending());
        }
        QCOMPARE(ended, over);
        // Nothing pending means that each awaited box was in fact shown.
        QCOMPARE(o.boxes.pending(), 0);
        // The data folder under target is the sign of a backup; with afile as the target it cannot
        // exist.
        QCOMPARE(QDir(target + "/data").exists(), copied);
        // Of these ways just the Cancel button sets exitcancel; Escape, closing the window and
        // Cancel in the question leave it at 0.
        QCOMPARE(md().exitcancel, way == "cancel" ? 1 : 0);
        if (!over) {
            // The run goes on with the book as it held it.
            QVERIFY(md().jangbuconn.isopen());
            QCOMPARE(md().jangbuconn.scalar("SELECT count(*) FROM codesub WHERE CodeName = 'Held'"), 1);
            // A failed or cancelled way out must not clear the note that this run holds the file's
            // last copy.
            QCOMPARE(backup::heldonlyrun(), QStringList{file});
        }
        // Past this point a backup was made, so the last box is its completion message and not the
        // question.
        if (!copied) return;
        QVERIFY(o.boxes.lasttext().endsWith("the backup holds them as Gildfern has them open:\n" + file));
        QVERIFY(checkedcopy(target, o.data.key()));
        db::connection book;
        book.open(target + "/data/Ktempmaster.mdb", o.data.key());
        QCOMPARE(book.scalar("SELECT count(*) FROM codesub WHERE CodeName = 'Held'"), 1);
    }

    // A removed book that cannot be read through the run's connection either: the backup names
    // it and is refused; Backup at exit keeps the program open.
    void fileremovedandunreadableisnamedandrefused() {
        opened o;
        o.data.adddefaultbook();
        QVERIFY(md().openfirstjangbu());
        backup::storeexitfolder(md().setupconn, o.out.path() + "/");
        const QString live = o.data.data() + "/Ktempmaster.mdb";
        QVERIFY(QFile::remove(live));
        // The result has to be above 0, or the damage hit nothing and the refusal below would have
        // no cause.
        QVERIFY(testkit::damageheld(live) > 0);
        endbackup& w = forms::get<endbackup>();
        w.show();
        o.boxes.expect("could not be copied as Gildfern has them open either:\nKtempmaster.mdb");
        QVERIFY(!ends([&] { w.bendcmm_Click(); }));
        QVERIFY(w.isVisible());
        QVERIFY(o.boxes.lasttext().startsWith("Backup failed!\n\nLocation: " + o.out.path() + "/"));
        // The menu's backup meets the same refusal and reports it by returning false as well as by
        // its box.
        o.dialogs.folders = {o.out.path()};
        o.boxes.expect("Backup failed!");
        QVERIFY(!backupmenu_Click(nullptr));
        QVERIFY(o.boxes.lasttext().contains("either:\nKtempmaster.mdb"));
    }

    void menubackup() {
        opened o;
        clock::settoday(QDate(2025, 1, 5));
        // The three menu calls below use these up in order: Cancel, a folder that can take the
        // copy, and a path whose parent does not exist, where the backup fails.
        o.dialogs.folders = {std::nullopt, o.out.path(), o.out.path() + "/missing/parent"};
        QVERIFY(!backupmenu_Click(nullptr)); // Cancel: quietly nothing
        QCOMPARE(o.boxes.count(), 0);
        QCOMPARE(o.dialogs.folderstarts.back(), QDir::homePath());
        QCOMPARE(o.dialogs.foldertitles.back(), QString("Select the folder you want to backup"));

        const QString target = o.out.path() + "/backup25-01-05";
        o.boxes.expect("Location: " + target + "\n\nBackup completed!");
        QVERIFY(backupmenu_Click(nullptr));
        // The whole text is compared, so a backup with no removed files must add no further
        // paragraph to its message.
        QCOMPARE(o.boxes.lasttext(), "Location: " + target + "\n\nBackup completed!");
        QVERIFY(checkedcopy(target, o.data.key()));

        o.boxes.expect("Backup failed!");
        QVERIFY(!backupmenu_Click(nullptr)); // a failure says so
        QVERIFY(o.boxes.lasttext().startsWith("Backup failed!"));

        o.boxes.expect("Restoring backup data");
        // The restore steps must name the folder the program really runs on, so they are checked
        // against this test's own data folder.
        howreapair_Click();
        QVERIFY(
            o.boxes.lasttext().contains("2. Delete the folder situated at [" + o.data.folder() + "/data]."));
        QVERIFY(o.boxes.lasttext().contains("backup folder(backupYY-MM-DD) to [" + o.data.folder() + "]."));
    }
};

QTEST_MAIN(endbackuptest)
#include "endbackup_test.moc"
