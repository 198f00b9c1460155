/*
 * Prints small documents to PDF files and reads them back with pdftotext, pdfinfo and pdfimages,
 * so the checks are on the finished page and not on calls made along the way. Some tests write the
 * file straight through topdf; the others go through print or printdirect, with a hook in the
 * dialog's place that turns the printer to a PDF file and answers for the user. The hook is state
 * shared by the whole program, so it is cleared after each test. The PDF files share one temporary
 * folder, and a test that reuses a name must reckon with what an earlier run left there.
 */
#include "platform/gui/printout.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace gildfern;

namespace {

// -layout keeps the texts at their place across the page, so positions within two lines can be
// compared; "-" sends the text to standard output.
QStringList textlines(const QString& pdf) {
    return testkit::output("pdftotext", {"-layout", pdf, "-"}).split('\n');
}

QString info(const QString& pdf, const QString& key) {
    // The colon is part of the match, and mid() skips it together with the key. A key that is not
    // listed gives a null string, which toInt() turns into 0.
    for (const auto& l : testkit::output("pdfinfo", {pdf}).split('\n'))
        if (l.startsWith(key + ":")) return l.mid(key.size() + 1).trimmed();
    return {};
}

// "Page size:      841.89 x 595.276 pts (A4)" -> width and height.
QSizeF pagesize(const QString& pdf) {
    // The trimmed value splits into "841.89", "x", "595.276" and the rest, so the height is the
    // third part. Without that line the default QSizeF results, -1 by -1, which counts as empty.
    const auto parts = info(pdf, "Page size").split(' ', Qt::SkipEmptyParts);
    return parts.size() >= 3 ? QSizeF(parts[0].toDouble(), parts[2].toDouble()) : QSizeF();
}

struct image {
    int width = 0, height = 0;
    double xppi = 0, yppi = 0;
};

std::vector<image> images(const QString& pdf) {
    std::vector<image> all;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const auto& l : testkit::output("pdfimages", {"-list", pdf}).split('\n').mid(2)) {
        // "object ID" is two fields, which puts x-ppi at 12 and y-ppi at 13. The size test comes
        // first because the output ends in an empty line, and the type test leaves out masks.
        const auto f = l.split(' ', Qt::SkipEmptyParts);
        if (f.size() >= 14 && f[2] == "image")
            all.push_back({f[3].toInt(), f[4].toInt(), f[12].toDouble(), f[13].toDouble()});
    }
    return all;
}

int lineof(const QStringList& lines, const QString& text) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text)) return i;
    return -1;
}

QImage picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    // 3780 dots a metre * 0.0254 = 96.012 dpi, so 400 pixels are about 300 points wide.
    img.setDotsPerMeterX(3780); // 96 dpi
    img.setDotsPerMeterY(3780);
    return img;
}

} // namespace

