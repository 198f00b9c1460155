// Writes the workbook model as an .xlsx file with libxlsxwriter.
#include "platform/sheet.h"

#include "platform/db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <sys/statvfs.h>
#include <xlsxwriter.h>

namespace gildfern::sheet {

namespace {

// The library tells a full disk only as a failed file operation: the room left where it writes
// (the workbook's folder, and the temporary folder of its parts) tells it apart.
bool noroom(const QString& folder) {
    // A folder that cannot be queried counts as having room, so the caller then keeps the
    // library's own message.
    struct statvfs v {};
    if (::statvfs(QFile::encodeName(folder).constData(), &v) != 0) return false;
    // The bytes open to an ordinary user, against 1 MiB, reckoned in 64 bits so that large disks
    // do not overflow: 200 free blocks of 4096 are 819,200 bytes and count as full, 256 blocks are
    // exactly 1,048,576 and do not.
    return std::uint64_t(v.f_bavail) * v.f_frsize < std::uint64_t(1) << 20;
}

} // namespace

// Carries one save: save() makes it around an open library workbook and calls writesheet for each
// sheet in turn. It owns neither the model nor the file, so both must outlive it.
class writer {
  public:
    // One empty slot per style of the workbook, indexed by style id and filled by formatof on
    // first use. Styles must not be added while a writer exists, or their ids would lie past the
    // end.
    writer(const workbook& b, lxw_workbook* f) : book(b), file(f), formats(b.styles.size(), nullptr) {}

    bool writesheet(const worksheet& ws, QString* error);

  private:
    lxw_format* formatof(std::uint32_t id);
    bool check(lxw_error e, const QString& what, QString* error);

    const workbook& book;
    lxw_workbook* file;
    // One file format per look: cells that look alike share it.
    std::vector<lxw_format*> formats;
};

namespace {

// An index without a colour falls back to black. The mask drops the alpha byte of QRgb, which the
// library's colours do not have: 0xFFFF0000 becomes 0xFF0000.
lxw_color_t rgbof(int colorindex) {
    const QRgb c = legacycolor(colorindex).value_or(0) & 0xFFFFFF;
    return c == 0 ? lxw_color_t(LXW_COLOR_BLACK) : c; // 0 means "no colour" to the library
}

std::uint8_t lineof(line l) {
    switch (l) {
    case line::none:
        return LXW_BORDER_NONE;
    case line::hair:
        return LXW_BORDER_HAIR;
    case line::thin:
        return LXW_BORDER_THIN;
    case line::medium:
        return LXW_BORDER_MEDIUM;
    case line::thick:
        return LXW_BORDER_THICK;
    case line::dashed:
        return LXW_BORDER_DASHED;
    case line::dotted:
        return LXW_BORDER_DOTTED;
    case line::doubled:
        return LXW_BORDER_DOUBLE;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so that a
    // compiler can warn when a new line style is not handled.
    return LXW_BORDER_NONE;
}

} // namespace

// Makes the file's format for a style once and returns the same pointer for later cells. Only what
// differs from a plain style is set; the rest stays at the library's defaults. The library's
// workbook owns the format, so it is never freed here.
lxw_format* writer::formatof(std::uint32_t id) {
    if (id == 0) return nullptr; // the plain default look needs no format
    if (formats[id]) return formats[id];
    const style& s = book.styleof(id);
    lxw_format* f = workbook_add_format(file);
    const style plain;
    if (s.fontsize != plain.fontsize) format_set_font_size(f, s.fontsize);
    if (s.bold) format_set_bold(f);
    if (s.fontname != plain.fontname) format_set_font_name(f, s.fontname.toUtf8().constData());
    if (s.fontcolor) format_set_font_color(f, rgbof(s.fontcolor));
    switch (s.horizontal) {
    case halign::general:
        break;
    case halign::left:
        format_set_align(f, LXW_ALIGN_LEFT);
        break;
    case halign::center:
        format_set_align(f, LXW_ALIGN_CENTER);
        break;
    case halign::right:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    }
    // The library keeps horizontal and vertical alignment apart, so this second format_set_align
    // does not undo the first.
    switch (s.vertical) {
    case valign::bottom:
        break;
    case valign::center:
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        break;
    case valign::top:
        format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
        break;
    }
    if (s.wrap) format_set_text_wrap(f);
    if (s.left != line::none) format_set_left(f, lineof(s.left));
    if (s.right != line::none) format_set_right(f, lineof(s.right));
    if (s.top != line::none) format_set_top(f, lineof(s.top));
    if (s.bottom != line::none) format_set_bottom(f, lineof(s.bottom));
    // The file keeps one line for both diagonals.
    const bool down = s.diagonaldown != line::none, up = s.diagonalup != line::none;
    if (down || up) {
        format_set_diag_type(f, down && up ? LXW_DIAGONAL_BORDER_UP_DOWN
                                : down     ? LXW_DIAGONAL_BORDER_DOWN
                                           : LXW_DIAGONAL_BORDER_UP);
        // With both diagonals set, the downward one decides the line: down thin and up hair are
        // both drawn thin.
        format_set_diag_border(f, lineof(down ? s.diagonaldown : s.diagonalup));
    }
    if (s.fill) {
        // A solid pattern shows the background colour as the cell's fill.
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgbof(s.fill));
    }
    if (!s.numberformat.isEmpty()) format_set_num_format(f, s.numberformat.toUtf8().constData());
    formats[id] = f;
    return f;
}

bool writer::check(lxw_error e, const QString& what, QString* error) {
    if (e == LXW_NO_ERROR) return true;
    if (error) *error = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(e)));
    return false;
}

