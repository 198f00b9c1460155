#include "platform/gui/printout.h"

#include "platform/msgbox.h"
#include "platform/printfit.h"
#include "platform/printpages.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace gildfern::printout {

namespace {

std::function<bool(QPrinter&)>& dialoghook() {
    static std::function<bool(QPrinter&)> hook;
    return hook;
}

struct metrics {
    QFont font;
    qreal column = 1; // width of one character column, device pixels
    qreal linespacing = 1;
    qreal ascent = 0;
};

metrics measure(QPrinter& printer, qreal size) {
    metrics m;
    m.font = QFont(font(size), &printer);
    const QFontMetricsF fm(m.font, &printer);
    m.column = std::max<qreal>(fm.horizontalAdvance(u'0'), 1);
    m.linespacing = fm.lineSpacing();
    m.ascent = fm.ascent();
    return m;
}

std::function<double(const QString&)> widthof(const metrics& m, QPrinter& printer) {
    return [fm = QFontMetricsF(m.font, &printer), column = m.column](const QString& s) {
        return fm.horizontalAdvance(s) / column;
    };
}

struct fitting {
    metrics m;
    printfit fit;
};

// The size a picture is printed in: its own size at the printer's resolution, reduced to the
// page when larger, keeping its aspect ratio.
QSizeF picturesize(const QImage& image, QPrinter& printer, const QSizeF& page) {
    const auto dpi = [](int dotspermetre) { return dotspermetre > 0 ? dotspermetre * 0.0254 : 96.0; };
    QSizeF size(image.width() * printer.logicalDpiX() / dpi(image.dotsPerMeterX()),
                image.height() * printer.logicalDpiY() / dpi(image.dotsPerMeterY()));
    if (size.width() > page.width() || size.height() > page.height()) size.scale(page, Qt::KeepAspectRatio);
    return size;
}

// The document's type and parts as printfit chooses them for the page.
fitting fitted(QPrinter& printer, const printdoc& doc, const QSizeF& page) {
    const auto measured = [&](qreal size) {
        const metrics m = measure(printer, size);
        return printmeasure{m.column, m.linespacing, widthof(m, printer)};
    };
    const auto pictureheight = [&](const QImage& image) {
        return picturesize(image, printer, page).height();
    };
    fitting f;
    f.fit = fitprint(doc, page, measured, pictureheight);
    f.m = measure(printer, f.fit.size);
    return f;
}

// Whether line k of a page is the first row of its table there, below the heading.
bool opens(const printdoc& d, const printpage& sheet, std::size_t k) {
    const auto isrow = [&](const pageline& l) {
        const auto& it = d.items()[l.item];
        return l.line >= 0 && it.table >= 0 && !it.heading && !it.rule;
    };
    if (!isrow(sheet[k])) return false;
    const int table = d.items()[sheet[k].item].table;
    return std::none_of(sheet.begin(), sheet.begin() + std::ptrdiff_t(k),
                        [&](const pageline& l) { return isrow(l) && d.items()[l.item].table == table; });
}

void drawcopy(QPainter& painter, QPrinter& printer, const fitting& f, const QSizeF& page) {
    const metrics& m = f.m;
    painter.setFont(m.font);
    painter.setPen(Qt::black);
    const auto pictureheight = [&](const QImage& image) {
        return picturesize(image, printer, page).height();
    };
    // Each part of the document's columns in turn, on pages of its own.
    bool first = true;
    for (std::size_t part = 0; part < f.fit.parts.size(); ++part) {
        const printdoc& d = f.fit.parts[part];
        const printplan& where = f.fit.plans[part];
        for (const printpage& sheet : paginate(d, where, page.height(), m.linespacing, pictureheight)) {
            if (!first) printer.newPage();
            first = false;
            qreal y = 0;
            for (std::size_t k = 0; k < sheet.size(); ++k) {
                const pageline& l = sheet[k];
                const auto& it = d.items()[l.item];
                if (l.line < 0) {
                    const QSizeF size = picturesize(it.picture, printer, page);
                    painter.drawImage(QRectF(QPointF(0, y), size), it.picture);
                    y += size.height();
                    continue;
                }
                const printedline& line = opens(d, sheet, k) && !where.opening[l.item].empty()
                                              ? where.opening[l.item]
                                              : where.lines[l.item][std::size_t(l.line)];
                for (const placed& p : line)
                    painter.drawText(QPointF(p.at * m.column, y + m.ascent), p.text);
                y += m.linespacing;
            }
        }
    }
}

} // namespace