// QtTest runs the private slots as tests; one named after another with _data fills its table, and
// the test then runs once for each row. One object serves all the runs, so dir and its files last
// from one to the next.
class printout_test : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString pdf(const char* name) { return dir.filePath(name); }

  private slots:
    // Runs after each test and each data row, also when a check has failed. The hooks hold
    // references to locals of the test, so none may stay set for the next one to call.
    void cleanup() { printout::setdialoghook(nullptr); }

    void textatcolumns() {
        const std::vector<int> stops{0, 10, 30};
        printdoc doc;
        doc.title = "Ledger";
        doc.empty(2).text(2, "Income/Expense from : ").empty();
        doc.line(stops, {"Num", "Item", "Amount"}).rule(40);
        // Amounts are right-aligned by the caller, padded to the width of the column.
        doc.line(stops, {"1", "식비", QString("12,345").rightJustified(10)});
        doc.line(stops, {"2", "Bus fare", QString("1,250").rightJustified(10)});
        doc.rule(40);
        const QString file = pdf("text.pdf");
        QVERIFY(printout::topdf(doc, file));

        const QStringList lines = textlines(file);
        const int head = lineof(lines, "Amount"), row1 = lineof(lines, "식비"),
                  row2 = lineof(lines, "Bus fare");
        // The rule stands between the header and the first row, hence + 2; the rows follow each
        // other without a gap.
        QVERIFY(head >= 0 && row1 == head + 2 && row2 == row1 + 1);
        QCOMPARE(lineof(lines, "Income/Expense from :"), head - 2);
        QCOMPARE(lines[row1].indexOf("식비"), lines[head].indexOf("Item"));
        QCOMPARE(lines[row2].indexOf("Bus fare"), lines[head].indexOf("Item"));
        const QString rule(40, '-');
        QCOMPARE(lines[head + 1].trimmed(), rule);
        QCOMPARE(lines[row2 + 1].trimmed(), rule);

        // Every text starts at its column: the offset from the left edge is a whole number of
        // character widths, the same in the header and in the rows.
        const auto all = testkit::pdfwords(file);
        const testkit::pdfword edge = testkit::firstword(all, rule);
        // The rule is 40 characters of equal width, so a fortieth of it is one column, whatever
        // type size was printed.
        const double column = (edge.right - edge.left) / 40;
        QVERIFY(column > 0);
        const auto at = [&](const QString& text) {
            return (testkit::firstword(all, text).left - edge.left) / column;
        };
        // Offsets count from 0 at the rule's left edge and stops from 1: stop 10 is offset 9, stop
        // 30 is 29, and stop 0 falls on the edge like stop 1 would. "fare" is at 13, four
        // characters after "Bus".
        const std::vector<std::pair<QString, double>> starts{
            {"Income/Expense", 1}, {"Num", 0}, {"Item", 9}, {"Amount", 29}, {"1", 0},
            {"식비", 9},           {"2", 0},   {"Bus", 9},  {"fare", 13}};
        for (const auto& [text, expected] : starts)
            QVERIFY2(qAbs(at(text) - expected) < 0.05, qPrintable(text));
        // The padded amounts end together at the end of their column.
        QVERIFY(qAbs((testkit::firstword(all, "12,345").right - edge.left) / column - 39) < 0.05);
        // 29 + 10 = 39: "12,345" has four blanks before it and "1,250" five, so both fill ten
        // characters from offset 29.
        QVERIFY(qAbs((testkit::firstword(all, "1,250").right - edge.left) / column - 39) < 0.05);
        QCOMPARE(info(file, "Title"), QString("Ledger"));
        QCOMPARE(info(file, "Pages"), QString("1"));
        const QSizeF size = pagesize(file);
        QVERIFY(size.height() > size.width());
    }

    void copies() {
        printdoc doc;
        doc.text(2, "Search result 3");
        const QString file = pdf("copies.pdf");
        // Both copies go into the one file, so a document of one page gives two pages, each with
        // the text.
        QVERIFY(printout::topdf(doc, file, 2));
        QCOMPARE(info(file, "Pages"), QString("2"));
        QCOMPARE(textlines(file).filter("Search result 3").size(), 2);
    }

    void longprintbreakspages() {
        printdoc doc;
        doc.text(2, "2024 report");
        for (int i = 0; i < 150; ++i)
            doc.line({2, 15}, {QString("row %1").arg(i), "x"});
        const QString file = pdf("long.pdf");
        QVERIFY(printout::topdf(doc, file));
        QVERIFY(info(file, "Pages").toInt() >= 2);
        const QStringList lines = textlines(file);
        QCOMPARE(lines.filter("2024 report").size(), 1); // no page header repeats
        QVERIFY(lineof(lines, "row 149") > lineof(lines, "row 0"));
    }

    void widelineshrinkstofit() {
        // The widest yearly line reaches column 180; on a portrait page it must still be read whole.
        printdoc doc;
        // "Total amount" has 12 characters: 168 + 12 = 180.
        doc.line({2, 168}, {"Group list", "Total amount"});
        const QString file = pdf("wide.pdf");
        QVERIFY(printout::topdf(doc, file));
        const auto all = testkit::pdfwords(file);
        const testkit::pdfword group = testkit::firstword(all, "Group"),
                               total = testkit::firstword(all, "Total"),
                               amount = testkit::firstword(all, "amount");
        // "Group" is five characters wide, which gives the column after shrinking; stops 2 and 168
        // must still lie 166 of these columns apart.
        const double column = (group.right - group.left) / 5;
        QVERIFY(column > 0);
        QVERIFY(qAbs((total.left - group.left) / column - 166) < 0.05);
        QVERIFY(amount.right > total.right && amount.right <= pagesize(file).width());
    }

    void orientationfromthedialog_data() {
        QTest::addColumn<bool>("pickportrait");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("preset kept") << false << true;
        QTest::newRow("portrait chosen") << true << false;
    }
    void orientationfromthedialog() {
        QFETCH(bool, pickportrait);
        QFETCH(bool, landscape);
        const QString file = pdf("dialog.pdf");
        // Both rows print to the same name; without this the second could read the first one's
        // page.
        QFile::remove(file);
        bool opened = false;
        printout::setdialoghook([&](QPrinter& p) {
            opened = true;
            // The dialog opens on the document's preset.
            if (p.pageLayout().orientation() != QPageLayout::Landscape) return false;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            if (pickportrait) p.setPageOrientation(QPageLayout::Portrait);
            return true;
        });
        printdoc doc;
        doc.orientation = QPageLayout::Landscape;
        doc.text(2, "2024 budget");
        QVERIFY(printout::print(doc, nullptr));
        QVERIFY(opened);
        const QSizeF size = pagesize(file);
        // Without this check a missing file would pass as portrait: -1 > -1 is false, just what
        // the second row expects.
        QVERIFY(!size.isEmpty());
        QCOMPARE(size.width() > size.height(), landscape);
    }

    void cancelprintsnothing() {
        const QString file = pdf("cancel.pdf");
        printout::setdialoghook([&](QPrinter& p) {
            // The printer is made ready to write, so only the false answer can be the reason that
            // no file appears.
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            return false;
        });
        printdoc doc;
        doc.text(2, "x");
        QVERIFY(!printout::print(doc, nullptr));
        QVERIFY(!QFile::exists(file));
    }

    // A print that printed nothing is heard of in one box, whichever way it came to nothing; the
    // user's own Cancel alone passes in silence.
    void nothingprintedistold_data() {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("printer");   // the dialog hook's answer: a printer there, or OK
        QTest::addColumn<bool>("installed"); // the printer goes somewhere
        QTest::addColumn<bool>("writable");  // the printer takes the printout
        QTest::addColumn<QString>("told");
        QTest::newRow("no printer, no dialog") << true << false << true << true << printout::noprinter;
        QTest::newRow("printer refuses, no dialog") << true << true << true << false << printout::notprinted;
        QTest::newRow("printer refuses, dialog") << false << true << true << false << printout::notprinted;
        QTest::newRow("dialog cancelled") << false << false << true << true << QString();
        // With no printer installed the dialog can still be accepted: the printer it leaves
        // writes PDF to no file.
        QTest::newRow("no printer, dialog accepted") << false << true << false << true << printout::noprinter;
        QTest::newRow("no printer, no dialog, hook says one")
            << true << true << false << true << printout::noprinter;
        QTest::newRow("no printer, dialog cancelled") << false << false << false << true << QString();
    }
    void nothingprintedistold() {
        QFETCH(bool, direct);
        QFETCH(bool, printer);
        QFETCH(bool, installed);
        QFETCH(bool, writable);
        QFETCH(QString, told);
        // A file in a folder that does not exist cannot be opened, which stands for a printer that
        // refuses the job.
        const QString file = writable ? pdf("told.pdf") : dir.filePath("no such folder/told.pdf");
        printout::setdialoghook([&](QPrinter& p) {
            // An empty printer name is what Qt gives when no printer is installed.
            p.setPrinterName(QString());
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(installed ? file : QString());
            return printer;
        });
        testkit::scriptedresponder boxes;
        if (!told.isEmpty()) boxes.expect(told);
        printdoc doc;
        doc.text(2, "x");
        QVERIFY(!(direct ? printout::printdirect(doc) : printout::print(doc, nullptr)));
        // The whole list is compared, so a second box fails the test as much as a missing one; a
        // cancelled dialog must leave it empty.
        QCOMPARE(boxes.texts(), told.isEmpty() ? QStringList() : QStringList{told});
        QVERIFY(!QFile::exists(file));
    }

    void picture_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // At 96 dpi this is about 300 by 225 points and fits on A4 landscape, 842 by 595; the next
        // row would be 3000 by 2250 and has to shrink.
        QTest::newRow("own size") << 400 << 300;
        QTest::newRow("larger than the page") << 4000 << 3000;
    }
    void picture() {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString file = pdf("chart.pdf");
        printout::setdialoghook([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            p.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        printdoc doc;
        doc.orientation = QPageLayout::Landscape;
        // The :: picks the helper above; a plain picture would name this test slot.
        doc.picture(::picture(width, height));
        QVERIFY(printout::printdirect(doc));

        const QSizeF page = pagesize(file);
        QVERIFY(page.width() > page.height());
        QCOMPARE(info(file, "Pages"), QString("1"));
        const auto all = images(file);
        QCOMPARE(all.size(), size_t(1));
        // The pixels go into the PDF unchanged even when the picture is reduced; only the ppi
        // shows the printed size.
        QCOMPARE(all[0].width, width);
        QCOMPARE(all[0].height, height);
        QVERIFY(qAbs(all[0].xppi - all[0].yppi) <= 1); // aspect ratio kept
        if (width == 400) {
            QVERIFY(qAbs(all[0].xppi - 96) <= 1);
        } else {
            // Pixels / ppi * 72 gives points: 4000 pixels at 400 ppi would be 720, between 80
            // percent of the page (about 674) and its full 842.
            QVERIFY(width / all[0].xppi * 72 <= page.width()); // reduced to the page
            QVERIFY(height / all[0].yppi * 72 <= page.height());
            QVERIFY(width / all[0].xppi * 72 > page.width() * 0.8); // and not further
        }
    }
};

// The class is declared in a .cpp, so its moc output has to be included here for Q_OBJECT to link.
QTEST_MAIN(printout_test)
#include "printout_test.moc"
