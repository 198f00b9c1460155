/*
 * Clicks the swatches and buttons of the colour window and checks that a change reaches the
 * usercolor array in md(), the swatch on screen and the right field of the usercolor1 table. The
 * three tabs share one numbering: an entry is 20 times the tab index plus the field number, and
 * tab 0 is stored in row "1". Each test first builds a loaded object, which opens the data and
 * reads the colour sets before the window is created. Colour choices come from a scripted queue,
 * so no dialog waits for a user.
 */
#include "app/colours.h"
#include "app/gui/colorfrm.h"
#include "app/gui/paint.h"
#include "support/datafolder.h"
#include "support/scripted.h"
#include "support/scripteddialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <map>

using namespace gildfern;
using colours::colourset;
using colours::rgb;

namespace {

// A column name cannot be a bound parameter, so the field number is put into the statement text
// and only the row key is bound. field("2", 5) reads color5 of row "2".
std::int64_t field(const char* row, int n) {
    return md().setupconn.scalar(QString("SELECT color%1 FROM usercolor1 WHERE \"Desc\" = ?").arg(n), row);
}

// Every colour field of every row, by row key and field number.
std::map<std::pair<QString, int>, std::int64_t> snapshot() {
    // Comparing two of these maps shows that a click changed one field and left the rest of the
    // table alone.
    std::map<std::pair<QString, int>, std::int64_t> m;
    db::statement s = md().setupconn.query("SELECT * FROM usercolor1");
    while (s.next())
        for (int n = 1; n <= 12; ++n)
            m[{s.text("Desc"), n}] = s.integer(QString("color%1").arg(n));
    return m;
}

// The colour is read from the palette's Window role. An unknown name gives an invalid QColor, so a
// comparison with a real colour fails instead of following a null pointer.
QColor swatchcolour(colorfrm& w, const QString& name) {
    auto* l = w.findChild<QLabel*>(name);
    return l ? l->palette().color(QPalette::Window) : QColor();
}

// The members are built before the constructor body runs, so the folder and both scripted helpers
// are in place when the data opens. The colour sets are read just once here; a test that edits the
// table afterwards has to load them again.
struct loaded {
    testkit::datafolder data;
    testkit::scriptedresponder boxes;
    testkit::scripteddialogs dialogs;
    loaded() {
        data.openmaster();
        for (auto s : {colourset::general, colourset::calendar, colourset::assets})
            colours::loadcolorset(s);
    }
};

} // namespace

class colorfrmtest : public QObject {
    Q_OBJECT
  private slots:
    // The loaded object is local to each test and already destroyed when this runs, so the window
    // is unloaded after its data folder has gone.
    void cleanup() { forms::unload<colorfrm>(); }

    void layoutandactivation() {
        loaded l;
        // Changed in memory only, after loading and before the window exists. The swatch showing
        // this colour proves that it is painted from the array and not from the table.
        md().usercolor[3] = rgb(1, 2, 3);
        colorfrm& w = forms::get<colorfrm>();
        w.show();
        w.activation();
        QCOMPARE(w.windowTitle(), QString("Change Color"));
        QCOMPARE(w.SSTab1->count(), 3);
        QCOMPARE(w.SSTab1->tabText(2), QString("Assets management"));
        QCOMPARE(swatchcolour(w, "Picture1_3"), QColor(1, 2, 3));
        // The picgi1 swatches show the default colours, so entry 3 stays black here although its
        // current colour was changed above.
        QCOMPARE(swatchcolour(w, "picgi1_3"), QColor(0, 0, 0));
        QCOMPARE(swatchcolour(w, "picgi1_25"), QColor(239, 235, 239));
        // Entry 48 would be field 8 of row "3" (48 - 40), which holds no colour, so it has no
        // swatch.
        QVERIFY(!w.findChild<QLabel*>("Picture1_48"));
        // isVisible() is false for everything on a page that is not current, so the tab has to be
        // selected before hidden rows can be told from shown ones.
        w.SSTab1->setCurrentIndex(1);
        QVERIFY(w.Picture1[28]->isVisible());
        QVERIFY(!w.Picture1[29]->isVisible() && !w.picgi1[30]->isVisible()); // hidden rows
    }