void setdialoghook(std::function<bool(QPrinter&)> hook) {
    dialoghook() = std::move(hook);
}

bool choose(QPrinter& printer, QWidget* parent) {
    if (dialoghook()) return dialoghook()(printer);
    QPrintDialog dialog(&printer, parent);
    // Page ranges and selections are not printed: the printout always runs whole.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

int render(QPrinter& printer, const printdoc& doc) {
    // Copies are printed here one by one; the printer must not multiply them again.
    const int copies = std::max(printer.copyCount(), 1);
    printer.setCopyCount(1);
    if (!doc.title.isEmpty()) printer.setDocName(doc.title);
    const QSizeF page = printer.pageRect(QPrinter::DevicePixel).size();
    const fitting m = fitted(printer, doc, page);

    QPainter painter;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A PDF file is written anew by each job, so its copies share one job.
        if (!painter.begin(&printer)) return 0;
        for (int c = 0; c < copies; ++c) {
            if (c > 0) printer.newPage();
            drawcopy(painter, printer, m, page);
        }
        return painter.end() ? copies : 0;
    }
    for (int c = 0; c < copies; ++c) {
        if (!painter.begin(&printer)) return c;
        drawcopy(painter, printer, m, page);
        if (!painter.end()) return c;
    }
    return copies;
}

namespace {

// The one decision whether a print has a printer to go to. With no printer installed Qt gives a
// printer that writes PDF to no file (or a native one that is not valid); a printer whose PDF
// goes to a file the user chose is one.
bool absent(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return printer.outputFileName().isEmpty();
    return !printer.isValid();
}

// Prints and tells the user when fewer copies came out than were asked.
bool printandtell(QPrinter& printer, const printdoc& doc) {
    const int asked = std::max(printer.copyCount(), 1);
    const int done = render(printer, doc);
    if (done == asked) return true;
    if (done == 0)
        msgbox::ok(notprinted, QString(), msgbox::icon::warning);
    else
        msgbox::ok(QStringLiteral("Only %1 of the %2 copies were printed: the printer refused the others.")
                       .arg(done)
                       .arg(asked),
                   QString(), msgbox::icon::warning);
    return false;
}

} // namespace

bool print(const printdoc& doc, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (doc.orientation) printer.setPageOrientation(*doc.orientation);
    if (!choose(printer, parent)) return false; // the user's Cancel: nothing to say
    return printon(printer, doc);
}

bool printon(QPrinter& printer, const printdoc& doc) {
    if (absent(printer)) {
        msgbox::ok(noprinter, QString(), msgbox::icon::warning);
        return false;
    }
    return printandtell(printer, doc);
}

bool printdirect(const printdoc& doc) {
    QPrinter printer(QPrinter::HighResolution);
    if (doc.orientation) printer.setPageOrientation(*doc.orientation);
    // Without a dialog the hook stands for the system's printers: false, there are none.
    const bool none = dialoghook() ? !dialoghook()(printer) || absent(printer) : absent(printer);
    if (none) {
        msgbox::ok(noprinter, QString(), msgbox::icon::warning);
        return false;
    }
    printer.setCopyCount(1);
    return printandtell(printer, doc);
}

bool topdf(const printdoc& doc, const QString& path, int copies) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (doc.orientation) printer.setPageOrientation(*doc.orientation);
    printer.setCopyCount(copies);
    return render(printer, doc) == copies;
}

QFont font(qreal pointsize) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(f).fixedPitch()) {
        f = QFont(QStringLiteral("DejaVu Sans Mono"));
        if (!QFontInfo(f).fixedPitch()) f = QFont(QStringLiteral("Monospace"));
    }
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(pointsize);
    return f;
}

} // namespace gildfern::printout
