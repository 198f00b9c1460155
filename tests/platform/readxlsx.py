#!/usr/bin/python3
"""Prints a JSON summary of the first sheet of an .xlsx file, for the workbook tests.

Usage: readxlsx.py FILE
"""
import json
import sys

import openpyxl


def colour(c):
    if c is None:
        return None
    if c.type == "rgb":
        return c.rgb
    if c.type == "indexed":
        return "indexed:%d" % c.indexed
    return "%s:%s" % (c.type, c.value)


def side(s):
    return s.style if s is not None else None


def pages(n):
    return 1 if n is None else int(n)


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    ws = book.worksheets[0]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            fill = c.fill
            cells[c.coordinate] = {
                "value": c.value,
                "type": c.data_type,
                "size": c.font.sz,
                "bold": bool(c.font.b),
                "font": c.font.name,
                "halign": c.alignment.horizontal,
                "valign": c.alignment.vertical,
                "wrap": bool(c.alignment.wrap_text),
                "left": side(c.border.left),
                "right": side(c.border.right),
                "top": side(c.border.top),
                "bottom": side(c.border.bottom),
                "fill": colour(fill.fgColor) if fill is not None and fill.fill_type == "solid" else None,
                "numfmt": c.number_format,
            }
    m = ws.page_margins
    summary = {
        "sheet": ws.title,
        "cells": cells,
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
        "heights": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
        "orientation": ws.page_setup.orientation,
        "paper": ws.page_setup.paperSize,
        "scale": ws.page_setup.scale,
        # Fit to pages: whether the sheet is fitted, and to how many pages wide and tall (0: as
        # many as it takes; the file leaves out the default, 1).
        "fit": bool(ws.sheet_properties.pageSetUpPr is not None and ws.sheet_properties.pageSetUpPr.fitToPage),
        "fitwidth": pages(ws.page_setup.fitToWidth),
        "fitheight": pages(ws.page_setup.fitToHeight),
        "margins": {"left": m.left, "right": m.right, "top": m.top, "bottom": m.bottom,
                    "header": m.header, "footer": m.footer},
        "centerh": bool(ws.print_options.horizontalCentered),
        # Print titles: the columns repeated at the left of every page, the rows at the top ("A:B",
        # "2:2"; empty when none).
        "titlecols": (ws.print_title_cols or "").replace("$", ""),
        "titlerows": (ws.print_title_rows or "").replace("$", ""),
    }
    json.dump(summary, sys.stdout, default=str)


if __name__ == "__main__":
    main()
