#pragma once
// The content of a printout: lines of texts placed at character columns, rules, empty lines and
// pictures. Windows build one of these and hand it to printout (src/platform/gui) to print.
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <initializer_list>
#include <limits>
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

    // A column of a table: the character column where it starts on paper (its stop), and whether
    // it holds figures, which end at the column's right edge.
    struct tablecolumn {
        int stop = 1;
        bool figure = false;
    };

    // One entry of the document: a line of pieces (none: an empty line), or a picture. A row of a
    // table holds one piece per column, each at its column's stop; a rule is a line of one piece
    // of "-" characters.
    struct item {
        std::vector<piece> pieces;
        QImage picture; // not null: this item is a picture
        int table = -1; // the table (index into tables()) this row or rule belongs to; -1: none
        bool rule = false;
        bool heading = false; // a row or rule of its table's heading (see heading())
        bool total = false;   // a row that sums the rows above it (see total())
        // Per column, the text a row leaves empty because it reads as the row above's (a
        // group's name): shown when the row opens a page (see again()). Empty: none.
        std::vector<QString> again;
    };

    // Shown in the print queue and as the PDF's title; not printed on the page.
    QString title;
    // Preset of the orientation: the print dialog opens with it, and a print without dialog
    // uses it. Unset: the printer's own (portrait for a new one).
    std::optional<QPageLayout::Orientation> orientation;
    // Point size of the fixed-pitch font; printout shrinks it, down to leastsize, when the widest
    // line would not fit the page width even with the tables' columns no wider than their texts
    // and their names cut; a table still too wide at leastsize prints its columns in parts
    // (printfit).
    qreal fontsize = 9;
    // The print is meant to hold on one page (the yearly): its type is the largest, up to
    // fontsize, with which the lines fit the page's height as well as its width, never smaller
    // than leastsize; what runs past the page then breaks as any print (printfit). Its tables'
    // figure columns are as wide as their widest texts, not as the room to the next stop.
    bool onepage = false;
    static constexpr qreal leastsize = 8;

    // A line of texts at their columns, in the order given.
    printdoc& line(std::vector<piece> pieces);
    // A line of texts at the stops: texts[i] at stops[i]; extra texts or stops are ignored.
    printdoc& line(const std::vector<int>& stops, const std::vector<QString>& texts);
    // A line holding one text at a column.
    printdoc& text(int column, const QString& s);
    // A line of n "-" characters starting at a column. Inside a table it starts where the column
    // holding its start went and reaches at least to the table's right end (see plan).
    printdoc& rule(int n, int column = 1);
    printdoc& empty(int count = 1);
    // A picture in its own size (from the image's dots per metre, 96 dpi when it has none),
    // reduced to the page when it is larger, keeping its aspect ratio.
    printdoc& picture(const QImage& image);

    // Starts a table: its rows (and the rules among them) up to endtable() or the next table()
    // are laid out together, each on one line, every column as wide as its widest text needs.
    printdoc& table(std::vector<tablecolumn> columns);
    // A row of the current table: texts[i] in column i; extra texts are ignored. Outside a table,
    // an empty line.
    printdoc& row(const std::vector<QString>& texts);
    printdoc& endtable();
    // The rows and rules of the current table so far are its heading: a page the table goes on
    // to starts with them again, so that every page reads on its own.
    printdoc& heading();
    // The last row sums the rows above it (a sub-total, a total, a balance): a page never starts
    // with it, it goes on with the row above it, so that no page holds totals whose rows and
    // names stay behind on the page before.
    printdoc& total();
    // The last row leaves column `column` empty because its text is the row above's: where the row
    // opens a page, below the heading repeated, it shows `text` there, so that the page names the
    // rows it continues.
    printdoc& again(std::size_t column, const QString& text);

    const std::vector<item>& items() const { return all; }
    const std::vector<std::vector<tablecolumn>>& tables() const { return tablecolumns; }
    bool isempty() const { return all.empty(); }

  private:
    std::vector<item> all;
    std::vector<std::vector<tablecolumn>> tablecolumns;
    int current = -1; // the table that row() and rule() add to
};

// Breaks one line into the lines that are printed. Each piece is placed at its column; when the
// line already reaches past that column, the piece goes to the same column of a new line (also
// an empty text, so the texts after it keep to the new line). width(text) is a text's width in
// columns. An empty line gives one empty printed line.
std::vector<std::vector<printdoc::piece>> layoutline(const std::vector<printdoc::piece>& pieces,
                                                     const std::function<double(const QString&)>& width);

// A text where it is printed: `at` columns from the left edge of the printable area.
struct placed {
    double at = 0;
    QString text;
    bool operator==(const placed&) const = default;
};
using printedline = std::vector<placed>;

// Where every text of a document is printed. A text that holds a line break (CR LF, CR, LF or
// another line or paragraph separator) is printed with a blank in its place. A line outside a
// table breaks as layoutline says; a text of it that runs past `room` is cut there (ending in "…")
// when that keeps twelve columns of it. A table keeps each row on one line: a column is as wide as the
// room to the next stop (one blank kept before it) or as its widest text, when that is wider, and
// the columns after it move on; so every text stands a blank apart from the one before it, and a
// figure ends at its column's right edge. When the widest row would pass `room` columns, the
// columns give way: first every column, of names or figures, gives up the room its texts leave
// free (the columns after it move left of their stops), so that a column is no wider than its
// widest text; then the names longer than the room to the next stop are cut to that room, and
// then every name down to its first twelve columns (a Hangul syllable takes two: textcut) and what tells it
// apart from the other names of its column (the widest first; a cut text ends in "…", and two different names
// never read the same: textcut), so that a name is cut before the type shrinks. The figures are never cut. A
// rule of a table starts where the column holding its start went and reaches the table's right end; one that
// reached past the table's end still does, by no more than its length.
struct printplan {
    std::vector<std::vector<printedline>> lines; // per item of the document; none for a picture
    // Per item, a table row as printed when it opens a page, with the texts it leaves to the row
    // above (printdoc::again); empty where it prints the same.
    std::vector<printedline> opening;
    double widest = 0; // right end of the widest printed line, in columns
};
printplan plan(const printdoc& doc, const std::function<double(const QString&)>& width,
               double room = std::numeric_limits<double>::infinity());

} // namespace gildfern