// Writes one sheet in a fixed order: name, columns, rows, merges, cells, page setup. The first
// call the library refuses ends it with false and the reason in error; the caller must then drop
// the whole library workbook, as the sheet is left half filled.
bool writer::writesheet(const worksheet& ws, QString* error) {
    const QByteArray name = ws.name().toUtf8();
    // Checked first because adding a sheet under a bad or repeated name returns only null, without
    // the reason.
    if (!check(workbook_validate_sheet_name(file, name.constData()),
               QStringLiteral("Sheet name \"%1\"").arg(ws.name()), error))
        return false;
    lxw_worksheet* sh = workbook_add_worksheet(file, name.constData());
    if (!sh) {
        if (error) *error = QStringLiteral("The sheet \"%1\" could not be added.").arg(ws.name());
        return false;
    }

    // Columns carry the sheet's look too, so that empty cells show it.
    const std::map<int, double> widths = ws.writtenwidths();
    // The map is ordered, so its last key is the rightmost column with a width. Cells can lie
    // further right, hence the loop after it.
    int lastcol = widths.empty() ? 0 : widths.rbegin()->first;
    for (const auto& [k, c] : ws.cells_)
        lastcol = std::max(lastcol, int(k & 0xFFFFFFFFu));
    lxw_format* sheetlook = formatof(ws.defaultid);
    for (int c = 1; c <= lastcol; ++c) {
        const auto w = widths.find(c);
        // The library sets width and look in one call, so a column with only a look is given the
        // default width along with it.
        if (w == widths.end() && !sheetlook) continue;
        if (!check(worksheet_set_column(sh, lxw_col_t(c - 1), lxw_col_t(c - 1),
                                        w == widths.end() ? defaultcolumnwidth : w->second, sheetlook),
                   QStringLiteral("Column %1").arg(c), error))
            return false;
    }
    for (const auto& [r, h] : ws.writtenheights())
        if (!check(worksheet_set_row(sh, lxw_row_t(r - 1), h, nullptr), QStringLiteral("Row %1").arg(r),
                   error))
            return false;

    // Merges first: the library fills a merged range with blanks, the cells below then carry
    // their own values and looks.
    for (const area& m : ws.merges_) {
        auto it = ws.cells_.find(worksheet::keyof(m.row1, m.col1));
        // The merged range takes the look of its top left cell, or the sheet's when that cell does
        // not exist. The library refuses a merge of a single cell, so an area must span at least
        // two.
        lxw_format* look = formatof(it == ws.cells_.end() ? ws.defaultid : it->second.styleid);
        if (!check(worksheet_merge_range(sh, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1),
                                         lxw_row_t(m.row2 - 1), lxw_col_t(m.col2 - 1), "", look),
                   QStringLiteral("Merging %1").arg(m.row1), error))
            return false;
    }

    for (const auto& [k, c] : ws.cells_) {
        // A key holds the row in its upper 32 bits and the column in its lower 32, both counted
        // from 1, while the library counts from 0: row 5, column 3 becomes 4 and 2.
        const auto row = lxw_row_t((k >> 32) - 1);
        const auto col = lxw_col_t((k & 0xFFFFFFFFu) - 1);
        lxw_format* look = formatof(c.styleid);
        lxw_error e = LXW_NO_ERROR;
        // A title is cut to the same widths that were set on the columns above. Money is stored as
        // a scaled integer and divided back to its amount. An empty cell is written only when it
        // has a look to show.
        if (const QString* s = std::get_if<QString>(&c.v))
            e = worksheet_write_string(sh, row, col,
                                       (c.title ? ws.writtentitle(k, *s, widths) : *s).toUtf8().constData(),
                                       look); // never a formula
        else if (const double* d = std::get_if<double>(&c.v))
            e = worksheet_write_number(sh, row, col, *d, look);
        else if (const money* m = std::get_if<money>(&c.v))
            e = worksheet_write_number(sh, row, col, double(m->raw()) / double(money::scale), look);
        else if (look)
            e = worksheet_write_blank(sh, row, col, look);
        if (!check(e, QStringLiteral("Cell row %1, column %2").arg(row + 1).arg(col + 1), error))
            return false;
    }

    const pagesetup p = ws.writtenpage();
    if (p.orient) {
        if (*p.orient == pagesetup::orientation::landscape)
            worksheet_set_landscape(sh);
        else
            worksheet_set_portrait(sh);
    }
    if (p.papersize > 0) worksheet_set_paper(sh, std::uint8_t(p.papersize));
    // A negative margin leaves the library's default in place, so setting only the left one
    // changes nothing else.
    if (p.leftmargin || p.rightmargin || p.topmargin || p.bottommargin)
        worksheet_set_margins(sh, p.leftmargin.value_or(-1), p.rightmargin.value_or(-1),
                              p.topmargin.value_or(-1), p.bottommargin.value_or(-1));
    // The header and footer margins travel with the (empty) header and footer texts.
    if (p.headermargin) {
        lxw_header_footer_options o{};
        o.margin = *p.headermargin;
        if (!check(worksheet_set_header_opt(sh, "", &o), QStringLiteral("Header margin"), error))
            return false;
    }
    if (p.footermargin) {
        lxw_header_footer_options o{};
        o.margin = *p.footermargin;
        if (!check(worksheet_set_footer_opt(sh, "", &o), QStringLiteral("Footer margin"), error))
            return false;
    }
    // The order matters: the library lets the later of scale and fit-to-pages win, so a sheet with
    // both is fitted to the width.
    if (p.zoom > 0) worksheet_set_print_scale(sh, std::uint16_t(p.zoom));
    if (p.fitwidth) worksheet_fit_to_pages(sh, 1, 0); // one page wide, as many tall as it takes
    if (p.centerhorizontally) worksheet_center_horizontally(sh);
    // Both ends are included and move from counting at 1 to counting at 0: {1, 3} becomes 0 to 2,
    // columns A to C.
    if (p.titlecolumns && !check(worksheet_repeat_columns(sh, lxw_col_t(p.titlecolumns->first - 1),
                                                          lxw_col_t(p.titlecolumns->second - 1)),
                                 QStringLiteral("Print title columns"), error))
        return false;
    if (p.titlerows && !check(worksheet_repeat_rows(sh, lxw_row_t(p.titlerows->first - 1),
                                                    lxw_row_t(p.titlerows->second - 1)),
                              QStringLiteral("Print title rows"), error))
        return false;
    return true;
}

