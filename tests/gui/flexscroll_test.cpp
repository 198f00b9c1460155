#include "platform/gui/flexgrid.h"

#include <QScrollBar>
#include <QtTest>

using gildfern::flexgrid;

// A grid's scroll bars keep their last drawing while what they show stays: each drawing, kept or
// made anew, is what a plain scroll bar of the same style, size, range and place draws.
class flexscrolltest : public QObject {
    Q_OBJECT
  private slots:
    void keptdrawingisthedrawing_data();
    void keptdrawingisthedrawing();
};

void flexscrolltest::keptdrawingisthedrawing_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("added"); // rows the grid gains between two drawings
    QTest::addColumn<int>("value"); // where the view is scrolled to before the second drawing
    QTest::newRow("a long list gains a row at the top") << 100000 << 1 << 0;
    QTest::newRow("a long list gains a row, scrolled down") << 100000 << 1 << 50000;
    QTest::newRow("a short list gains rows") << 40 << 30 << 0;
    QTest::newRow("a short list scrolled to its end") << 60 << 1 << 1000;
    QTest::newRow("a list loses rows") << 5000 << -4990 << 0;
}

void flexscrolltest::keptdrawingisthedrawing() {
    QFETCH(int, rows);
    QFETCH(int, added);
    QFETCH(int, value);
    flexgrid g;
    g.setformat("^Num |<Item                                     |>Amount        ");
    g.resize(300, 240);
    g.setrows(rows);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    for (QScrollBar* bar : {g.verticalScrollBar(), g.horizontalScrollBar()})
        bar->grab(); // drawn once: the second drawing may be the kept one
    g.setrows(rows + added);
    g.verticalScrollBar()->setValue(value);
    QCoreApplication::processEvents();
    for (QScrollBar* bar : {g.verticalScrollBar(), g.horizontalScrollBar()}) {
        QScrollBar plain(bar->orientation());
        plain.setStyle(bar->style());
        plain.setPalette(bar->palette());
        plain.resize(bar->size());
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setSingleStep(bar->singleStep());
        plain.setValue(bar->value());
        const auto drawing = [](QWidget& w) {
            return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage expected = drawing(plain);
        // Twice: the first drawing after the change, then the one kept from it.
        QCOMPARE(drawing(*bar), expected);
        QCOMPARE(drawing(*bar), expected);
    }
}

QTEST_MAIN(flexscrolltest)
#include "flexscroll_test.moc"
