// Bad input through the real windows: every text box of the main window, the entry editor, the
// list-code editor, the account-book manager, the rule editor and the search window takes
// quotes, "%", "_", Korean text, 1,000 characters and control characters without a crash, a
// database error or a changed meaning. What a box saves reads back exactly as the box held it,
// or the box's own message refuses it; every amount box refuses what is not a number with
// "Please use numbers only!" (a number past the range: the message naming the limit). One table of
// inputs, one table of boxes; each box takes every input.
#include "app/colours.h"
#include "books/gui/codefrm.h"
#include "books/gui/edithost.h"
#include "books/gui/jangbufrm.h"
#include "ledger/gui/calbox.h"
#include "ledger/gui/editfrm.h"
#include "ledger/mainoptions.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "platform/numbercheck.h"
#include "recurring/gui/autofrm.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <functional>

using namespace gildfern;
using gildfern::main;

namespace {

// The name goes in front of each failure message, and refusesnonnumbers also picks the expected
// message by it.
struct input {
    const char* name;
    QString text;
};

// The piece is 9 characters long, so 112 rounds give 1,008 and the cut leaves exactly 1,000.
QString thousand() {
    QString s;
    while (s.size() < 1000)
        s += QStringLiteral("가계부 '%_\" ");
    return s.left(1000);
}

const std::vector<input>& inputs() {
    // One visible character, but two UTF-16 units in a QString. In the last input the pairs take
    // units 24 and 25, 49 and 50, and 99 and 100, so a cut after 25, 50 or 100 units would split a
    // pair in two.
    static const QString emoji = QString::fromUtf16(u"\U0001F600");
    static const std::vector<input> all = {
        {"quotes", QStringLiteral("O'Brien \"x\" ''); DROP TABLE nayegtable; --")},
        {"percent", QStringLiteral("%a 100%")},
        {"underscore", QStringLiteral("_a_b")},
        {"korean", QStringLiteral("점심 김밥")},
        {"thousand", thousand()},
        {"control", QString::fromUtf16(u"a\tb\u0001c\u001b\u007fd\r\ne")},
        {"nul", QStringLiteral("x") + QChar(0) + QStringLiteral("y")},
        {"digits", QString(1000, u'9')}, // a number, but beyond any amount
        // A character outside the basic plane where the 25-, 50- and 100-character limits fall.
        {"emoji", QString(24, u'a') + emoji + QString(23, u'b') + emoji + QString(48, u'c') + emoji},
    };
    return all;
}

// The named sub lists of the book.
const QStringList named = {"0a", "1a", "1b", "1c", "2a"};

// The reference is fetched at each call, so the helpers work on the connection that the windows
// use.
db::connection& book() {
    return md().jangbuconn;
}

// A fresh data folder with groups 0, 1, 2 and the sub lists above; the windows close with it.
struct env {
    // The destructor body runs before the members are destroyed, so the windows are gone before
    // the responder and the data folder are.
    testkit::datafolder data;
    testkit::scriptedresponder boxes;

