#pragma once
// The content of a printout: lines of texts placed at character columns, rules, empty lines and
// pictures. Windows build one of these and hand it to printout (src/platform/gui) to print.
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace gildfern {

class printdoc {
  public:
    // A text that starts at a character column; column 1 is the left edge of the printable area
    // (a column below 1 counts as 1). One column is the width of one character of the print font.
    struct piece {
        int column = 1;
        QString text;
        bool operator==(const piece&) const = default;
    };

    // One entry of the document: a line of pieces (none: an empty line), or a picture.
    struct item {
        std::vector<piece> pieces;
        QImage picture; // not null: this item is a picture
    };

    // Shown in the print queue and as the PDF's title; not printed on the page.
    QString title;
    // Preset of the orientation: the print dialog opens with it, and a print without dialog
    // uses it. Unset: the printer's own (portrait for a new one).
    std::optional<QPageLayout::Orientation> orientation;
    // Point size of the fixed-pitch font; printout shrinks it when the widest line would not
    // fit the page width.
    qreal fontsize = 9;

    // A line of texts at their columns, in the order given.
    printdoc& line(std::vector<piece> pieces);
    // A line of texts at the stops: texts[i] at stops[i]; extra texts or stops are ignored.
    printdoc& line(const std::vector<int>& stops, const std::vector<QString>& texts);
    // A line holding one text at a column.
    printdoc& text(int column, const QString& s);
    // A line of n "-" characters starting at a column.
    printdoc& rule(int n, int column = 1);
    printdoc& empty(int count = 1);
    // A picture in its own size (from the image's dots per metre, 96 dpi when it has none),
    // reduced to the page when it is larger, keeping its aspect ratio.
    printdoc& picture(const QImage& image);

    const std::vector<item>& items() const { return all; }
    bool isempty() const { return all.empty(); }

  private:
    std::vector<item> all;
};

// Breaks one line into the lines that are printed. Each piece is placed at its column; when the
// line already reaches past that column, the piece goes to the same column of a new line (also
// an empty text, so the texts after it keep to the new line). width(text) is a text's width in
// columns. An empty line gives one empty printed line.
std::vector<std::vector<printdoc::piece>> layoutline(const std::vector<printdoc::piece>& pieces,
                                                     const std::function<double(const QString&)>& width);

// The right end, in columns, of the widest printed line of the document's text lines.
double widestline(const printdoc& doc, const std::function<double(const QString&)>& width);

} // namespace gildfern
