#pragma once
// A spreadsheet workbook built in memory by the exports and written as an .xlsx file, then handed
// to the desktop's spreadsheet program. The calls follow the way the exports think about a sheet:
// cells by row and column (1-based), ranges by names such as "A1:G1", fonts, alignment, merges,
// borders, legacy colour indexes and the page setup. Text cells are always written as strings,
// never as formulas.
#include "platform/launcher.h"
#include "platform/money.h"
#include "platform/sheettyped.h"

#include <QHash>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace gildfern::sheet {

// The spreadsheet's legacy 56-colour palette: index 1..56 to RGB (15 is the grey 192,192,192).
// Any other index has no colour.
std::optional<QRgb> legacycolor(int index);

enum class halign { general, left, center, right };
enum class valign { bottom, center, top }; // bottom is the spreadsheet's default

// Line of one border edge: the spreadsheet's line style and weight in one value.
enum class line { none, hair, thin, medium, thick, dashed, dotted, doubled };

// Border edges of a range, to be or-ed together.
namespace edge {
constexpr unsigned left = 1, top = 2, bottom = 4, right = 8;
constexpr unsigned insidevertical = 16, insidehorizontal = 32;
constexpr unsigned diagonaldown = 64, diagonalup = 128;
constexpr unsigned outline = left | top | bottom | right;
constexpr unsigned grid = outline | insidevertical | insidehorizontal; // every cell framed
} // namespace edge

// The look of one cell.
struct style {
    double fontsize = 11;
    bool bold = false;
    QString fontname = QStringLiteral("Calibri");
    int fontcolor = 0; // legacy colour index; 0 = automatic
    halign horizontal = halign::general;
    valign vertical = valign::bottom;
    bool wrap = false;
    line left = line::none, top = line::none, bottom = line::none, right = line::none;
    line diagonaldown = line::none, diagonalup = line::none;
    int fill = 0;         // legacy colour index of a solid fill; 0 = none
    QString numberformat; // empty = General

    // Equal looks give equal keys; the writer shares one file format per key.
    QString key() const;
    bool operator==(const style& o) const { return key() == o.key(); }
};

// The most characters a cell's text holds, and the end of a text cut to that length.
constexpr int celltextmax = 32767;
extern const QString cutmark;

// A cell's content: nothing, a text, a number, or an exact amount (written as a number).
using value = std::variant<std::monostate, QString, double, money>;

constexpr int papera4 = 9;

struct pagesetup {
    enum class orientation { portrait, landscape };
    std::optional<orientation> orient;                // unset: the program's default
    int papersize = 0;                                // legacy paper number (9 = A4); 0 = A4
    std::optional<double> leftmargin, rightmargin;    // inches
    std::optional<double> topmargin, bottommargin;    // inches
    std::optional<double> headermargin, footermargin; // inches
    int zoom = 0;                                     // printed size in percent (10..400); 0 = 100
    bool fitwidth = false;                            // printed one page wide, as many pages tall as it takes
    bool centerhorizontally = false;
    // Print titles: the columns that name the rows, printed at the left of every page across,
    // and the heading rows, printed at the top of every page down (first and last, from 1);
    // unset: none. They hold whatever zoom or paper the user then prints with.
    std::optional<std::pair<int, int>> titlecolumns, titlerows;
};

// The width of a column whose width was never set, in the spreadsheet's character units.
constexpr double defaultcolumnwidth = 8.43;

struct area {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    bool operator==(const area&) const = default;
};

class worksheet;
class workbook;

