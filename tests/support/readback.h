#pragma once
// Reading written files back the way a person would see them: the text and word boxes of a
// PDF through poppler's tools, the first sheet of an .xlsx file through python3 with openpyxl,
// and a stand-in for the spreadsheet program that records what it was handed.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <vector>

namespace gildfern::testkit {

// The standard output of a program run to its end; empty when it could not run or failed.
QString output(const QString& program, const QStringList& args);

// A word of a PDF with its box, in points from the page's top left corner, and its page (from 0).
struct pdfword {
    QString text;
    double left = 0, right = 0, top = 0;
    int page = 0;
};

// The words of a PDF (pdftotext -bbox), in reading order.
std::vector<pdfword> pdfwords(const QString& pdf);

// The first word with the text, or an empty word.
pdfword firstword(const std::vector<pdfword>& all, const QString& text);

// A run of text of a PDF with the size of its type, in points to a third (pdftohtml -xml).
struct pdfrun {
    QString text;
    double size = 0;
};

// The runs of text of a PDF, in reading order.
std::vector<pdfrun> pdfruns(const QString& pdf);

// Checks a printed PDF against the rows it shows (the texts of each, empty ones left out):
// read back with pdftotext -layout, every row on one line of its own, its texts in order, each
// with a blank (or the line's start) before and after it; and by the words' boxes, every row's
// words on one line and nothing else there, each figure of the columns `figures` (indexes into
// the rows) at least half a character clear of the word before it and ending where the other
// figures of its column end. Rows are looked for in order, each below the one before. Gives what
// is wrong; empty when nothing is.
QString checkprintedrows(const QString& pdf, const std::vector<QStringList>& rows,
                         const std::vector<int>& figures);

// The first sheet of an .xlsx file as tests/platform/readxlsx.py reports it: "cells" by name
// (value, type, size, borders, ...), "merged", "widths", "heights" (by row number), "margins",
// the page's "orientation", "paper", "scale", fit to pages ("fit", "fitwidth", "fitheight") and
// print titles ("titlecols" such as "A:B", "titlerows" such as "2:2"; empty when none).
struct xlsxsheet {
    QJsonObject json;
    QString failure; // empty when the file was read
    QJsonValue operator[](const char* key) const { return json[QLatin1String(key)]; }
    // The entry of one cell, e.g. "B3"; empty for a cell the file does not have.
    QJsonObject cell(const QString& name) const {
        return json[QLatin1String("cells")].toObject()[name].toObject();
    }
};

// Reads the file with python3 and openpyxl. A missing interpreter or module, an unreadable file
// or an empty report is a failure, not a skip.
xlsxsheet readxlsx(const QString& path);

// The number cells ("C5") of a sheet read back whose column is narrower than the figure they
// show: at s points a character of figures takes s/11 of the width unit (the digit width of the
// 11-point default font), so a figure of n characters needs n * s / 11 at least. The figure is
// the value as its number format writes it (thousands grouped when the format groups them, its
// decimals).
QStringList narrowfigures(const xlsxsheet& s);

// The rows of a sheet read back ("3") lower than their lines: a row holds each line of a cell
// at s points in 1.2 * s points at least (the line spacing of a font), a text's line feeds
// counting as lines where it wraps; a row without a height of its own has the default 15
// points. A value merged down several rows has their room and does not count.
QStringList shortrows(const xlsxsheet& s);

// How many number cells of a sheet read back hold a value of at least `least` in size: that a
// fixture's large figures reached the sheet at all.
int figuresatleast(const xlsxsheet& s, double least);

// Stands in for the spreadsheet program while it lives: records every file handed over and
// answers with `answer`. On its end the opener is reset and the recorded files are removed,
// with their folders when nothing else is left in them.
struct recordingopener {
    QStringList opened;
    bool answer = true;
    recordingopener();
    ~recordingopener();
    recordingopener(const recordingopener&) = delete;
    recordingopener& operator=(const recordingopener&) = delete;
};

} // namespace gildfern::testkit
