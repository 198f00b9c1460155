/*
 * Keeps the look of the grid's cells, columns and rows and brings the view into line with it.
 * Setters store a colour, an alignment, a height or a block first and touch the view only while
 * `batch` is off, so a fill can set thousands of cells without a repaint. Getters resolve a cell's
 * look from its own attribute down to the column's or the grid's. Widths take a longer path:
 * contentwidth measures the texts, fitcolumns gathers the results for colfit, and applywidths
 * gives the view the widths that come back. Merged blocks are rebuilt as a whole by applyspans.
 * Widths and blocks both end in syncfrozen, which keeps the frozen columns alike.
 */
#include "platform/gui/flexgrid.h"

#include "platform/colfit.h"
#include "platform/gui/flexfrozen.h"
#include "platform/gui/flexparts.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

// How the grid's cells look: colours, bold, alignment, sizes and merged cells.

namespace gildfern {

// ---- colours of cells ---------------------------------------------------------------------

void flexgrid::repaintcell(int row, int col) {
    if (batch) return;
    // Titles belong to the header, so row 0 needs the header's signal; a data row is announced
    // under its model number, one less than the grid's.
    if (row == 0)
        emit m->headerDataChanged(Qt::Horizontal, col, col);
    else
        m->changed(row - 1, col);
}

void flexgrid::setcellbackcolor(int row, int col, quint32 colour) {
    if (!incell(row, col) || row == 0) return;
    m->attr(row - 1, col).back = colour & 0xFFFFFF;
    repaintcell(row, col);
}

// The first colour found wins: the cell's own, then the source's, then the grid's fixed or plain
// one. A colour set by setcellbackcolor therefore covers what a source gives for the same cell.
quint32 flexgrid::cellbackcolor(int row, int col) const {
    if (!incell(row, col)) return colours.back;
    if (row > 0) {
        const flexmodel::cellattr* a = m->findattr(row - 1, col);
        if (a && a->back != flexmodel::nocolour) return a->back;
        if (m->source) {
            const quint32 c = m->source->backcolor(row, col);
            if (c != cellsource::nocolour) return c & 0xFFFFFF;
        }
    }
    return (row == 0 || col < nfixedcols) ? colours.fixedback : colours.back;
}

void flexgrid::setcellforecolor(int row, int col, quint32 colour) {
    if (!incell(row, col) || row == 0) return;
    m->attr(row - 1, col).fore = colour & 0xFFFFFF;
    repaintcell(row, col);
}

// Resolved as the back colour is, but without a source step: a source has no say here in the text
// colour.
quint32 flexgrid::cellforecolor(int row, int col) const {
    if (!incell(row, col)) return colours.fore;
    if (row > 0) {
        const flexmodel::cellattr* a = m->findattr(row - 1, col);
        if (a && a->fore != flexmodel::nocolour) return a->fore;
    }
    return (row == 0 || col < nfixedcols) ? colours.fixedfore : colours.fore;
}

// A tocol past the last column is cut to the last one, as -1 is, and a negative fromcol starts at
// 0. In a grid of 5 columns, fromcol 2 with tocol -1 colours columns 2, 3 and 4. Row 0 comes out
// unchanged, since setcellbackcolor refuses it.
void flexgrid::setrowbackcolor(int row, quint32 colour, int fromcol, int tocol) {
    if (tocol < 0 || tocol >= cols()) tocol = cols() - 1;
    for (int c = std::max(fromcol, 0); c <= tocol; ++c)
        setcellbackcolor(row, c, colour);
}

void flexgrid::setrowforecolor(int row, quint32 colour, int fromcol, int tocol) {
    if (tocol < 0 || tocol >= cols()) tocol = cols() - 1;
    for (int c = std::max(fromcol, 0); c <= tocol; ++c)
        setcellforecolor(row, c, colour);
}

void flexgrid::setcellbold(int row, int col, bool bold) {
    if (!incell(row, col) || row == 0) return;
    m->attr(row - 1, col).bold = bold;
    repaintcell(row, col);
}

bool flexgrid::cellbold(int row, int col) const {
    if (!incell(row, col) || row == 0) return false;
    const flexmodel::cellattr* a = m->findattr(row - 1, col);
    return a && a->bold;
}

// For row 0 this sets the column's fixed alignment, which in a fixed column also moves the data
// cells that have no alignment of their own.
void flexgrid::setcellalignment(int row, int col, Qt::Alignment a) {
    if (!incell(row, col)) return;
    if (row == 0) {
        setfixedalignment(col, a);
        return;
    }
    // Zero stands for "not set" in cellalignment, so an empty alignment gives the cell back to its
    // column.
    m->attr(row - 1, col).align = quint16(a.toInt());
    repaintcell(row, col);
}

Qt::Alignment flexgrid::cellalignment(int row, int col) const {
    if (!incell(row, col)) return Qt::AlignLeft | Qt::AlignVCenter;
    if (row > 0) {
        const flexmodel::cellattr* a = m->findattr(row - 1, col);
        if (a && a->align) return Qt::Alignment(a->align);
    }
    if (row == 0 || col < nfixedcols) return fixedalignment(col);
    return columns[col].align;
}

void flexgrid::setcolalignment(int col, Qt::Alignment a) {
    if (col < 0 || col >= cols()) return;
    columns[col].align = a;
    if (!batch) m->changedall();
}

Qt::Alignment flexgrid::colalignment(int col) const {
    if (col < 0 || col >= cols()) return Qt::AlignLeft | Qt::AlignVCenter;
    return columns[col].align;
}

void flexgrid::setfixedalignment(int col, Qt::Alignment a) {
    if (col < 0 || col >= cols()) return;
    columns[col].fixedalign = a;
    if (!batch) {
        emit m->headerDataChanged(Qt::Horizontal, col, col);
        // Only the data cells of fixed columns use the fixed alignment; for other columns the
        // header signal is enough.
        if (col < nfixedcols) m->changedall();
    }
}

void flexgrid::setfixedalignment(Qt::Alignment a) {
    for (int c = 0; c < cols(); ++c)
        setfixedalignment(c, a);
}

Qt::Alignment flexgrid::fixedalignment(int col) const {
    if (col < 0 || col >= cols()) return Qt::AlignLeft | Qt::AlignVCenter;
    return columns[col].fixedalign ? columns[col].fixedalign : columns[col].align;
}

// ---- sizes --------------------------------------------------------------------------------

int flexgrid::formatwidth(int chars) const {
    // With an average letter 7 pixels wide, a title of 10 characters, blanks counted, asks for 10
    // * 7 + 6 = 76 pixels.
    return chars * fontMetrics().averageCharWidth() + 6;
}

void flexgrid::setcolwidth(int col, int px) {
    if (col < 0 || col >= cols()) return;
    // A negative width becomes 0 and hides the column; the -1 that means "from the title's length"
    // can't be set this way.
    columns[col].width = std::max(px, 0);
    if (!batch) applywidths(false);
}

// The width asked for, not the one on screen: applywidths may show the column wider or narrower.
// Use columnWidth for what the view shows now.
int flexgrid::colwidth(int col) const {
    if (col < 0 || col >= cols()) return 0;
    return columns[col].width >= 0 ? columns[col].width : formatwidth(columns[col].chars);
}

// The least width that shows a column's title and every cell text whole. Only the longest
// texts are measured (a fixed number of them, longest first): figures and dates have digits
// of one width, and a long fill then costs two cheap passes over the column, not a
// measurement of every cell.
// A source is asked for lengths only, so that fitting a long list does not make every text.
int flexgrid::lengthat(int r, int col) const {
    // The source counts rows as the grid does, from 1, while r is a model row.
    return m->source ? m->source->length(r + 1, col) : int(m->texts[m->at(r, col)].size());
}

// The key is the text alone, so fm must belong to the grid's font as kept in textwidthsfont, bold
// or plain as `bold` says. Any other metrics would leave a wrong width behind for later fits;
// contentwidth empties both tables when the font changes, and fontwidth checks the font before it
// comes here.
int flexgrid::textwidth(const QString& t, bool bold, const QFontMetrics& fm) const {
    QHash<QString, int>& known = textwidths[bold ? 1 : 0];
    if (const auto at = known.constFind(t); at != known.cend()) return *at;
    const int w = fm.horizontalAdvance(t);
    if (known.size() >= 16384) known.clear(); // a bound, not a cache of every text ever shown
    known.insert(t, w);
    return w;
}

int flexgrid::fontwidth(const QString& t, const QFont& f, const QFontMetrics& fm) const {
    // A repaint after a change in a long list draws every row in view again, most of them with
    // the texts the fits measured: each is measured once.
    if (textwidthsfont == font()) {
        if (f == textwidthsfont) return textwidth(t, false, fm);
        QFont bold = textwidthsfont;
        bold.setBold(true);
        if (f == bold) return textwidth(t, true, fm);
    }
    return fm.horizontalAdvance(t);
}

// The two bits are tested apart from each other. A kind doesn't depend on the font, so this table
// outlives a change of font, unlike the widths.
std::uint8_t flexgrid::kindof(const QString& t) const {
    // A column is fitted again at each change of its list, mostly to the texts it was fitted to.
    if (const auto at = textkinds.constFind(t); at != textkinds.cend()) return *at;
    const std::uint8_t k =
        std::uint8_t((colfit::isnumber(t) ? textnumber : 0) | (colfit::isdate(t) ? textdate : 0));
    if (textkinds.size() >= 16384) textkinds.clear(); // a bound, as for the widths
    textkinds.insert(t, k);
    return k;
}

// Starts from the title's width, then widens it by the longest texts, taken from the source's own
// list where it offers one and otherwise found by counting lengths. The same pass notes what the
// column keeps when cut and whether its texts are all dates or all numbers.
flexgrid::measured flexgrid::contentwidth(int col) const {
    measured out;
    out.width = static_cast<const flexheader*>(horizontalHeader())->titlewidth(col);
    out.filled = m->nrows; // unless counted below
    // With word wrap on, or without rows, the title alone decides the width.
    if (wordWrap() || m->nrows == 0) return out;
    // A block that starts here and reaches over further columns has their room too, so the texts
    // of this column don't widen it.
    for (const span& s : spans)
        if (s.col == col && s.cols > 1) return out;
    constexpr int sample = cellsource::fitsample;
    const QFontMetrics plain = fontMetrics();
    if (!(textwidthsfont == font())) {
        textwidths[0].clear();
        textwidths[1].clear();
        textwidthsfont = font();
    }
    QFont boldfont = font();
    boldfont.setBold(true);
    const QFontMetrics bold(boldfont);
    // What any text column keeps when cut: so many columns' width of characters (a Hangul
    // syllable two) and the ellipsis after them.
    const int* named = keepof(col);
    // keepwhole is negative and falls back to keepchars here; ownleast deals with it before it
    // looks at the kept width.
    const int keep = named && *named > 0 ? *named : keepchars;
    const QString ellipsis(QChar(0x2026));
    int best = 0, kept = 0, atleast = 0, dates = 0, numeric = 0, measuredtexts = 0;
    // A number written as text keeps all of it, whatever the other texts of its column hold.
    const auto measure = [&](const QString& t, bool isbold) {
        const QFontMetrics& fm = isbold ? bold : plain;
        const int whole = textwidth(t, isbold, fm);
        const std::uint8_t kind = kindof(t);
        const bool number = kind & textnumber;
        best = std::max(best, whole);
        // A text of up to `keep` columns counts whole, a longer one as its beginning with the
        // ellipsis. With keep 12, a prose text of 30 Latin letters and no figures counts as its
        // first 12 letters and "…".
        kept = std::max(kept,
                        number || textcut::columns(t) <= keep
                            ? whole
                            : textwidth(colfit::keepnumbers(t, t.left(textcut::charsin(t, keep)) + ellipsis),
                                        isbold, fm));
        if (!t.isEmpty()) {
            ++measuredtexts;
            dates += kind & textdate ? 1 : 0;
            numeric += number ? 1 : 0;
        }
    };
    // Room on both sides of the text: with a focus margin of 2 pixels this is 2 * (2 + 1) + 2 = 8.
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const auto done = [&] {
        out.width = std::max(out.width, best > 0 ? best + margin : 0);
        out.kept = kept > 0 ? kept + margin : 0;
        // A column whose measured texts are all empty is neither dated nor numeric; a single text
        // of another kind among those measured also clears the mark.
        out.dated = measuredtexts > 0 && dates == measuredtexts;
        out.numbers = measuredtexts > 0 && numeric == measuredtexts;
        return out;
    };
    // A source that names its longest texts itself spares both passes below. The empty cells are
    // then not counted, and `filled` stays at the number of rows.
    if (std::vector<cellsource::sampled> longest; m->source && m->source->longest(col, longest)) {
        for (const cellsource::sampled& s : longest) {
            const flexmodel::cellattr* a = m->findattr(s.row - 1, col);
            measure(s.text, a && a->bold);
        }
        return done();
    }
    // First pass: count[len] is the number of texts of that length, so count[0] is the number of
    // empty cells.
    std::vector<int> count;
    for (int r = 0; r < m->nrows; ++r) {
        const int len = lengthat(r, col);
        if (len >= int(count.size())) count.resize(len + 1, 0);
        ++count[len];
    }
    out.filled = m->nrows - (count.empty() ? 0 : count[0]);
    // least: the shortest length among the longest texts; above: how many are longer.
    int least = 0, above = 0;
    fitthreshold(count, least, above);
    for (int r = 0; r < m->nrows; ++r) {
        const int len = lengthat(r, col);
        // Longer texts are all measured, those of exactly `least` only until the sample is full.
        // Were the sample 3 and the lengths 9, 7, 7, 7, 2, then least is 7 and above is 1: the 9
        // and the first two 7s are measured. `atleast` counts only texts of length `least`, as it
        // is reached only when the lengths are equal.
        if (len == 0 || len < least || (len == least && atleast++ >= sample - above)) continue;
        const flexmodel::cellattr* a = m->findattr(r, col);
        measure(m->celltext(r, col), a && a->bold);
    }
    return done();
}

// However many texts change during one event, one call is queued. If applywidths runs earlier for
// another reason it clears the flag, and the queued call then finds nothing to do.
void flexgrid::remeasure() {
    if (remeasurequeued) return;
    remeasurequeued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (remeasurequeued && !batch) applywidths();
            remeasurequeued = false;
        },
        Qt::QueuedConnection);
}

