/*
 * Opens real modal message and input boxes through msgbox and checks which button, key or close
 * gives which answer, and what the boxes show. Each test first arms whenshown and then makes the
 * msgbox call, which blocks in the box's own event loop. The timer fires inside that loop, acts on
 * the box and so lets the call return. What the action reads goes into locals of the test, mostly
 * compared after the call.
 */
#include "platform/gui/msgboxwindow.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace gildfern;

namespace {

// Runs act on the modal box once it is shown.
template <class Box> void whenshown(std::function<void(Box*)> act) {
    // On the heap because whenshown returns before the box exists. The action usually holds
    // references to the caller's locals, so arm it directly before the call that opens the box.
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, act] {
        // The cast gives null both when nothing is modal and when the modal window is of another
        // type; either way the timer polls again 10 ms later.
        if (auto* b = qobject_cast<Box*>(QApplication::activeModalWidget())) {
            // Stopped before act, which may run events of its own and would otherwise be entered a
            // second time. The timer is still emitting timeout here, hence deleteLater rather than
            // delete.
            t->stop();
            t->deleteLater();
            act(b);
        }
    });
    t->start();
}

} // namespace

class msgboxtest : public QObject {
    Q_OBJECT
  private slots:
    // QtTest calls this once before the first test and cleanupTestCase once after the last, so all
    // the tests share one responder.
    void initTestCase() { msgbox::installwindowresponder(); }
    void cleanupTestCase() { msgbox::setresponder(nullptr); }
    void buttonsandanswers_data();
    void buttonsandanswers();
    void escapeandclose_data();
    void escapeandclose();
    void inputbox();
    void textsshowaswritten();
};

// press is an index into the row's buttons list, not a position on the box: in "cancel of three",
// 2 picks the label "Cancel". The enums travel as int, which needs no metatype declaration.
void msgboxtest::buttonsandanswers_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("expected");
    using msgbox::answer;
    using msgbox::buttons;
    QTest::newRow("ok") << int(buttons::ok) << QStringList{"OK"} << 0 << int(answer::ok);
    QTest::newRow("ok of ok/cancel") << int(buttons::okcancel) << QStringList{"OK", "Cancel"} << 0
                                     << int(answer::ok);
    QTest::newRow("cancel") << int(buttons::okcancel) << QStringList{"OK", "Cancel"} << 1
                            << int(answer::cancel);
    QTest::newRow("yes") << int(buttons::yesno) << QStringList{"Yes", "No"} << 0 << int(answer::yes);
    QTest::newRow("no") << int(buttons::yesno) << QStringList{"Yes", "No"} << 1 << int(answer::no);
    QTest::newRow("cancel of three") << int(buttons::yesnocancel) << QStringList{"Yes", "No", "Cancel"} << 2
                                     << int(answer::cancel);
}

void msgboxtest::buttonsandanswers() {
    QFETCH(int, kind);
    QFETCH(QStringList, buttons);
    QFETCH(int, press);
    QFETCH(int, expected);
    QString title, text;
    QStringList shown;
    QString defaultbutton;
    whenshown<QMessageBox>([&](QMessageBox* b) {
        title = b->windowTitle();
        text = b->text();
        // A label may carry an & marking its shortcut key, so "&Yes" has to be reduced to "Yes"
        // before it is compared.
        for (QAbstractButton* x : b->buttons())
            shown << x->text().remove('&');
        defaultbutton = b->defaultButton() ? b->defaultButton()->text().remove('&') : QString();
        // Buttons in the order the box lays them out is platform-dependent: press by label.
        for (QAbstractButton* x : b->buttons())
            if (x->text().remove('&') == buttons[press]) x->click();
    });
    msgbox::request r;
    r.text = "Are you sure you want to delete?";
    r.title = "Delete";
    r.kind = msgbox::buttons(kind);
    const msgbox::answer a = msgbox::show(r);
    QCOMPARE(int(a), expected);
    QCOMPARE(title, "Delete");
    QCOMPARE(text, r.text);
    // Both lists are sorted because layout order varies: Yes, No, Cancel becomes Cancel, No, Yes
    // on either side. This must come after the click, as press refers to the unsorted order.
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
    QCOMPARE(defaultbutton,
             kind == int(msgbox::buttons::ok) || kind == int(msgbox::buttons::okcancel) ? "OK" : "Yes");
}

// Esc and the box's close answer as the box's way back: No on a Yes/No box, Cancel where there is
// one (a question whose No would lose something asks with Yes/No/Cancel for that).
void msgboxtest::escapeandclose_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("escape"); // else the box's close
    QTest::addColumn<int>("expected");
    using msgbox::answer;
    using msgbox::buttons;
    QTest::newRow("Esc, Yes/No") << int(buttons::yesno) << true << int(answer::no);
    QTest::newRow("Esc, Yes/No/Cancel") << int(buttons::yesnocancel) << true << int(answer::cancel);
    QTest::newRow("closed, Yes/No/Cancel") << int(buttons::yesnocancel) << false << int(answer::cancel);
    QTest::newRow("Esc, OK/Cancel") << int(buttons::okcancel) << true << int(answer::cancel);
}

void msgboxtest::escapeandclose() {
    QFETCH(int, kind);
    QFETCH(bool, escape);
    QFETCH(int, expected);
    // Only escape is needed inside the box, so it is captured by value; the result is the return
    // value of show itself.
    whenshown<QMessageBox>([escape](QMessageBox* b) {
        if (escape)
            QTest::keyClick(b, Qt::Key_Escape);
        else
            b->close();
    });
    msgbox::request r;
    r.text = "Keep it?";
    r.kind = msgbox::buttons(kind);
    QCOMPARE(int(msgbox::show(r)), expected);
}

void msgboxtest::inputbox() {
    QString label;
    whenshown<QInputDialog>([&](QInputDialog* d) {
        label = d->labelText();
        QCOMPARE(d->textValue(), "default");
        d->setTextValue("typed");
        d->accept();
    });
    QCOMPARE(msgbox::input("Name:", QString(), "default"), std::optional<QString>("typed"));
    QCOMPARE(label, "Name:");

    // Rejecting must give an optional without a value, which differs from one holding an empty
    // string, the result of accepting an empty field.
    whenshown<QInputDialog>([](QInputDialog* d) { d->reject(); });
    QCOMPARE(msgbox::input("Name:"), std::optional<QString>());
}

// A box text that carries a stored name looking like markup is shown as written.
void msgboxtest::textsshowaswritten() {
    // The tags would make Qt's automatic format detection treat this as rich text, so the test
    // fails unless the labels are set to plain text.
    const QString text = "The account book [<b>Home</b> <img src=\"/tmp/none.png\">] could not be opened.";
    // Comparing text alone would not notice a rich-text label, since text() returns the source
    // string in both cases. The "markup: " prefix makes such a label differ. Empty labels are
    // skipped.
    const auto plainlabels = [&](QWidget* box) {
        QStringList out;
        for (QLabel* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                out << (l->textFormat() == Qt::PlainText ? l->text() : "markup: " + l->text());
        return out;
    };
    QStringList seen;
    whenshown<QMessageBox>([&](QMessageBox* b) {
        seen = plainlabels(b);
        b->accept();
    });
    msgbox::ok(text);
    QCOMPARE(seen, QStringList{text});

    whenshown<QInputDialog>([&](QInputDialog* d) {
        seen = plainlabels(d);
        d->reject();
    });
    msgbox::input(text);
    QCOMPARE(seen, QStringList{text});
}

QTEST_MAIN(msgboxtest)
#include "msgbox_test.moc"
