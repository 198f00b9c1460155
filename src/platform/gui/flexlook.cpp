#include "platform/gui/flexgrid.h"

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

quint32 flexgrid::cellforecolor(int row, int col) const {
    if (!incell(row, col)) return colours.fore;
    if (row > 0) {
        const flexmodel::cellattr* a = m->findattr(row - 1, col);
        if (a && a->fore != flexmodel::nocolour) return a->fore;
    }
    return (row == 0 || col < nfixedcols) ? colours.fixedfore : colours.fore;
}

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

void flexgrid::setcellalignment(int row, int col, Qt::Alignment a) {
    if (!incell(row, col)) return;
    if (row == 0) {
        setfixedalignment(col, a);
        return;
    }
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
    return chars * fontMetrics().averageCharWidth() + 6;
}

void flexgrid::setcolwidth(int col, int px) {
    if (col < 0 || col >= cols()) return;
    columns[col].width = std::max(px, 0);
    if (!batch) applywidths(false);
}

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
    return m->source ? m->source->length(r + 1, col) : int(m->texts[m->at(r, col)].size());
}

int flexgrid::contentwidth(int col, int& nfilled) const {
    int need = static_cast<const flexheader*>(horizontalHeader())->titlewidth(col);
    nfilled = m->nrows; // unless counted below
    if (wordWrap() || m->nrows == 0) return need;
    for (const span& s : spans)
        if (s.col == col && s.cols > 1) return need;
    constexpr int sample = cellsource::fitsample;
    const QFontMetrics plain = fontMetrics();
    QFont boldfont = font();
    boldfont.setBold(true);
    const QFontMetrics bold(boldfont);
    int best = 0, atleast = 0;
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    if (std::vector<cellsource::sampled> longest; m->source && m->source->longest(col, longest)) {
        for (const cellsource::sampled& s : longest) {
            const flexmodel::cellattr* a = m->findattr(s.row - 1, col);
            best = std::max(best, (a && a->bold ? bold : plain).horizontalAdvance(s.text));
        }
        return std::max(need, best > 0 ? best + margin : 0);
    }
    std::vector<int> count;
    for (int r = 0; r < m->nrows; ++r) {
        const int len = lengthat(r, col);
        if (len >= int(count.size())) count.resize(len + 1, 0);
        ++count[len];
    }
    nfilled = m->nrows - (count.empty() ? 0 : count[0]);
    // least: the shortest length among the longest texts; above: how many are longer.
    int least = 0, above = 0;
    fitthreshold(count, least, above);
    for (int r = 0; r < m->nrows; ++r) {
        const int len = lengthat(r, col);
        if (len == 0 || len < least || (len == least && atleast++ >= sample - above)) continue;
        const QString t = m->celltext(r, col);
        const flexmodel::cellattr* a = m->findattr(r, col);
        best = std::max(best, (a && a->bold ? bold : plain).horizontalAdvance(t));
    }
    return std::max(need, best > 0 ? best + margin : 0);
}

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
    return col >= 0 && col < cols() && (columns[col].align & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
}

// The width at which no two different texts of the column read the same once cut: each text
// keeps at least the first character in which it differs from its neighbours in sort order.
// Measured on the texts kept in the grid (a caption column is short); a source's column is
// never a caption column.
int flexgrid::distinctwidth(int col) const {
    if (m->source || m->nrows == 0) return 0;
    std::vector<QString> texts;
    for (int r = 0; r < m->nrows; ++r)
        if (QString t = m->celltext(r, col); !t.isEmpty()) texts.push_back(std::move(t));
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    QFont boldfont = font();
    boldfont.setBold(true); // the wider of the two faces a caption may show in
    const QFontMetrics fm(boldfont);
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const QString ellipsis(QChar(0x2026));
    int need = 0;
    const auto keep = [&](const QString& t, qsizetype same) {
        need = std::max(need, same + 1 >= t.size() ? fm.horizontalAdvance(t)
                                                   : fm.horizontalAdvance(t.left(same + 1) + ellipsis));
    };
    for (size_t i = 1; i < texts.size(); ++i) {
        const QString &a = texts[i - 1], &b = texts[i];
        qsizetype same = 0;
        while (same < a.size() && same < b.size() && a[same] == b[same])
            ++same;
        keep(a, same);
        keep(b, same);
    }
    return need > 0 ? need + margin : 0;
}

