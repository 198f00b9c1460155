// gildfern.ini edited while the program runs (a setting given twice, an empty value, a misspelt
// name, quotes, another key, the file removed): the run keeps what it read at start. The password
// window's OK, a book switch, a refill of the book list, the menu backup and Backup at exit work
// as before the edit; the backup opens with the key of the start and the run ends with code 0.
//
// Boxes expected: the menu backup's "Backup completed!" with its note on the key; nothing else.
#include "app/colours.h"
#include "app/config.h"
#include "app/datafiles.h"
#include "app/gui/backupmenu.h"
#include "app/gui/endbackup.h"
#include "shell/gui/frmLogin.h"
#include "shell/gui/main.h"
#include "support/datafolder.h"
#include "support/scripted.h"
#include "support/scripteddialogs.h"
#include "whenmodal.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace gildfern;
using gildfern::main;

namespace {

const QByteArray ownkey = "Own-Key-7f3Q";
const QByteArray started = "[database]\npassword=" + ownkey + "\n[login]\ninitialpassword=Start-7\n";

// Private, as the start-up asks, so that the password window warns of nothing.
void writeini(const QString& folder, const QByteArray& text) {
    QFile f(folder + "/gildfern.ini");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
}

// The data folder keyed as a start with `started` in gildfern.ini keys it, and the settings that
// start reads.
void startwithownkey(testkit::datafolder& data) {
    writeini(data.folder(), started);
    for (const QString& f : QDir(data.data()).entryList({"*.mdb"}, QDir::Files))
        QVERIFY(QFile::remove(data.data() + "/" + f));
    config::use(config::readatstart(data.folder()).values.value());
    QCOMPARE(md().databasekey(), QString(ownkey));
    datafiles::make(GILDFERN_SCHEMA_DIR, data.folder(), md().databasekey());
}

// Chooses book i in the combo as a user does, through its list.
void choosebook(main& m, int i) {
    m.combojangbu->showPopup();
    QAbstractItemView* list = m.combojangbu->view();
    list->setCurrentIndex(list->model()->index(i, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

bool opens(const QString& file) {
    try {
        db::connection c;
        c.open(file, QString(ownkey));
        return c.scalar("SELECT count(*) FROM sqlite_master") > 0;
    } catch (const db::error&) {
        return false;
    }
}

void edits() {
    QTest::addColumn<QByteArray>("edited"); // null: the file is removed
    QTest::newRow("a setting given twice") << started + "[DATABASE]\npassword=other\n";
    QTest::newRow("an empty value") << QByteArray("[database]\npassword=\n");
    QTest::newRow("a misspelt name") << QByteArray("[database]\npasword=" + ownkey + "\n");
    QTest::newRow("single quotes") << QByteArray("[database]\npassword='" + ownkey + "'\n");
    QTest::newRow("another key") << QByteArray("[database]\npassword=Another-Key-1\n");
    QTest::newRow("removed") << QByteArray();
}

void edit(const QString& folder, const QByteArray& edited) {
    if (edited.isNull())
        QVERIFY(QFile::remove(folder + "/gildfern.ini"));
    else
        writeini(folder, edited);
}

} // namespace

class iniedittest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() {
        forms::unload<endbackup>();
        forms::unload<main>();
        forms::unload<frmLogin>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        md().reset();
    }

    void loginafteredit_data() { edits(); }
    void loginafteredit() {
        QFETCH(QByteArray, edited);
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        startwithownkey(data);
        frmLogin& w = forms::get<frmLogin>();
        forms::showmodeless(w);
        edit(data.folder(), edited);
        QTest::keyClicks(w.txtPassword, "Start-7"); // the initial password of the start
        QTest::keyClick(w.txtPassword, Qt::Key_Return);
        QVERIFY(forms::loaded<main>());
        QVERIFY(forms::get<main>().isVisible());
        QCOMPARE(boxes.count(), 0);
        cleanup();
    }

    void switchrefillandbackupatexit_data() { edits(); }
    void switchrefillandbackupatexit() {
        QFETCH(QByteArray, edited);
        testkit::datafolder data;
        testkit::scriptedresponder boxes;
        testkit::scripteddialogs dialogs;
        QTemporaryDir out;
        startwithownkey(data);
        QVERIFY(QFile::copy(datafiles::templatefile(data.folder()),
                            datafiles::bookfile(data.folder(), "master2")));
        data.openall();
        md().masterconn.exec(
            "INSERT INTO jangtable (jangname, FileName, bigo) VALUES ('Second', 'master2', 2)");
        md().setupconn.exec("INSERT INTO table2 (num, s9) VALUES (0, ?)", out.path() + "/atexit");
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        main& m = forms::get<main>();
        forms::showmodeless(m);
        QCOMPARE(m.combojangbu->count(), 2);

        edit(data.folder(), edited);

        choosebook(m, 1);
        QCOMPARE(md().jangbuconn.path(), datafiles::bookfile(data.folder(), "master2"));
        m.jangbuviewcombo(); // the refill reopens the book at the same position
        QCOMPARE(m.combojangbu->currentIndex(), 1);
        QCOMPARE(md().jangbuconn.path(), datafiles::bookfile(data.folder(), "master2"));
        choosebook(m, 0);
        QCOMPARE(md().jangbuconn.path(), datafiles::bookfile(data.folder(), "master"));
        QCOMPARE(boxes.count(), 0);

        // The menu backup: its note names the file the key came from at start.
        dialogs.folders.push_back(out.path());
        boxes.expect("Backup completed!");
        m.backupmenu->trigger();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.lasttext().contains("database password set in " + data.folder() + "/gildfern.ini"));

        // Backup at exit, the real end of the run.
        setendprogramhook(nullptr);
        whenmodal<endbackup>([](endbackup& w) { QTest::mouseClick(w.bendcmm, Qt::LeftButton); });
        QTimer::singleShot(0, [&] { m.exit->trigger(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(programending());
        QCOMPARE(boxes.count(), 1);
        for (const char* f : {"KVS.mdb", "Kmaster.mdb", "Ktempmaster.mdb", "Ktempmaster2.mdb"})
            QVERIFY2(opens(out.path() + "/atexit/data/" + f), f);
        cleanup();
    }
};

QTEST_MAIN(iniedittest)
#include "iniedited_test.moc"
