#include "platform/cellnames.h"

#include <algorithm>
#include <stdexcept>

namespace gildfern {

QString cellcol(int nowcol) {
    if (nowcol < 1) throw std::out_of_range("cell column below 1");
    // Bijective base 26: there is no zero digit, "Z" is 26 and "AA" follows it.
    QString letters;
    for (long long c = nowcol; c > 0; c = (c - 1) / 26)
        letters += QChar(u'A' + static_cast<char16_t>((c - 1) % 26));
    std::reverse(letters.begin(), letters.end());
    return letters;
}

QString makecell(int nowcol, int nowrow) {
    if (nowrow < 1) throw std::out_of_range("cell row below 1");
    return cellcol(nowcol) + QString::number(nowrow);
}

QString cellrange(int c1, int r1, int c2, int r2) {
    return makecell(c1, r1) + u':' + makecell(c2, r2);
}

} // namespace gildfern
