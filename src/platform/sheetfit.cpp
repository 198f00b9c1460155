#include "platform/sheetfit.h"
#include "platform/textcut.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace gildfern::sheet {

QString shownnumber(double v, const QString& format) {
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return QString::number(v, 'g', 15);
    const qsizetype point = format.indexOf(u'.');
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < format.size() && (format[i] == u'0' || format[i] == u'#'); ++i)
            ++decimals;
    QString digits = QString::number(std::fabs(v), 'f', decimals);
    // A value that rounds to zero shows no sign.
    const bool negative =
        v < 0 && std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (format.contains(u',')) {
        qsizetype end = digits.indexOf(u'.');
        if (end < 0) end = digits.size();
        for (qsizetype at = end - 3; at > 0; at -= 3)
            digits.insert(at, u',');
    }
    return negative ? u'-' + digits : digits;
}

double figurewidth(const QString& shown, double fontsize) {
    // The unit is the digit width of the workbook's 11-point default font, so a digit at s
    // points takes s/11 of it; a tenth more covers the rounding of small fonts to whole pixels
    // (separators are narrower than digits and are counted as digits), and one unit the cell's
    // inner margins.
    return double(shown.size()) * fontsize / 11.0 * 1.1 + 1;
}

namespace {

double charunits(char32_t c) {
    const bool wide =
        (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
    if (wide) return 2;
    if (c == U'M' || c == U'W' || c == U'm' || c == U'w' || c == U'@' || c == U'%') return 1.5;
    return 1;
}

} // namespace

double textwidth(const QString& text, double fontsize) {
    double units = 0;
    for (const char32_t c : text.toUcs4())
        units += charunits(c);
    return units * fontsize / 11.0 * 1.1 + 1;
}

QString fittedtitle(const QString& title, double width, double fontsize) {
    if (textwidth(title, fontsize) <= width) return title;
    static const QString cut = QStringLiteral("\u2026");
    // Counted in characters, not in UTF-16 units: a character is never split.
    const QList<uint> chars = title.toUcs4();
    const auto text = [&](qsizetype k) {
        QString kept = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), k);
        while (kept.endsWith(u' '))
            kept.chop(1);
        return kept + cut;
    };
    // At its least a title keeps its first twelve columns, as a name does: six Hangul syllables.
    const qsizetype keep = title.left(textcut::charsin(title, textcut::keepchars)).toUcs4().size();
    qsizetype n = chars.size() - 1;
    while (n > keep && textwidth(text(n), fontsize) > width)
        --n;
    return text(n);
}

double linesheight(int lines, double fontsize) {
    // A line of the 11-point default font takes the default height; other sizes in proportion,
    // rounded up to whole pixels (three quarters of a point) so that no line loses its foot.
    const double exact = double(std::max(lines, 1)) * fontsize * defaultrowheight / 11.0;
    return std::ceil(exact / 0.75 - 1e-9) * 0.75;
}

double columnpoints(double chars) {
    // Rounded up to whole pixels: a fit reckoned a hair too wide errs towards the larger print.
    return std::ceil(std::max(chars, 0.0) * 7 + 5) * 0.75;
}

double paperwidth(int papersize, bool landscape) {
    // Width and height in inches of the papers a sheet may ask for by number.
    struct paper {
        int number;
        double width, height;
    };
    static constexpr paper papers[] = {
        {1, 8.5, 11},
        {2, 8.5, 11},
        {3, 11, 17},
        {4, 17, 11},
        {5, 8.5, 14},
        {6, 5.5, 8.5},
        {7, 7.25, 10.5},
        {8, 297 / 25.4, 420 / 25.4},
        {9, 210 / 25.4, 297 / 25.4},
        {10, 210 / 25.4, 297 / 25.4},
        {11, 148 / 25.4, 210 / 25.4},
        {12, 257 / 25.4, 364 / 25.4},
        {13, 182 / 25.4, 257 / 25.4},
    };
    paper p = papers[8]; // A4
    for (const paper& q : papers)
        if (q.number == papersize) p = q;
    return (landscape ? p.height : p.width) * 72;
}

int fitscale(const std::vector<double>& columns, int papersize, bool landscape, double leftmargin,
             double rightmargin) {
    double need = 0;
    for (double w : columns)
        need += columnpoints(w);
    const double room = paperwidth(papersize, landscape) - (leftmargin + rightmargin) * 72;
    if (need <= 0) return 100;
    if (room <= 0) return 0;
    return std::min(100, int(std::floor(100 * room / need + 1e-9)));
}

} // namespace gildfern::sheet