    // Every swatch shows whole on every tab: inside its page, apart from its neighbours, and
    // edged on all four sides however light its colour.
    void swatchesshowwhole() {
        loaded l;
        colorfrm& w = forms::get<colorfrm>();
        w.show();
        w.activation();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int t = 0; t < w.SSTab1->count(); ++t) {
            w.SSTab1->setCurrentIndex(t);
            QWidget* page = w.SSTab1->currentWidget();
            QList<QWidget*> others;
            // Only visible direct children of the page count as neighbours; widgets nested deeper
            // are covered by the parent that holds them.
            for (QWidget* c : page->findChildren<QWidget*>())
                if (c->isVisible() && c->parentWidget() == page) others << c;
            for (QLabel* s : page->findChildren<QLabel*>()) {
                if (!s->isVisible() || !s->objectName().startsWith(QLatin1String("picgi1_"))) continue;
                const QRect at(s->mapTo(page, QPoint(0, 0)), s->size());
                QVERIFY2(page->rect().contains(at), qPrintable(s->objectName()));
                QCOMPARE(s->width(), 31);
                for (QWidget* o : others)
                    if (o != s)
                        QVERIFY2(!QRect(o->mapTo(page, QPoint(0, 0)), o->size()).intersects(at),
                                 qPrintable(s->objectName() + QStringLiteral(" under ") + o->objectName()));
                // The swatch is rendered to an image and sampled at the middle of each side. The
                // far corner is taken from the image, not the widget, because a scaled display
                // yields more pixels than the 31 of the widget. An edge pixel must differ from the
                // fill and be no lighter than 200, so that it stands out on near-white colours
                // too.
                const QImage img = s->grab().toImage();
                const QColor fill = s->palette().color(QPalette::Window);
                const int x = img.width() - 1, y = img.height() - 1;
                for (const QPoint p :
                     {QPoint(0, y / 2), QPoint(x, y / 2), QPoint(x / 2, 0), QPoint(x / 2, y)})
                    QVERIFY2(QColor(img.pixel(p)) != fill && QColor(img.pixel(p)).lightness() <= 200,
                             qPrintable(s->objectName()));
            }
        }
    }

    void changesarestoredatonce_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("fieldno");
        // Each row pairs an entry with its place in the table: 25 - 20 = 5 in row "2", 49 - 40 = 9
        // in row "3", and 12 as it is in row "1".
        QTest::newRow("25 -> color5 of row 2") << 1 << 25 << "2" << 5;
        QTest::newRow("49 -> color9 of row 3") << 2 << 49 << "3" << 9;
        QTest::newRow("12 -> color12 of row 1") << 0 << 12 << "1" << 12;
    }
    void changesarestoredatonce() {
        QFETCH(int, tab);
        QFETCH(int, entry);
        QFETCH(QString, row);
        QFETCH(int, fieldno);
        loaded l;
        colorfrm& w = forms::get<colorfrm>();
        w.show();
        w.activation();
        w.SSTab1->setCurrentIndex(tab);
        const QString picture = QString("Picture1_%1").arg(entry);
        const colour before = md().usercolor[entry];
        const auto was = snapshot();

        QTest::mouseClick(w.Picture1[entry], Qt::LeftButton); // Cancel: nothing changes
        QCOMPARE(md().usercolor[entry], before);
        QCOMPARE(field(row.toLatin1(), fieldno), std::int64_t(before));

        // One queued colour answers one dialog, so it has to be pushed before the click that opens
        // it.
        l.dialogs.colours.push_back(QColor(10, 20, 30));
        QTest::mouseClick(w.Picture1[entry], Qt::LeftButton);
        QCOMPARE(md().usercolor[entry], rgb(10, 20, 30));
        QCOMPARE(swatchcolour(w, picture), QColor(10, 20, 30));
        QCOMPARE(field(row.toLatin1(), fieldno), std::int64_t(rgb(10, 20, 30)));
        const auto after = snapshot();
        QCOMPARE(after.size(), was.size());
        for (const auto& [at, v] : after) // one field of one row changed
            QCOMPARE(v == was.at(at), at != std::make_pair(row, fieldno));
        QVERIFY(!l.dialogs.colourinitial.back().isValid()); // the dialog is not given the colour

        QTest::mouseClick(w.picgi1[entry], Qt::LeftButton); // the default swatch resets it
        QCOMPARE(md().usercolor[entry], colours::defaultcolor(entry));
        QCOMPARE(field(row.toLatin1(), fieldno), std::int64_t(colours::defaultcolor(entry)));
        QCOMPARE(swatchcolour(w, picture), paint::qcolour(colours::defaultcolor(entry)));
        QCOMPARE(l.boxes.count(), 0);
    }

    void setdefaultresetsthewholetab() {
        loaded l;
        // Without a WHERE clause these fields become 1 in all rows, so a field that still reads 1
        // later was not reset. The sets are loaded again so that the array in memory agrees with
        // the table.
        md().setupconn.exec(
            "UPDATE usercolor1 SET color1=1, color5=1, color8=1, color9=1, color10=1, color11=1, "
            "color12=1");
        for (auto s : {colourset::general, colourset::calendar, colourset::assets})
            colours::loadcolorset(s);
        colorfrm& w = forms::get<colorfrm>();
        w.show();
        w.activation();
        w.SSTab1->setCurrentIndex(1);
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        QCOMPARE(field("2", 9), std::int64_t(rgb(223, 239, 255))); // hidden entries 29 and 30 too
        QCOMPARE(field("2", 10), std::int64_t(rgb(45, 45, 172)));
        QCOMPARE(md().usercolor[25], rgb(239, 235, 239));
        // Field 5 exists in row "1" as well, so a reset not limited to its own tab would show
        // here.
        QCOMPARE(field("1", 5), 1); // other tabs untouched
        w.SSTab1->setCurrentIndex(2);
        QTest::mouseClick(w.Command3, Qt::LeftButton);
        QCOMPARE(field("3", 9), std::int64_t(rgb(149, 202, 255)));
        QCOMPARE(field("3", 11), std::int64_t(rgb(45, 45, 172)));
        QCOMPARE(field("3", 8), 1); // color8 of row 3 is no colour and stays
        // Field 12 of row "3" is left alone as well: the reset of this tab reaches field 11, while
        // the one for row "1" below reaches field 12.
        QCOMPARE(field("3", 12), 1);
        w.SSTab1->setCurrentIndex(0);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        QCOMPARE(field("1", 12), std::int64_t(rgb(244, 250, 255)));
        QCOMPARE(swatchcolour(w, "Picture1_5"), QColor(0, 0, 255));
    }

    void escclosesandkeepschanges() {
        loaded l;
        l.dialogs.colours.push_back(QColor(1, 1, 1));
        // showfrom() returns only after the window is closed, so the steps are queued first and
        // run inside its event loop. The Escape at their end is what lets the call return.
        QTimer::singleShot(0, [] {
            colorfrm& w = forms::get<colorfrm>();
            QTest::mouseClick(w.Picture1[1], Qt::LeftButton);
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        colorfrm::showfrom(nullptr);
        QVERIFY(!forms::get<colorfrm>().isVisible());
        // The colour was stored at the click, so closing with Escape does not take it back.
        QCOMPARE(field("1", 1), std::int64_t(rgb(1, 1, 1)));
    }
};

QTEST_MAIN(colorfrmtest)
#include "colorfrm_test.moc"