void flexgrid::settlewidths() {
    if (remeasurequeued && !batch) applywidths();
}

// A text column (its data left aligned) may show narrower than its texts when the grid has no
// room for them whole, but no narrower than its title and a short piece of its text.
bool flexgrid::givesway(int col) const {
    // Only the column's own alignment counts; cells aligned one by one don't change the answer.
    return col >= 0 && col < cols() && (columns[col].align & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
}

// Needs the measures applywidths has stored: a column not measured yet, or hidden, gives 0.
// Columns that don't give way, dates, numbers and a naming column kept whole answer with their
// full content width.
int flexgrid::ownleast(int col) const {
    if (col < 0 || col >= int(contentw.size()) || colwidth(col) == 0) return 0;
    const int* keep = keepof(col);
    if (!givesway(col) || dated[col] || numbers[col] || (keep && *keep == keepwhole)) return contentw[col];
    const int title = static_cast<const flexheader*>(horizontalHeader())->titlewidth(col);
    // The widest of three needs, but never more than the content. Title 40, kept 90 and distinct
    // 120 give 120 when the content takes 200, and 100 when it takes 100.
    const int least = std::max({title, keptw[col] > 0 ? keptw[col] : formatwidth(keepchars), distinct[col]});
    return std::min(contentw[col], least);
}

// The column isn't checked against cols(), because it may be declared before the format creates
// it. An earlier entry for the column is replaced, so each column has at most one.
void flexgrid::setnamecol(int col, int keep) {
    if (col < 0) return;
    if (const int* was = keepof(col); was && *was == keep) return;
    std::erase_if(namers, [col](const naming& k) { return k.col == col; });
    namers.push_back({col, keep});
    // The texts are measured again, not just shared out anew, as `keep` goes into the kept width
    // that contentwidth works out.
    if (!batch) applywidths();
}

// The pointer leads into `namers` and holds only until that list changes, so read it at once and
// don't store it.
const int* flexgrid::keepof(int col) const {
    for (const naming& k : namers)
        if (k.col == col) return &k.keep;
    return nullptr;
}

bool flexgrid::cut(int col) const {
    return col >= 0 && col < int(contentw.size()) && !isColumnHidden(col) && columnWidth(col) < contentw[col];
}

// Cells and titles ask this with their column's whole width (a cell's rectangle leaves out its
// grid line): one measure for both, so that no column shows its texts under a blank title.
bool flexgrid::slicedat(int x, int w, int col) const {
    // Frozen columns are never under themselves, so their left limit is 0. With 100 pixels frozen
    // in a view of 400, a column at 80 that is 60 wide is sliced on the left, and one at 350 that
    // is 80 wide on the right. One at exactly 100 and 400 wide is still drawn, since no scrolling
    // could show more of it.
    const int left = col >= nfrozen ? frozenwidth() : 0, right = viewport()->width();
    if (x >= right || x + w <= left) return false; // out of view
    return x < left || (x > left && x + w > right);
}

bool flexgrid::sliced(int col) const {
    if (col < 0 || col >= m->pcols || isColumnHidden(col)) return false;
    return slicedat(columnViewportPosition(col), columnWidth(col), col);
}

std::vector<colfit::column> flexgrid::fitcolumns() const {
    // Before the first measure contentw is empty and so is the result; leastwidth then answers 0.
    const int n = std::min({int(columns.size()), m->pcols, int(contentw.size())});
    std::vector<colfit::column> fits(n);
    for (int c = 0; c < n; ++c) {
        colfit::column& f = fits[c];
        const int* keep = keepof(c);
        f.set = colwidth(c);
        f.content = contentw[c];
        f.least = ownleast(c);
        f.gives = givesway(c);
        f.when = colfit::orderof(keep != nullptr, numbers[c], filled[c], m->nrows);
    }
    return fits;
}

int flexgrid::leastwidth(int col) const {
    const std::vector<colfit::column> fits = fitcolumns();
    if (col < 0 || col >= int(fits.size())) return 0;
    // Worked out over all columns together, so it can differ from what ownleast gives for the
    // column alone.
    return colfit::leasts(fits)[col];
}

// Works in two steps: measuring the texts, which is costly, and sharing the view's width among the
// columns, which is cheap. Callers pass false when only the view or a set width changed; the texts
// are still measured if a remeasure is waiting or the number of columns no longer matches.
void flexgrid::applywidths(bool measure) {
    const int n = std::min(int(columns.size()), m->pcols);
    if (measure || remeasurequeued || int(contentw.size()) != n) {
        remeasurequeued = false;
        contentw.assign(n, 0);
        filled.assign(n, 0);
        distinct.assign(n, 0);
        aparts.assign(n, {});
        ++measures;
        keptw.assign(n, 0);
        dated.assign(n, 0);
        numbers.assign(n, 0);
        for (int c = 0; c < n; ++c) {
            // Hidden columns aren't measured and keep the zeros just assigned.
            if (colwidth(c) == 0) continue;
            const measured got = contentwidth(c);
            contentw[c] = got.width;
            filled[c] = got.filled;
            keptw[c] = got.kept;
            dated[c] = got.dated;
            numbers[c] = got.numbers;
            distinct[c] = measureaparts(c);
        }
    }
    // contentw has n entries by now, so there is one width for each column of the loop below.
    const std::vector<int> shown = colfit::widths(fitcolumns(), viewport()->width(), fitwidth);
    for (int c = 0; c < n; ++c) {
        setColumnHidden(c, colwidth(c) == 0);
        if (shown[c] > 0) setColumnWidth(c, std::max(1, shown[c]));
    }
    // The window lays itself out again only when the grid's wish changed: a list that follows a
    // write fits its columns again at each change, most often to the widths they had.
    if (const QSize hint = sizeHint(); hint != toldhint) {
        toldhint = hint;
        updateGeometry();
    }
    syncfrozen();
}

void flexgrid::setfitwidth(bool on) {
    fitwidth = on;
    // The texts are the same, only the sharing differs, so the stored measures serve.
    applywidths(false);
}

// Adds up the wider of set and content width, not the fitted widths, so the wish doesn't shrink
// with the view it is given. Columns set to 50 and 100 with contents of 80 and 60 ask for 80 +
// 100, besides the frame and the scroll bar. Without a shown column the table's own hint stands.
QSize flexgrid::sizeHint() const {
    QSize s = QTableView::sizeHint();
    int w = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    bool any = false;
    for (int c = 0; c < std::min(int(contentw.size()), m->pcols); ++c)
        if (const int set = colwidth(c); set > 0) {
            w += std::max(set, contentw[c]);
            any = true;
        }
    if (any) s.setWidth(w);
    return s;
}

void flexgrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    // The texts need the same room at any view size, so the stored measures are shared out again.
    if (!batch) applywidths(false);
}

