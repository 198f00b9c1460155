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

// A word of a PDF with its box, in points from the page's top left corner.
struct pdfword {
    QString text;
    double left = 0, right = 0, top = 0;
};

// The words of a PDF (pdftotext -bbox), in reading order.
std::vector<pdfword> pdfwords(const QString& pdf);

// The first word with the text, or an empty word.
pdfword firstword(const std::vector<pdfword>& all, const QString& text);

// The first sheet of an .xlsx file as tests/platform/readxlsx.py reports it: "cells" by name
// (value, type, size, borders, ...), "merged", "widths", "margins".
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