// Builds the whole file in the library's memory, then writes it in one go on closing. A failure
// the model already recorded ends the save before the library is started.
bool workbook::save(const QString& path, QString* error) const {
    if (!failure_.isEmpty()) {
        if (error) *error = failure_;
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    // All zero leaves the library's constant memory mode off. The merges need that: their blanks
    // are overwritten by cells written later, which that mode does not allow.
    lxw_workbook_options options{};
    lxw_workbook* file = workbook_new_opt(name.constData(), &options);
    if (!file) {
        if (error) *error = QStringLiteral("The workbook %1 could not be started.").arg(path);
        return false;
    }
    bool ok = true;
    {
        // The block ends the writer, and with it its format pointers, before the file that owns
        // those formats is released.
        writer w(*this, file);
        for (const auto& s : sheets)
            if (!(ok = w.writesheet(*s, error))) break;
    }
    if (!ok) {
        // Releases without writing; workbook_close would put the half-built workbook on disk.
        lxw_workbook_free(file); // nothing was written to the path yet
        return false;
    }
    // Frees the library's workbook even when it fails, so file must not be used or freed after
    // this.
    const lxw_error closed = workbook_close(file);
    if (closed != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("The workbook %1 could not be written: %2")
                         .arg(path, noroom(QFileInfo(path).absolutePath()) || noroom(QDir::tempPath())
                                        ? QString::fromUtf8(db::diskfull)
                                        : QString::fromUtf8(lxw_strerror(closed)));
        return false;
    }
    return true;
}

} // namespace gildfern::sheet
