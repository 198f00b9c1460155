#pragma once
// Median wall time of repeated runs, and the line every benchmark prints.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace gildfern::bench {

template <class F> double medianms(F&& f, int runs = 7) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer e;
        e.start();
        f();
        t.push_back(e.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

inline void report(const char* what, double ms, double barems) {
    std::printf("%-48s %10.2f ms   bare SQL %10.2f ms   ratio %5.2f\n", what, ms, barems,
                barems > 0 ? ms / barems : 0.0);
    std::fflush(stdout);
}

} // namespace gildfern::bench
