// Failures injected into each window family: the message in the window's words with the file's
// plain sentence (never the engine's words or the statement), and a window that shows what is true.
#include "app/gui/colorfrm.h"
#include "app/gui/endbackup.h"
#include "assets/gui/zjasanbank3.h"
#include "assets/gui/zjasanbank5.h"
#include "assets/gui/zjasancard3.h"
#include "assets/gui/zjasanfrm.h"
#include "ledger/help.h"
#include "platform/launcher.h"
#include "platform/sheetlayout.h"
#include "platform/sheetsave.h"
#include "reports/gui/yreportfrm.h"
#include "reportwindows.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/wiring.h"
#include "support/readback.h"
#include "support/scripted.h"
#include "support/scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <functional>

using namespace gildfern;
using namespace reportwindows;

namespace {

// One message: the window's sentence, an empty line, the reason; never the statement.
void toldwithoutsql(const testkit::scriptedresponder& boxes, const QString& words, const QString& reason) {
    QVERIFY2(boxes.count() >= 1, "no message");
    bool found = false;
    for (const QString& t : boxes.texts()) {
        QVERIFY2(!t.contains(QLatin1String("SELECT")) && !t.contains(QLatin1String("UPDATE")) &&
                     !t.contains(QLatin1String("INSERT")) && !t.contains(u'['),
                 qPrintable(t));
        if (t == words + QStringLiteral("\n\n") + reason) found = true;
    }
    QVERIFY2(found, qPrintable(boxes.texts().join(QStringLiteral(" | "))));
}

// What any other failure of the engine on c is told.
QString failed(const db::connection& c) {
    return QString::fromStdString(c.words().failed);
}

void failwrites(db::connection& c, const char* table, const char* reason) {
    for (const char* when : {"INSERT", "UPDATE"})
        c.exec(
            QStringLiteral("CREATE TEMP TRIGGER fail%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                .arg(QLatin1String(when), QLatin1String(table), QLatin1String(reason)));
}

} // namespace

class failures_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void initTestCase() { wire(); } // a click on a report cell opens the search window
    void init() {
        data = sampledata("2025-06-10");
        ensuresetupval();
        samplecodes();
        item("2024-12-31", "0a", 50, 0);
        item("2025-01-05", "0a", 900, 0);
    }
    void cleanup() {
        forms::unload<searchfrm>();
        forms::unload<yreportfrm>();
        forms::unload<zjasancard3>();
        forms::unload<zjasanbank3>();
        forms::unload<zjasanbank5>();
        forms::unload<zjasanfrm>();
        forms::unload<colorfrm>();
        forms::unload<endbackup>();
        finish(data);
    }

    // A new year whose build fails does not leave the last year's figures under it, and a
    // drill-down whose list fails shows no list.
    void reportanddrilldown() {
        testkit::scriptedresponder boxes;
        yreportfrm& w = showwindow<yreportfrm>();
        QCOMPARE(w.Label3->text(), QStringLiteral("2025 report"));
        int salary = 1;
        while (salary < w.flex->rows() && w.flex->text(salary, 2) != QLatin1String("Salary"))
            ++salary;
        QCOMPARE(w.flex->text(salary, 3), QStringLiteral("900"));
        QVERIFY(w.Check1->isChecked());

        // A drill-down from the built report while the items cannot be read.
        book().exec("ALTER TABLE nayegtable RENAME TO moved");
        QString caption;
        int listed = -1;
        boxes.expect(QStringLiteral("The items could not be listed."));
        QTimer::singleShot(0, [&] {
            if (auto* s = qobject_cast<searchfrm*>(QApplication::activeModalWidget())) {
                caption = s->Label7->text();
                listed = s->flex->rows();
                s->reject();
            }
        });
        w.flex_click(salary, 3);
        QCOMPARE(caption, QStringLiteral("No items were listed"));
        QCOMPARE(listed, 1);
        toldwithoutsql(boxes, QStringLiteral("The items could not be listed."), failed(md().jangbuconn));

        boxes.clear();
        boxes.expect(QStringLiteral("The report could not be built."));
        w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("2024")));
        w.Combo1_click();
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("2024"));
        QCOMPARE(w.Label3->text(), QStringLiteral("No report was built"));
        QCOMPARE(w.flex->rows(), 1);
        QVERIFY(w.info2->text().isEmpty());
        toldwithoutsql(boxes, QStringLiteral("The report could not be built."), failed(md().jangbuconn));
    }

    // A refused move keeps the order shown; the list is the stored one.
    void assetmove() {
        testkit::scriptedresponder boxes;
        for (const char* name : {"Salary", "Saving"})
            md().setupconn.exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) "
                                "VALUES ((SELECT count(*) FROM bankinfo) + 1, 0, 'B', ?, 'K', '1')",
                                QString::fromLatin1(name));
        zjasanfrm& w = forms::get<zjasanfrm>();
        w.disview();
        const auto row = [&](int r) {
            QStringList cells;
            for (int c = 0; c < w.flex1->cols(); ++c)
                cells << w.flex1->text(r, c);
            return cells.join(u'|');
        };
        const QString first = row(1), second = row(2);
        QVERIFY(first.contains(QLatin1String("Salary")));
        failwrites(md().setupconn, "bankinfo", "the disk is full");
        w.flex1->setrow(2);
        boxes.expect(QStringLiteral("The order could not be changed."));
        w.moveup(assets::family::bank);
        toldwithoutsql(boxes, QStringLiteral("The order could not be changed."), failed(md().setupconn));
        QCOMPARE(row(1), first);
        QCOMPARE(row(2), second);
    }

    // A picked colour that cannot be stored is said, in the words a reset uses.
    void colournotstored() {
        testkit::scriptedresponder boxes;
        testkit::scripteddialogs dialogs;
        colorfrm& w = forms::get<colorfrm>();
        failwrites(md().setupconn, "usercolor1", "database is locked");
        dialogs.colours.push_back(QColor(1, 2, 3));
        boxes.expect(QStringLiteral("The colour could not be stored."));
        w.callcolor(3);
        toldwithoutsql(boxes, QStringLiteral("The colour could not be stored."), failed(md().setupconn));
        boxes.clear();
        boxes.expect(QStringLiteral("The colour could not be stored."));
        w.picgi1_Click(3);
        toldwithoutsql(boxes, QStringLiteral("The colour could not be stored."), failed(md().setupconn));
    }

    // The exit window opens on a settings file that cannot be written and offers the usual folder.
    void exitwindowopens() {
        testkit::scriptedresponder boxes;
        md().setupconn.exec("DELETE FROM table2");
        failwrites(md().setupconn, "table2", "database is locked");
        boxes.expect(QStringLiteral("The backup location could not be read"));
        endbackup& w = forms::get<endbackup>();
        QCOMPARE(w.Text1->text(), md().programfolder + QStringLiteral("/backup"));
        toldwithoutsql(
            boxes,
            QStringLiteral("The backup location could not be read; the usual backup folder is offered."),
            failed(md().setupconn));
    }

    // An export no spreadsheet program takes is saved through the save dialog and kept.
    void exportsavedwhenhandoverfails() {
        testkit::scriptedresponder boxes;
        testkit::scripteddialogs dialogs;
        testkit::recordingopener opener;
        opener.answer = false;
        dialogs::installsheetsaver();
        QTemporaryDir dir;
        yreportfrm& w = showwindow<yreportfrm>();
        boxes.expect(QStringLiteral("no spreadsheet program took it"), msgbox::answer::yes)
            .expect(QStringLiteral("The Excel file was saved as"));
        dialogs.saves.push_back(dir.filePath("year.xlsx"));
        w.Toolbar1_click(1);
        sheet::setsaveasker({});
        QCOMPARE(dialogs.savestarts.size(), size_t(1));
        const QString start = dialogs.savestarts.front(); // the home folder, the workbook's title
        QVERIFY2(start.startsWith(QDir::homePath() + u'/') && start.contains(QLatin1String("2025 report")) &&
                     start.endsWith(QLatin1String(".xlsx")),
                 qPrintable(start));
        QCOMPARE(boxes.lasttext(),
                 QStringLiteral("The Excel file was saved as %1.").arg(dir.filePath("year.xlsx")));
        const testkit::xlsxsheet s = testkit::readxlsx(dir.filePath("year.xlsx"));
        QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
        QVERIFY(!s["cells"].toObject().isEmpty());
    }

    // The desktop's opener on PATH, as it answers: an export or the help is done only when it took
    // the file, and nobody waits for its answer. One that fails within its grace (no program for
    // .xlsx or .htm) gets the export's save offer and the help's message naming the page; one that
    // ends well, or still runs after the grace (the program in the foreground), took it, however it
    // ends later (the user closed the program). Meanwhile the interface thread runs on and what is
    // typed reaches its box.
    void openeranswerisread_data() {
        QTest::addColumn<QString>("script"); // what the opener does after noting its argument
        QTest::addColumn<bool>("taken");     // it ended well or still ran after the grace
        QTest::addColumn<bool>("refused");   // it ended otherwise, at once or later
        QTest::newRow("exits 0 at once") << QStringLiteral("exit 0") << true << false;
        QTest::newRow("exits 1 at once") << QStringLiteral("exit 1") << false << true;
        QTest::newRow("no program for the file") << QStringLiteral("exit 4") << false << true;
        // Runs the program in the foreground; the test ends it by ending its sleep.
        QTest::newRow("stays running")
            << QStringLiteral("sleep 8 &\necho $! >> '%1'\nwait\nexit 0") << true << false;
        QTest::newRow("fails after the grace: the user closed it")
            << QStringLiteral("sleep %2\nexit 1").arg(launcher::openergrace / 1000 + 1) << true << false;
    }
    void openeranswerisread() {
        QFETCH(QString, script);
        QFETCH(bool, taken);
        QFETCH(bool, refused);
        QTemporaryDir bin;
        const QString noted = bin.filePath(QStringLiteral("noted"));
        const QString pids = bin.filePath(QStringLiteral("pids"));
        {
            QFile f(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n%2\n")
                        .arg(noted, script.contains(QLatin1String("%1")) ? script.arg(pids) : script)
                        .toUtf8());
            f.close();
            QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        const auto notedlines = [&] {
            QFile f(noted);
            return f.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                       : QStringList();
        };
        // Ends what the openers left running (their sleeps: each opener then ends well).
        const auto stopsleeps = qScopeGuard([&] {
            QFile f(pids);
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& pid : f.readAll().split('\n'))
                    if (pid.toInt() > 0) ::kill(pid_t(pid.toInt()), SIGTERM);
            QTest::qWait(300); // their ends heard while the boxes are still scripted
        });

        // The interface thread's longest gap between ticks, and keys typed while the answer is out.
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        QLineEdit box;
        box.show();
        QString typed;
        QTimer typist;
        typist.setInterval(40);
        connect(&typist, &QTimer::timeout, [&] {
            const QChar key(char16_t(u'a' + typed.size() % 26));
            typed += key;
            QTest::keyClick(&box, key.toLatin1());
        });
        const auto waitfor = [&](const std::function<bool()>& done, int ms) {
            clock.start();
            last = 0;
            longest = 0;
            ticker.start();
            typist.start();
            QTRY_VERIFY_WITH_TIMEOUT(done(), ms);
            ticker.stop();
            typist.stop();
        };
        const int wait = launcher::openergrace + 4000;
        // A wait for the opener would hold the thread for its grace or its whole run (seconds);
        // starting it, and the scripted boxes, take well under this even in the sanitizer build.
        const qint64 nowait = launcher::openergrace / 2;

        // The export, through the opener the program installs (no stand-in).
        testkit::scriptedresponder boxes;
        testkit::scripteddialogs dialogs;
        dialogs::installsheetsaver();
        const auto nosaver = qScopeGuard([] { sheet::setsaveasker({}); });
        QTemporaryDir saved;
        yreportfrm& w = showwindow<yreportfrm>();
        if (taken) boxes.expect(sheet::excelsaved);
        if (refused) {
            boxes.expect(QStringLiteral("no spreadsheet program took it"), msgbox::answer::yes)
                .expect(QStringLiteral("The Excel file was saved as"));
            dialogs.saves.push_back(saved.filePath("year.xlsx"));
        }
        w.Toolbar1_click(1);
        QCOMPARE(boxes.count(), 0); // the answer is not waited for
        waitfor([&] { return boxes.pending() == 0; }, wait);
        QVERIFY2(longest < nowait, qPrintable(QStringLiteral("%1 ms").arg(longest)));
        QCOMPARE(box.text(), typed);
        QCOMPARE(notedlines(), QStringList{sheet::lastpath()});
        QCOMPARE(dialogs.savestarts.size(), size_t(refused ? 1 : 0));
        QCOMPARE(boxes.lasttext(),
                 refused ? QStringLiteral("The Excel file was saved as %1.").arg(saved.filePath("year.xlsx"))
                         : sheet::excelsaved);
        QCOMPARE(QFileInfo::exists(saved.filePath("year.xlsx")), refused);
        QFile::remove(sheet::lastpath());

        // The help page: told only when refused; an opener that took it is let be.
        QFile::remove(noted);
        boxes.clear();
        box.clear();
        typed.clear();
        if (refused) boxes.expect(QStringLiteral("No program could show the help page."));
        QVERIFY(ledger::openhelp()); // never known at once from a started opener
        QCOMPARE(boxes.count(), 0);
        if (refused) {
            waitfor([&] { return boxes.pending() == 0; }, wait);
        } else {
            QElapsedTimer since;
            since.start();
            // Past the end of an opener that fails after its grace, the export's one too: no
            // refusal comes from either.
            const qint64 ranout = (launcher::openergrace / 1000 + 1) * 1000 + 300;
            waitfor([&] { return since.elapsed() > ranout; }, wait);
        }
        QVERIFY2(longest < nowait, qPrintable(QStringLiteral("%1 ms").arg(longest)));
        QCOMPARE(box.text(), typed);
        QCOMPARE(notedlines(), QStringList{ledger::helppath()});
        QCOMPARE(boxes.count(), refused ? 1 : 0);
        if (refused) QVERIFY2(boxes.lasttext().contains(ledger::helppath()), qPrintable(boxes.lasttext()));
    }

    // The bank transaction editor on a row deleted meanwhile claims nothing.
    void banktransactiongone() {
        testkit::scriptedresponder boxes;
        md().bankeditfrom = 2;
        forms::get<zjasanbank5>().thiseditnum = 987654;
        zjasanbank3& e = forms::get<zjasanbank3>();
        e.activation();
        e.Text1->setText(QStringLiteral("Rent"));
        e.Text3->setText(QStringLiteral("100"));
        // The search beneath runs again with its criteria as they stand: none were ever set.
        boxes.expect(QStringLiteral("No search option found"))
            .expect(QStringLiteral("This transaction no longer exists"));
        e.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("This transaction no longer exists; nothing was saved."));
        QCOMPARE(e.result(), int(QDialog::Rejected));
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM banktable"), 0);
    }

    // The quota editor on a quota that is gone offers no change of state and claims nothing.
    void quotagone() {
        testkit::scriptedresponder boxes;
        zjasancard3& e = forms::get<zjasancard3>();
        e.show();
        e.activation();
        QVERIFY(e.Check1->isHidden());
        e.Text1->setText(QStringLiteral("Shop"));
        e.Text2->setText(QStringLiteral("100"));
        boxes.expect(QStringLiteral("This quota no longer exists"));
        e.inputsave_click();
        QCOMPARE(boxes.lasttext(), QStringLiteral("This quota no longer exists; nothing was saved."));
        QCOMPARE(e.result(), int(QDialog::Rejected));
    }

    // Without a browser the help says where its file is.
    void helpwithoutbrowser() {
        testkit::scriptedresponder boxes;
        launcher::seturlhook([](const QUrl&) { return false; });
        boxes.expect(QStringLiteral("No program could show the help page."));
        QVERIFY(!ledger::openhelp());
        launcher::seturlhook(nullptr);
        QCOMPARE(boxes.count(), 1);
        QVERIFY2(boxes.lasttext().contains(ledger::helppath()), qPrintable(boxes.lasttext()));
    }
};

QTEST_MAIN(failures_test)
#include "failures_test.moc"
