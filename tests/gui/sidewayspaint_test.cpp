// What the screen shows of a grid after every step of a sideways scroll by the scroll bar's
// arrows, and after a resize, is what a fresh paint of it shows. A real display keeps the pixels
// a scroll moves and paints only the strip it uncovers, where a widget's grab() paints all: the
// desktop tests run these on Xvfb with openbox, where the screen is read through X; offscreen
// the screen read is the window's backing store, which keeps pixels the same way.
#include "app/colours.h"
#include "app/md.h"
#include "organizer/gui/addressfrm.h"
#include "platform/clock.h"
#include "platform/gui/datebox.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/form.h"
#include "platform/money.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionSlider>
#include <QtTest>
#include <memory>
#include <optional>

using namespace gildfern;

namespace {

// The grid's titles and cells, in the grid's coordinates (its scroll bars left out).
QRect gridarea(const flexgrid& g) {
    return g.horizontalHeader()->geometry().united(g.viewport()->geometry());
}

QImage onscreen(const flexgrid& g) {
    const QRect area = gridarea(g);
    const QPoint at = g.mapTo(g.window(), area.topLeft());
    return g.screen()
        ->grabWindow(g.window()->winId(), at.x(), at.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage fresh(flexgrid& g) {
    return g.grab(gridarea(g)).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the screen differs from a fresh paint: the title of the column at the first pixel that
// does, or empty where none does.
QString difference(flexgrid& g) {
    const QImage shown = onscreen(g), painted = fresh(g);
    if (shown.size() != painted.size())
        return QStringLiteral("a %1x%2 screen area for a %3x%4 grid")
            .arg(shown.width())
            .arg(shown.height())
            .arg(painted.width())
            .arg(painted.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != painted.pixel(x, y)) {
                const int at = x + gridarea(g).left() - g.viewport()->x();
                const int c = g.columnAt(at);
                return QStringLiteral("\"%1\" at %2,%3")
                    .arg(c >= 0 ? g.text(0, c) : QString())
                    .arg(at)
                    .arg(y);
            }
    return QString();
}

// Waits for the window to have painted what it was asked to (the time only bounds a failure),
// and gives what still differs.
QString settled(flexgrid& g) {
    QElapsedTimer t;
    t.start();
    QString diff;
    do {
        QCoreApplication::processEvents();
        diff = difference(g);
        if (diff.isEmpty()) return diff;
        QTest::qWait(25);
    } while (t.elapsed() < 10000);
    return diff;
}

// A click on one of the scroll bar's arrows, as the user makes it.
void arrow(QScrollBar* bar, bool right) {
    QStyleOptionSlider o;
    o.initFrom(bar);
    o.orientation = Qt::Horizontal;
    o.state |= QStyle::State_Horizontal;
    o.minimum = bar->minimum();
    o.maximum = bar->maximum();
    o.sliderPosition = bar->sliderPosition();
    o.sliderValue = bar->value();
    o.singleStep = bar->singleStep();
    o.pageStep = bar->pageStep();
    o.subControls = QStyle::SC_All;
    const QRect r = bar->style()->subControlRect(
        QStyle::CC_ScrollBar, &o, right ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
}

// The window made `width` pixels wide at the screen's left edge (or as narrow as it goes),
// asked again while the window manager still places it as it was (a maximised window it
// restores).
bool sizeto(QWidget& w, int width) {
    for (int i = 0; i < 300 && (w.width() != width || w.x() != 0); ++i) {
        if (i % 20 == 0) {
            w.move(0, 0);
            w.resize(width, w.height());
        }
        if (i >= 40 && w.x() == 0 && w.width() > width && w.width() == w.minimumWidth()) break;
        QTest::qWait(50);
    }
    return w.width() == width || w.width() == w.minimumWidth();
}

// The window at about `width` pixels (its least where that is more), its grid scrolling
// sideways; then step by step to the right end by the right arrow and back by the left one, and
// a wider window and back: after each, the screen shows what a fresh paint shows.
void scrollandcompare(QWidget& w, flexgrid& g, int width) {
    w.setWindowState(Qt::WindowNoState);
    const int least = std::max(w.minimumSizeHint().width(), w.minimumWidth());
    QVERIFY2(sizeto(w, std::max(width, least)),
             qPrintable(QStringLiteral("%1 px wide, not %2").arg(w.width()).arg(width)));
    width = w.width();
    g.settlewidths();
    QTRY_VERIFY2_WITH_TIMEOUT(g.horizontalScrollBar()->maximum() > 0,
                              qPrintable(QStringLiteral("%1 does not scroll sideways at %2 px (least %3)")
                                             .arg(w.objectName())
                                             .arg(w.width())
                                             .arg(least)),
                              15000);
    QScrollBar* bar = g.horizontalScrollBar();
    // The grid shows its texts (a text's smoothed edges hold many colours): the comparison is
    // not one of empty panels.
    const QImage shown = fresh(g);
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height() && colours.size() < 16; ++y)
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, y));
    QVERIFY2(colours.size() >= 16, qPrintable(QStringLiteral("%1 shows no texts").arg(w.objectName())));
    QString diff = settled(g);
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1 as opened: %2").arg(w.objectName(), diff)));
    int steps = 0;
    for (const bool right : {true, false})
        for (int i = 0; i <= g.cols() + 1; ++i) {
            const int was = bar->value();
            arrow(bar, right);
            if (bar->value() == was) break;
            ++steps;
            diff = settled(g);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1, scroll at %2 after %3 steps: %4")
                                                    .arg(w.objectName())
                                                    .arg(bar->value())
                                                    .arg(steps)
                                                    .arg(diff)));
        }
    QVERIFY(steps >= 2);
    QCOMPARE(bar->value(), 0);
    // Half way to the right end, then a narrower window and a wider one.
    for (int i = 0; i < 2; ++i)
        arrow(bar, true);
    for (const int to : {width + 97, width}) {
        QVERIFY(sizeto(w, to));
        diff = settled(g);
        QVERIFY2(diff.isEmpty(),
                 qPrintable(QStringLiteral("%1 at %2 px: %3").arg(w.objectName()).arg(to).arg(diff)));
    }
}

