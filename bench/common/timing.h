#pragma once
// Median wall time of repeated runs, and the line every benchmark prints.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace gildfern::bench {

// Milliseconds one call of f takes.
template <class F> double timedms(F&& f) {
    QElapsedTimer e;
    e.start();
    f();
    return e.nsecsElapsed() / 1e6;
}

inline double median(std::vector<double> t) {
    if (t.empty()) return 0;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

template <class F> double medianms(F&& f, int runs = 7) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i)
        t.push_back(timedms(f));
    return median(t);
}

inline void report(const char* what, double ms, double barems) {
    std::printf("%-52s %10.2f ms   bare SQL %10.2f ms   ratio %5.2f\n", what, ms, barems,
                barems > 0 ? ms / barems : 0.0);
    std::fflush(stdout);
}

// Times an operation and its bare counterpart alternately after one untimed warm-up run of
// each, so that neither side gets the cold caches alone, and prints their medians.
template <class A, class B> void compare(const char* what, A&& op, B&& bare, int runs = 9) {
    op();
    bare();
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        a.push_back(timedms(op));
        b.push_back(timedms(bare));
    }
    report(what, median(a), median(b));
}

} // namespace gildfern::bench
