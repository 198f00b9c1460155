#include "platform/sheetfit.h"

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
