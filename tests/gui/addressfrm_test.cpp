/*
 * Drives the address book and its entry window with keys and direct handler calls, then checks
 * what they show, store and export. Before each test a fresh data folder gets three people, and
 * the row numbers used below rest on that starting list. book() and entry() bring the windows up
 * and call their activation by hand. The layout tests add long texts and share phoneswhereroom()
 * and sweep(), which judge the column widths. Message boxes are answered by a scripted responder,
 * whose answers must be queued before the action that asks.
 */
#include "app/colours.h"
#include "organizer/gui/addressfrm.h"
#include "organizer/gui/addressfrmsub.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/flexparts.h"
#include "platform/sheet.h"
#include "support/datafolder.h"
#include "support/readback.h"
#include "support/richtext.h"
#include "support/scripted.h"
#include "widthsweep.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

// Looked up through md() on each call, so no test keeps a connection from an earlier data folder.
db::connection& master() {
    return md().masterconn;
}

// A telephone number or memo left out is bound as a null QString, not as an empty one. The
// person's num is not set here, so a test that needs it has to look it up by name.
void addperson(const char* name, const char* tel1 = nullptr, const char* memo = nullptr) {
    master().exec("INSERT INTO address (Name, tel1, bigo) VALUES (?, ?, ?)", QString::fromUtf8(name),
                  tel1 ? QString::fromUtf8(tel1) : QString(), memo ? QString::fromUtf8(memo) : QString());
}

// Reads from row 1 because row 0 holds the titles. A list without people gives an empty result,
// not one with a title in it.
QStringList column(flexgrid* g, int c) {
    QStringList t;
    for (int r = 1; r < g->rows(); ++r)
        t << g->text(r, c);
    return t;
}

// Clears the box first so the new text replaces the old, then sends real key events, so that the
// box's own input handling takes part.
void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace

