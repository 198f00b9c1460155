#pragma once
// What a grid column is fitted to without asking every row: the count of its texts of each
// length and the first texts (in row order) of each length, at most cellsource::fitsample of them.
#include "platform/cellsource.h"

#include <algorithm>
#include <vector>

namespace gildfern::ledger {

struct fitcolumn {
    std::vector<int> count;
    std::vector<std::vector<cellsource::sampled>> firsts;

    // Counts a text of length len on grid row grow and keeps it when it is among the first of its
    // length; maketext() makes it only then. Until sorted, the firsts of each length are a heap
    // with the latest row on top.
    template <class F> void offer(int len, int grow, F&& maketext) {
        if (len >= int(count.size())) {
            count.resize(std::size_t(len) + 1, 0);
            firsts.resize(std::size_t(len) + 1);
        }
        ++count[std::size_t(len)];
        if (len == 0) return;
        std::vector<cellsource::sampled>& v = firsts[std::size_t(len)];
        if (v.size() < std::size_t(cellsource::fitsample)) {
            v.push_back({grow, maketext()});
            std::push_heap(v.begin(), v.end(), later);
        } else if (grow < v.front().row) {
            std::pop_heap(v.begin(), v.end(), later);
            v.back() = {grow, maketext()};
            std::push_heap(v.begin(), v.end(), later);
        }
    }
    // The firsts of each length in row order.
    void sort() {
        for (std::vector<cellsource::sampled>& v : firsts)
            std::sort(v.begin(), v.end(), later);
    }
    static bool later(const cellsource::sampled& a, const cellsource::sampled& b) { return a.row < b.row; }
};

} // namespace gildfern::ledger
