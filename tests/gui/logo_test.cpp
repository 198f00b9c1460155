/*
 * Checks how the program starts: the splash window ends it on a screen too narrow, and otherwise
 * gives way to the password window. The width comes from a hook in the first test and from the
 * test platform in the second, so no hook may outlast its test.
 */
#include "shell/gui/frmLogin.h"
#include "shell/gui/logo.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QtTest>

using namespace gildfern;

class logotest : public QObject {
    Q_OBJECT
  private slots:
    // Runs after each data row as well. The 800 row leaves no window loaded, so unloading has to
    // accept that.
    void cleanup() {
        logo::setscreenwidthhook(nullptr);
        forms::unload<logo>();
        forms::unload<frmLogin>();
    }

    // The limit lies between 800 and 801: the message asks for 1024, yet 801 already starts.
    void screentest_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("ends");
        QTest::newRow("800 ends") << 800 << true;
        QTest::newRow("801 starts") << 801 << false;
        QTest::newRow("1280 starts") << 1280 << false;
    }
    void screentest() {
        QFETCH(int, width);
        QFETCH(bool, ends);
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        logo::setscreenwidthhook([width] { return width; });
        if (ends) boxes.expect("You need 1024 x 768 resolution or higher!");
        bool ended = false;
        // The end of the program arrives as an exception out of forms::get, so the hook must be
        // set before it.
        try {
            forms::get<logo>();
        } catch (const programended&) {
            ended = true;
        }
        QCOMPARE(ended, ends);
        // A start that was refused must not leave a half-made window registered.
        QCOMPARE(forms::loaded<logo>(), !ends);
        QCOMPARE(boxes.count(), ends ? 1 : 0);
        if (ends) {
            QCOMPARE(boxes.lasttext(),
                     QString("You need 1024 x 768 resolution or higher!\n\n"
                             "To set your monitor resolution, go to your desktop and right click on it.\n\n"
                             "Select Properties then the Settings Tab at the top.\n\n"
                             "In the Screen Area section slide the slider to until you get to 1024 X 768."));
            QCOMPARE(boxes.lasttitle(), QString("Gildfern"));
            QVERIFY(!md().masterconn.isopen()); // ended before any data file was opened
        }
    }

    // The real screen of the test platform (1280 wide) passes; the activation opens the
    // password window, whose activation closes the splash window.
    void opensthepasswordwindow() {
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        QCOMPARE(logo::screenwidth(), 1280);
        forms::showmodeless(forms::get<logo>());
        QVERIFY(forms::loaded<frmLogin>());
        QVERIFY(forms::get<frmLogin>().isVisible());
        // Nothing is waited for: both activations must have run before showmodeless returns.
        QVERIFY(!forms::loaded<logo>());
        QVERIFY(md().masterconn.isopen() && md().setupconn.isopen());
        QCOMPARE(boxes.count(), 0);
    }
};

QTEST_MAIN(logotest)
#include "logo_test.moc"
