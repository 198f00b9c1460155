// The files under the running program failing the main window's save: the book's file removed,
// or replaced by another copy, and a full disk. One box says in plain words what happened and what
// to do; the typing stays in the boxes and nothing else is lost.
#include "app/colours.h"
#include "app/datafiles.h"
#include "platform/clock.h"
#include "platform/gui/flexgrid.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QtTest>
#include <cstdio>
#include <sqlite3.h>

using namespace gildfern;
using gildfern::main;

namespace {

QString bookpath() {
    return datafiles::bookfile(md().programfolder, QStringLiteral("master"));
}

// The book's rows as a user would count them: a fresh connection on the file.
std::int64_t rowsinfile() {
    db::connection c;
    c.open(bookpath(), md().databasekey());
    return c.scalar("SELECT count(*) FROM nayegtable");
}

void replacebook() {
    const QString copy = bookpath() + QStringLiteral(".copy");
    QVERIFY(QFile::copy(bookpath(), copy));
    QCOMPARE(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(bookpath()).constData()), 0);
}

// Every insert into the ledger on the book's connection fails as on a disk with no space left.
void fulldisk() {
    sqlite3* h = md().jangbuconn.handle();
    sqlite3_create_function(
        h, "nospace", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_error_code(ctx, SQLITE_FULL); },
        nullptr, nullptr);
    md().jangbuconn.exec(
        "CREATE TEMP TRIGGER nospace BEFORE INSERT ON nayegtable BEGIN SELECT nospace(); END");
}

void typeentry(main& m) {
    m.Text1->setText("Lunch");
    m.Text3->setText("50");
    m.Text4->setText("1a");
}

QStringList typed(main& m) {
    return {m.Text1->text(), m.Text2->text(), m.Text3->text(), m.Text4->text()};
}

QStringList listed(main& m) {
    QStringList l;
    for (int r = 1; r < m.flex->rows(); ++r)
        l << m.flex->text(r, 2) + u'|' + m.flex->text(r, 5);
    return l;
}

} // namespace

class filefaults_test : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program

    void savefails_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("words");
        const QString gone = QString::fromStdString(bookwords().gone);
        QTest::newRow("book removed") << "removed" << gone;
        QTest::newRow("book replaced by a copy") << "replaced" << gone;
        QTest::newRow("disk full") << "full" << QString::fromUtf8(db::diskfull);
    }
    void savefails() {
        QFETCH(QString, how);
        QFETCH(QString, words);
        clock::settoday(QDate(2000, 5, 10));
        testkit::datafolder data;
        data.openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        db::connection& book = md().jangbuconn;
        book.exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living')");
        book.exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Food')");
        book.exec(
            "INSERT INTO nayegtable (iday, Item, jichul, code) VALUES ('2000-05-03', 'bread', 200000, '1a')");
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        const QStringList before = listed(m);
        QCOMPARE(before.size(), 1);

        if (how == "removed") QVERIFY(QFile::remove(bookpath()));
        if (how == "replaced") replacebook();
        if (how == "full") fulldisk();
        typeentry(m);
        {
            testkit::scriptedresponder boxes;
            boxes.expect(words);
            QTest::keyClick(m.Check1, Qt::Key_F5);
            QCOMPARE(boxes.count(), 1);
            QVERIFY2(boxes.lasttext().endsWith("\n\n" + words), qPrintable(boxes.lasttext()));
        }
        QCOMPARE(typed(m), (QStringList{"Lunch", "", "50", "1a"}));
        QCOMPARE(listed(m), before);
        if (how != "removed") QCOMPARE(rowsinfile(), 1);

        // What the words say to do: choose the book again (its file as it is now), and the save
        // goes through. The choice says that the run keeps the book it had open, whose file went.
        if (how == "replaced") {
            testkit::scriptedresponder boxes;
            boxes.expect("The file of the account book [Sample] was removed or replaced while Gildfern was "
                         "running: " +
                         bookpath() + "\n\nGildfern keeps the account book as it had it open");
            m.combojangbu->showPopup();
            QAbstractItemView* list = m.combojangbu->view();
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(boxes.count(), 1);
            typeentry(m);
            QTest::keyClick(m.Check1, Qt::Key_F5);
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(rowsinfile(), 2);
            QCOMPARE(listed(m).size(), 2);
        }
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
    }
};

QTEST_MAIN(filefaults_test)
#include "filefaults_test.moc"
