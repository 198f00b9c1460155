#pragma once
// The program's grid: a table view over its own model, laid out by a header format string
// ("^" centred, "<" left, ">" right; the blanks after a title set the column width).
//
// Row numbering follows the windows' logic: row 0 is the header row (shown in the view's
// horizontal header), rows 1..rows()-1 are data rows. Model row i is grid row i + 1, and the
// model's horizontal header data is row 0. Columns below fixedcols() are painted as header
// cells (fixed colours, never highlighted).
//
// Colours are 32-bit values red + 256 * green + 65536 * blue.
//
// Batch filling: setredraw(false) stops repainting and defers every structural change; the
// model is reset once by setredraw(true). A fill of many rows therefore costs one reset.
//
// A long list can leave its texts to a cell source (settextsource): the grid then keeps no text
// of its data rows and asks the source for the cells it draws or is asked for.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "platform/textcut.h"

namespace gildfern {

namespace colfit {
struct column;
}
class cellsource;
class flexfrozen;
class flexmodel;
class flexstyle;

class flexgrid : public QTableView {
    Q_OBJECT
  public:
    explicit flexgrid(QWidget* parent = nullptr);
    ~flexgrid() override;

    // Colour value <-> QColor.
    static QColor qcolour(quint32 value);
    static quint32 colourvalue(const QColor& c);
    // Design sizes are given in twips; 15 twips make one pixel.
    static int twips(int t);

    // Layout by header format string: sets the column count, the titles (row 0), each
    // column's alignment and its width from the title's length including trailing blanks.
    void setformat(const QString& format);
    QString format() const { return fmt; }

    int rows() const; // header row included
    void setrows(int n);
    int cols() const;
    void setcols(int n);
    int fixedcols() const { return nfixedcols; }
    void setfixedcols(int n);

    // Cell text; row 0 is the column title (without its width blanks).
    QString text(int row, int col) const;
    void settext(int row, int col, const QString& t);
    // Appends a data row; returns its row number.
    int additem(const QStringList& cells, const QVariant& data = QVariant());
    // Empties every cell text and every cell's own colours, bold, alignment, editability and
    // row data; keeps rows, columns, titles, widths and the grid colours.
    void clear();

    QVariant rowdata(int row) const;
    void setrowdata(int row, const QVariant& data);

    // With a source, the texts of every data row come from it, and settext of a data row does
    // nothing; the source stays through clear() and must outlive its use. nullptr goes back to
    // texts kept in the grid, all empty.
    void settextsource(const cellsource* source);

    // Per-cell look. A cell without its own colour reports the grid's colour (the fixed
    // colours in fixed columns).
    void setcellbackcolor(int row, int col, quint32 colour);
    quint32 cellbackcolor(int row, int col) const;
    void setcellforecolor(int row, int col, quint32 colour);
    quint32 cellforecolor(int row, int col) const;
    // Colours columns fromcol..tocol (tocol -1: the last column) of one row.
    void setrowbackcolor(int row, quint32 rgb, int fromcol = 0, int tocol = -1);
    void setrowforecolor(int row, quint32 rgb, int fromcol = 0, int tocol = -1);
    void setcellbold(int row, int col, bool bold);
    bool cellbold(int row, int col) const;
    void setcellalignment(int row, int col, Qt::Alignment a);
    Qt::Alignment cellalignment(int row, int col) const;

    // Column alignment of data cells (set by the format string).
    void setcolalignment(int col, Qt::Alignment a);
    Qt::Alignment colalignment(int col) const;
    // Alignment of the fixed cells of a column (its header cell, and its data cells when the
    // column is fixed). Unset, the column alignment applies.
    void setfixedalignment(int col, Qt::Alignment a);
    void setfixedalignment(Qt::Alignment a); // every column
    Qt::Alignment fixedalignment(int col) const;