void flexgrid::setrowheight(int row, int px) {
    px = std::max(px, 0);
    if (row == 0) {
        static_cast<flexheader*>(horizontalHeader())->setfixedheight(px);
        updateGeometries();
        return;
    }
    if (row < 1 || row > m->nrows) return;
    // The list is made at the first height set; -1 marks a row that keeps the default height.
    if (m->heights.empty()) m->heights.assign(m->nrows, -1);
    m->heights[row - 1] = px;
    if (!batch) {
        setRowHeight(row - 1, px);
        // The frozen view has row heights of its own; without this its rows would no longer line
        // up with the grid's.
        if (frozen) frozen->setRowHeight(row - 1, px);
    }
}

int flexgrid::rowheight(int row) const {
    if (row == 0) return horizontalHeader()->sizeHint().height();
    if (row < 1 || row > m->nrows) return 0;
    if (!m->heights.empty() && m->heights[row - 1] >= 0) return m->heights[row - 1];
    return verticalHeader()->defaultSectionSize();
}

// Brings the stored heights into the view, including those set while redraw was off, when
// setrowheight only notes them. Rows marked -1 are passed over.
void flexgrid::applyrowheights() {
    if (m->heights.empty()) return;
    const int n = std::min(int(m->heights.size()), m->prows);
    for (int r = 0; r < n; ++r)
        if (m->heights[r] >= 0) {
            setRowHeight(r, m->heights[r]);
            if (frozen) frozen->setRowHeight(r, m->heights[r]);
        }
}