int flexgrid::leastwidth(int col) const {
    if (col < 0 || col >= int(contentw.size()) || colwidth(col) == 0) return 0;
    if (!givesway(col)) return contentw[col];
    const int title = static_cast<const flexheader*>(horizontalHeader())->titlewidth(col);
    int least = std::max(title, formatwidth(giveawaychars));
    if (columns[col].caption && col < int(distinct.size())) least = std::max(least, distinct[col]);
    return std::min(contentw[col], least);
}

void flexgrid::setcaptioncol(int col, bool on) {
    if (col < 0 || col >= cols()) return;
    columns[col].caption = on;
    if (!batch) applywidths();
}

void flexgrid::setlatecol(int col, bool on) {
    if (col < 0 || col >= cols()) return;
    columns[col].late = on;
    if (!batch) applywidths(false);
}

// When a text column gives way: 0 one with texts in fewer than a quarter of its rows, 1 any
// other, 2 a caption or late column.
int flexgrid::givingorder(int col) const {
    if (columns[col].caption || columns[col].late) return 2;
    return col < int(filled.size()) && filled[col] * 4 < m->nrows ? 0 : 1;
}

bool flexgrid::cut(int col) const {
    return col >= 0 && col < int(contentw.size()) && !isColumnHidden(col) && columnWidth(col) < contentw[col];
}

void flexgrid::applywidths(bool measure) {
    const int n = std::min(int(columns.size()), m->pcols);
    if (measure || remeasurequeued || int(contentw.size()) != n) {
        remeasurequeued = false;
        contentw.assign(n, 0);
        filled.assign(n, 0);
        distinct.assign(n, 0);
        for (int c = 0; c < n; ++c) {
            if (colwidth(c) == 0) continue;
            contentw[c] = contentwidth(c, filled[c]);
            if (columns[c].caption && givesway(c)) distinct[c] = distinctwidth(c);
        }
    }
    // A column shows at its set width or its content's, whichever is wider. When together they
    // are wider than the grid, first every column gives up the part above its content (those
    // with few texts first). Text columns give way only when that spares the grid a sideways
    // scroll, in their giving order, the widest of one order cut back to a common width, never
    // below their least. A grid that must scroll anyway keeps its texts whole, within a cap.
    std::vector<int> shown(n, 0);
    int total = 0, last = -1;
    for (int c = 0; c < n; ++c) {
        const int w = colwidth(c);
        if (w == 0) continue;
        shown[c] = std::max(w, contentw[c]);
        total += shown[c];
        last = c;
    }
    const int room = viewport()->width();
    const bool fit = fitwidth && room > 0;
    for (const bool sparse : {true, false}) {
        if (!fit || total <= room) break;
        long long surplus = 0;
        for (int c = 0; c < n; ++c)
            if (shown[c] > 0 && (givingorder(c) == 0) == sparse) surplus += shown[c] - contentw[c];
        if (surplus <= 0) continue;
        const double scale = std::max(0.0, 1.0 - double(total - room) / double(surplus));
        for (int c = 0; c < n; ++c) {
            if (shown[c] == 0 || (givingorder(c) == 0) != sparse) continue;
            const int now = contentw[c] + int((shown[c] - contentw[c]) * scale);
            total -= shown[c] - now;
            shown[c] = now;
        }
    }
    if (fit && total > room) {
        std::vector<int> least(n, 0);
        long long leasttotal = 0;
        for (int c = 0; c < n; ++c) {
            least[c] = shown[c] > 0 ? std::min(shown[c], leastwidth(c)) : 0;
            leasttotal += givesway(c) ? least[c] : shown[c];
        }
        if (leasttotal > room) {
            // Cutting would not spare the scroll: the texts stay whole, no column wider than
            // half the view.
            for (int c = 0; c < n; ++c)
                if (givesway(c) && shown[c] > 0) shown[c] = std::min(shown[c], std::max(room / 2, least[c]));
        } else {
            for (int order = 0; order <= 2 && total > room; ++order) {
                const auto gives = [&](int c) {
                    return shown[c] > 0 && givesway(c) && givingorder(c) == order;
                };
                // What capping this order's columns at width w gives back.
                const auto gain = [&](int w) {
                    long long g = 0;
                    for (int c = 0; c < n; ++c)
                        if (gives(c)) g += std::max(0, shown[c] - std::max(w, least[c]));
                    return g;
                };
                const long long excess = total - room;
                // The widest cap that gives back enough (0: all of this order to their least).
                int lo = 0, hi = *std::max_element(shown.begin(), shown.end());
                while (lo < hi) {
                    const int mid = (lo + hi + 1) / 2;
                    if (gain(mid) >= excess)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                for (int c = 0; c < n; ++c)
                    if (gives(c)) {
                        const int now = std::min(shown[c], std::max(lo, least[c]));
                        total -= shown[c] - now;
                        shown[c] = now;
                    }
            }
        }
        total = 0;
        for (int c = 0; c < n; ++c)
            total += shown[c];
    }
    if (last >= 0 && room > 0 && total > room)
        shown[last] -= std::min(total - room, std::max(0, shown[last] - contentw[last]));
    for (int c = 0; c < n; ++c) {
        setColumnHidden(c, colwidth(c) == 0);
        if (shown[c] > 0) setColumnWidth(c, std::max(1, shown[c]));
    }
    updateGeometry();
}

void flexgrid::setfitwidth(bool on) {
    fitwidth = on;
    applywidths(false);
}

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
    if (m->heights.empty()) m->heights.assign(m->nrows, -1);
    m->heights[row - 1] = px;
    if (!batch) setRowHeight(row - 1, px);
}

