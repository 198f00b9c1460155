#include "platform/colfit.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/flexparts.h"

#include <QFontMetrics>
#include <QStyle>

// How the grid cuts a prose column's texts to its width: never two different texts reading the
// same (textcut), over every text kept in the grid, or over the rows in view of a cell source,
// which makes no text of the rows it does not show.

namespace gildfern {

namespace {

int keptchars(const int* keep) {
    return keep && *keep > 0 ? *keep : flexgrid::keepchars;
}

// The text cut to the room as textcut cuts it, every number it shows whole: where keeping a
// number whole takes more than the room, the words around it give the room, down to the text's
// least (which the column's least holds).
QString numbercut(const QString& text, const textcut::apart& a, int room, const textcut::widthof& width,
                  int keep) {
    const auto at = [&](double r) {
        return colfit::keepnumbers(text, textcut::cut(text, a, r, width, keep));
    };
    QString out = at(room);
    if (width(out) <= room) return out;
    int lo = 0, hi = room - 1;
    QString best = at(0);
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const QString s = at(mid);
        if (width(s) <= room) {
            best = s;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace

bool flexgrid::cutsapart(int col) const {
    if (col < 0 || col >= int(contentw.size()) || !givesway(col) || dated[col] || numbers[col]) return false;
    const int* keep = keepof(col);
    return !(keep && *keep == keepwhole);
}

int flexgrid::measureaparts(int col) {
    if (!cutsapart(col) || m->source || m->nrows == 0 || wordWrap()) return 0;
    std::vector<QString> texts;
    texts.reserve(size_t(m->nrows));
    for (int r = 0; r < m->nrows; ++r)
        texts.push_back(m->celltext(r, col));
    const int keep = keptchars(keepof(col));
    aparts[size_t(col)] = textcut::aparts(texts, keep);
    QFont boldfont = font();
    boldfont.setBold(true);
    const QFontMetrics plain = fontMetrics(), bold(boldfont);
    // A text keeps more than its first characters only where another shares them, or where an
    // address leaves out its start: those few are measured.
    int need = 0;
    for (int r = 0; r < m->nrows; ++r) {
        const QString& t = texts[size_t(r)];
        if (textcut::columns(t) <= keep) continue;
        const textcut::apart a = aparts[size_t(col)].value(t);
        if (a.same < keep && a.lead == 0) continue;
        if (colfit::isnumber(t)) continue;
        const flexmodel::cellattr* at = m->findattr(r, col);
        const bool isbold = at && at->bold;
        need = std::max(need, textwidth(colfit::keepnumbers(t, textcut::least(t, a, keep)), isbold,
                                        isbold ? bold : plain));
    }
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    return need > 0 ? need + margin : 0;
}

QString flexgrid::viewcut(int row, int col, const QString& text, const QFontMetrics& fm, int room) const {
    // The rows in view, as the view shows them now.
    const int first = std::min(std::max(rowAt(0), 0), row);
    int last = rowAt(viewport()->height() - 1);
    if (last < 0) last = m->prows - 1;
    last = std::max(last, row);
    if (int(viewaparts.size()) <= col) viewaparts.resize(size_t(col) + 1);
    inview& v = viewaparts[size_t(col)];
    if (v.first != first || v.last != last || v.room != room || v.measure != measures) {
        v.first = first;
        v.last = last;
        v.room = room;
        v.measure = measures;
        v.shown.clear();
        std::vector<QString> texts;
        for (int r = first; r <= last && r < m->nrows; ++r)
            texts.push_back(m->celltext(r, col));
        const int keep = keptchars(keepof(col));
        const auto width = [&fm](const QString& t) { return double(fm.horizontalAdvance(t)); };
        const QHash<QString, textcut::apart> kept = textcut::aparts(texts, keep);
        // Each at its cut, or, where its least is wider than the column (whose least could not
        // be measured on texts a long list does not make), at the word where it differs.
        QHash<QString, int> readers;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            const QString& t = it.key();
            QString s = width(t) <= room || colfit::isnumber(t) ? t : numbercut(t, *it, room, width, keep);
            if (width(s) > room) s = colfit::keepnumbers(t, textcut::narrow(t, *it, room, width));
            v.shown.insert(t, s);
            ++readers[s];
        }
        // Two that still read the same are cut at their ends: the room holds no more.
        for (auto it = v.shown.begin(); it != v.shown.end(); ++it)
            if (readers.value(*it) > 1 || width(*it) > room)
                *it = fm.elidedText(it.key(), Qt::ElideRight, room);
    }
    return v.shown.value(text);
}

QString flexgrid::shown(int row, int col, const QString& text, const QFontMetrics& fm, int room) const {
    if (fm.horizontalAdvance(text) <= room) return text;
    QString out;
    if (cutsapart(col) && !colfit::isnumber(text)) {
        if (m->source) {
            out = viewcut(row, col, text, fm, room);
        } else if (col < int(aparts.size())) {
            if (const auto a = aparts[size_t(col)].constFind(text); a != aparts[size_t(col)].cend())
                out = numbercut(
                    text, *a, room, [&fm](const QString& t) { return double(fm.horizontalAdvance(t)); },
                    keptchars(keepof(col)));
        }
    }
    // A column held narrower than its least (no fitting) cuts at its end what it cannot hold.
    if (out.isEmpty() || fm.horizontalAdvance(out) > room) out = fm.elidedText(text, Qt::ElideRight, room);
    return out;
}

} // namespace gildfern
