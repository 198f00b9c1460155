// The program's start wiring, run as the program runs it: a click on a report cell opens the
// search window on the cell's items in the main window's order, whether the main window is loaded
// or not, and a book opened with pre-registered items due shows the due list, which posts them.
// Expected boxes: none.
#include "app/colours.h"
#include "app/links.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/flexgrid.h"
#include "recurring/gui/autofrmsave.h"
#include "reports/gui/mreportfrm.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"
#include "whenmodal.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace gildfern;

namespace {

QDate d(const char* ymd) {
    return dates::fromymd(QString::fromLatin1(ymd));
}
db::connection& book() {
    return md().jangbuconn;
}
void item(const char* day, const char* text) {
    book().exec("INSERT INTO nayegtable (iday, Item, jichul, code) VALUES (?, ?, ?, '1a')", d(day),
                QString::fromLatin1(text), money::fromwhole(100));
}
QStringList column(const flexgrid* g, int col) {
    QStringList l;
    for (int r = 1; r < g->rows(); ++r)
        l << g->text(r, col);
    return l;
}
int rowof(const flexgrid* g, const QString& text) {
    for (int r = 1; r < g->rows(); ++r)
        if (g->text(r, 2) == text) return r;
    return -1;
}

enum class mainwindow { notloaded, ticked, unticked };

} // namespace

Q_DECLARE_METATYPE(mainwindow)

class wiring_test : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;

  private slots:
    void initTestCase() { wire(); }
    void init() {
        clock::settoday(d("2025-03-15"));
        data = std::make_unique<testkit::datafolder>();
        data->openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general);
        md().vernum = "3.6";
        md().moneyformat = QStringLiteral("###,###,###,##0");
        md().searchfrmmode = 0;
        md().reportrefresh = 0;
        md().setupconn.exec("INSERT INTO setupval (s5, s6, s7) VALUES ('Gildfern', 0, 1)");
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('1', 'Living')");
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('1a', 'Rent')");
    }
    void cleanup() {
        forms::unload<searchfrm>();
        forms::unload<mreportfrm>();
        forms::unload<autofrmsave>();
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock::reset();
        data.reset();
    }

    void reportcelllistsitsitemsinthemainwindowsorder_data() {
        QTest::addColumn<mainwindow>("main");
        QTest::addColumn<QStringList>("items");
        const QStringList newest{"Rent late", "Rent early", "Total amount"};
        // Not loaded, the main window answers with its box as designed: ticked.
        QTest::newRow("main window not loaded") << mainwindow::notloaded << newest;
        QTest::newRow("Sort by recent Date ticked") << mainwindow::ticked << newest;
        QTest::newRow("Sort by recent Date unticked")
            << mainwindow::unticked << QStringList{"Rent early", "Rent late", "Total amount"};
    }
    void reportcelllistsitsitemsinthemainwindowsorder() {
        QFETCH(mainwindow, main);
        item("2025-03-02", "Rent early");
        item("2025-03-09", "Rent late");
        testkit::scriptedresponder boxes;
        if (main != mainwindow::notloaded) {
            gildfern::main& m = forms::get<gildfern::main>();
            forms::showmodeless(m);
            m.Check1->setChecked(main == mainwindow::ticked);
        }
        mreportfrm& w = forms::get<mreportfrm>();
        w.show();
        w.activation();
        const int rent = rowof(w.flex, QStringLiteral("Rent"));
        QVERIFY(rent > 0);
        QStringList listed;
        whenmodal<searchfrm>([&](searchfrm& s) {
            listed = column(s.flex, 2);
            s.reject();
        });
        w.flex_click(rent, 4); // this month's figure of the code row
        QFETCH(QStringList, items);
        QCOMPARE(listed, items);
        QCOMPARE(boxes.texts(), QStringList());
    }

    void abookopenedwithitemsdueshowsthedueistthatpoststhem() {
        book().exec("INSERT INTO myautoin (autoday, Item, jichul, code, InputType, stday, endday) "
                    "VALUES (5, 'Monthly rent', ?, '1a', 0, '2025-02-01', '2025-02-01')",
                    money::fromwhole(500));
        testkit::scriptedresponder boxes;
        QStringList due;
        whenmodal<autofrmsave>([&](autofrmsave& s) {
            due = column(s.flex, 1);
            QTest::mouseClick(s.inputsave, Qt::LeftButton);
        });
        QVERIFY(md().reopenjangbu());
        QCOMPARE(due, QStringList({"2025-02-05", "2025-03-05", ""})); // and the total row
        QCOMPARE(book().scalar("SELECT count(*) FROM nayegtable WHERE Item = 'Monthly rent'"), 2);
        QCOMPARE(boxes.texts(), QStringList());
    }
};

QTEST_MAIN(wiring_test)
#include "wiring_test.moc"