db::connection& book() {
    return md().jangbuconn;
}

} // namespace

class sidewayspainttest : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;

  private slots:
    void initTestCase() { wire(); }
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2024, 3, 15));
        data->openall();
        colours::fillbasecolor();
        colours::loadcolorset(colours::colourset::general); // the grids' colours as a login loads them
        md().moneyformat = "###,###,###,##0";
        md().searchfrmmode = 0;
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Living')");
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), "
                    "('1c', 'Household goods and groceries'), ('1d', 'Property tax')");
        for (int i = 0; i < 6; ++i)
            book().exec(
                "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, ?, ?, ?, ?)",
                QDate(2024, 3, 2 + i),
                QStringLiteral("Cinema and concert tickets for the whole family, evening %1").arg(i),
                i % 2 ? std::optional<money>() : std::optional<money>(money::fromwhole(98'765'432'109'876)),
                i % 2 ? std::optional<money>(money::fromwhole(87'654'321'098'765)) : std::optional<money>(),
                QString::fromLatin1(i % 2 ? "1c" : "1d"));
    }
    void cleanup() {
        forms::unload<searchfrm>();
        forms::unload<addressfrm>();
        forms::unload<gildfern::main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        clock::reset();
    }

    void addressbook() {
        for (int i = 0; i < 10; ++i)
            md().masterconn.exec(
                "INSERT INTO address (Name, hp, tel1, tel2, fax, email, homepage, juso, zipnum, bigo) VALUES "
                "(?, '010-9876-5432 ext. 21', '02-123-4567 ext. 22', '02-123-4568 ext. 23', "
                "'02-123-4569 ext. 24', ?, ?, ?, ?, ?)",
                QStringLiteral("Person number %1").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("household.member.number.%1@long-domain.example.org").arg(i),
                QStringLiteral("https://www.whitfield-family-household.example.org/members/%1/").arg(i),
                QStringLiteral("Riverside Towers, Apartment 12B, 123 Harbour Road, Harbour City %1").arg(i),
                i % 2 ? QStringLiteral("752 36") : QStringLiteral("80802"),
                QStringLiteral("Neighbour from the third floor who keeps the spare key %1").arg(i));
        addressfrm& w = forms::get<addressfrm>();
        w.show();
        w.activation();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        scrollandcompare(w, *w.flex, 1024);
    }

    void search() {
        searchfrm& w = forms::get<searchfrm>();
        forms::showmodeless(w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.chdate->setChecked(true);
        w.Picker1->setDate(QDate(2024, 3, 1));
        w.Picker2->setDate(QDate(2024, 3, 31));
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.flex->rows() >= 7);
        scrollandcompare(w, *w.flex, 760);
    }

    void mainlist() {
        // Items that are long numbers (never cut, whatever the screen's font), so that the list
        // scrolls sideways in the narrowest main window.
        for (int i = 0; i < 6; ++i)
            book().exec("UPDATE nayegtable SET Item = ? WHERE iday = ?",
                        QStringLiteral("1002-3004-5006-7008-9010-1112-1314-1516-1718-%1").arg(i),
                        QDate(2024, 3, 2 + i));
        gildfern::main& m = forms::get<gildfern::main>();
        forms::showmodeless(m);
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.finishpending();
        QCOMPARE(m.flex->rows(), 7);
        scrollandcompare(m, *m.flex, 1024);
    }
};

QTEST_MAIN(sidewayspainttest)
#include "sidewayspaint_test.moc"