// A rectangle of cells (or all cells of the sheet) that the look calls act on. Obtained from a
// worksheet; valid while the worksheet lives. Calls on a range whose name was bad do nothing
// (the failure is recorded in the workbook).
class range {
  public:
    range& setfontsize(double points);
    range& setbold(bool on);
    range& setfontname(const QString& name);
    range& setfontcolor(int colorindex);
    range& sethalign(halign a);
    range& setvalign(valign a);
    range& setwrap(bool on);
    // Solid fill by legacy colour index (15 = grey); 0 or a negative index clears the fill.
    range& setinterior(int colorindex);
    range& setnumberformat(const QString& format);
    // Sets the given edges of the range: the outer edges on the border cells, the inside lines
    // between neighbouring cells, the diagonals in every cell.
    range& setborders(unsigned edges, line l);
    // One cell from the range. The first non-empty value (row by row) moves into the top left
    // cell, the other values are dropped, and every cell takes the top left cell's look.
    range& merge();
    // Widths of the range's columns in the spreadsheet's character units.
    range& setcolumnwidth(double chars);
    // Heights of the range's rows in points.
    range& setrowheight(double points);

    bool isall() const { return all; }
    const area& bounds() const { return box; }

  private:
    friend class worksheet;
    range(worksheet* w, area a, bool whole, bool ok) : ws(w), box(a), all(whole), valid(ok) {}
    template <class F> range& restyle(F change);

    worksheet* ws;
    area box;
    bool all;
    bool valid;
};

class worksheet {
  public:
    const QString& name() const { return name_; }
    void setname(const QString& n) { name_ = n; }

    // A cell: row and column from 1.
    range cell(int row, int col);
    // A range by its name, "A1:G1" or "B7".
    range cells(const QString& name);
    // Every cell of the sheet, also the ones written later.
    range allcells();

    // A value as the spreadsheet takes typed input: a leading "'" keeps the rest as text; a
    // number such as "1,234", "-5" or "12.50" becomes a number (with a thousands format when
    // it was grouped); everything else, "=1+1" included, stays text. A text that would lose
    // something as a number (leading zeros, more than 15 digits) stays text.
    void setvalue(int row, int col, const QString& typed);
    // An amount as the window shows it in the money pattern: a number in the money format
    // (thousands grouped, the decimals the text shows), so that the spreadsheet shows it as the
    // window does, "27.10" as 27.10 and not 27.1. A text that is no number is taken as typed.
    void setamount(int row, int col, const QString& shown);
    void setvalue(int row, int col, double number);
    void setvalue(int row, int col, money amount);
    // Always a text; a leading "'" is not part of it.
    void settext(int row, int col, const QString& text);
    // A title: a text that is written cut to the cells it stands in (its merged cells, or its
    // column) at the widths the file gives them (writtenwidths), as fittedtitle cuts it: a title
    // wider than its cells would run past them onto pages that hold nothing else.
    void settitle(int row, int col, const QString& text);
    // The text a title cell is written with; for any other cell its text as set.
    QString writtentext(int row, int col) const;
    // The cell's text shows whole, as a figure does: its column is written at least as wide as
    // the text (a number written as text, a phone or an account number, cut or run into the next
    // cell, reads as another number).
    void keepwhole(int row, int col);
    // Both calls keep a text as a cell can hold it: NUL characters (which a cell cannot hold) are
    // left out, every other character stays; a text longer than celltextmax characters is cut
    // to that length, ending with cutmark. The cells whose text was cut, by name ("C5"):
    QStringList cutcells() const;

    // Reading back (tests, and the writer).
    value valueat(int row, int col) const;
    style styleat(int row, int col) const;
    const std::vector<area>& merges() const { return merges_; }
    std::optional<double> columnwidth(int col) const;
    // The widths the file gets, by column: a set width is the least a column gets, widened to
    // the widest figure a number cell shows in it and to the texts kept whole (keepwhole) (a
    // value merged across columns has their room and does not count), so that no figure shows as
    // "#####". A column without a set width is here when a figure needs more than the default
    // width.
    std::map<int, double> writtenwidths() const;
    std::optional<double> rowheight(int row) const;
    // The heights the file gets, by row, in points: a set height is the least a row gets, raised
    // to its tallest cell, whose lines (a wrapped text's line feeds) each take the line height of
    // the cell's font (a value merged down several rows has their room and does not count). A
    // row without a set height is here when its cells need more than the default height.
    std::map<int, double> writtenheights() const;
    const style& defaultstyle() const;