void flexgrid::setwordwrap(bool on) {
    setWordWrap(on);
}

// ---- colours ------------------------------------------------------------------------------

void flexgrid::applypalette() {
    QPalette p = palette();
    // Both groups get the same colours, so the selection looks alike whether or not the window is
    // active.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        // Base fills the area no cell covers, hence bkg; the cells' own back colour comes from
        // cellbackcolor.
        p.setColor(g, QPalette::Base, qcolour(colours.bkg));
        p.setColor(g, QPalette::Text, qcolour(colours.fore));
        p.setColor(g, QPalette::Highlight, qcolour(colours.selback));
        p.setColor(g, QPalette::HighlightedText, qcolour(colours.selfore));
    }
    setPalette(p);
    style->grid = qcolour(colours.grid);
    if (!batch) {
        m->changedall();
        emit m->headerDataChanged(Qt::Horizontal, 0, std::max(cols() - 1, 0));
        viewport()->update();
    }
}

// This and the seven setters below keep the low 24 bits, so 0x1FFFFFF is stored as 0xFFFFFF. The
// plain back colour and the two fixed colours aren't part of the palette; for them applypalette
// serves to repaint the cells and the header.
void flexgrid::setbackcolor(quint32 c) {
    colours.back = c & 0xFFFFFF;
    applypalette();
}
void flexgrid::setforecolor(quint32 c) {
    colours.fore = c & 0xFFFFFF;
    applypalette();
}
void flexgrid::setbackcolorfixed(quint32 c) {
    colours.fixedback = c & 0xFFFFFF;
    applypalette();
}
void flexgrid::setforecolorfixed(quint32 c) {
    colours.fixedfore = c & 0xFFFFFF;
    applypalette();
}
void flexgrid::setbackcolorsel(quint32 c) {
    colours.selback = c & 0xFFFFFF;
    applypalette();
}
void flexgrid::setforecolorsel(quint32 c) {
    colours.selfore = c & 0xFFFFFF;
    applypalette();
}
void flexgrid::setbackcolorbkg(quint32 c) {
    colours.bkg = c & 0xFFFFFF;
    applypalette();
}
void flexgrid::setgridcolor(quint32 c) {
    colours.grid = c & 0xFFFFFF;
    applypalette();
}