    // Column width in pixels; 0 hides the column. A shown column is as wide as its title and
    // its widest cell text, and at least as wide as set, as long as the grid has room.
    void setcolwidth(int col, int px);
    // Fitting (on unless switched off): the grid fits its view as a register does. Figures, dates
    // and numbers written as text show whole; the prose columns (left aligned) share what the
    // view leaves them, giving way as colfit says down to their least before the grid scrolls
    // sideways, and take the width to spare; their cut texts end in an ellipsis, keep what tells
    // them apart from the other texts of their column (textcut) and show whole as a tool tip.
    void setfitwidth(bool on);
    bool fitswidth() const { return fitwidth; }
    // What the column that names the rows keeps in view: so many columns of each text (a Latin
    // letter's width each, a Hangul syllable two: textcut::columns) and what tells it apart, or all of it.
    static constexpr int keepwhole = -1;
    // What any prose column keeps in view at the least, in columns (twelve Latin letters, six
    // Hangul syllables).
    static constexpr int keepchars = textcut::keepchars;
    // The column that names the rows (a name, an item, a date, a report's caption): of the prose
    // columns it gives way last, and never below `keep` (keepwhole or a number of columns). A grid
    // declares it once, before or after its format; a report declares its group and sub list captions both.
    void setnamecol(int col, int keep);
    // A left-aligned column: one that may show narrower than its texts.
    bool givesway(int col) const;
    // The least width a shown column takes: its content's, or for a prose column its title, the
    // first `keepchars` columns of its texts with "…" (the naming column's own keep instead)
    // and what tells each apart from the others, and its numbers written as text whole. A column
    // of dates or of numbers keeps its content's.
    int leastwidth(int col) const;
    // The column shows narrower than its texts (a prose column that gave way).
    bool cut(int col) const;
    // A cell's text as drawn `room` pixels wide in the font of `fm`: whole where it fits, else
    // cut with "…" keeping what tells it apart from the other texts of its column (all those kept
    // in the grid; of a cell source's, those in view). `row` is the model's row.
    QString shown(int row, int col, const QString& text, const QFontMetrics& fm, int room) const;
    // The column lies in part out of the view now, under the frozen columns or past the view's
    // right edge: it is drawn without its texts, as the part of a figure reads as another figure.
    bool sliced(int col) const;
    int colwidth(int col) const;
    // Row height in pixels; row 0 is the header row.
    void setrowheight(int row, int px);
    int rowheight(int row) const;

    // Grid colours.
    void setbackcolor(quint32 c);
    void setforecolor(quint32 c);
    void setbackcolorfixed(quint32 c);
    void setforecolorfixed(quint32 c);
    void setbackcolorsel(quint32 c);
    void setforecolorsel(quint32 c);
    void setbackcolorbkg(quint32 c);
    void setgridcolor(quint32 c);
    quint32 backcolor() const { return colours.back; }
    quint32 forecolor() const { return colours.fore; }
    quint32 backcolorfixed() const { return colours.fixedback; }
    quint32 forecolorfixed() const { return colours.fixedfore; }
    quint32 backcolorsel() const { return colours.selback; }
    quint32 forecolorsel() const { return colours.selfore; }
    quint32 backcolorbkg() const { return colours.bkg; }
    quint32 gridcolor() const { return colours.grid; }

    // Merging: in a merge column, touching cells of equal non-empty text show as one cell.
    void setmergecol(int col, bool merge);
    bool mergecol(int col) const;
    // An explicit merged block with its top-left cell at (row, col).
    void setspan(int row, int col, int rowspan, int colspan);
    int rowspanat(int row, int col) const;
    int colspanat(int row, int col) const;
    void clearspans();

    void setredraw(bool on);
    bool redraw() const { return !batch; }

    // Current cell. Row 0 means no data row is current.
    int row() const { return currow; }
    int col() const { return curcol; }
    void setrow(int r);
    void setcol(int c);
    void setcurrent(int r, int c);
    // The selection reaches from the current cell to (rowsel, colsel).
    int rowsel() const { return selrow; }
    int colsel() const { return selcol; }
    void setrowsel(int r);
    void setcolsel(int c);

