#include "search/chartcolours.h"

#include "search/codelists.h"

namespace gildfern::search {

namespace {

// Twelve hues 30 degrees apart, each in three tones. Index i takes hue step 5i mod 12 (5 and 12
// share no factor, so the twelve indices of a tone use each hue once and neighbours are 150
// degrees apart) and tone i / 12: the first twelve strong, the next dark, the last light.
constexpr int hues = 12;
struct tone {
    int saturation, value; // 0..255
};
constexpr tone tones[] = {{230, 225}, {235, 140}, {120, 245}};
static_assert(hues * int(std::size(tones)) == chartcolourcount);

} // namespace

QColor chartcolour(int index) {
    const int i = ((index % chartcolourcount) + chartcolourcount) % chartcolourcount;
    const int hue = (210 + (i * 5 % hues) * (360 / hues)) % 360; // the first is blue
    const tone& t = tones[i / hues];
    return QColor::fromHsv(hue, t.saturation, t.value).toRgb();
}

QColor seriescolour(const QString& code) {
    const qsizetype at = code.isEmpty() ? -1 : codealphabet.indexOf(code.back().toLower());
    return chartcolour(at < 0 ? 0 : int(at));
}

} // namespace gildfern::search
