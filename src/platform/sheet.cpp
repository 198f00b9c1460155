/*
 * Builds a workbook's model in memory: values, looks, merges, column widths and row heights.
 * Values reach a cell through put(), looks through a range's restyle(), and both make the cell on
 * first use with entry(). A cell holds no look of its own but an id into the workbook's list of
 * looks, so a change of look copies the old one, alters the copy and interns it. A call that
 * cannot be done throws nothing: it leaves its reason with the workbook, which keeps the first.
 * Ranges and sheets hold plain pointers to their owners, so the workbook must outlive them.
 */
#include "platform/sheet.h"

#include "platform/cellnames.h"
#include "platform/sheettyped.h"

#include <array>
#include <unordered_map>

namespace gildfern::sheet {

const QString cutmark = QStringLiteral(" [cut]");

namespace {

// The limits of the file format itself, not of this program.
constexpr int maxrows = 1048576;
constexpr int maxcols = 16384;

// The spreadsheet program's default palette, indexes 1..56.
constexpr std::array<QRgb, 56> palette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Narrower than QChar::isDigit(), which also takes digits of other scripts; readcell() reckons
// each digit as its distance from '0'.
bool asciidigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// "A1" -> (row, col); false for anything else.
bool readcell(const QString& name, int& row, int& col) {
    // Letters count in base 26 with A as 1, so "AB12" gives column 1 * 26 + 2 = 28 and row 12. The
    // last column, "XFD", gives 24 * 676 + 6 * 26 + 4 = 16384.
    qsizetype i = 0;
    long long c = 0;
    while (i < name.size() && name[i].isLetter() && name[i].unicode() < 128) {
        c = c * 26 + (name[i].toUpper().unicode() - u'A' + 1);
        // Tested at each letter, and the row likewise at each digit, so a very long name is
        // refused before the number can overflow.
        if (c > maxcols) return false;
        ++i;
    }
    // Letters alone or digits alone name no cell; an empty name ends here too.
    if (i == 0 || i == name.size()) return false;
    long long r = 0;
    for (qsizetype j = i; j < name.size(); ++j) {
        if (!asciidigit(name[j])) return false;
        r = r * 10 + (name[j].unicode() - u'0');
        if (r > maxrows) return false;
    }
    if (r < 1) return false;
    row = int(r);
    col = int(c);
    return true;
}

QString linekey(line l) {
    return QString::number(int(l));
}

} // namespace

// The index counts from 1 and the array from 0: 15 reads palette[14], 0xC0C0C0. The entries carry
// no alpha, so their top byte is zero.
std::optional<QRgb> legacycolor(int index) {
    if (index < 1 || index > int(palette.size())) return std::nullopt;
    return palette[index - 1];
}

// Two looks count as one when their keys match, so a field added to style must be added here as
// well, or intern() would merge looks that differ only in it. 17 digits tell any two font sizes
// apart. The six lines stand without separators because each is one digit, 0 to 7. The number
// format goes in last, so a percent sign in it is not taken for a place marker.
QString style::key() const {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8%9%10%11%12%13|%14|%15")
        .arg(QString::number(fontsize, 'g', 17), bold ? QStringLiteral("b") : QString(), fontname,
             QString::number(fontcolor), QString::number(int(horizontal)), QString::number(int(vertical)),
             wrap ? QStringLiteral("w") : QString(), linekey(left), linekey(top))
        .arg(linekey(bottom), linekey(right), linekey(diagonaldown), linekey(diagonalup),
             QString::number(fill), numberformat);
}

// ---- range ----

template <class F> range& range::restyle(F change) {
    // A range from a bad name or a cell outside the sheet stops here; its failure was recorded
    // when it was made.
    if (!valid) return *this;
    workbook& wb = *ws->book;
    // Cells of one look at the same place in the range end with the same new look.
    std::unordered_map<std::uint64_t, std::uint32_t> done;
    // The four outer edge bits (1, 2, 4, 8) fill the low four bits of the key: look 3 in the top
    // left corner (1 | 2) gives 3 * 16 + 3 = 51. A block of 1000 rows by 3 columns in one look has
    // nine places, so the change and the interning run nine times, not 3000.
    auto apply = [&](std::uint32_t id, unsigned place) {
        const std::uint64_t k = (std::uint64_t(id) << 4) | place;
        if (auto it = done.find(k); it != done.end()) return it->second;
        // Must be a copy: intern() may add to the list of looks and move it, which would leave a
        // reference dangling.
        style s = wb.styleof(id);
        change(s, place);
        const std::uint32_t n = wb.intern(s);
        done.emplace(k, n);
        return n;
    };
    // The default look changes for cells made later, and the cells already there are changed one
    // by one, so no empty cell is made. Place 0 means that no cell lies on an outer edge.
    if (all) {
        ws->defaultid = apply(ws->defaultid, 0);
        for (auto& [k, c] : ws->cells_)
            c.styleid = apply(c.styleid, 0);
        return *this;
    }
    for (int r = box.row1; r <= box.row2; ++r)
        for (int c = box.col1; c <= box.col2; ++c) {
            const unsigned place = (c == box.col1 ? edge::left : 0) | (c == box.col2 ? edge::right : 0) |
                                   (r == box.row1 ? edge::top : 0) | (r == box.row2 ? edge::bottom : 0);
            // Makes the cell when it is not there yet, so an empty cell in the range gets the look
            // too.
            auto& e = ws->entry(r, c);
            e.styleid = apply(e.styleid, place);
        }
    return *this;
}

range& range::setfontsize(double points) {
    if (points < 1 || points > 409) {
        ws->book->fail(QStringLiteral("Font size %1 is not possible.").arg(points));
        return *this;
    }
    return restyle([&](style& s, unsigned) { s.fontsize = points; });
}
range& range::setbold(bool on) {
    return restyle([&](style& s, unsigned) { s.bold = on; });
}
range& range::setfontname(const QString& name) {
    return restyle([&](style& s, unsigned) { s.fontname = name; });
}
range& range::setfontcolor(int colorindex) {
    // An index outside 1..56 is stored as 0, automatic, so a look holds no index without a colour.
    return restyle([&](style& s, unsigned) { s.fontcolor = legacycolor(colorindex) ? colorindex : 0; });
}
range& range::sethalign(halign a) {
    return restyle([&](style& s, unsigned) { s.horizontal = a; });
}
range& range::setvalign(valign a) {
    return restyle([&](style& s, unsigned) { s.vertical = a; });
}
range& range::setwrap(bool on) {
    return restyle([&](style& s, unsigned) { s.wrap = on; });
}
range& range::setinterior(int colorindex) {
    return restyle([&](style& s, unsigned) { s.fill = legacycolor(colorindex) ? colorindex : 0; });
}
range& range::setnumberformat(const QString& format) {
    return restyle([&](style& s, unsigned) { s.numberformat = format; });
}

// Passing line::none takes the given edges away. With edge::outline (15) on A1:B1, A1 has place 1
// | 2 | 4 = 7: left, top and bottom are set, but its right side asks for insidevertical (16),
// which 15 lacks, and keeps its line.
range& range::setborders(unsigned edges, line l) {
    return restyle([&](style& s, unsigned place) {
        // An outer edge applies where the cell lies on that side of the range; an inside line
        // applies to both cells that share it.
        if (edges & ((place & edge::left) ? edge::left : edge::insidevertical)) s.left = l;
        if (edges & ((place & edge::right) ? edge::right : edge::insidevertical)) s.right = l;
        if (edges & ((place & edge::top) ? edge::top : edge::insidehorizontal)) s.top = l;
        if (edges & ((place & edge::bottom) ? edge::bottom : edge::insidehorizontal)) s.bottom = l;
        if (edges & edge::diagonaldown) s.diagonaldown = l;
        if (edges & edge::diagonalup) s.diagonalup = l;
    });
}

range& range::merge() {
    if (!valid) return *this;
    if (all) {
        ws->book->fail(QStringLiteral("All cells of a sheet cannot be merged."));
        return *this;
    }
    if (box.row1 == box.row2 && box.col1 == box.col2) return *this;
    auto& merges = ws->merges_;
    // Older merges that share a cell with this one are dissolved, so the merged areas of a sheet
    // never overlap. Two areas overlap when each begins no later than the other ends, in rows and
    // in columns.
    std::erase_if(merges, [&](const area& m) {
        return m.row1 <= box.row2 && box.row1 <= m.row2 && m.col1 <= box.col2 && box.col1 <= m.col2;
    });
    // The value and its marks are taken out before the loop below clears every cell, the top left
    // one included. The outer loop's condition ends the search once the inner one has found a
    // value.
    value first;
    bool firstcut = false, firsttitle = false;
    for (int r = box.row1; r <= box.row2 && std::holds_alternative<std::monostate>(first); ++r)
        for (int c = box.col1; c <= box.col2; ++c) {
            auto it = ws->cells_.find(worksheet::keyof(r, c));
            if (it != ws->cells_.end() && !std::holds_alternative<std::monostate>(it->second.v)) {
                first = it->second.v;
                firstcut = it->second.cut;
                firsttitle = it->second.title;
                break;
            }
        }
    const std::uint32_t look = ws->entry(box.row1, box.col1).styleid;
    for (int r = box.row1; r <= box.row2; ++r)
        for (int c = box.col1; c <= box.col2; ++c) {
            auto& e = ws->entry(r, c);
            e.v = std::monostate();
            e.styleid = look;
            e.cut = false;
            e.title = false;
            // The whole mark is not carried over as cut and title are, so keepwhole() has to be
            // called after the merge.
            e.whole = false;
        }
    ws->entry(box.row1, box.col1).v = first;
    ws->entry(box.row1, box.col1).cut = firstcut;
    ws->entry(box.row1, box.col1).title = firsttitle;
    merges.push_back(box);
    return *this;
}

range& range::setcolumnwidth(double chars) {
    if (!valid) return *this;
    if (all || chars < 0 || chars > 255) {
        ws->book->fail(QStringLiteral("Column width %1 is not possible here.").arg(chars));
        return *this;
    }
    for (int c = box.col1; c <= box.col2; ++c)
        ws->widths[c] = chars;
    return *this;
}

range& range::setrowheight(double points) {
    if (!valid) return *this;
    if (all || points < 0 || points > 409) {
        ws->book->fail(QStringLiteral("Row height %1 is not possible here.").arg(points));
        return *this;
    }
    for (int r = box.row1; r <= box.row2; ++r)
        ws->heights[r] = points;
    return *this;
}

// ---- worksheet ----

bool worksheet::checkcell(int row, int col) {
    if (row >= 1 && row <= maxrows && col >= 1 && col <= maxcols) return true;
    book->fail(QStringLiteral("Cell row %1, column %2 lies outside the sheet.").arg(row).arg(col));
    return false;
}

// A new cell starts with the sheet's default look, which is how a look set on allcells() reaches
// cells written later. The reference stays good as other cells are added, since a map does not
// move its entries.
worksheet::cellentry& worksheet::entry(int row, int col) {
    auto [it, added] = cells_.try_emplace(keyof(row, col));
    if (added) it->second.styleid = defaultid;
    return it->second;
}

range worksheet::cell(int row, int col) {
    const bool ok = checkcell(row, col);
    return range(this, area{row, col, row, col}, false, ok);
}

// Blanks around the name are dropped and the corners may come in any order: rows and columns are
// swapped separately, so "C1:A3" becomes A1:C3. One cell, "B7", is both corners.
range worksheet::cells(const QString& name) {
    const QStringList ends = name.trimmed().split(u':');
    area a;
    bool ok = ends.size() <= 2 && readcell(ends.front(), a.row1, a.col1);
    if (ok && ends.size() == 2)
        ok = readcell(ends.back(), a.row2, a.col2);
    else if (ok) {
        a.row2 = a.row1;
        a.col2 = a.col1;
    }
    if (!ok) {
        book->fail(QStringLiteral("\"%1\" is not a range of the sheet.").arg(name));
        return range(this, a, false, false);
    }
    if (a.row1 > a.row2) std::swap(a.row1, a.row2);
    if (a.col1 > a.col2) std::swap(a.col1, a.col2);
    return range(this, a, false, true);
}

range worksheet::allcells() {
    return range(this, area{1, 1, maxrows, maxcols}, true, true);
}

// Clears the cell's marks with each new value, so settitle() and keepwhole() must set theirs after
// it. The look stays as it was.
void worksheet::put(int row, int col, value v) {
    if (!checkcell(row, col)) return;
    auto& e = entry(row, col);
    e.cut = false;
    e.title = false;
    e.whole = false;
    if (QString* s = std::get_if<QString>(&v)) {
        s->remove(QChar(u'\0'));
        if (s->size() > celltextmax) {
            // 32767 less the six characters of the mark keeps 32761. When the last of these is the
            // first half of a surrogate pair, 32760 are kept.
            qsizetype keep = celltextmax - cutmark.size();
            if (s->at(keep - 1).isHighSurrogate()) --keep; // a character is not split in two
            s->truncate(keep);
            s->append(cutmark);
            e.cut = true;
        }
    }
    // A line feed in a text makes the cell wrap, as typing one into the spreadsheet does.
    if (const QString* s = std::get_if<QString>(&v);
        s && s->contains(u'\n') && !book->styleof(e.styleid).wrap) {
        style st = book->styleof(e.styleid);
        st.wrap = true;
        e.styleid = book->intern(st);
    }
    e.v = std::move(v);
}

void worksheet::settext(int row, int col, const QString& text) {
    // Only one apostrophe is taken off: "''a" is stored as "'a".
    put(row, col, text.startsWith(u'\'') ? text.mid(1) : text);
}

void worksheet::settitle(int row, int col, const QString& text) {
    settext(row, col, text);
    if (checkcell(row, col)) entry(row, col).title = true;
}

void worksheet::keepwhole(int row, int col) {
    if (checkcell(row, col)) entry(row, col).whole = true;
}

void worksheet::setvalue(int row, int col, const QString& typed) {
    if (typed.startsWith(u'\'')) return settext(row, col, typed);
    putnumber(row, col, typed, readnumber(typed));
}

void worksheet::setamount(int row, int col, const QString& shown) {
    if (shown.startsWith(u'\'')) return settext(row, col, shown);
    putnumber(row, col, shown, readamount(shown));
}

// The number goes in first and its format after it. put() says nothing back about a cell outside
// the sheet, so checkcell() is asked again before entry() would make one there.
void worksheet::putnumber(int row, int col, const QString& typed, const std::optional<typednumber>& number) {
    if (!number) return put(row, col, typed);
    put(row, col, number->number);
    if (number->format.isEmpty() || !checkcell(row, col)) return;
    auto& e = entry(row, col);
    if (!book->styleof(e.styleid).numberformat.isEmpty()) return; // a format set before stays
    style st = book->styleof(e.styleid);
    st.numberformat = number->format;
    e.styleid = book->intern(st);
}

void worksheet::setvalue(int row, int col, double number) {
    put(row, col, number);
}
void worksheet::setvalue(int row, int col, money amount) {
    put(row, col, amount);
}

QStringList worksheet::cutcells() const {
    QStringList out;
    // The key holds the row in its high half and the column in its low half, so C5 is handed over
    // as 3, then 5. The map's order lists the cells row by row.
    for (const auto& [k, c] : cells_)
        if (c.cut) out << makecell(int(k & 0xFFFFFFFFu), int(k >> 32));
    return out;
}

value worksheet::valueat(int row, int col) const {
    // Looks the cell up without entry(), so reading adds no cell to the sheet.
    auto it = cells_.find(keyof(row, col));
    return it == cells_.end() ? value() : it->second.v;
}

style worksheet::styleat(int row, int col) const {
    auto it = cells_.find(keyof(row, col));
    return book->styleof(it == cells_.end() ? defaultid : it->second.styleid);
}

const style& worksheet::defaultstyle() const {
    // A reference into the list of looks, good only until a new look is interned.
    return book->styleof(defaultid);
}

std::optional<double> worksheet::columnwidth(int col) const {
    auto it = widths.find(col);
    return it == widths.end() ? std::nullopt : std::optional<double>(it->second);
}

// ---- workbook ----

workbook::workbook(QString title) : title_(std::move(title)) {
    // Must come first: it gives the plain look id 0, which a new sheet's default id relies on.
    intern(style());
    sheets.push_back(std::unique_ptr<worksheet>(new worksheet(this, QStringLiteral("Sheet1"))));
}

workbook::~workbook() = default;

worksheet& workbook::addsheet(const QString& name) {
    // Each sheet is allocated on its own, so references and ranges to it stay good as the list
    // grows. The constructor is private, which rules out std::make_unique.
    sheets.push_back(std::unique_ptr<worksheet>(new worksheet(this, name)));
    return *sheets.back();
}

// Looks are only added, never removed or changed in place, so an id held by a cell keeps its
// meaning.
std::uint32_t workbook::intern(const style& s) {
    const QString k = s.key();
    if (auto it = styleids.constFind(k); it != styleids.constEnd()) return *it;
    styles.push_back(s);
    const auto id = std::uint32_t(styles.size() - 1);
    styleids.insert(k, id);
    return id;
}

QStringList workbook::cutcells() const {
    QStringList out;
    for (std::size_t i = 0; i < sheets.size(); ++i)
        for (const QString& c : sheets[i]->cutcells())
            out << (i == 0 ? c : sheets[i]->name() + u'!' + c);
    return out;
}

void workbook::fail(const QString& why) {
    // The first reason is kept because later failures may only follow from it; an empty text would
    // count as no failure.
    if (failure_.isEmpty()) failure_ = why;
}

} // namespace gildfern::sheet