    // First data row shown at the top.
    int toprow() const;
    void settoprow(int r);

    void sethighlight(bool on);
    bool highlight() const { return showhighlight; }
    void setfocusrect(bool on);
    bool focusrect() const { return showfocusrect; }
    void setwordwrap(bool on);

    // In-place editing with a line editor; a committed edit emits edited().
    void seteditable(int col, bool on);
    void seteditable(int row, int col, bool on);
    bool iseditable(int row, int col) const;
    void editcell(int row, int col);

    // The cell's rectangle in this widget's coordinates (row 0: its header section).
    QRect cellrect(int row, int col) const;
    // The centre of a data cell in the viewport's coordinates: where a mouse event lands on it.
    QPoint cellpoint(int row, int col) const;

    // Called from a keypressed() or keytyped() handler: the key goes no further.
    void swallowkey() { swallowed = true; }

    // The first n columns (those that name the rows) stay in view while the others scroll
    // sideways: they are drawn again over the grid's left edge while it scrolls. The others
    // then scroll by whole columns: every stop leaves a column's left edge at the frozen ones'
    // right edge, so none lies half under them, at the right end too (past the last column).
    void setfrozencols(int n);
    int frozencols() const { return nfrozen; }
    // How much of the view's left edge the frozen columns cover now (0 when they do not).
    int frozenwidth() const;

    // Column widths follow cell texts once the current event is done; this fits them now.
    void settlewidths();
    // Fits the columns again now: the cell source's texts changed.
    void refitwidths() { applywidths(true); }
    // Wide enough for every shown column and a vertical scroll bar.
    QSize sizeHint() const override;
    // Scrolls sideways only to bring a cell the user moved to into view, and only when its
    // left edge is out of view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  signals:
    void clicked(int row, int col);
    void doubleclicked(int row, int col);
    void keypressed(int key, Qt::KeyboardModifiers modifiers);
    void keytyped(const QString& text);
    void currentchanged(int row, int col); // the current cell changed, by the user or the program
    void edited(int row, int col, const QString& text);
    void scrolled();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyboardSearch(const QString& search) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* e) override;

  private:
    friend class flexmodel;
    friend class flexdelegate;
    friend class flexfrozen;
    friend class flexheader;

    struct column {
        QString title;
        int chars = 0;  // title length with its blanks: the format width
        int width = -1; // explicit width in pixels; -1: from chars
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        Qt::Alignment fixedalign; // empty: align
        bool merge = false;
        bool editable = false;
    };
    struct span {
        int row, col, rows, cols;
    };
    struct gridcolours {
        quint32 back = 0xFFFFFF, fore = 0, fixedback = 0xC0C0C0, fixedfore = 0;
        quint32 selback = 0x6A240A, selfore = 0xFFFFFF, bkg = 0x808080, grid = 0xC0C0C0;
    };