    env() {
        clock::settoday(QDate(2024, 3, 15));
        data.openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        wire();
        // The version is part of the title that mainprogramname compares.
        md().vernum = "3.6";
        md().moneyformat = "###,###,###,##0";
        md().searchfrmmode = 0;
        // The codesub rows must agree with the list in named, from which codesbeginning works out
        // what a window should offer. Group 3 and sub list 13 are left without a name because
        // groupname and subname fill them in.
        book().script(R"(
            INSERT INTO codekindtable VALUES ('0', 'Income'), ('1', 'Living'), ('2', 'Home');
            INSERT INTO codesub VALUES ('0a', 'Salary'), ('1a', 'Food'), ('1b', 'Drinks'), ('1c', 'Fuel'),
                                       ('2a', 'Rent');
        )");
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        md().autocodeview = 0;
    }
    ~env() {
        forms::unload<editfrm>();
        forms::unload<codefrm>();
        forms::unload<jangbufrm>();
        forms::unload<autofrm>();
        forms::unload<searchfrm>();
        // The main window goes last, since the editor tests work through its editfrmnum.
        forms::unload<gildfern::main>();
        // Deletions put off with deleteLater wait for an event loop; they are carried out here,
        // before the data folder goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setsearchhost({});
        clock::reset();
    }
    main& mainwindow() {
        main& m = forms::get<gildfern::main>();
        // The window stays open from one input to the next, so a box can still hold what the last
        // input left in it.
        if (!m.isVisible()) forms::showmodeless(m);
        return m;
    }
    // The message boxes shown since the last look (input boxes are the typing, not messages).
    // A box that was expected and never came fails here, before the queue is emptied.
    QStringList messages() {
        // Reported as a failure of the running test, but the function goes on and still returns
        // the texts that did come.
        if (boxes.pending() > 0)
            testkit::failtest(QStringLiteral("%1 expected message box(es) never came").arg(boxes.pending()));
        QStringList l;
        for (const auto& r : boxes.records())
            if (!r.box.isinput) l << r.box.text;
        // Reading empties the record, so callers use a first call to drop what came before and a
        // second one to see only what their own step caused.
        boxes.clear();
        return l;
    }
};

// Both macros need the input to be called in. On failure they return from the enclosing void
// function only, so its caller goes on; everyinput stops the run afterwards.
#define CHECK(cond, what) QVERIFY2(cond, qPrintable(QString::fromLatin1(in.name) + ": " + (what)))
// The actual value is evaluated once and otherwise only printed as source text, which matters for
// messages(), since a second call would find nothing.
#define SAME(actual, expected)                                                                               \
    QVERIFY2((actual) == (expected), qPrintable(QString::fromLatin1(in.name) + ": " + #actual + " differs"))

// The highest idx is the newest entry; an empty table gives an empty text.
QString lastitem() {
    db::statement s = book().query("SELECT Item FROM nayegtable ORDER BY idx DESC LIMIT 1");
    return s.next() ? s.text(0) : QString();
}

// The message the entry checks give a code box holding `held` (the amount and item being fine).
QString codemessage(const QString& held) {
    // The length is tested first, so an empty box gets the "wrong" message, two blanks get "fill
    // in", and "%a" gets the one about codes in use. The text must not be one of the named codes,
    // for which no message is due.
    if (held.size() != 2) return QStringLiteral("The entered List Code is wrong!");
    if (held.trimmed().isEmpty()) return QStringLiteral("Please fill in the Code List field!");
    return QStringLiteral("Please fill in the Code List that is currently being used on the field!");
}

// The code list beside a code box holding `held`: the named sub lists that begin with it.
QStringList codesbeginning(const QString& held) {
    // An empty box offers all the named codes, because every text begins with the empty one; "1"
    // would leave 1a, 1b and 1c, and "%a" none.
    QStringList l;
    for (const QString& c : named)
        if (c.startsWith(held, Qt::CaseInsensitive)) l << c;
    return l;
}

QStringList column(const flexgrid* g, int col) {
    QStringList l;
    // Row 0 is the heading.
    for (int r = 1; r < g->rows(); ++r)
        l << g->text(r, col);
    return l;
}

// An amount box: anything that is not a number is refused at once and the box emptied; a
// number beyond the largest amount with the message that names the limit.
void refusesnonnumbers(env& e, QLineEdit* box, const input& in) {
    // Drops older messages, so the comparison below sees only the refusal.
    e.messages();
    const QString want = qstrcmp(in.name, "digits") == 0 ? toolarge : numbersonly;
    // Set up before the text goes in, because the box answers during setText.
    e.boxes.expect(want);
    box->setText(in.text);
    SAME(e.messages(), QStringList{want});
    CHECK(box->text().isEmpty(), "the box keeps the refused text");
}

// ---------------------------------------------------------------- the main window

void mainitem(env& e, const input& in) {
    main& m = e.mainwindow();
    e.messages();
    m.Text1->setText(in.text);
    // Read back from the box, which may shorten or alter the text; the saved item is compared with
    // this and not with the raw input.
    const QString held = m.Text1->text();
    // A valid amount and code leave the item as the only thing that could be refused.
    m.Text3->setText("5");
    m.Text4->setText("1a");
    m.inputsave_click();
    SAME(e.messages(), QStringList());
    SAME(lastitem(), held);
    CHECK(column(m.flex, 2).contains(held), "the grid does not list the item as saved");
}

// The pointer to member lets one body serve both the income and the expense box.
void mainamount(env& e, const input& in, QLineEdit* main::*box) {
    main& m = e.mainwindow();
    refusesnonnumbers(e, m.*box, in);
}

void maincode(env& e, const input& in) {
    main& m = e.mainwindow();
    // The count is compared after the refusal to show that no entry was written.
    const auto before = book().scalar("SELECT count(*) FROM nayegtable");
    m.Text1->setText("x");
    m.Text3->setText("5");
    m.Text4->setText(in.text);
    const QString held = m.Text4->text();
    // The list beside the box follows the text as it is set, before anything is saved.
    SAME(column(m.flex2, 0), codesbeginning(held));
    e.messages();
    e.boxes.expect(codemessage(held));
    m.inputsave_click();
    SAME(e.messages(), QStringList{codemessage(held)});
    SAME(book().scalar("SELECT count(*) FROM nayegtable"), before);
    // The main window stays open for the next input, so the refused code is taken out.
    m.Text4->clear();
}

void mainprogramname(env& e, const input& in) {
    main& m = e.mainwindow();
    const QString before = ledger::readsetup(md().setupconn).programname;
    e.messages();
    // Answers the input box with the text. The message for a long name is queued after it, in the
    // order in which the two appear.
    e.boxes.expectinput("Enter the new name of the program!", in.text);
    // Exactly 20 characters still pass. "%a 100%" with 7 is saved, while the 1,000 nines are
    // refused and the old name must remain.
    if (in.text.size() > 20) e.boxes.expect("Please enter less than 20 characters for the program name.");
    m.programnamech->trigger();
    if (in.text.size() > 20) {
        SAME(e.messages(), QStringList{"Please enter less than 20 characters for the program name."});
        SAME(ledger::readsetup(md().setupconn).programname, before);
        return;
    }
    SAME(e.messages(), QStringList());
    SAME(ledger::readsetup(md().setupconn).programname, in.text);
    SAME(m.windowTitle(), in.text + " Ver3.6");
}

void maindaymemo(env& e, const input& in) {
    main& m = e.mainwindow();
    e.messages();
    m.calbox1->caltext2->setPlainText(in.text);
    // A text edit keeps its own form of line ends, so the comparison uses what it holds after the
    // text was set.
    const QString held = m.calbox1->caltext2->toPlainText();
    m.calbox1->savememo();
    // Emptied before the day is loaded again, so the text compared below must come from the saved
    // memo.
    m.calbox1->caltext2->clear();
    m.calbox1->daycalview();
    SAME(e.messages(), QStringList());
    SAME(m.calbox1->caltext2->toPlainText(), held);
}

// ---------------------------------------------------------------- the entry editor

editfrm& openeditor(env& e) {
    main& m = e.mainwindow();
    // A new entry for each input, so that what an earlier input saved cannot pass for the result
    // of this one.
    book().exec(
        "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2024-03-01', 'milk', 25000, '1a')");
    // The editor learns from the main window which entry to load, so the number is set before the
    // editor is activated.
    m.editfrmnum = book().lastid();
    md().editfrmmode = 1;
    md().skipfocus = 0;
    editfrm& w = forms::get<editfrm>();
    w.show();
    w.activation();
    return w;
}

void closeeditor() {
    if (forms::loaded<editfrm>()) forms::get<editfrm>().reject();
    // The deferred delete that follows lets the next input start without the window closed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void editoritem(env& e, const input& in) {
    editfrm& w = openeditor(e);
    // Kept so that the entry is read back by its own number, whatever else the table holds.
    const auto idx = forms::get<gildfern::main>().editfrmnum;
    e.messages();
    w.Text1->setText(in.text);
    const QString held = w.Text1->text();
    w.save();
    closeeditor();
    // Read after closing, so a message shown by the close would fail here too.
    SAME(e.messages(), QStringList());
    db::statement s = book().query("SELECT Item FROM nayegtable WHERE idx = ?", idx);
    CHECK(s.next(), "the item is gone");
    SAME(s.text(0), held);
}

void editoramount(env& e, const input& in, QLineEdit* editfrm::*box) {
    editfrm& w = openeditor(e);
    // A failed check inside returns only from that helper, so the editor is closed in either case.
    refusesnonnumbers(e, w.*box, in);
    closeeditor();
}

void editorcode(env& e, const input& in) {
    editfrm& w = openeditor(e);
    const auto idx = forms::get<gildfern::main>().editfrmnum;
    w.Text4->setText(in.text);
    const QString held = w.Text4->text();
    e.messages();
    e.boxes.expect(codemessage(held));
    w.save();
    SAME(e.messages(), QStringList{codemessage(held)});
    closeeditor();
    // The entry was inserted with code 1a and must still have it after the refused save.
    SAME(book().scalar("SELECT count(*) FROM nayegtable WHERE idx = ? AND code = '1a'", idx), 1);
}

// ---------------------------------------------------------------- the list-code editor

codefrm& opencodes() {
    codefrm& w = forms::get<codefrm>();
    // Activation runs only when the window is put up; for later inputs it stays open as it is.
    if (!w.isVisible()) {
        w.show();
        w.activation();
    }
    return w;
}

void clickcell(flexgrid* g, int row) {
    // A real click on the viewport, in the name column, so the grid's own handling selects the row
    // and opens its edit box.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellpoint(row, 1));
}

void groupname(env& e, const input& in) {
    codefrm& w = opencodes();
    clickcell(w.flex, 4); // group "3"
    e.messages();
    w.edit->setText(in.text);
    const QString held = w.edit->text();
    QTest::keyClick(w.edit, Qt::Key_Return);
    SAME(e.messages(), QStringList());
    // Desc is quoted because it is also an SQL keyword.
    db::statement s = book().query("SELECT \"Desc\" FROM codekindtable WHERE codekind = '3'");
    CHECK(s.next(), "the group was not named");
    SAME(s.text(0), held);
    // The grid is filled again first, so the name compared is the one read back from the book.
    w.bigcode();
    SAME(w.flex->text(4, 1), held);
}

void subname(env& e, const input& in) {
    codefrm& w = opencodes();
    clickcell(w.flex, 2);  // group "1"
    // Rows follow the last character of the code below the heading: 10 is row 1, so 13 is row 4,
    // and after the ten digits 1a comes at row 11.
    clickcell(w.flex2, 4); // sub list "13"
    e.messages();
    w.edit2->setText(in.text);
    const QString held = w.edit2->text();
    QTest::keyClick(w.edit2, Qt::Key_Return);
    SAME(e.messages(), QStringList());
    db::statement s = book().query("SELECT CodeName FROM codesub WHERE code = '13'");
    CHECK(s.next(), "the sub list was not named");
    SAME(s.text(0), held.trimmed()); // sub names are stored trimmed
    w.smallcode();
    SAME(w.flex2->text(4, 1), held.trimmed());
}

void movetarget(env& e, const input& in) {
    codefrm& w = opencodes();
    clickcell(w.flex, 2);
    clickcell(w.flex2, 11); // "1a", named
    // The refused move must leave 1a where it is, so its count is taken before and compared
    // afterwards.
    const auto before = book().scalar("SELECT count(*) FROM codesub WHERE code = '1a'");
    e.messages();
    // The length is judged before the code is looked up; a text that is not two characters long
    // never reaches the check for a code in use.
    const QString want = in.text.size() != 2 ? QStringLiteral("Please enter 2 digits only.")
                                             : "The Sub List Code number [" + in.text +
                                                   "] is a Sub List Code that is not in use.";
    e.boxes.expectinput("will be moved to the Sub List Code number Entered", in.text).expect(want);
    w.inputsav_click();
    SAME(e.messages(), QStringList{want});
    SAME(book().scalar("SELECT count(*) FROM codesub WHERE code = '1a'"), before);
}

// ---------------------------------------------------------------- the account-book manager

jangbufrm& openbooks() {
    jangbufrm& w = forms::get<jangbufrm>();
    if (!w.isVisible()) {
        w.show();
        w.activation();
    }
    return w;
}

// Each of add, rename and copy names a book as typed, or refuses a name over 25 characters.
void bookname(env& e, const input& in, QPushButton* jangbufrm::*button) {
    e.mainwindow();
    jangbufrm& w = openbooks();
    // The button passed in also tells which of the three actions is tested, and with it the prompt
    // and the query for the result.
    const bool rename = button == &jangbufrm::jangedit;
    // Rename and copy act on the selected book, while add needs no selection.
    if (button != &jangbufrm::jangadd) w.janglist->setCurrentRow(0);
    const auto before = md().masterconn.scalar("SELECT count(*) FROM jangtable");
    e.messages();
    const char* prompt = button == &jangbufrm::jangadd ? "Enter the name of account book you want to create!"
                         : rename                      ? "Enter the new name of the account book!"
                                                       : "Enter the name of the account book!";
    e.boxes.expectinput(prompt, in.text);
    // Exactly 25 characters are accepted; a longer name is refused and the number of books must
    // stay the same.
    if (in.text.size() > 25)
        e.boxes.expect("Please type less than 25 characters for the name of the account book.");
    (w.*button)->click();
    if (in.text.size() > 25) {
        SAME(e.messages(),
             QStringList{"Please type less than 25 characters for the name of the account book."});
        SAME(md().masterconn.scalar("SELECT count(*) FROM jangtable"), before);
        return;
    }
    SAME(e.messages(), QStringList());
    // A rename changes the selected first book, found by the order in bigo; add and copy make a
    // new one, found by the highest num.
    db::statement s =
        md().masterconn.query(rename ? "SELECT jangname FROM jangtable ORDER BY bigo LIMIT 1"
                                     : "SELECT jangname FROM jangtable ORDER BY num DESC LIMIT 1");
    CHECK(s.next(), "no book");
    SAME(s.text(0), in.text);
    QStringList listed;
    for (int i = 0; i < w.janglist->count(); ++i)
        listed << w.janglist->item(i)->text();
    CHECK(listed.contains(in.text), "the list does not show the name as typed");
}

// ---------------------------------------------------------------- the rule editor

autofrm& openrules() {
    autofrm& w = forms::get<autofrm>();
    if (!w.isVisible()) {
        w.show();
        w.activation();
    }
    return w;
}

// The item and the memo of a rule: saved as the boxes hold them, and loaded back the same.
void ruletexts(env& e, const input& in) {
    autofrm& w = openrules();
    e.messages();
    w.Text1->setText(in.text);
    w.Text3->setText("5");
    w.Text4->setText("1a");
    w.Text5->setPlainText(in.text);
    // Item and memo are taken from their boxes before saving, since the two kinds of box may treat
    // the same text differently.
    const QString item = w.Text1->text(), memo = w.Text5->toPlainText();
    w.inputsave_click();
    SAME(e.messages(), QStringList());
    db::statement s = book().query("SELECT num, Item, bigo FROM myautoin ORDER BY num DESC LIMIT 1");
    CHECK(s.next(), "no rule was saved");
    SAME(s.text(1), item);
    SAME(s.text(2), memo);
    const auto num = s.integer(0);
    // Positions in autoidx are used directly as grid rows. A number that is not found gives the
    // size of the list, which the check below catches before the row is used.
    const auto row = std::find(w.autoidx.begin(), w.autoidx.end(), num) - w.autoidx.begin();
    CHECK(row < std::ptrdiff_t(w.autoidx.size()), "the rule is not listed");
    w.flex->setcurrent(int(row), 2);
    // Loads the selected rule back into the boxes, so the checks cover reading as well as saving.
    w.editflex();
    SAME(w.Text1->text(), item);
    SAME(w.Text5->toPlainText(), memo);
    // The window stays open, and the next input has to add a rule of its own and not change this
    // one.
    w.noedit();
}

void ruleamount(env& e, const input& in, QLineEdit* autofrm::*box) {
    autofrm& w = openrules();
    refusesnonnumbers(e, w.*box, in);
}

void rulecode(env& e, const input& in) {
    autofrm& w = openrules();
    // A refused code must leave the number of rules unchanged.
    const auto before = book().scalar("SELECT count(*) FROM myautoin");
    w.Text1->setText("x");
    w.Text3->setText("5");
    w.Text4->setText(in.text);
    const QString held = w.Text4->text();
    SAME(column(w.flex2, 0), codesbeginning(held));
    e.messages();
    e.boxes.expect(codemessage(held));
    w.inputsave_click();
    SAME(e.messages(), QStringList{codemessage(held)});
    SAME(book().scalar("SELECT count(*) FROM myautoin"), before);
    w.noedit();
}

// ---------------------------------------------------------------- the search window

searchfrm& opensearch() {
    searchfrm& w = forms::get<searchfrm>();
    if (!w.isVisible()) forms::showmodeless(w);
    return w;
}

// The item text is searched for as it stands: the list holds exactly the items that contain
// it, not those a "%", "_" or a cut-off text would match as a pattern.
void searchtext(env& e, const input& in) {
    // The first decoy matches if % and _ act as wildcards: "%a 100%" becomes "XYa 100XY". The
    // second matches if the text ends at a null character: "x", null, "y" gives "zzx". The third
    // is the first half, which a shortened search would find. Without a null the second decoy
    // contains the whole text and must be found.
    const QString decoys[] = {QString(in.text).replace(u'%', QStringLiteral("XY")).replace(u'_', u'Z'),
                              "zz" + in.text.section(QChar(0), 0, 0), in.text.left(in.text.size() / 2)};
    for (const QString& item : {in.text, decoys[0], decoys[1], decoys[2]})
        book().exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2024-03-01', ?, 1, '1a')",
                    item);
    searchfrm& w = opensearch();
    // With the date, code and amount conditions off, the text alone decides what is found.
    w.chdate->setChecked(false);
    w.chcode->setChecked(false);
    w.searchtxt2->clear();
    w.searchtxt->setText(in.text);
    const QString held = w.searchtxt->text();
    e.messages();
    w.Command1_click();
    SAME(e.messages(), QStringList());
    // The expected entries are worked out from the whole table, because rows from earlier inputs
    // are still there and may contain this text as well.
    std::vector<std::int64_t> want;
    db::statement s = book().query("SELECT idx, Item FROM nayegtable");
    while (s.next())
        if (s.text(1).contains(held, Qt::CaseInsensitive)) want.push_back(s.integer(0));
    // The first element has no entry behind it, as row 0 of the grid is the heading.
    std::vector<std::int64_t> found(w.searchidx.begin() + 1, w.searchidx.end());
    // Both lists are sorted because the order is not tested; a missing, extra or doubled entry
    // still shows.
    std::sort(want.begin(), want.end());
    std::sort(found.begin(), found.end());
    SAME(found, want);
}

void searchamount(env& e, const input& in) {
    searchfrm& w = opensearch();
    refusesnonnumbers(e, w.searchtxt2, in);
}

// ---------------------------------------------------------------- the table of boxes

struct boxcase {
    const char* name;
    // Takes the shared environment and one input, and reports through the test macros, as it
    // returns nothing.
    std::function<void(env&, const input&)> run;
};

// Built once and indexed by the test rows. Boxes that share a body are told apart by the member
// pointer their lambda passes on.
const std::vector<boxcase>& allboxes() {
    static const std::vector<boxcase> all = {
        {"main Text1 item", mainitem},
        {"main Text2 income", [](env& e, const input& in) { mainamount(e, in, &main::Text2); }},
        {"main Text3 expense", [](env& e, const input& in) { mainamount(e, in, &main::Text3); }},
        {"main Text4 code", maincode},
        {"main program name", mainprogramname},
        {"main caltext2 day memo", maindaymemo},
        {"editfrm Text1 item", editoritem},
        {"editfrm Text2 income", [](env& e, const input& in) { editoramount(e, in, &editfrm::Text2); }},
        {"editfrm Text3 expense", [](env& e, const input& in) { editoramount(e, in, &editfrm::Text3); }},
        {"editfrm Text4 code", editorcode},
        {"codefrm edit group name", groupname},
        {"codefrm edit2 sub name", subname},
        {"codefrm move target", movetarget},
        {"jangbufrm add", [](env& e, const input& in) { bookname(e, in, &jangbufrm::jangadd); }},
        {"jangbufrm rename", [](env& e, const input& in) { bookname(e, in, &jangbufrm::jangedit); }},
        {"jangbufrm copy", [](env& e, const input& in) { bookname(e, in, &jangbufrm::jangcopy); }},
        {"autofrm Text1 item and Text5 memo", ruletexts},
        {"autofrm Text2 income", [](env& e, const input& in) { ruleamount(e, in, &autofrm::Text2); }},
        {"autofrm Text3 expense", [](env& e, const input& in) { ruleamount(e, in, &autofrm::Text3); }},
        {"autofrm Text4 code", rulecode},
        {"searchfrm searchtxt item", searchtext},
        {"searchfrm searchtxt2 amount", searchamount},
    };
    return all;
}

} // namespace

class badinputtest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before everyinput and runs that once for each row, so a failure names the
    // box, and the message in it names the input.
    void everyinput_data() {
        QTest::addColumn<int>("box");
        for (int i = 0; i < int(allboxes().size()); ++i)
            QTest::newRow(allboxes()[std::size_t(i)].name) << i;
    }
    void everyinput() {
        QFETCH(int, box);
        // One environment for all inputs of a box: what earlier inputs saved is still there for
        // later ones, and the next box starts afresh.
        env e;
        for (const input& in : inputs()) {
            allboxes()[std::size_t(box)].run(e, in);
            // A failed check has only left its own helper, so the loop is ended here, before
            // further inputs run on windows in an unknown state.
            if (QTest::currentTestFailed()) return;
        }
    }
};

// Supplies the main function with a GUI application; the moc output is included below because the
// test class is defined in a source file.
QTEST_MAIN(badinputtest)
#include "badinput_test.moc"
