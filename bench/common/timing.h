#pragma once
// Median wall time of repeated runs, and the line every benchmark prints.
#include <QElapsedTimer>
#include <algorithm>
#include <array>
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

// Medians of the runs of each operation, timed in turn after one untimed warm-up run of each,
// so that none of them gets the cold caches alone.
template <class... F> std::array<double, sizeof...(F)> alternatemedians(int runs, F&&... f) {
    (f(), ...);
    std::array<std::vector<double>, sizeof...(F)> t;
    for (int i = 0; i < runs; ++i) {
        std::size_t k = 0;
        (t[k++].push_back(timedms(f)), ...);
    }
    std::array<double, sizeof...(F)> m{};
    for (std::size_t k = 0; k < m.size(); ++k)
        m[k] = median(t[k]);
    return m;
}

// Times an operation and its bare counterpart and prints their medians.
template <class A, class B> void compare(const char* what, A&& op, B&& bare, int runs = 9) {
    const auto m = alternatemedians(runs, op, bare);
    report(what, m[0], m[1]);
}

// The same, with a third line below: the floor, the plain read of the operation's rows that
// no fill can go below, and the operation's ratio to it.
template <class A, class B, class C>
void comparefloor(const char* what, A&& op, B&& bare, C&& floor, int runs = 9) {
    const auto m = alternatemedians(runs, op, bare, floor);
    report(what, m[0], m[1]);
    std::printf("  %-50s %10.2f ms   ratio to it %5.2f\n", "plain ordered read of the rows (floor)", m[2],
                m[2] > 0 ? m[0] / m[2] : 0.0);
    std::fflush(stdout);
}

} // namespace gildfern::bench
