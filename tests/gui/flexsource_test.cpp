#include "platform/cellsource.h"
#include "platform/gui/flexgrid.h"

#include <QtTest>

using namespace gildfern;

namespace {

// "r<row>c<col>", made when asked; counts the asks. Its lengths come without making texts.
struct numbered : cellsource {
    mutable int asked = 0;
    QString text(int row, int col) const override {
        ++asked;
        return QStringLiteral("r%1c%2").arg(row).arg(col);
    }
    int length(int row, int col) const override {
        return 2 + int(QString::number(row).size()) + int(QString::number(col).size());
    }
};

} // namespace

class flexsourcetest : public QObject {
    Q_OBJECT
  private slots:
    // A grid with a source shows and reports the source's texts through every change of its
    // size and a clear, ignores settext on data rows, and keeps its own texts (empty) again once
    // the source is taken away.
    void textscomefromthesource() {
        flexgrid g;
        g.setformat("^Num |<Item     |<Sub  ");
        numbered src;
        g.setredraw(false);
        g.clear();
        g.settextsource(&src);
        g.setrows(100001);
        g.setcolsel(1);
        g.setredraw(true);
        // Nothing drawn yet: only the few longest texts the column fit measures were made.
        QVERIFY(src.asked <= 3 * 64);
        QCOMPARE(g.text(0, 1), QString("Item"));
        QCOMPARE(g.text(100000, 2), QString("r100000c2"));
        QCOMPARE(g.model()->index(41, 1).data().toString(), QString("r42c1"));
        g.settext(3, 1, "kept?");
        QCOMPARE(g.text(3, 1), QString("r3c1"));
        g.setcols(5);
        g.setrows(4);
        g.clear();
        QCOMPARE(g.text(3, 4), QString("r3c4"));
        QCOMPARE(g.model()->index(2, 4).data().toString(), QString("r3c4"));
        g.settextsource(nullptr);
        QCOMPARE(g.text(3, 4), QString());
        g.settext(3, 4, "own");
        QCOMPARE(g.text(3, 4), QString("own"));
    }
};

QTEST_MAIN(flexsourcetest)
#include "flexsource_test.moc"
