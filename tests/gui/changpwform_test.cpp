/*
 * Types two passwords into the changpwform window, presses Enter or Esc, and checks what the
 * window does and what the gagyebu table then holds. The rows of save_data() feed save(), which
 * scripts the expected message before any typing and then follows one of two paths: the window
 * stays with nothing stored, or it closes and the new password logs in. The Esc test runs the
 * window through showfrom() instead, and checks that it is unloaded and the old password kept.
 */
#include "app/colours.h"
#include "app/gui/changpwform.h"
#include "app/password.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QLineEdit>
#include <QtTest>

using namespace gildfern;

namespace {

// Reads the first row by rowid. "(none)" means the table has no row, which save() uses as proof
// that a refused entry wrote nothing.
QString storedpwd() {
    db::statement s = md().masterconn.query("SELECT pwd FROM gagyebu ORDER BY rowid LIMIT 1");
    return s.next() ? s.text("pwd") : QString("(none)");
}

} // namespace

class changpwformtest : public QObject {
    Q_OBJECT
  private slots:
    // Runs after every data row too, so each one gets a new window with empty boxes. By then the
    // slot's own locals, the data folder among them, are already gone.
    void cleanup() { forms::unload<changpwform>(); }

    void save_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("focus");   // box with the focus when the window stays
        QTest::addColumn<QString>("message"); // the box shown, if any
        QTest::addColumn<QString>("saved");   // the password that now works, "" nothing saved
        // Blanks alone count as empty: the two typed here leave the focus in the first box,
        // without a message.
        QTest::newRow("both empty") << "  "
                                    << ""
                                    << "pwText1"
                                    << ""
                                    << "";
        QTest::newRow("second empty") << "abc"
                                      << " "
                                      << "pwText2"
                                      << ""
                                      << "";
        // The comparison minds upper and lower case, so "abc" and "ABC" do not match.
        QTest::newRow("case differs") << "abc"
                                      << "ABC"
                                      << "pwText1"
                                      << "The verified password is not the same as the new password!"
                                      << "";
        // Both entries are trimmed before they are compared and stored, so " abc" and "abc  "
        // agree as "abc".
        QTest::newRow("blanks differ") << " abc"
                                       << "abc  "
                                       << ""
                                       << "Password has been changed!"
                                       << "abc";
        // The X is the 13th character and the box drops it, which leaves the same twelve
        // characters in both boxes.
        QTest::newRow("twelve characters") << "123456789012X"
                                           << "123456789012"
                                           << ""
                                           << "Password has been changed!"
                                           << "123456789012";
    }
    void save() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        QFETCH(QString, saved);
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        data.openmaster(); // gagyebu has no row: a save adds it
        if (!message.isEmpty()) boxes.expect(message);
        colours::fillbasecolor();
        changpwform& w = forms::get<changpwform>();
        w.show();
        w.activation();
        QCOMPARE(w.focusWidget(), w.pwText1);
        QTest::keyClicks(w.pwText1, first); // a 13th character cannot be typed
        QTest::keyClicks(w.pwText2, second);
        QTest::keyClick(w.pwText2, Qt::Key_Return); // Enter presses OK
        QCOMPARE(boxes.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(boxes.lasttext(), message);
            QCOMPARE(boxes.lasttitle(), QString("Gildfern"));
        }
        if (saved.isEmpty()) {
            QVERIFY(w.isVisible());
            QCOMPARE(w.focusWidget()->objectName(), focus);
            QCOMPARE(storedpwd(), QString("(none)"));
            // After a mismatch the first entry is selected, ready to be typed over, and both boxes
            // hold their trimmed text: "abc" selected in the first, "ABC" kept in the second.
            if (!message.isEmpty()) {
                QCOMPARE(w.pwText1->selectedText(), first.trimmed());
                QCOMPARE(w.pwText2->text(), second.trimmed());
            }
        } else {
            QVERIFY(!w.isVisible());
            QCOMPARE(w.result(), int(QDialog::Accepted));
            // The next login accepts the new password only.
            QCOMPARE(password::login(md().masterconn, saved, "6045"), password::outcome::accepted);
            // This call differs from the one above only in its second argument, so the refusal
            // turns on the password given there.
            QCOMPARE(password::login(md().masterconn, "6045", "6045"), password::outcome::refused);
        }
    }

    void escclosesandunloads() {
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        data.openmaster();
        // A known password is stored first, so that a save made by mistake would show as "new" in
        // place of "old".
        md().masterconn.exec("INSERT INTO gagyebu (pwd) VALUES ('old')");
        // Queued before showfrom(), which does not return until the window closes; the keys are
        // sent from the event loop that runs meanwhile. Calling showfrom() first would leave
        // nobody to press Esc.
        QTimer::singleShot(0, [] {
            changpwform& w = forms::get<changpwform>();
            QTest::keyClicks(w.pwText1, "new");
            QTest::keyClick(w.pwText1, Qt::Key_Escape);
        });
        changpwform::showfrom(nullptr);
        QVERIFY(!forms::loaded<changpwform>());
        QCOMPARE(storedpwd(), QString("old"));
        // Asking for the form loads it again, and the empty box shows that "new" went with the old
        // window. cleanup() unloads this one.
        QCOMPARE(forms::get<changpwform>().pwText1->text(), QString()); // a fresh window
    }
};

QTEST_MAIN(changpwformtest)
#include "changpwform_test.moc"
