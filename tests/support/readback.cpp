/*
 * Reads printed PDF and xlsx files back through outside programs, so that tests can judge the
 * finished output. The PDF half turns the text of pdftotext, pdftohtml and pdfinfo into words,
 * runs and lines, and checks printed rows against them. The xlsx half gets a workbook as JSON from
 * a Python script, and the helpers after it look for cells too narrow, rows too low and large
 * figures. recordingopener takes the place of the sheet opener and notes the paths handed to it.
 */
#include "support/readback.h"

#include "platform/sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace gildfern::testkit {

// Gives an empty string when the program cannot start or exits with an error, so callers see no
// words or runs. The wait has no time limit.
QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<pdfword> pdfwords(const QString& pdf) {
    std::vector<pdfword> all;
    // One pattern matches both page starts and words, so a single pass in document order can tell
    // which page a word is on.
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    int page = -1;
    for (auto m = re.globalMatch(
             output(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
         m.hasNext();) {
        const auto hit = m.next();
        // A page start fills none of the groups, while a word has at least its xMin.
        if (hit.captured(4).isEmpty() && hit.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        all.push_back({hit.captured(4), hit.captured(1).toDouble(), hit.captured(3).toDouble(),
                       hit.captured(2).toDouble(), std::max(page, 0)});
    }
    return all;
}

// Gives a default pdfword when no word matches exactly.
pdfword firstword(const std::vector<pdfword>& all, const QString& text) {
    for (const pdfword& w : all)
        if (w.text == text) return w;
    return {};
}

std::vector<pdfrun> pdfruns(const QString& pdf) {
    // pdftohtml gives sizes in whole numbers of its own pixels, at most three to a point: read at
    // that zoom, a size is known to a third of a point.
    const QString xml = output(QStringLiteral("pdftohtml"),
                               {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-zoom"),
                                QStringLiteral("3"), QStringLiteral("-stdout"), pdf});
    // Its pixels to a point: the first page's width over the width pdfinfo gives in points.
    double scale = 0;
    static const QRegularExpression page(R"re(<page [^>]*width="([\d.]+)")re");
    static const QRegularExpression points(R"re(Page size:\s+([\d.]+) x)re");
    const auto pagewidth = page.match(xml);
    const auto pointwidth = points.match(output(QStringLiteral("pdfinfo"), {pdf}));
    if (pagewidth.hasMatch() && pointwidth.hasMatch() && pointwidth.captured(1).toDouble() > 0)
        scale = pagewidth.captured(1).toDouble() / pointwidth.captured(1).toDouble();
    // Without both widths no size can be turned into points. With them, a page 1785 pixels wide
    // and 595 points wide gives a scale of 3, and a font size of 36 becomes 12 points.
    if (scale <= 0) return {};
    std::map<QString, double> sizes;
    static const QRegularExpression fontsize(R"re(<fontspec id="([^"]+)" size="(-?[\d.]+)")re");
    for (auto m = fontsize.globalMatch(xml); m.hasNext();) {
        const auto hit = m.next();
        sizes[hit.captured(1)] = hit.captured(2).toDouble() / scale;
    }
    static const QRegularExpression run(R"re(<text [^>]*font="([^"]+)"[^>]*>(.*)</text>)re");
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    std::vector<pdfrun> all;
    for (auto m = run.globalMatch(xml); m.hasNext();) {
        const auto hit = m.next();
        QString text = hit.captured(2).remove(tag);
        // &amp; has to come last: the text "&lt;" is written "&amp;lt;", and replacing &amp; first
        // would turn it into "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&#34;"), QLatin1String("\""))
            .replace(QLatin1String("&#39;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        // A run whose font has no fontspec gets size 0.
        all.push_back({text, sizes.count(hit.captured(1)) ? sizes[hit.captured(1)] : 0});
    }
    return all;
}

namespace {

// The -layout half of checkprintedrows.
QString checklayout(const QString& layout, const std::vector<QStringList>& rows) {
    const QStringList lines = layout.split(u'\n');
    // The search goes on below the line last matched, so rows must appear in the order given and
    // no line can serve two rows.
    qsizetype from = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        bool found = false;
        for (qsizetype l = from; l < lines.size() && !found; ++l) {
            const QString& line = lines[l];
            qsizetype at = 0;
            bool all = true;
            for (const QString& t : rows[r]) {
                // Empty cells leave no trace on the line and are skipped.
                if (t.isEmpty()) continue;
                qsizetype hit = -1;
                // A hit inside a longer word does not count. Looking for "12" in "112 12", the hit
                // at 1 follows a digit and is passed over; the one at 4 has a blank before it and
                // the line's end after it.
                for (qsizetype i = line.indexOf(t, at); i >= 0; i = line.indexOf(t, i + 1)) {
                    const qsizetype end = i + t.size();
                    if ((i == 0 || line[i - 1] == u' ') && (end == line.size() || line[end] == u' ')) {
                        hit = i;
                        break;
                    }
                }
                all = hit >= 0;
                if (!all) break;
                at = hit + t.size();
            }
            if (all) {
                found = true;
                from = l + 1;
            }
        }
        if (!found)
            return QStringLiteral("row %1 (%2) is not on one line, its texts a blank apart")
                .arg(r)
                .arg(rows[r].join(u'|'));
    }
    return {};
}

} // namespace

// Three checks run in turn, and the first failure is returned as text: each row on one line of the
// layout text, each row equal to one line of word boxes, and the right edges of each figure column
// in one place. An empty result means that all held.
QString checkprintedrows(const QString& pdf, const std::vector<QStringList>& rows,
                         const std::vector<int>& figures) {
    const QString layout = checklayout(
        output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}), rows);
    if (!layout.isEmpty()) return layout;

    // The words' boxes, in lines: words in reading order on the same height.
    std::vector<std::vector<pdfword>> lines;
    for (const pdfword& w : pdfwords(pdf)) {
        // Tops are compared with the word before, within half a point.
        if (lines.empty() || std::abs(lines.back().back().top - w.top) > 0.5) lines.emplace_back();
        lines.back().push_back(w);
    }
    std::map<int, std::vector<double>> ends; // figure column -> right edges of its figures
    std::size_t from = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QStringList want;
        std::map<int, qsizetype> figureword; // column -> index of its word in `want`
        for (int c = 0; c < rows[r].size(); ++c) {
            const QStringList words = rows[r][c].split(u' ', Qt::SkipEmptyParts);
            // Only a figure that is a single word is measured. The row "Green tea", "1,200" gives
            // three wanted words, and column 1 is found at index 2.
            if (std::find(figures.begin(), figures.end(), c) != figures.end() && words.size() == 1)
                figureword[c] = want.size();
            want << words;
        }
        bool found = false;
        for (std::size_t l = from; l < lines.size() && !found; ++l) {
            QStringList got;
            for (const pdfword& w : lines[l])
                got << w.text;
            // Stricter than the layout check: the line may hold no other words.
            if (got != want) continue;
            found = true;
            from = l + 1;
            for (const auto& [c, i] : figureword) {
                const pdfword& w = lines[l][std::size_t(i)];
                // The average character width of the figure sets the smallest gap: "1,200" printed
                // 25 points wide has 5 points a character, so the word before must end at least
                // 2.5 points to its left.
                const double character = (w.right - w.left) / double(w.text.size());
                if (i > 0 && w.left - lines[l][std::size_t(i - 1)].right < character / 2)
                    return QStringLiteral("row %1: %2 touches the word before it").arg(r).arg(w.text);
                ends[c].push_back(w.right);
            }
        }
        if (!found)
            return QStringLiteral("row %1 (%2) is not one line of its own").arg(r).arg(rows[r].join(u'|'));
    }
    // Edges are compared over all rows, so one figure more than half a point off fails its column.
    for (const auto& [c, at] : ends)
        if (*std::max_element(at.begin(), at.end()) - *std::min_element(at.begin(), at.end()) > 0.5)
            return QStringLiteral("the figures of column %1 do not end in one place").arg(c);
    return {};
}

// Never throws on a bad file: failure says what went wrong and is left unset when the JSON was
// read and holds something.
xlsxsheet readxlsx(const QString& path) {
    xlsxsheet s;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(GILDFERN_SOURCE_DIR "/tests/platform/readxlsx.py"), path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        s.failure = QStringLiteral("readxlsx.py failed (needs /usr/bin/python3 with openpyxl): ") +
                    p.errorString() + QStringLiteral("\n") + QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    QJsonParseError err;
    s.json = QJsonDocument::fromJson(p.readAllStandardOutput(), &err).object();
    if (err.error != QJsonParseError::NoError)
        s.failure = QStringLiteral("readxlsx.py wrote no readable JSON: ") + err.errorString();
    else if (s.json.isEmpty())
        s.failure = QStringLiteral("readxlsx.py reported nothing");
    return s;
}

// Estimates how many characters each number takes as displayed and returns the cells whose column
// has less room. Text and empty cells are ignored.
QStringList narrowfigures(const xlsxsheet& s) {
    QStringList narrow;
    const QJsonObject cells = s["cells"].toObject(), widths = s["widths"].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        if (c["type"].toString() != QLatin1String("n") || !c["value"].isDouble()) continue;
        const QString format = c["numfmt"].toString();
        const qsizetype point = format.indexOf(u'.');
        int decimals = 0;
        // Counts the zeros right after the point: "#,##0.00" gives 2, a format without a point 0.
        while (point >= 0 && point + 1 + decimals < format.size() && format[point + 1 + decimals] == u'0')
            ++decimals;
        const double v = c["value"].toDouble();
        qsizetype chars = QString::number(std::abs(v), 'f', decimals).size() + (v < 0 ? 1 : 0);
        // Adds the thousands separators: -1234567.5 with two decimals has 10 characters and a
        // sign, and its 7 whole digits add (7 - 1) / 3 = 2 commas, 13 in all.
        if (format.contains(u',')) chars += (QString::number(std::floor(std::abs(v)), 'f', 0).size() - 1) / 3;
        const QString column = it.key().left(it.key().indexOf(QRegularExpression(QStringLiteral("\\d"))));
        // 8.43 is Excel's usual width for a column that sets none.
        const double width = widths.contains(column) ? widths[column].toDouble() : 8.43;
        // Width is counted in characters of an 11 point font, so 13 characters at 22 points need a
        // width of 26.
        if (width < double(chars) * c["size"].toDouble() / 11) narrow << it.key();
    }
    return narrow;
}

// Works out the height each row needs from its tallest cell and returns the numbers of the rows
// set lower, in ascending order.
QStringList shortrows(const xlsxsheet& s) {
    const QRegularExpression name(QStringLiteral("^([A-Z]+)(\\d+)$"));
    std::set<QString> spread; // top left cells of merges down rows
    for (const QJsonValue m : s["merged"].toArray()) {
        const QStringList ends = m.toString().split(u':');
        const auto a = name.match(ends.front()), b = name.match(ends.back());
        if (a.hasMatch() && b.hasMatch() && b.captured(2).toInt() > a.captured(2).toInt())
            spread.insert(ends.front());
    }
    std::map<int, double> need;
    const QJsonObject cells = s["cells"].toObject(), heights = s["heights"].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        const QJsonValue v = c["value"];
        // A merge down several rows has their joint height, so its text says nothing about the
        // first row alone.
        if (v.isNull() || v.isUndefined() || spread.count(it.key())) continue;
        const auto at = name.match(it.key());
        if (!at.hasMatch()) continue;
        // Line breaks count only in wrapped text; lines that wrapping itself would add are not
        // estimated.
        const int lines = c["wrap"].toBool() && v.isString() ? int(v.toString().count(u'\n')) + 1 : 1;
        const int row = at.captured(2).toInt();
        // Two lines at 10 points need 1.2 * 10 * 2 = 24 points.
        need[row] = std::max(need[row], 1.2 * c["size"].toDouble() * lines);
    }
    QStringList low;
    for (const auto& [row, points] : need) {
        const QJsonValue h = heights[QString::number(row)];
        // A row without a height of its own is taken as 15 points, Excel's usual default.
        if ((h.isDouble() ? h.toDouble() : 15.0) < points) low << QString::number(row);
    }
    return low;
}

// Compares sizes without sign. Cells that hold no number read as 0, so least should be above 0 to
// leave them out.
int figuresatleast(const xlsxsheet& s, double least) {
    int n = 0;
    for (const QJsonValue c : s["cells"].toObject())
        n += std::abs(c.toObject()["value"].toDouble()) >= least;
    return n;
}

// The opener keeps a pointer to this object and reads answer at each call, so a test can change
// the reply between openings.
recordingopener::recordingopener() {
    sheet::setopener([this](const QString& path) {
        opened << path;
        return answer;
    });
}

recordingopener::~recordingopener() {
    // The opener is cleared first, since it must not outlive the object it points to.
    sheet::setopener({});
    for (const QString& f : opened) {
        QFile::remove(f);
        QDir().rmdir(QFileInfo(f).path()); // only when nothing else is left in it
    }
}

} // namespace gildfern::testkit