class addressfrm_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

    // The room a cell needs beside its text: the style's focus margin plus one pixel, on both
    // sides. With a focus margin of 2 that is 2 * (2 + 1) = 6 pixels. The cast makes the call
    // QWidget's own style().
    static int cellmargin(flexgrid* g) {
        return 2 *
               (static_cast<QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    }

    // The phone numbers (columns 2 to 5) beside long texts in the e-mail, home page, address and
    // memo columns: never cut, on either screen. The list scrolls only where the columns cannot
    // fit with every prose column at its least, and then they are at it.
    static void phoneswhereroom(flexgrid* g) {
        // The widths have to be settled and the pending layout events handled first, or the scroll
        // bar and viewport read below could still belong to the earlier layout.
        g->settlewidths();
        QCoreApplication::processEvents();
        int least = 0;
        // Hidden columns take no room on the screen, so they are left out of the sum.
        for (int c = 0; c < g->cols(); ++c)
            if (!g->isColumnHidden(c)) least += g->leastwidth(c);
        const bool fits = least <= g->viewport()->width();
        // Checked in both directions. If the least widths add up to 900 in a 1000 pixel viewport,
        // the list must not scroll; if they add up to 1100, it must. A list that hides its
        // overflow without a scroll range fails here too.
        QCOMPARE(g->horizontalScrollBar()->maximum() == 0, fits);
        const QFontMetrics fm(g->font());
        // Starts at row 1, so the titles are not measured, just the numbers themselves. An empty
        // cell still asks for the margin.
        for (int c = 2; c <= 5; ++c) // Cell Phone, Phone 1, Phone 2, Fax
            for (int r = 1; r < g->rows(); ++r)
                QVERIFY2(
                    fm.horizontalAdvance(g->text(r, c)) + cellmargin(g) <= g->columnWidth(c),
                    qPrintable(QStringLiteral("\"%1\" in %2 px").arg(g->text(r, c)).arg(g->columnWidth(c))));
        // A prose column may be wider than its least width while there is room, but once the list
        // scrolls it has to be exactly at it, since otherwise it would hold pixels that the
        // scrolling could have been spared.
        for (const int c : {6, 7, 8, 10}) { // E-mail, Homepage, Address, Memo
            QVERIFY(g->columnWidth(c) >= g->leastwidth(c));
            if (!fits) QCOMPARE(g->columnWidth(c), g->leastwidth(c));
        }
        // Asks the grid itself whether the name column cuts a text, beside the measuring done
        // above for the phone columns.
        QVERIFY(!g->cut(1));
    }

    // The book widened from its least width to 1920 pixels: no text whole at a width is cut at
    // a wider one, and no phone number is cut at any; at 1920 every column is in view.
    static void sweep(addressfrm& w) {
        // The helper returns its faults as texts, and they are joined into one message so that a
        // failure shows all the widths concerned at once.
        const QStringList faults = testkit::widthsweep(w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Set again here, so that the last check does not depend on the width at which the sweep
        // left the window.
        w.resize(1920, w.height());
        QCoreApplication::processEvents();
        w.flex->settlewidths();
        QCoreApplication::processEvents();
        // A resize can be limited by the window or the platform. Without this check the comparison
        // below might pass or fail at some other width.
        QCOMPARE(w.width(), 1920);
        // The header's length is the sum of the visible column widths, so this holds just when the
        // columns end inside the viewport.
        QVERIFY2(w.flex->horizontalHeader()->length() <= w.flex->viewport()->width(),
                 qPrintable(QStringLiteral("%1 px of columns in a %2 px view")
                                .arg(w.flex->horizontalHeader()->length())
                                .arg(w.flex->viewport()->width())));
    }

    // Calls activation() directly, so the list is loaded even where the platform never makes the
    // window active. That also resets the search to its first choice, so calling book() again in
    // the middle of a test is not neutral.
    addressfrm& book() {
        addressfrm& w = forms::get<addressfrm>();
        w.show();
        w.activation();
        return w;
    }
    // The entry window as the address book opens it, without its modal loop.
    addressfrmsub& entry(int mode, std::int64_t num = 0) {
        // The mode and the person's number are set on the book, not on the entry window, and must
        // be there before activation() runs. Mode 1 adds a person; mode 0 edits the one whose num
        // is given.
        addressfrm& b = forms::get<addressfrm>();
        b.addressmode = mode;
        b.addressmodenum = num;
        addressfrmsub& e = forms::get<addressfrmsub>();
        e.show();
        e.activateWindow();
        // QVERIFY leaves the enclosing function with a bare return, which a function returning a
        // reference cannot have. Inside the lambda it compiles, but a failure ends just the
        // lambda: it is recorded and the code below still runs.
        [&] { QVERIFY(QTest::qWaitForWindowActive(&e)); }();
        e.activation();
        return e;
    }

  private slots:
    // Qt Test calls this before each test function and each data row. The folder must be open
    // before the colours are loaded and the people inserted.
    void init() {
        data = std::make_unique<testkit::datafolder>();
        data->openmaster();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general); // the list's colours, as a login loads them
        // The names come in neither sorted order nor one letter case. A plain byte comparison
        // would put "Lee" first, so the expected "ahn", "kim", "Lee" shows an order that ignores
        // case. The memo's line break is there for the list, the edit window and the export to
        // deal with.
        addperson("kim", "555-1234", "line one\r\nline two");
        addperson("Lee");
        addperson("ahn", "9555");
    }
    // Runs after a failed test as well. The windows go first and their pending events are handled
    // while the database is still open; the data folder is dropped last.
    void cleanup() {
        forms::unload<addressfrmsub>();
        forms::unload<addressfrm>();
        QCoreApplication::processEvents();
        // Puts back an empty opener, so that one set during a test does not reach the next.
        sheet::setopener({});
        data.reset();
    }

    void listsallinnameorderunderthetitles() {
        addressfrm& w = book();
        QCOMPARE(w.windowTitle(), QString("Address book"));
        // Desc is a keyword in SQL, so as a column name it has to stay in double quotes.
        QCOMPARE(md().setupconn.scalar("SELECT count(*) FROM usercolor1 WHERE \"Desc\" = '41'"), 1);
        // One entry for "View all" and ten for the columns. An entry's index is therefore also its
        // grid column: 3 is "Phone 1" in both, 9 is the zip code.
        QCOMPARE(w.Combo2->count(), 11);
        QCOMPARE(w.Combo2->itemText(9), QString("Zip code"));
        // chnames counts from 0 while the columns it names start at 1, so chnames[0] belongs to
        // column 1.
        QCOMPARE(w.chnames[0]->text(), QString("Name"));
        QCOMPARE(w.flex->text(0, 0), QString("Num"));
        QCOMPARE(w.flex->text(0, 3), QString("Phone 1"));
        QCOMPARE(column(w.flex, 1), QStringList({"ahn", "kim", "Lee"}));
        // These are places in the list, not stored numbers: "ahn" was inserted last and still
        // shows 1.
        QCOMPARE(column(w.flex, 0), QStringList({"1", "2", "3"}));
        // The memo was stored with a carriage return and a line feed, and the pair shows as a
        // single space in the list.
        QCOMPARE(w.flex->text(2, 10), QString("line one line two"));
        QCOMPARE(w.flex->row(), 1);
        QCOMPARE(w.flex->col(), 10);
    }

    void searchesonecolumnandviewall() {
        addressfrm& w = book();
        w.Combo2->setCurrentIndex(3); // "Phone 1"
        w.Combo2_click();
        // A box can have the focus only in an active window, and book() does not wait for that, so
        // an inactive window is accepted.
        QVERIFY(w.Text1->hasFocus() || !w.isActiveWindow());
        QCOMPARE(w.flex->rows(), 4); // the list stays until the search runs
        type(w.Text1, "555");
        QTest::keyClick(w.Text1, Qt::Key_Return);
        // The keyword may stand anywhere in the text: "555" finds "9555" as well as "555-1234".
        // "Lee" has no number and drops out, and the rows found are numbered from 1 again.
        QCOMPARE(column(w.flex, 1), QStringList({"ahn", "kim"}));
        QCOMPARE(column(w.flex, 0), QStringList({"1", "2"}));
        type(w.Text1, "nothing");
        w.Toolbar2_click();
        QCOMPARE(w.flex->rows(), 1);
        // With just the title row left, the current row is 0, which is what the edit command below
        // has to cope with.
        QCOMPARE(w.flex->row(), 0);
        w.Text1->clear();
        w.Toolbar1_click(2); // edit needs a row: nothing
        w.Toolbar2_click();  // an empty keyword leaves the list
        QCOMPARE(w.flex->rows(), 1);
        w.activation(); // back to "View all"
        QCOMPARE(w.Combo2->currentIndex(), 0);
        QCOMPARE(w.flex->rows(), 4);
    }

    void deletesafterconfirmation() {
        addressfrm& w = book();
        testkit::scriptedresponder boxes;
        w.flex->setrow(2);
        // The scripted text is matched as a part of the message: the full text checked below
        // begins with the number and name of the person.
        boxes.expect("Are you sure you want to delete the selected person?", msgbox::answer::cancel);
        QTest::keyClick(w.flex, Qt::Key_Delete);
        QCOMPARE(boxes.lasttitle(), QString("Delete"));
        // The number is kim's place in the list, which is 2, although kim was the first one
        // inserted.
        QCOMPARE(boxes.lasttext(),
                 QString("Num:2\n\nName: kim\n\n Are you sure you want to delete the selected person?"));
        QCOMPARE(w.flex->rows(), 4);
        boxes.expect("Are you sure you want to delete the selected person?", msgbox::answer::ok);
        // The same deletion from the toolbar. The cancelled attempt left row 2 current, so it is
        // not chosen again.
        w.Toolbar1_click(3);
        QCOMPARE(column(w.flex, 1), QStringList({"ahn", "Lee"}));
        QCOMPARE(master().scalar("SELECT count(*) FROM address WHERE Name = 'kim'"), 0);
    }

    void renamesatitle() {
        addressfrm& w = book();
        testkit::scriptedresponder boxes;
        // The 16 characters are over the limit, so a second box with the complaint follows the
        // input box. Both have to be queued before the click, in the order they appear.
        boxes.expectinput("Namewill be changed too : ", QString(16, 'x'))
            .expect("Please enter less than 15 characters.");
        // chname_click() counts from 1, so this call is about chnames[0], and the calls with 2
        // below are about chnames[1].
        w.chname_click(1);
        QCOMPARE(boxes.records()[0].box.title, QString("Name change"));
        QCOMPARE(boxes.records()[0].box.text, QString("Namewill be changed too : "));
        QCOMPARE(boxes.lasttext(), QString("Please enter less than 15 characters."));
        QCOMPARE(w.chnames[0]->text(), QString("Name"));
        boxes.expect("Cell Phonewill be changed too : ", msgbox::answer::cancel);
        w.chname_click(2);
        QCOMPARE(w.chnames[1]->text(), QString("Cell Phone"));
        // The question quotes the title as it is now. After this change the same box has to be
        // expected with "Mobile" in front, as it is further down.
        boxes.expectinput("Cell Phonewill be changed too : ", "Mobile");
        w.chname_click(2);
        QCOMPARE(w.chnames[1]->text(), QString("Mobile"));
        QCOMPARE(w.Combo2->itemText(2), QString("Mobile"));
        QCOMPARE(w.flex->text(0, 2), QString("Mobile"));
        // Unloading makes the next book() build a new window, so the title it shows must come from
        // storage and not from the old widgets.
        forms::unload<addressfrm>();
        QCoreApplication::processEvents();
        QCOMPARE(book().chnames[1]->text(), QString("Mobile")); // stored across openings

        // A title with "&" shows as typed in the menu (no keyboard shortcut) and on the entry
        // window's label.
        boxes.expectinput("Mobilewill be changed too : ", "Phone & fax");
        book().chname_click(2);
        QCOMPARE(book().chnames[1]->text(), QString("Phone && fax"));
        QVERIFY(QKeySequence::mnemonic(book().chnames[1]->text()).isEmpty());
        QCOMPARE(book().Combo2->itemText(2), QString("Phone & fax"));
        QCOMPARE(entry(1).Label1->text(), QString("Phone & fax"));
        forms::unload<addressfrmsub>();
    }

    void entrywindowaddsandstaysopen() {
        addressfrm& w = book();
        testkit::scriptedresponder boxes;
        addressfrmsub& e = entry(1);
        QCOMPARE(e.windowTitle(), QString("Add Address"));
        QCOMPARE(e.inputsave->text(), QString("Add(F5)"));
        // The label numbers do not follow the box numbers: Label2 carries the title of the name,
        // while the name itself is typed into Text1.
        QCOMPARE(e.Label2->text(), QString("Name"));
        QCOMPARE(e.Label1->text(), QString("Cell Phone"));
        boxes.expect("Please fill in the field Name");
        QTest::keyClick(e.Text2, Qt::Key_F5); // no name
        QCOMPARE(boxes.lasttext(), QString("Please fill in the field Name"));
        QVERIFY(e.Text1->hasFocus());

        // Three blanks are enough to pass the check for a missing name. They are stored untrimmed
        // and so sort before the other names below.
        type(e.Text1, "   ");
        QTest::keyClick(e.Text1, Qt::Key_Return);
        QVERIFY(e.Text2->hasFocus());
        type(e.Text9, "123456789");
        QCOMPARE(e.Text9->text(), QString("1234567")); // the zip code box stops at 7
        QTest::keyClick(e.Text9, Qt::Key_Return);
        QVERIFY(e.Text10->hasFocus());
        QTest::keyClicks(e.Text10, "a");
        // In the memo box Return makes a new line instead of moving on, unlike in the boxes above,
        // so F5 is used to save from there.
        QTest::keyClick(e.Text10, Qt::Key_Return);
        QTest::keyClicks(e.Text10, "b");
        QTest::keyClick(e.Text10, Qt::Key_F5);
        QVERIFY(e.isVisible()); // add mode stays open, empty
        QCOMPARE(e.Text1->text(), QString());
        QCOMPARE(e.Text10->toPlainText(), QString());
        QCOMPARE(column(w.flex, 1).first(), QString("   ")); // the list follows at once
        // The memo's line break is stored as a carriage return and a line feed, though the box
        // works with a line feed alone. The cell phone left empty is stored as NULL, not as an
        // empty text.
        QCOMPARE(
            master().scalar("SELECT count(*) FROM address WHERE bigo = ? AND hp IS NULL", QString("a\r\nb")),
            1);
    }

    void entrywindoweditsandcloses() {
        addressfrm& w = book();
        // Taken from the table, because the Num shown in the list is just a place in it and would
        // name another person after a new sort.
        const std::int64_t kim = master().scalar("SELECT num FROM address WHERE Name = 'kim'");
        addressfrmsub& e = entry(0, kim);
        QCOMPARE(e.windowTitle(), QString("Edit Address"));
        QCOMPARE(e.Text3->text(), QString("555-1234"));
        QCOMPARE(e.Text10->toPlainText(), QString("line one\nline two"));
        QCOMPARE(e.Text2->text(), QString());
        // Emptying a box that held a number must end as NULL in the table, which the query below
        // asks for.
        e.Text3->clear();
        type(e.Text1, "Kim");
        e.inputsave->click();
        // In edit mode saving unloads the entry window, so e must not be used from here on.
        QVERIFY(!forms::loaded<addressfrmsub>());
        QCOMPARE(master().scalar("SELECT count(*) FROM address WHERE Name = 'Kim' AND tel1 IS NULL"), 1);
        QCOMPARE(column(w.flex, 1), QStringList({"ahn", "Kim", "Lee"}));
    }

    // Long e-mails, home pages and addresses on either screen: they give way (a cut text whole as
    // a tool tip) before the list scrolls sideways; the empty fax and second phone at their
    // titles' width, and every name of the entry window's full length whole.
    void longaddressesleavenameswhole() {
        const char* const names[] = {"Dr. Henri Duval", "Lindqvist, Anna", "MW Wilhelmsburg",
                                     "Okonkwo Chinedu", "Van der Berghen"};
        int i = 0;
        for (const char* name : names) {
            // Guards the test data: if the limit changes, these names are no longer of full length
            // and the width checks lose their point. The names are plain ASCII, so counting bytes
            // equals counting characters.
            QCOMPARE(int(strlen(name)), organizer::namechars);
            master().exec(
                "INSERT INTO address (Name, hp, tel1, email, homepage, juso, zipnum, bigo) VALUES "
                "(?, '010-9876-5432', '02-123-4567', ?, ?, ?, '04524', ?)",
                QString::fromLatin1(name),
                QStringLiteral("household.member.number.%1@long-domain.example.org").arg(i),
                QStringLiteral("https://www.whitfield-family-household.example.org/members/%1/"
                               "index.html")
                    .arg(i),
                QStringLiteral("Riverside Towers, Apartment 12B, 123 Harbour Road, Harbour City %1").arg(i),
                QStringLiteral("Neighbour from the third floor who keeps the spare key %1").arg(i));
            ++i;
        }
        addressfrm& w = book();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        flexgrid* g = w.flex;
        g->settlewidths();
        QCoreApplication::processEvents();
        const int margin =
            2 *
            (static_cast<QWidget*>(g)->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        const QFontMetrics fm(g->font());
        for (int r = 1; r < g->rows(); ++r)
            QVERIFY2(fm.horizontalAdvance(g->text(r, 1)) + margin <= g->columnWidth(1),
                     qPrintable(QStringLiteral("\"%1\" in %2 px").arg(g->text(r, 1)).arg(g->columnWidth(1))));
        QVERIFY(!g->cut(1));
        phoneswhereroom(g);
        // A static_cast does not check the type, so this relies on the grid using a flexheader as
        // its horizontal header.
        const auto* header = static_cast<const flexheader*>(g->horizontalHeader());
        for (const int empty : {4, 5}) // Phone 2 and Fax
            QCOMPARE(g->columnWidth(empty), header->titlewidth(empty));
        // Just the cells that are really cut are held to having a tool tip. The model has no title
        // row, so grid row r is model row r - 1. The tip is compared by what it displays, not by
        // its raw string.
        for (int r = 1; r < g->rows(); ++r)
            if (fm.horizontalAdvance(g->text(r, 6)) + margin > g->columnWidth(6))
                QCOMPARE(testkit::asqtshows(
                             g->model()->data(g->model()->index(r - 1, 6), Qt::ToolTipRole).toString())
                             .shown,
                         g->text(r, 6));
        sweep(w);
    }

    // Phone numbers in a few rows beside long e-mails, home pages, addresses and memos in all,
    // on either screen: those give way first, down to what they keep, and the phone numbers
    // show whole while that leaves them room, without a sideways scroll.
    void longphonenumbersstaywhole() {
        // Each row holds the four numbers of one person, in the order of the columns hp, tel1,
        // tel2 and fax in the INSERT below.
        const char* const numbers[][4] = {
            {"+46 70 123 45 67", "010-1234-5678", "+82 2 1234 5678", "(02) 1234-5678"},
            {"+44 20 7946 0958", "+1 555 010 9999", "02-3456-7890", "+82 31 123 4567"},
        };
        for (int i = 0; i < 10; ++i) {
            // Just the first two people get numbers. The conditions below also keep numbers[i]
            // from being read beyond its two rows.
            const bool phones = i < 2;
            master().exec(
                "INSERT INTO address (Name, hp, tel1, tel2, fax, email, homepage, juso, bigo) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                QStringLiteral("Person number %1").arg(i, 2, 10, QLatin1Char('0')),
                phones ? QString::fromLatin1(numbers[i][0]) : QString(),
                phones ? QString::fromLatin1(numbers[i][1]) : QString(),
                phones ? QString::fromLatin1(numbers[i][2]) : QString(),
                phones ? QString::fromLatin1(numbers[i][3]) : QString(),
                QStringLiteral("household.member.number.%1@long-domain.example.org").arg(i),
                QStringLiteral("https://www.whitfield-family-household.example.org/members/%1/").arg(i),
                QStringLiteral("Riverside Towers, Apartment 12B, 123 Harbour Road, Harbour City %1").arg(i),
                QStringLiteral("Neighbour from the third floor who keeps the spare key %1").arg(i));
        }
        addressfrm& w = book();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        phoneswhereroom(w.flex);
    }

    // Phone numbers with their extensions in all four phone columns, beside long e-mails, home
    // pages, addresses and memos: they stay whole as the numbers above do, and as the window
    // widens from its least to 1920 pixels no text whole at a width is cut at a wider one.
    void extensionsstaywhole() {
        for (int i = 0; i < 10; ++i) {
            // One arg() call fills both places marked %1: for i = 3 the text is "02-1234-5603 ext.
            // 2203".
            const QString phone = QStringLiteral("02-1234-56%1 ext. 22%1").arg(i, 2, 10, QLatin1Char('0'));
            master().exec(
                "INSERT INTO address (Name, hp, tel1, tel2, fax, email, homepage, juso, bigo) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                QStringLiteral("Person number %1").arg(i, 2, 10, QLatin1Char('0')), phone, phone, phone,
                phone, QStringLiteral("household.member.number.%1@long-domain.example.org").arg(i),
                QStringLiteral("https://www.whitfield-family-household.example.org/members/%1/").arg(i),
                QStringLiteral("Riverside Towers, Apartment 12B, 123 Harbour Road, Harbour City %1").arg(i),
                QStringLiteral("Neighbour from the third floor who keeps the spare key %1").arg(i));
        }
        addressfrm& w = book();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        flexgrid* g = w.flex;
        phoneswhereroom(g);
        // A failed check inside phoneswhereroom() returns from that helper alone, so the test has
        // to ask for the failure itself before it starts the long sweep.
        if (QTest::currentTestFailed()) return;
        sweep(w);
    }

    // Six contacts as a household keeps them: plain mobiles, office numbers with an extension,
    // names of the entry window's full length and long e-mails, and one mobile written as its
    // owner writes it. On either screen and at every width no phone number is cut, whatever the
    // others hold, the name shows whole, and every other text keeps at least its first twelve
    // characters.
    void sixcontactsshowtheirphoneswhole_data() {
        // Each row runs the test below once, with its own init() and cleanup(), so the contacts do
        // not pile up from one row to the next.
        QTest::addColumn<QString>("mobile");
        QTest::newRow("plain") << "010-1234-5678";
        QTest::newRow("two in one cell") << "010-1234-5678, 02-3456-7890";
        QTest::newRow("a word after") << "010-1234-5678 (work)";
        QTest::newRow("a word before") << "Mobile: 010-1234-5678";
        QTest::newRow("both and an extension") << "Office: 02-3456-7890 ext. 1203 (reception)";
    }
    void sixcontactsshowtheirphoneswhole() {
        QFETCH(QString, mobile);
        // Name, cell phone, first phone and e-mail. The one null cell phone is the place where the
        // text from the data row goes in.
        const char* const people[][4] = {
            {"Lindqvist, Anna", "+46 70 123 45 67", "08-123 456 78 ext. 2201",
             "anna.lindqvist@household-mail.example.org"},
            {"Okonkwo Chinedu", "+234 803 123 4567", "01-234 5678 ext. 12",
             "chinedu.okonkwo.family@long-domain.example"},
            {"Van der Berghen", "+32 470 12 34 56", "+32 2 123 45 67 ext. 305",
             "vanderberghen.household@mailbox.example.net"},
            {"Dr. Henri Duval", "+33 6 12 34 56 78", "+33 1 23 45 67 89",
             "henri.duval.cabinet@medical-practice.example"},
            {"MW Wilhelmsburg", "+49 151 2345 6789", "040 123456-789 ext. 44",
             "mw.wilhelmsburg@neighbourhood-office.example"},
            {"Whitfield, Ruth", nullptr, "02-3456-7890 ext. 1203",
             "ruth.whitfield.home@family-household.example"},
        };
        for (const auto& p : people)
            master().exec("INSERT INTO address (Name, hp, tel1, email, homepage, juso, bigo) VALUES "
                          "(?, ?, ?, ?, ?, ?, ?)",
                          QString::fromLatin1(p[0]), p[1] ? QString::fromLatin1(p[1]) : mobile,
                          QString::fromLatin1(p[2]), QString::fromLatin1(p[3]),
                          QStringLiteral("https://www.allotment-society.example.org/members/"),
                          QStringLiteral("Riverside Towers, Apartment 12B, 123 Harbour Road, Harbour City"),
                          QStringLiteral("Met at the allotment society, keeps bees and sells honey"));
        addressfrm& w = book();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        flexgrid* g = w.flex;
        phoneswhereroom(g);
        if (QTest::currentTestFailed()) return;
        const QFontMetrics fm(g->font());
        for (int r = 1; r < g->rows(); ++r) {
            QVERIFY(g->text(r, 1).size() <= organizer::namechars);
            for (int c = 1; c < g->cols(); ++c) {
                const QString t = g->text(r, c);
                // The least that must be visible: a name or a text of up to 12 characters whole, a
                // longer one as its first 12 and an ellipsis. "010-1234-5678" has 13, so this
                // check asks for "010-1234-567…"; phoneswhereroom() has already asked for the
                // whole number.
                const QString kept = c == 1 || t.size() <= 12 ? t : t.left(12) + QChar(0x2026);
                QVERIFY2(fm.horizontalAdvance(kept) + cellmargin(g) <= g->columnWidth(c),
                         qPrintable(QStringLiteral("\"%1\" in %2 px").arg(kept).arg(g->columnWidth(c))));
            }
        }
        sweep(w);
    }

    void listexportreadsback() {
        addressfrm& w = book();
        // Collects the files that the export hands over for opening, so the test can read them
        // back.
        testkit::recordingopener opener;
        testkit::scriptedresponder boxes;
        boxes.expect("Please save your Excel file first, then press OK!");
        w.emenu1_click();
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(boxes.texts(), QStringList{"Please save your Excel file first, then press OK!"});
        const testkit::xlsxsheet s = testkit::readxlsx(opener.opened.front());
        QVERIFY2(s.failure.isEmpty(), qPrintable(s.failure));
        QCOMPARE(s["merged"].toArray(), QJsonArray({"A1:K1"}));
        QCOMPARE(s.cell("A1")["value"].toString(), QString("Address list"));
        // The sheet has its heading in row 1 and the column titles in row 2, so people start in
        // row 3 and kim, second in the list, is in row 4. The two blanks after "Num" are part of
        // the exported title.
        QCOMPARE(s.cell("A2")["value"].toString(), QString("Num  "));
        QCOMPARE(s.cell("A3")["value"].toInt(), 1);
        QCOMPARE(s.cell("B4")["value"].toString(), QString("kim"));
        QCOMPARE(s.cell("D4")["value"].toString(), QString("555-1234"));
        QCOMPARE(s.cell("K4")["value"].toString(), QString("line one line two"));
        // Row 5 is the last person's, and its lower border closes the table.
        QCOMPARE(s.cell("K5")["bottom"].toString(), QString("hair"));
        QCOMPARE(s["orientation"].toString(), QString("landscape"));

        w.Text1->setText("zzz");
        w.Combo2->setCurrentIndex(1);
        w.search_flex(); // nothing listed: the exports do nothing
        w.emenu1_click();
        w.emenu2_click();
        w.Toolbar1_click(4);
        QCOMPARE(opener.opened.size(), 1);
    }
};

// The class with Q_OBJECT is defined in a source file, so the code moc generates for it has to be
// included after it.
QTEST_MAIN(addressfrm_test)
#include "addressfrm_test.moc"