// ---- merging ------------------------------------------------------------------------------

void flexgrid::setmergecol(int col, bool merge) {
    if (col < 0 || col >= cols()) return;
    columns[col].merge = merge;
    // While redraw is off the mark stays set, and applyspans clears it when it rebuilds the
    // blocks.
    mergedirty = true;
    if (!batch) applyspans();
}

bool flexgrid::mergecol(int col) const {
    return col >= 0 && col < cols() && columns[col].merge;
}

// A block is known by its top-left cell: setting one there again replaces it, and a size of 1 by 1
// only removes it. Row 0 can't hold a block.
void flexgrid::setspan(int row, int col, int rowspan, int colspan) {
    if (row < 1 || !incell(row, col)) return;
    spans.erase(std::remove_if(spans.begin(), spans.end(),
                               [&](const span& s) { return s.row == row && s.col == col; }),
                spans.end());
    if (rowspan > 1 || colspan > 1) spans.push_back({row, col, std::max(rowspan, 1), std::max(colspan, 1)});
    mergedirty = true;
    if (!batch) applyspans();
}

// The view is asked only for cells within both the grid's counts and prows and pcols; for any
// other cell the answer is 1, a cell by itself.
int flexgrid::rowspanat(int row, int col) const {
    if (row < 1 || !incell(row, col) || row > m->prows || col >= m->pcols) return 1;
    return rowSpan(row - 1, col);
}