    void publish();
    void applywidths(bool measure = true); // measure: the texts may have changed
    void applyrowheights();
    void applyspans();
    void applycurrent();
    void applypalette();
    int formatwidth(int chars) const;
    struct measured {
        int width = 0;        // title and texts whole
        int filled = 0;       // rows holding a text
        int kept = 0;         // what a cut column keeps: its texts' first characters, numbers whole
        bool dated = false;   // every text measured is a date
        bool numbers = false; // every text measured is a number written as text
    };
    measured contentwidth(int col) const;
    // The widths of texts measured before, plain and bold, in the grid's font as it was then: a
    // list changed in place is measured again by the same texts but a few.
    mutable QHash<QString, int> textwidths[2];
    mutable QFont textwidthsfont;
    QSize toldhint; // the size hint the layout was last told of (applywidths)
    int textwidth(const QString& t, bool bold, const QFontMetrics& fm) const;
    // Whether a text reads as a number (textnumber) or a date (textdate), kept as the widths are.
    static constexpr std::uint8_t textnumber = 1, textdate = 2;
    mutable QHash<QString, std::uint8_t> textkinds;
    std::uint8_t kindof(const QString& t) const;
    // The width of a text in a font (fm its metrics): from the widths kept for the fits when the
    // font is the grid's, plain or bold.
    int fontwidth(const QString& t, const QFont& f, const QFontMetrics& fm) const;
    // The naming column's keep, or nullptr for any other column.
    const int* keepof(int col) const;
    // A prose column whose cut texts keep what tells them apart (not one kept whole).
    bool cutsapart(int col) const;
    // What each text of a prose column keeps apart, and the width its widest least takes.
    int measureaparts(int col);
    // A cell source's text as shown among the texts in view.
    QString viewcut(int row, int col, const QString& text, const QFontMetrics& fm, int room) const;
    int ownleast(int col) const; // what the column itself keeps, whatever the view
    // Whether a cell or header section of the column at x, w pixels wide in the viewport, is
    // drawn without its text: in part under the frozen columns or past the right edge. One
    // starting at the view's left edge is drawn, cut, where it is wider than the whole view.
    bool slicedat(int x, int w, int col) const;
    std::vector<colfit::column> fitcolumns() const;
    int lengthat(int r, int col) const;
    void remeasure(); // re-fits the widths to the texts once the current event is done
    void movecurrent(int r, int c, bool emitchange);
    void oncurrentindex(const QModelIndex& now);
    void repaintcell(int row, int col);
    void columnschanged();
    bool incell(int row, int col) const;
    void syncfrozen();      // the frozen view follows the grid's columns, rows and spans
    void placefrozen();     // and its place over the grid's left edge
    int frozenspan() const; // the width of the shown frozen columns
    int stopedge() const;   // where a column's left edge lies at every sideways stop
    // The sideways stop nearest `value`: towards > 0 the first at or after it, < 0 the last at
    // or before it, 0 the nearer of the two.
    int sidewaysstop(int value, int towards) const;
    void onsidewaysaction(int action);
    void onsideways(int value);
    void stopsidewaysrange(int was); // the range's end at a stop, the view at one

    std::unique_ptr<flexmodel> m;
    flexstyle* style = nullptr;
    QString fmt;
    std::vector<column> columns;
    std::vector<span> spans;
    std::vector<span> shownspans; // the view's spans, model rows: merged cells and spans set
    gridcolours colours;
    int nfixedcols = 1;
    bool batch = false;
    bool fitwidth = true;
    bool structdirty = false; // rows or columns changed while redraw was off
    bool mergedirty = false;
    int currow = 0, curcol = 1, selrow = 0, selcol = 1;
    bool syncing = false; // the grid itself moves the view's current index
    bool swallowed = false;
    bool pressed = false; // a left press on a cell, waiting for its release
    int pressrow = 0, presscol = 0;
    bool showhighlight = true;
    bool showfocusrect = true;
    std::vector<int> contentw; // per column, the width its texts need; empty: to be measured
    std::vector<int> filled;   // per column, how many data rows hold a text
    struct naming {
        int col, keep;
    };
    std::vector<naming> namers; // the columns that name the rows, by number
    std::vector<int> distinct;  // per prose column, the width that keeps its texts apart
    std::vector<QHash<QString, textcut::apart>> aparts; // per prose column, what its texts keep
    struct inview {                                     // a source's texts in view and how they show
        int first = -1, last = -1, room = -1;
        quint64 measure = 0;
        QHash<QString, QString> shown;
    };
    mutable std::vector<inview> viewaparts;
    quint64 measures = 0;      // counts the measures of the texts
    std::vector<int> keptw;    // per column, the width of the characters it keeps when cut
    std::vector<char> dated;   // per column, whether it holds dates
    std::vector<char> numbers; // per column, whether it holds numbers written as text
    bool remeasurequeued = false;
    bool usermoved = false; // the current cell last moved by a key or a click, not the program
    flexfrozen* frozen = nullptr;
    int nfrozen = 0;
    int sidewaysat = 0;        // the sideways stop the view is at
    bool holdsideways = false; // the view's own range change: no stop sought meanwhile
};

} // namespace gildfern