int flexgrid::rowheight(int row) const {
    if (row == 0) return horizontalHeader()->sizeHint().height();
    if (row < 1 || row > m->nrows) return 0;
    if (!m->heights.empty() && m->heights[row - 1] >= 0) return m->heights[row - 1];
    return verticalHeader()->defaultSectionSize();
}

void flexgrid::applyrowheights() {
    if (m->heights.empty()) return;
    const int n = std::min(int(m->heights.size()), m->prows);
    for (int r = 0; r < n; ++r)
        if (m->heights[r] >= 0) setRowHeight(r, m->heights[r]);
}

void flexgrid::setwordwrap(bool on) {
    setWordWrap(on);
}

// ---- colours ------------------------------------------------------------------------------

void flexgrid::applypalette() {
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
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
    mergedirty = true;
    if (!batch) applyspans();
}

bool flexgrid::mergecol(int col) const {
    return col >= 0 && col < cols() && columns[col].merge;
}

void flexgrid::setspan(int row, int col, int rowspan, int colspan) {
    if (row < 1 || !incell(row, col)) return;
    spans.erase(std::remove_if(spans.begin(), spans.end(),
                               [&](const span& s) { return s.row == row && s.col == col; }),
                spans.end());
    if (rowspan > 1 || colspan > 1) spans.push_back({row, col, std::max(rowspan, 1), std::max(colspan, 1)});
    mergedirty = true;
    if (!batch) applyspans();
}

int flexgrid::rowspanat(int row, int col) const {
    if (row < 1 || !incell(row, col) || row > m->prows || col >= m->pcols) return 1;
    return rowSpan(row - 1, col);
}

int flexgrid::colspanat(int row, int col) const {
    if (row < 1 || !incell(row, col) || row > m->prows || col >= m->pcols) return 1;
    return columnSpan(row - 1, col);
}

void flexgrid::clearspans() {
    spans.clear();
    mergedirty = true;
    if (!batch) applyspans();
}

void flexgrid::applyspans() {
    mergedirty = false;
    clearSpans();
    const int nr = std::min(m->nrows, m->prows), nc = std::min(m->ncols, m->pcols);
    for (int c = 0; c < nc; ++c) {
        if (!columns[c].merge) continue;
        int i = 0;
        while (i < nr) {
            const QString t = m->celltext(i, c);
            int j = i + 1;
            if (!t.isEmpty())
                while (j < nr && m->celltext(j, c) == t)
                    ++j;
            if (j - i > 1) setSpan(i, c, j - i, 1);
            i = j;
        }
    }
    for (const span& s : spans) {
        if (s.row > nr || s.col >= nc) continue;
        setSpan(s.row - 1, s.col, std::min(s.rows, nr - s.row + 1), std::min(s.cols, nc - s.col));
    }
}

} // namespace gildfern