int flexgrid::colspanat(int row, int col) const {
    if (row < 1 || !incell(row, col) || row > m->prows || col >= m->pcols) return 1;
    return columnSpan(row - 1, col);
}

// Drops only the blocks set by setspan; applyspans finds the merged cells of merge columns again
// from their texts.
void flexgrid::clearspans() {
    spans.clear();
    mergedirty = true;
    if (!batch) applyspans();
}

// Builds all blocks anew, merge columns first and then those set by setspan, and leaves them in
// shownspans in model rows.
void flexgrid::applyspans() {
    mergedirty = false;
    clearSpans();
    shownspans.clear();
    const int nr = std::min(m->nrows, m->prows), nc = std::min(m->ncols, m->pcols);
    for (int c = 0; c < nc; ++c) {
        if (!columns[c].merge) continue;
        int i = 0;
        // Walks the column run by run. The texts A, A, empty, empty, B give one block over rows 0
        // and 1; an empty cell ends its run at once, so empty neighbours stay apart.
        while (i < nr) {
            const QString t = m->celltext(i, c);
            int j = i + 1;
            if (!t.isEmpty())
                while (j < nr && m->celltext(j, c) == t)
                    ++j;
            if (j - i > 1) shownspans.push_back({i, c, j - i, 1});
            i = j;
        }
    }
    for (const span& s : spans) {
        // s.row counts from 1 and s.col from 0, hence > for one and >= for the other. A block
        // outside the grid is skipped but stays in `spans`, so it shows once there are enough rows
        // and columns.
        if (s.row > nr || s.col >= nc) continue;
        // The block is cut to the grid: one at row 5 over 4 rows, in a grid of 6 data rows, covers
        // min(4, 6 - 5 + 1) = 2.
        shownspans.push_back(
            {s.row - 1, s.col, std::min(s.rows, nr - s.row + 1), std::min(s.cols, nc - s.col)});
    }
    for (const span& s : shownspans)
        setSpan(s.row, s.col, s.rows, s.cols);
    syncfrozen();
}

} // namespace gildfern
