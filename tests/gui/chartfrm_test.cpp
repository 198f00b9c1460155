#include "app/colours.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/gui/printout.h"
#include "platform/money.h"
#include "search/gui/chartdraw.h"
#include "search/gui/chartfrm.h"
#include "shell/gui/main.h"
#include "shell/gui/wiring.h"
#include "support/datafolder.h"
#include "support/scripted.h"

#include <QAction>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGlyphRun>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

using namespace gildfern;

class chartfrmtest : public QObject {
    Q_OBJECT
    std::unique_ptr<testkit::datafolder> data;
    std::unique_ptr<testkit::scriptedresponder> boxes;
    QTemporaryDir dir;

    chartfrm& open() {
        chartfrm& w = forms::get<chartfrm>();
        forms::showmodeless(w);
        [&] { QVERIFY(QTest::qWaitForWindowActive(&w)); }();
        return w;
    }
    // Where the chart's title is drawn.
    static QRectF titlebox(QChart* chart) {
        for (QGraphicsItem* i : chart->childItems())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(i);
                t && t->isVisible() && !t->toPlainText().isEmpty())
                return t->mapRectToParent(t->boundingRect());
        return {};
    }
    static void choose(QComboBox* c, int i) {
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

  private slots:
    void initTestCase() { wire(); } // the windows reach the main window as in the program
    void init() {
        data = std::make_unique<testkit::datafolder>();
        boxes = std::make_unique<testkit::scriptedresponder>();
        clock::settoday(QDate(2024, 3, 15));
        data->openall();
        colours::fillbasecolor();
        md().searchfrmmode = 0;
        md().jangbuconn.script(R"(
            INSERT INTO codekindtable VALUES ('0', 'Income'), ('1', 'Food'), ('2', 'Car');
            INSERT INTO codesub VALUES ('0a', 'Salary'), ('1a', 'Lunch'), ('1b', 'Dinner');
            INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES
              ('2024-01-25', 'pay', 25000000000, NULL, '0a'),
              ('2024-03-01', 'lunch', NULL, 120000, '1a'),
              ('2024-03-31', 'dinner', NULL, 300000, '1b'),
              ('2024-05-02', 'fuel', NULL, 70000, '2a');
        )");
    }
    void cleanup() {
        printout::setdialoghook(nullptr);
        forms::unload<chartfrm>();
        forms::unload<main>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        data.reset();
        clock::reset();
    }

    void loadandfirstdraw() {
        chartfrm& w = open();
        QCOMPARE(w.windowTitle(), QString("Chart Analysis"));
        QCOMPARE(w.Combo4->count(), 33);
        QCOMPARE(w.Combo4->itemText(0), QString("2001"));
        QCOMPARE(w.Combo4->itemText(32), QString("2033"));
        QCOMPARE(w.Combo4->currentText(), QString("2024"));
        QCOMPARE(w.Combo5->currentText(), QString("Mar"));
        QVERIFY(!w.Combo5->isEnabled() && !w.ox1->isChecked());
        QCOMPARE(w.Combo3->count(), 11);
        QCOMPARE(w.Combo3->currentText(), QString("2D Line Chart"));

        // Every activation draws all groups by month.
        QCOMPARE(w.Combo1->count(), 4);
        QCOMPARE(w.Combo1->itemText(1), QString("(0) Income"));
        QCOMPARE(w.graphmode, 1);
        QCOMPARE(w.Combo2->itemText(0), QString("View all"));
        QCOMPARE(w.Combo2->count(), 4);
        QCOMPARE(w.shown().title, QString("2024 Analyze Sub List"));
        QCOMPARE(w.shown().series.size(), std::size_t(3));
        QCOMPARE(w.shown().series[1].values[2], money::fromwhole(42)); // lunch and dinner of March
        QCOMPARE(w.chart1->chart()->series().size(), 3);
        QCOMPARE(w.chart1->chart()->title(), QString("2024 Analyze Sub List"));
        // Each value is written at its point, in full; the empty months have none.
        QCOMPARE(w.painter().pointlabels(), 3);
    }

    // Large figures: the values are written in the book's money format and never over one
    // another, the axis in round steps with thousands separators.
    void figuresreadable() {
        md().moneyformat = QStringLiteral("###,###,###,##0");
        for (int day = 1; day <= 31; ++day)
            md().jangbuconn.exec(
                "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'x', ?, ?, ?)",
                QDate(2024, 3, day), std::optional<money>(money::fromraw(1056054321000 + day)),
                std::optional<money>(), QStringLiteral("0a"));
        chartfrm& w = open();
        w.resize(1000, 700);
        const auto check = [&](const char* what) {
            QCoreApplication::processEvents();
            QList<QRectF> shown;
            for (QGraphicsItem* i : w.chart1->chart()->childItems())
                if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) {
                    QVERIFY2(!t->text().contains(QLatin1Char('.')), qPrintable(t->text()));
                    for (const QRectF& r : shown)
                        QVERIFY2(!r.intersects(t->mapRectToParent(t->boundingRect())), what);
                    shown << t->mapRectToParent(t->boundingRect());
                }
            QVERIFY2(!shown.isEmpty(), what);
            const QStringList axis = w.painter().axislabels();
            QVERIFY(axis.size() >= 2);
            QCOMPARE(axis.first(), QString("0"));
            QVERIFY2(axis.last().contains(QLatin1Char(',')) && !axis.last().contains(QLatin1Char('.')),
                     qPrintable(axis.last()));
        };
        check("by month");
        QCOMPARE(w.painter().pointlabels(), 4); // income in January and March, meals, fuel
        // March's income: 31 amounts of 105,605,432.1 and some.
        bool march = false;
        for (QGraphicsItem* i : w.chart1->chart()->childItems())
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i))
                march = march || t->text() == QStringLiteral("3,273,768,395");
        QVERIFY(march);
        w.ox1->click();
        w.Command1->click();
        check("by day");
        QVERIFY(w.painter().shownlabels() < w.painter().pointlabels()); // 3 x 31 cannot all show
        choose(w.Combo3, 1);                                            // bars
        check("bars by day");
    }

    void groupsublistsanddays() {
        chartfrm& w = open();
        choose(w.Combo1, 2); // (1) Food
        QCOMPARE(w.graphmode, 2);
        QCOMPARE(w.Combo2->count(), 3);
        QCOMPARE(w.Combo2->itemText(2), QString("(1b) Dinner"));
        choose(w.Combo2, 2);
        QCOMPARE(w.shown().title, QString("Analyze 2024 (1b) Dinner"));
        QCOMPARE(w.shown().series.size(), std::size_t(1));
        QCOMPARE(w.shown().series[0].values[2], money::fromwhole(30));

        // Ticking "Month:" enables the month and draws nothing until the next draw.
        w.ox1->click();
        QVERIFY(w.Combo5->isEnabled());
        QCOMPARE(w.shown().title, QString("Analyze 2024 (1b) Dinner"));

        // A choice of series after a draw by month keeps showing the months.
        choose(w.Combo2, 1);
        QCOMPARE(w.shown().rowlabels.size(), 12);
        QCOMPARE(w.shown().rowlabels[0], QString("1  Mon"));

        w.Command1->click();
        QCOMPARE(w.shown().title, QString("Analyze 2024 3"));
        QCOMPARE(w.shown().rowlabels.size(), 31);
        QCOMPARE(w.shown().series[1].values[30], money::fromwhole(30));
        choose(w.Combo5, 1);
        choose(w.Combo1, 0);
        QCOMPARE(w.graphmode, 1);
        QCOMPARE(w.shown().rowlabels.size(), 29);
        QCOMPARE(w.shown().title, QString("Analyze 2024 2"));
    }

    // Twelve groups: every series in a colour of its own, the legend in the series' colours,
    // and each group in the same colour in every draw (another year, by day, after one group's
    // sub lists, in bars, in the pie).
    void seriescoloursdistinctandstable() {
        md().jangbuconn.script(R"(
            INSERT INTO codekindtable VALUES ('3', 'Home'), ('4', 'Clothes'), ('5', 'Health'),
              ('6', 'Travel'), ('7', 'Gifts'), ('8', 'Books'), ('9', 'Tax'), ('a', 'Phone'),
              ('b', 'Garden');
            INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES
              ('2024-02-03', 'doctor', NULL, 50000, '5a'), ('2024-04-09', 'ticket', NULL, 90000, '6a');
        )");
        chartfrm& w = open();
        // The legend's colour of each series, by its label.
        const auto legend = [&] {
            std::map<QString, QColor> m;
            for (const auto& e : w.painter().legend())
                m[e.name.section(QStringLiteral(": "), 0, 0)] = e.swatch->brush().color();
            return m;
        };
        const auto first = legend();
        QCOMPARE(int(first.size()), 12);
        for (auto a = first.begin(); a != first.end(); ++a)
            for (auto b = std::next(a); b != first.end(); ++b)
                QVERIFY2(a->second != b->second, qPrintable(a->first + " " + b->first));
        for (QAbstractSeries* s : w.chart1->chart()->series())
            QCOMPARE(qobject_cast<QLineSeries*>(s)->color(), first.at(s->name()));

        const auto same = [&](const char* what) {
            const auto now = legend();
            QVERIFY2(!now.empty(), what);
            for (const auto& [label, colour] : now)
                QVERIFY2(first.count(label) && first.at(label) == colour, qPrintable(label + " " + what));
        };
        w.Command1->click();
        same("drawn again");
        w.Combo4->setCurrentIndex(2);
        w.Command1->click();
        same("another year");
        w.ox1->click();
        w.Command1->click();
        same("by day");
        w.ox1->click();
        choose(w.Combo1, 2); // the sub lists of Food
        choose(w.Combo1, 0);
        same("after a group's sub lists");
        choose(w.Combo3, 1);
        same("bars");
        w.Combo4->setCurrentIndex(23); // 2024
        w.Command1->click();
        choose(w.Combo3, 5);
        QCOMPARE(int(legend().size()), 5); // the groups with amounts in the year
        same("pie");
    }

    // Twelve groups with long names on a narrow window, by day: every legend name shows whole, in
    // as many rows as it needs, inside the chart and clear of the others; bars, however thin,
    // show their colour.
    void legendnameswholebarscoloured() {
        md().jangbuconn.script(R"(
            INSERT INTO codekindtable VALUES ('3', 'Household goods and repairs'),
              ('4', 'Clothes and shoes for the family'), ('5', 'Health and pharmacy'),
              ('6', 'Travel and holidays abroad'), ('7', 'Gifts and celebrations'),
              ('8', 'Books and newspapers'), ('9', 'Taxes and public charges'),
              ('a', 'Telephone and internet'), ('b', 'Garden and balcony plants');
        )");
        for (int day = 1; day <= 31; ++day)
            md().jangbuconn.exec(
                "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'x', NULL, ?, ?)",
                QDate(2024, 3, day), std::optional<money>(money::fromwhole(day)),
                QString(QChar(u"3456789ab"[day % 9])) + QStringLiteral("a"));
        chartfrm& w = open();
        w.resize(1000, 700);
        w.ox1->click(); // by day: 31 groups of bars
        w.Command1->click();
        choose(w.Combo3, 1); // bars
        QCoreApplication::processEvents();
        const auto& legend = w.painter().legend();
        QCOMPARE(int(legend.size()), 12);
        const QRectF room = w.chart1->chart()->rect();
        const QRectF plot = w.chart1->chart()->plotArea();
        std::vector<QRectF> drawn;
        std::set<double> rows;
        for (const auto& e : legend) {
            QCOMPARE(e.text->text(), e.name);
            const QRectF box = e.text->mapRectToParent(e.text->boundingRect()) | e.swatch->rect();
            QVERIFY2(room.contains(box), qPrintable(e.name));
            QVERIFY2(box.top() >= plot.bottom(), qPrintable(e.name));
            for (const QRectF& other : drawn)
                QVERIFY2(!box.intersects(other), qPrintable(e.name));
            drawn.push_back(box);
            rows.insert(box.top());
        }
        QVERIFY(rows.size() > 1);
        for (QAbstractSeries* s : w.chart1->chart()->series())
            if (auto* bars = qobject_cast<QBarSeries*>(s))
                for (QBarSet* set : bars->barSets())
                    QCOMPARE(set->borderColor(), set->color());
    }

    void everycharttyperenders_data() {
        QTest::addColumn<int>("type");
        for (int i = 0; i < 11; ++i)
            QTest::newRow(qPrintable(search::graphtypes()[std::size_t(i)].text)) << i;
    }
    void everycharttyperenders() {
        QFETCH(int, type);
        chartfrm& w = open();
        choose(w.Combo3, type);
        const auto& t = search::graphtypes()[std::size_t(type)];
        const QList<QAbstractSeries*> all = w.chart1->chart()->series();
        QVERIFY(!all.isEmpty());
        int bars = 0, lines = 0, areas = 0, pies = 0;
        for (QAbstractSeries* s : all) {
            bars += qobject_cast<QBarSeries*>(s) != nullptr;
            lines += qobject_cast<QLineSeries*>(s) != nullptr;
            areas += qobject_cast<QAreaSeries*>(s) != nullptr;
            pies += qobject_cast<QPieSeries*>(s) != nullptr;
        }
        switch (t.family) {
        case search::chartfamily::line:
        case search::chartfamily::step:
            QCOMPARE(lines, 3);
            QCOMPARE(w.painter().pointlabels(), 3); // the months with an amount
            break;
        case search::chartfamily::area:
            QCOMPARE(areas, 3);
            break;
        case search::chartfamily::bar:
            QCOMPARE(bars, 1);
            QCOMPARE(qobject_cast<QBarSeries*>(all[0])->count(), 3);
            QCOMPARE(w.painter().pointlabels(), 3); // each bar's value written over it, no empty bar's
            break;
        case search::chartfamily::combination:
            QCOMPARE(bars, 1);
            QCOMPARE(lines, 1);
            break;
        case search::chartfamily::pie: {
            QCOMPARE(pies, 1);
            QCOMPARE(qobject_cast<QPieSeries*>(all[0])->count(), 3);
            // The axes of the chart drawn before go with it: no scale or month is left behind
            // the pie (the title is the one rich text).
            int texts = 0;
            for (const QGraphicsItem* i : w.chart1->scene()->items())
                if (i->isVisible() && dynamic_cast<const QGraphicsTextItem*>(i)) ++texts;
            QCOMPARE(texts, 1);
            break;
        }
        }
        const QImage grabbed = w.chart1->grab().toImage();
        QVERIFY(!grabbed.isNull() && grabbed.width() > 100);
        // A later draw keeps the type.
        choose(w.Combo2, 1);
        QCOMPARE(w.Combo3->currentIndex(), type);
    }

    void escapehidesandkeepsthechoices() {
        main& m = forms::get<main>();
        m.show();
        chartfrm::openfrommain(&m);
        QVERIFY(!m.isVisible());
        chartfrm& w = forms::get<chartfrm>();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Combo4->setCurrentIndex(10); // 2011
        w.ox1->click();
        choose(w.Combo3, 1);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(forms::loaded<chartfrm>() && !w.isVisible());
        QVERIFY(m.isVisible());

        chartfrm::openfrommain(&m);
        QCOMPARE(&forms::get<chartfrm>(), &w);
        QCOMPARE(w.Combo4->currentText(), QString("2011"));
        QVERIFY(w.ox1->isChecked());
        QCOMPARE(w.Combo3->currentIndex(), 1);
        QCOMPARE(w.shown().title, QString("Analyze 2011 3")); // all groups drawn again, by day

        w.findChild<QAction*>("exit")->trigger();
        QVERIFY(!forms::loaded<chartfrm>());
        QVERIFY(m.isVisible());
        QCOMPARE(forms::get<chartfrm>().Combo4->currentText(), QString("2024")); // loaded afresh
    }

    void printsthechartonalandscapepage() {
        const QString file = dir.filePath("chart.pdf");
        printout::setdialoghook([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            return true;
        });
        chartfrm& w = open();
        w.findChild<QAction*>("chartprint")->trigger();
        QCOMPARE(boxes->count(), 0);
        QProcess info;
        info.start("pdfinfo", {file});
        QVERIFY(info.waitForFinished(-1));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QRegularExpression size(R"(Page size:\s+([\d.]+) x ([\d.]+))");
        const auto m = size.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
        QProcess images;
        images.start("pdfimages", {"-list", file});
        QVERIFY(images.waitForFinished(-1));
        QVERIFY(QString::fromUtf8(images.readAllStandardOutput()).count('\n') >=
                3); // header lines + a picture
    }

    // With no printer installed Print Chart says so, once, and the window stays as it was.
    void printwithoutaprinter() {
        chartfrm& w = open();
        printout::setdialoghook([](QPrinter&) { return false; }); // the system's printers: none
        boxes->expect(printout::noprinter);
        w.findChild<QAction*>("chartprint")->trigger();
        QCOMPARE(boxes->texts(), QStringList{printout::noprinter});
        QVERIFY(w.isVisible());

        // The same through the printer system itself, where this machine has no printer.
        printout::setdialoghook(nullptr);
        if (!QPrinterInfo::availablePrinters().isEmpty()) QSKIP("a printer is installed here");
        boxes->clear();
        boxes->expect(printout::noprinter);
        w.findChild<QAction*>("chartprint")->trigger();
        QCOMPARE(boxes->texts(), QStringList{printout::noprinter});
    }

    // By month where most months are empty, in every type that writes values: each point with a
    // value has its label, an empty point none (a row of "0.00" would crowd the baseline).
    void emptypointshavenolabel_data() {
        QTest::addColumn<int>("type");
        for (int i : {0, 1, 2, 3, 4, 7})
            QTest::newRow(qPrintable(search::graphtypes()[std::size_t(i)].text)) << i;
    }
    void emptypointshavenolabel() {
        QFETCH(int, type);
        md().moneyformat = QStringLiteral("###,###,###,##0.00");
        chartfrm& w = open();
        choose(w.Combo3, type);
        QCoreApplication::processEvents();
        std::vector<int> filled;
        for (const auto& s : w.shown().series)
            filled.push_back(
                int(std::count_if(s.values.begin(), s.values.end(), [](money m) { return !m.iszero(); })));
        QCOMPARE(filled, (std::vector<int>{1, 1, 1})); // January's pay, March's meals, May's fuel
        QCOMPARE(w.painter().pointlabels(), 3);
        QCOMPARE(w.painter().shownlabels(), 3);
        const QString zero = money().format(md().moneyformat);
        QCOMPARE(zero, QString("0.00"));
        QStringList written;
        for (QGraphicsItem* i : w.chart1->chart()->childItems())
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible())
                written << t->text();
        QVERIFY2(!written.contains(zero), qPrintable(written.join(" | ")));
        QVERIFY2(written.contains("2,500,000.00") && written.contains("42.00") && written.contains("7.00"),
                 qPrintable(written.join(" | ")));
    }

    // The pie's labels as drawn: each shown one inside the chart, clear of the title, the legend,
    // the pie and every other label. Gives the text of each slice's label, empty where none shows.
    static QStringList pielabelsclear(chartfrm& w) {
        QStringList texts;
        QChart* chart = w.chart1->chart();
        const QRectF title = titlebox(chart), room = chart->rect(), plot = chart->plotArea();
        [&] { QVERIFY(!title.isEmpty()); }();
        const auto* pie = qobject_cast<QPieSeries*>(chart->series().value(0));
        [&] { QVERIFY(pie); }();
        if (!pie) return texts;
        const QPointF centre(plot.left() + plot.width() * pie->horizontalPosition(),
                             plot.top() + plot.height() * pie->verticalPosition());
        const double radius = pie->pieSize() * std::min(plot.width(), plot.height()) / 2;
        std::vector<QRectF> legend;
        for (const auto& e : w.painter().legend())
            if (e.text->isVisible())
                legend.push_back(e.text->mapRectToParent(e.text->boundingRect()) | e.swatch->rect());
        std::vector<QRectF> shown;
        for (const auto& l : w.painter().slicelabels()) {
            texts << (l.text->isVisible() ? l.text->text() : QString());
            if (!l.text->isVisible()) continue;
            const QRectF box = l.text->mapRectToParent(l.text->boundingRect());
            const QString what = l.text->text() + QStringLiteral(" at %1").arg(w.width());
            [&] {
                QVERIFY2(room.contains(box) && !box.intersects(title), qPrintable(what));
                const double x = std::clamp(centre.x(), box.left(), box.right()),
                             y = std::clamp(centre.y(), box.top(), box.bottom());
                QVERIFY2(std::hypot(x - centre.x(), y - centre.y()) > radius, qPrintable(what));
                for (const QRectF& entry : legend)
                    QVERIFY2(!box.intersects(entry), qPrintable(what));
                for (const QRectF& other : shown)
                    QVERIFY2(!box.intersects(other), qPrintable(what));
            }();
            shown.push_back(box);
        }
        return texts;
    }

    // Thirty groups, one of them most of the year: the pie writes the labels that have room,
    // none over another, the title or the legend, inside the chart but not only inside the plot;
    // every slice keeps its name and amount in the legend. On a window of 1280 x 1024 every
    // slice has room; on a small one the smallest slices' labels give way.
    void pielabelsneveroverlap() {
        md().moneyformat = QStringLiteral("###,###,###,##0");
        QString groups, items;
        const QString chars = QStringLiteral("3456789abcdefghijklmnopqrstuvw");
        for (QChar c : chars) {
            groups += QStringLiteral(",('%1', 'Group %1 expenses')").arg(c);
            items += QStringLiteral(",('2024-06-01', 'x', NULL, 10000, '%1a')").arg(c);
        }
        md().jangbuconn.script("INSERT INTO codekindtable VALUES " + groups.mid(1) + ";" +
                               "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES " +
                               items.mid(1) + ";");
        chartfrm& w = open();
        w.resize(1280, 1024);
        choose(w.Combo3, 5); // pie
        QCoreApplication::processEvents();
        const auto& labels = w.painter().slicelabels();
        QCOMPARE(int(labels.size()), 33); // income, Food, Car and the thirty
        QStringList texts = pielabelsclear(w);
        QVERIFY(!texts.contains(QString()));
        QVERIFY(texts[0].startsWith("(0) Income: 2,500,000")); // the income, most of the pie
        QCOMPARE(int(w.painter().legend().size()), 33);
        for (const auto& e : w.painter().legend()) {
            QVERIFY2(e.text->isVisible() && e.text->text() == e.name, qPrintable(e.name));
            QVERIFY(e.name.contains(QStringLiteral(": ")));
        }
        w.resize(w.minimumSizeHint().width(), 500);
        QCoreApplication::processEvents();
        texts = pielabelsclear(w);
        QVERIFY(texts.count(QString()) > 0); // the fixture has more slices than room there
        QVERIFY(texts.count(QString()) < 32);
        QVERIFY(texts[0].startsWith("(0) Income: 2,500,000"));
        // A slice with no room beside it is read in the legend, with its amount.
        for (int i = 0; i < texts.size(); ++i) {
            const auto& e = w.painter().legend()[std::size_t(i)];
            if (texts[i].isEmpty())
                QVERIFY2(e.text->isVisible() && e.text->text().endsWith(": " + labels[std::size_t(i)].figure),
                         qPrintable(e.text->text()));
        }
    }

    // Ten groups with Hangul and Latin names, as a pie by day, at every window width from the
    // least to 1920 (every 32 pixels) at heights 768 and 1024: every slice's label shows with its
    // amount whole, clear of the others, and no label is shorter at a wider width.
    void pielabelsateverywidth() {
        md().moneyformat = QStringLiteral("###,###,###,##0.00");
        md().jangbuconn.script(QString::fromUtf8(R"(
            UPDATE codekindtable SET "Desc" = '식비' WHERE codekind = '1';
            INSERT INTO codekindtable VALUES ('3', 'Household goods'), ('4', '주거비 및 관리비'),
              ('5', 'Health'), ('6', 'Travel'), ('7', '경조사비'), ('8', 'Books'), ('9', 'Tax');
        )"));
        const std::int64_t sums[] = {350000000, 16038800, 4502000, 1201000, 9800000,
                                     755000,    3000000,  500000,  250000,  120000};
        for (int g = 0; g < 10; ++g)
            for (int day = 1 + g % 3; day <= 31; day += 3)
                md().jangbuconn.exec(
                    "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'x', ?, ?, ?)",
                    QDate(2024, 3, day),
                    g == 0 ? std::optional<money>(money::fromraw(sums[g] + day)) : std::optional<money>(),
                    g == 0 ? std::optional<money>() : std::optional<money>(money::fromraw(sums[g] + day)),
                    QString::number(g) + QStringLiteral("a"));
        chartfrm& w = open();
        w.ox1->click();
        w.Command1->click();
        choose(w.Combo3, 5);
        const int least = std::max(w.minimumSizeHint().width(), w.minimumWidth());
        for (int height : {768, 1024}) {
            QStringList before;
            for (int width = least; width <= 1920;
                 width = width == 1920 ? 1921 : std::min(width + 32, 1920)) {
                w.resize(width, height);
                QCoreApplication::processEvents();
                const QStringList texts = pielabelsclear(w);
                if (QTest::currentTestFailed()) return;
                QCOMPARE(texts.size(), 10);
                const auto& slices = w.painter().slicelabels();
                for (int i = 0; i < texts.size(); ++i) {
                    const QString what =
                        QStringLiteral("%1 at %2x%3").arg(slices[std::size_t(i)].name).arg(width).arg(height);
                    QVERIFY2(texts[i].endsWith(": " + slices[std::size_t(i)].figure), qPrintable(what));
                    if (!before.isEmpty()) QVERIFY2(texts[i].size() >= before[i].size(), qPrintable(what));
                }
                before = texts;
            }
        }
    }

    // 13 and 33 groups of household names (some long) with sums from a few thousand to millions,
    // as a pie at 1024x768 and at 1280x1024: every slice is labelled beside the pie, its name cut
    // with "…" where the room there needs it and its amount whole.
    void everyslicelabelled_data() {
        QTest::addColumn<int>("groups");
        QTest::addColumn<QSize>("size");
        for (int groups : {13, 33})
            for (QSize size : {QSize(1024, 768), QSize(1280, 1024)})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 groups at %2x%3").arg(groups).arg(size.width()).arg(size.height())))
                    << groups << size;
    }
    void everyslicelabelled() {
        QFETCH(int, groups);
        QFETCH(QSize, size);
        md().moneyformat = QStringLiteral("###,###,###,##0");
        const QStringList names = {"Housing and utilities",
                                   "Groceries",
                                   "Eating out and takeaway",
                                   "Transport",
                                   "Insurance premiums (family)",
                                   "Health",
                                   "Clothing",
                                   "Education and school supplies",
                                   "Gifts",
                                   "Phone and internet",
                                   "Savings transfers"};
        QString rows, items;
        const QString chars = QStringLiteral("3456789abcdefghijklmnopqrstuvwxyz");
        for (int g = 0; g + 3 < groups; ++g) {
            rows += QStringLiteral(",('%1', '%2')").arg(chars[g]).arg(names[g % names.size()]);
            // Sums falling from millions to a few thousand, each slice another size.
            items += QStringLiteral(",('2024-06-01', 'x', NULL, %1, '%2a')")
                         .arg(std::int64_t(30000000000LL >> g) + 10000 * g)
                         .arg(chars[g]);
        }
        md().jangbuconn.script("INSERT INTO codekindtable VALUES " + rows.mid(1) + ";" +
                               "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES " +
                               items.mid(1) + ";");
        chartfrm& w = open();
        w.resize(size);
        choose(w.Combo3, 5); // pie
        QCoreApplication::processEvents();
        const QStringList texts = pielabelsclear(w);
        if (QTest::currentTestFailed()) return;
        const auto& slices = w.painter().slicelabels();
        QCOMPARE(int(slices.size()), groups);
        int labelled = 0;
        for (int i = 0; i < groups; ++i) {
            const auto& s = slices[std::size_t(i)];
            const QString tail = ": " + s.figure;
            const QString what = QStringLiteral("%1 (%2)").arg(s.name, texts[i]);
            if (texts[i].isEmpty()) continue;
            ++labelled;
            QVERIFY2(texts[i].endsWith(tail), qPrintable(what));
            const QString name = texts[i].chopped(tail.size());
            QVERIFY2(name == s.name || (name.endsWith(QChar(0x2026)) && s.name.startsWith(name.chopped(1))),
                     qPrintable(what));
        }
        QCOMPARE(labelled, groups); // at these sizes every slice has room for its amount
    }

    // 33 groups with long names and billion sums, as a pie and as bars, at 1024x768 and at
    // 1280x1024: every legend entry shows, inside the chart, clear of the plot and of the others,
    // its name whole or at least its first twelve characters with the amount; the short ones whole.
    void legendnamesusetheroom_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        for (QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
            const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("pie" + at)) << 5 << size;
            QTest::newRow(qPrintable("bars" + at)) << 1 << size;
        }
    }
    void legendnamesusetheroom() {
        QFETCH(int, type);
        QFETCH(QSize, size);
        md().moneyformat = QStringLiteral("###,###,###,##0.00");
        QString groups, items;
        const QString chars = QStringLiteral("3456789abcdefghijklmnopqrstuvw");
        int n = 0;
        for (QChar c : chars) {
            groups += QStringLiteral(",('%1', 'Household goods and repairs %1')").arg(c);
            items += QStringLiteral(",('2024-06-01', 'x', NULL, %1, '%2a')")
                         .arg(12345678901234LL + 10000LL * ++n)
                         .arg(c);
        }
        md().jangbuconn.script("INSERT INTO codekindtable VALUES " + groups.mid(1) + ";" +
                               "INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES " +
                               items.mid(1) + ";");
        chartfrm& w = open();
        w.resize(size);
        choose(w.Combo3, type);
        QCoreApplication::processEvents();
        QChart* chart = w.chart1->chart();
        const QRectF room = chart->rect(), plot = chart->plotArea();
        const auto& legend = w.painter().legend();
        QCOMPARE(int(legend.size()), 33);
        std::vector<QRectF> drawn;
        int whole = 0;
        for (const auto& e : legend) {
            const QString text = e.text->text();
            QVERIFY2(e.text->isVisible(), qPrintable(e.name));
            const QString tail = e.figure.isEmpty() ? QString() : ": " + e.figure;
            if (text == e.line + tail)
                ++whole;
            else
                QVERIFY2(text.startsWith(e.line.left(12)) && text.endsWith(tail), qPrintable(text));
            const QRectF box = e.text->mapRectToParent(e.text->boundingRect()) | e.swatch->rect();
            QVERIFY2(room.contains(box), qPrintable(text));
            QVERIFY2(!box.intersects(plot), qPrintable(text));
            for (const QRectF& other : drawn)
                QVERIFY2(!box.intersects(other), qPrintable(text));
            drawn.push_back(box);
        }
        const QString income = legend[0].figure.isEmpty() ? QString() : ": " + legend[0].figure;
        QCOMPARE(legend[0].text->text(), legend[0].line + income); // short: whole
        QVERIFY(whole >= 3);
        QVERIFY(plot.height() > room.height() / 3);
    }

    // By day, with the highest value on a round step of the axis: in every type that writes
    // values, the highest is written, and no value covers the title.
    void valuesclearofthetitle_data() {
        QTest::addColumn<int>("type");
        for (int i : {0, 1, 2, 3, 4})
            QTest::newRow(qPrintable(search::graphtypes()[std::size_t(i)].text)) << i;
    }
    void valuesclearofthetitle() {
        QFETCH(int, type);
        md().moneyformat = QStringLiteral("###,###,###,##0");
        md().jangbuconn.script(R"(
            INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES
              ('2024-03-10', 'bonus', 1200000000, NULL, '0a'),
              ('2024-03-11', 'rent', NULL, 400000000, '1a');
        )");
        chartfrm& w = open();
        w.ox1->click();
        w.Command1->click();
        choose(w.Combo3, type);
        QCoreApplication::processEvents();
        QChart* chart = w.chart1->chart();
        QCOMPARE(chart->title(), QString("Analyze 2024 3"));
        const QRectF title = titlebox(chart);
        QVERIFY(!title.isEmpty());
        bool highest = false;
        for (QGraphicsItem* i : chart->childItems())
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i); t && t->isVisible()) {
                QVERIFY2(!t->mapRectToParent(t->boundingRect()).intersects(title), qPrintable(t->text()));
                highest = highest || t->text() == QStringLiteral("120,000");
            }
        QVERIFY(highest);
    }

    // Names in Hangul and in Latin letters: every legend entry (and every slice's label) is drawn
    // in one face, one weight and one colour, its digits too.
    void legendinoneface_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("lines") << 0;
        QTest::newRow("pie") << 5;
    }
    void legendinoneface() {
        QFETCH(int, type);
        md().jangbuconn.script(QString::fromUtf8(R"(
            UPDATE codekindtable SET "Desc" = '식비 2024' WHERE codekind = '1';
            UPDATE codekindtable SET "Desc" = 'Car 2024' WHERE codekind = '2';
        )"));
        chartfrm& w = open();
        choose(w.Combo3, type);
        QCoreApplication::processEvents();
        std::vector<QGraphicsSimpleTextItem*> texts;
        for (const auto& e : w.painter().legend())
            texts.push_back(e.text);
        for (const auto& l : w.painter().slicelabels())
            if (l.text->isVisible()) texts.push_back(l.text);
        QCOMPARE(int(w.painter().legend().size()), 3);
        QVERIFY(w.painter().legend()[1].text->text().startsWith(QString::fromUtf8("(1) 식비 2024")));
        std::set<QString> faces;
        for (QGraphicsSimpleTextItem* t : texts) {
            QTextLayout layout(t->text(), t->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& r : layout.glyphRuns())
                faces.insert(r.rawFont().familyName() + " " + r.rawFont().styleName());
            QCOMPARE(t->brush().color(), texts[0]->brush().color());
            QCOMPARE(t->font().weight(), texts[0]->font().weight());
        }
        QVERIFY2(faces.size() == 1, qPrintable(QStringList(faces.begin(), faces.end()).join(", ")));
    }

    // How far down the ink of a drawn text reaches between two of its characters' advances: the
    // lowest row at least half as dark as the darkest there.
    static int inkbottom(QGraphicsSimpleTextItem* t, int from, int to) {
        const QRectF box = t->boundingRect();
        QImage image(box.size().toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        const double dpm = t->scene()->views().first()->logicalDpiY() / 0.0254;
        image.setDotsPerMeterX(int(std::lround(dpm)));
        image.setDotsPerMeterY(int(std::lround(dpm)));
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.translate(-box.topLeft());
            QStyleOptionGraphicsItem option;
            t->paint(&p, &option, nullptr);
        }
        const QFontMetricsF fm(t->font());
        const int left = int(std::ceil(fm.horizontalAdvance(t->text().left(from)) - box.left()));
        const int right = int(std::floor(fm.horizontalAdvance(t->text().left(to)) - box.left()));
        std::vector<int> rows(std::size_t(image.height()), 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = std::max(0, left); x < std::min(image.width(), right); ++x)
                rows[std::size_t(y)] = std::max(rows[std::size_t(y)], qAlpha(image.pixel(x, y)));
        const int darkest = *std::max_element(rows.begin(), rows.end());
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            if (darkest > 0 && rows[std::size_t(y)] * 2 >= darkest) bottom = y;
        return bottom;
    }

    // Hangul names beside figures with decimals: in the legend, the slices' labels and the values
    // at the points, every decimal point is drawn on the line of the digits before it, not below
    // them where it reads as a comma (as some Korean faces' own hinting draws it at small sizes).
    void figureskeeptheirpoint_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("lines") << 0;
        QTest::newRow("pie") << 5;
    }
    void figureskeeptheirpoint() {
        QFETCH(int, type);
        md().moneyformat = QStringLiteral("###,###,###,##0.00");
        md().jangbuconn.script(QString::fromUtf8(R"(
            UPDATE codekindtable SET "Desc" = '식비' WHERE codekind = '1';
            UPDATE codekindtable SET "Desc" = '교통비' WHERE codekind = '2';
            INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES
              ('2024-03-02', 'rice', NULL, 16038800, '1a'), ('2024-07-02', 'bus', NULL, 12345, '2a');
        )"));
        chartfrm& w = open();
        choose(w.Combo3, type);
        QCoreApplication::processEvents();
        int checked = 0;
        for (QGraphicsItem* i : w.chart1->chart()->childItems()) {
            auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i);
            if (!t || !t->isVisible()) continue;
            const int point = int(t->text().lastIndexOf(QLatin1Char('.')));
            if (point < 1 || !t->text().at(point - 1).isDigit()) continue;
            const int digit = inkbottom(t, point - 1, point), dot = inkbottom(t, point, point + 1);
            QVERIFY2(dot <= digit, qPrintable(QStringLiteral("%1 in %2: the point %3 px below the digits")
                                                  .arg(t->text(), t->font().family())
                                                  .arg(dot - digit)));
            ++checked;
        }
        QVERIFY(checked >= 3);
        const bool korean = std::any_of(w.painter().legend().begin(), w.painter().legend().end(),
                                        [](const auto& e) { return e.text->text().contains(QChar(0xc2dd)); });
        QVERIFY(korean);
    }

    // A name of 300 characters and one of 50 line breaks: the legend keeps each on one line
    // inside the chart, and the window within the screen (run at 1280x1024 and 1024x768).
    void longnamesstayinside_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("lines") << 0;
        QTest::newRow("pie") << 5;
    }
    void longnamesstayinside() {
        QFETCH(int, type);
        md().moneyformat = QStringLiteral("###,###,###,##0");
        const QString longname =
            QString::fromUtf8("가계부 ") + QString("Household goods and repairs ").repeated(11);
        const QString broken = QString("Car\n").repeated(50) + "end";
        md().jangbuconn.exec("UPDATE codekindtable SET \"Desc\" = ? WHERE codekind = '1'",
                             longname.left(300));
        md().jangbuconn.exec("UPDATE codekindtable SET \"Desc\" = ? WHERE codekind = '2'", broken);
        chartfrm& w = open();
        choose(w.Combo3, type);
        QCoreApplication::processEvents();
        const QRect screen = w.screen()->availableGeometry();
        QVERIFY2(screen.contains(w.frameGeometry()),
                 qPrintable(QString("%1x%2").arg(w.width()).arg(w.height())));
        QVERIFY(w.minimumSizeHint().height() <= screen.height());
        QVERIFY(w.minimumSizeHint().width() <= screen.width());
        QChart* chart = w.chart1->chart();
        const QRectF room = chart->rect();
        QVERIFY(chart->plotArea().height() > room.height() / 2);
        const auto& legend = w.painter().legend();
        QCOMPARE(int(legend.size()), 3);
        for (const auto& e : legend) {
            QVERIFY(e.text->isVisible());
            QVERIFY2(!e.text->text().contains('\n'), qPrintable(e.name));
            const QRectF box = e.text->mapRectToParent(e.text->boundingRect()) | e.swatch->rect();
            QVERIFY2(room.contains(box), qPrintable(e.name));
            QVERIFY(box.height() < 2 * QFontMetricsF(e.text->font()).height());
        }
        QVERIFY(legend[1].text->text().startsWith(QString::fromUtf8("(1) 가계부 Household")));
        QVERIFY(legend[1].text->text().size() < 300);
        QVERIFY(!legend[1].text->toolTip().isEmpty()); // the whole name where the mouse rests
        QVERIFY(legend[2].text->text().startsWith("(2) Car Car Car"));
        QCOMPARE(w.Combo1->itemText(3), QString("(2) ") + QString("Car ").repeated(50) + "end");
        if (type == 5) // a cut name keeps its amount whole
            QVERIFY2(legend[1].text->text().endsWith(": 42"), qPrintable(legend[1].text->text()));
    }
};

QTEST_MAIN(chartfrmtest)
#include "chartfrm_test.moc"