    pagesetup& page() { return page_; }
    const pagesetup& page() const { return page_; }
    // The page setup the file gets: A4 unless the sheet asks for another paper; a zoom, which
    // was set to hold the sheet on one page width, becomes a fit to one page width (the written
    // widths follow the figures, so the zoom may no longer hold it) where the fit keeps the
    // sheet at leastzoom or more, reckoned from the written widths, the paper, orientation and
    // margins; otherwise the zoom stays (never below leastzoom) and the sheet takes the pages
    // across that it needs. A sheet without a zoom whose set widths hold it on one page width
    // at full size, and whose written widths no longer do, is fitted to one page width likewise
    // where that keeps it at leastzoom or more.
    pagesetup writtenpage() const;

  private:
    friend class range;
    friend class workbook;
    friend class writer;
    explicit worksheet(workbook* owner, QString name) : book(owner), name_(std::move(name)) {}

    struct cellentry {
        value v;
        std::uint32_t styleid = 0;
        bool cut = false;   // the text was longer than a cell holds
        bool title = false; // cut to its cells when written
        bool whole = false; // its column as wide as its text
    };
    static std::uint64_t keyof(int row, int col) {
        return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(col);
    }
    bool checkcell(int row, int col);
    cellentry& entry(int row, int col);
    void put(int row, int col, value v);
    void putnumber(int row, int col, const QString& typed, const std::optional<typednumber>& number);
    QString writtentitle(std::uint64_t key, const QString& text, const std::map<int, double>& written) const;

    workbook* book;
    QString name_;
    std::map<std::uint64_t, cellentry> cells_; // row-major order
    std::uint32_t defaultid = 0;
    std::vector<area> merges_;
    std::map<int, double> widths, heights;
    pagesetup page_;
};

class workbook {
  public:
    // The title names the file that show() writes. The workbook starts with one sheet "Sheet1".
    explicit workbook(QString title = QString());
    workbook(const workbook&) = delete;
    workbook& operator=(const workbook&) = delete;
    ~workbook();

    const QString& title() const { return title_; }
    worksheet& activesheet() { return *sheets.front(); }
    worksheet& addsheet(const QString& name);
    int sheetcount() const { return int(sheets.size()); }
    worksheet& sheetat(int i) { return *sheets.at(i); }

    // The first failure of a call on the model (a bad range name, a cell outside the sheet);
    // empty when none. A workbook with a failure is not saved.
    const QString& failure() const { return failure_; }

    // The cells of every sheet whose text was cut ("C5", or "Sheet2!C5" past the first sheet).
    QStringList cutcells() const;

    // Writes a real .xlsx file. Cells of the same look share one format of the file.
    bool save(const QString& path, QString* error) const;

  private:
    friend class worksheet;
    friend class range;
    friend class writer;
    std::uint32_t intern(const style& s);
    const style& styleof(std::uint32_t id) const { return styles[id]; }
    void fail(const QString& why);

    QString title_;
    QString failure_;
    std::vector<std::unique_ptr<worksheet>> sheets;
    std::vector<style> styles; // id -> look; id 0 is the plain default
    QHash<QString, std::uint32_t> styleids;
};

// Writes the workbook into this user's private temporary folder (mode 0700) as
// "gildfern-<title>-<n>.xlsx", which is left in place for the spreadsheet program (until a later
// start removes the folder, see sheetfolder.h), and opens it
// with the opener, not waiting for its answer. False, with the reason, when writing failed or the
// opener refused it at once.
bool show(workbook& wb, QString* error);
// The two steps of show(): the written file's path (empty, with the reason, when writing failed),
// and the hand-over of a written file to the opener, whose answer is told to `told` as it comes.
QString write(workbook& wb, QString* error);
void open(const QString& path, launcher::listener told);
// The file that the last successful write of show() made.
QString lastpath();
// Replaces how a written file is opened with one that answers at once (true: taken); an empty
// function restores the default, which hands it to the desktop's opener and hears its answer as it
// comes (launcher::handover).
void setopener(std::function<bool(const QString& path)> opener);

} // namespace gildfern::sheet
