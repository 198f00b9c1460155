/*
 * Checks the aboutfrm window: its texts, its colours, the click on its homepage line and the three
 * ways to close it. The tests reach the window through forms::get, and cleanup unloads it
 * afterwards, so each starts with a new one. The version and base colours in the shared md() are
 * set once, before the first test, and expected values rest on them.
 */
#include "app/colours.h"
#include "app/md.h"
#include "ledger/gui/aboutfrm.h"
#include "ledger/help.h"
#include "platform/launcher.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace gildfern;

namespace {
QColor qc(colour c) {
    return QColor(colours::red(c), colours::green(c), colours::blue(c));
}
} // namespace

class aboutfrm_test : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        md().vernum = "3.6";
        colours::fillbasecolor();
    }
    // Qt Test calls this after each test function and each data row, failed ones included. After
    // enterescandokclose the window is already unloaded.
    void cleanup() {
        forms::unload<aboutfrm>();
        launcher::seturlhook(nullptr);
    }

    void texts() {
        aboutfrm& w = forms::get<aboutfrm>();
        QCOMPARE(w.windowTitle(), QString("Gildfern Information"));
        const struct {
            const char* name;
            QString text;
        } labels[] = {
            {"label1", "Name: Gildfern"},
            {"label2", "Version : Ver 3.6"},
            {"label4", "Manufacturer : Tessaly\nHomepage : " + ledger::homepageaddress},
        };
        for (const auto& l : labels)
            QCOMPARE(w.findChild<QLabel*>(l.name)->text(), l.text);
        QCOMPARE(w.label4->toolTip(), QString("클릭하면 홈페이지로 연결됩니다."));
        QCOMPARE(w.findChild<QPlainTextEdit*>("Text1")->toPlainText(),
                 QString("Gildfern is a Personal finance management soft\n\n"
                         "ware system that allows the user to create many acount \n\n"
                         "books, settle accounts through List Code, and allows search\n\n"
                         "for item or amount by date, and provides a visual graph of a \n\n"
                         "years montly Income/Expense.\n\n"));
        QVERIFY(w.Text1->isReadOnly());
        QCOMPARE(w.findChild<QPushButton*>("cmdOK")->text(), QString("Ok"));
        QVERIFY(w.cmdOK->isDefault());
        // Two separate frames share the name Line1, so they are counted instead of looked up
        // singly.
        QCOMPARE(w.findChildren<QFrame*>("Line1", Qt::FindDirectChildrenOnly).size(), 2);
        QVERIFY(!w.findChild<QLabel*>("picIcon")->pixmap().isNull());
        // The mask joins both hints, so the check fails if either button is present.
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    }

    void fixedcolours() {
        aboutfrm& w = forms::get<aboutfrm>();
        md().usercolor.fill(colours::rgb(1, 1, 1)); // the user's colours are not used
        // Applied after usercolor was filled with near-black, so a colour taken from there would
        // show up as rgb(1, 1, 1) in the comparisons below.
        w.activation();
        const QColor back = qc(colours::rgb(244, 250, 255));
        QCOMPARE(w.palette().color(QPalette::Window), back);
        for (QWidget* c : std::initializer_list<QWidget*>{w.label1, w.label2, w.label4, w.Text1}) {
            QCOMPARE(c->palette().color(QPalette::Window), back);
            QCOMPARE(c->palette().color(QPalette::WindowText), qc(md().basecolor[4]));
        }
        QCOMPARE(w.Text1->palette().color(QPalette::Base), back);
        QCOMPARE(w.cmdOK->palette().color(QPalette::Button), qc(md().basecolor[12]));
    }

    void makerlineopensthehomepage() {
        std::vector<QUrl> opened;
        // The lambda refers to the local vector, so the hook must not outlive this test; cleanup
        // removes it.
        launcher::seturlhook([&](const QUrl& u) {
            opened.push_back(u);
            return true;
        });
        aboutfrm& w = forms::get<aboutfrm>();
        w.show();
        QTest::mouseClick(w.label4, Qt::LeftButton);
        // Comparing the whole list also catches a click that opens the page twice.
        QCOMPARE(opened, std::vector<QUrl>{QUrl(ledger::homepageaddress)});
        QVERIFY(w.isVisible()); // the window stays open
    }

    void enterescandokclose_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Esc") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("Ok") << 2;
    }
    void enterescandokclose() {
        QFETCH(int, how);
        bool fired = false;
        // showfrom blocks, so the closing action is queued beforehand and runs from the event loop
        // that turns while the window is open.
        QTimer::singleShot(0, this, [&] {
            fired = true;
            aboutfrm& w = forms::get<aboutfrm>();
            QVERIFY(w.isVisible());
            if (how == 0) QTest::keyClick(&w, Qt::Key_Escape);
            // The key goes to the window, not to the button; it is cmdOK being the default button
            // that lets Return close it.
            if (how == 1) QTest::keyClick(&w, Qt::Key_Return);
            if (how == 2) QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        });
        aboutfrm::showfrom(nullptr); // returns only when the window closed
        // A QVERIFY inside the lambda leaves only the lambda, so this flag shows that it ran at
        // all before showfrom returned.
        QVERIFY(fired);
        // Closing has to unload the window, not just hide it.
        QVERIFY(!forms::loaded<aboutfrm>());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(aboutfrm_test)
#include "aboutfrm_test.moc"
