#include "platform/printpages.h"

#include <algorithm>

namespace gildfern {

namespace {

// Every printed line of the document in order, pictures as line -1.
std::vector<pageline> alllines(const printdoc& doc, const printplan& plan) {
    std::vector<pageline> out;
    const auto& items = doc.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].picture.isNull()) {
            out.push_back({i, -1});
            continue;
        }
        const int n = i < plan.lines.size() ? int(plan.lines[i].size()) : 0;
        for (int k = 0; k < n; ++k)
            out.push_back({i, k});
    }
    return out;
}

} // namespace

double printheight(const printdoc& doc, const printplan& plan, double lineheight,
                   const std::function<double(const QImage&)>& pictureheight) {
    double h = 0;
    for (const pageline& l : alllines(doc, plan))
        h += l.line < 0 ? pictureheight(doc.items()[l.item].picture) : lineheight;
    return h;
}

std::vector<printpage> paginate(const printdoc& doc, const printplan& plan, double height, double lineheight,
                                const std::function<double(const QImage&)>& pictureheight) {
    const auto& items = doc.items();
    const std::vector<pageline> lines = alllines(doc, plan);
    const auto heightof = [&](const pageline& l) {
        return l.line < 0 ? pictureheight(items[l.item].picture) : lineheight;
    };
    // The heading lines of each table, in order.
    std::vector<std::vector<pageline>> headings(doc.tables().size());
    for (const pageline& l : lines) {
        const auto& it = items[l.item];
        if (it.heading && it.table >= 0 && std::size_t(it.table) < headings.size())
            headings[std::size_t(it.table)].push_back(l);
    }

    const auto inbody = [&](const pageline& p, int table) {
        const auto& x = items[p.item];
        return p.line >= 0 && x.table == table && !x.heading;
    };
    const auto isrow = [&](const pageline& p) { return !items[p.item].rule; };
    const auto isfree = [&](const pageline& p) { return isrow(p) && !items[p.item].total; };
    // The rows of its table from each line to the table's end, itself included.
    std::vector<int> rowsfrom(lines.size(), 0);
    for (std::size_t k = lines.size(); k-- > 0;) {
        const auto& it = items[lines[k].item];
        if (lines[k].line < 0 || it.table < 0 || it.heading) continue;
        const bool same = k + 1 < lines.size() && inbody(lines[k + 1], it.table);
        rowsfrom[k] = (same ? rowsfrom[k + 1] : 0) + (it.rule ? 0 : 1);
    }

    std::vector<printpage> pages(1);
    double y = 0;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const pageline& l = lines[at];
        const double h = heightof(l);
        const auto& it = items[l.item];
        if (!pages.back().empty() && y + h > height) {
            printpage next;
            const bool body = it.table >= 0 && !it.heading && std::size_t(it.table) < headings.size();
            // The table's part on the next page starts with a row of its own, not with a rule or a
            // total, and holds two rows or more: the lines above that it needs come along (a
            // total takes the rows up to one that is not, the last row the one above it), when
            // the page before keeps a row of its own.
            std::vector<pageline> carried;
            if (body) {
                printpage& before = pages.back();
                const int need = rowsfrom[at] < 2 ? 2 - rowsfrom[at] : 0;
                std::size_t from = before.size();
                int rows = 0;
                const auto first = [&]() -> const pageline& {
                    return from < before.size() ? before[from] : l;
                };
                const auto keepsrow = [&] {
                    return std::any_of(before.begin(), before.begin() + std::ptrdiff_t(from),
                                       [&](const pageline& p) { return inbody(p, it.table) && isrow(p); });
                };
                const auto back = [&](const std::function<bool()>& more) {
                    while (more() && from > 0 && inbody(before[from - 1], it.table)) {
                        --from;
                        if (isrow(before[from])) ++rows;
                    }
                };
                // First what a rule or total needs; then the row that keeps the last one company,
                // where the page before still keeps a row.
                back([&] { return !isfree(first()); });
                if (isfree(first()) && keepsrow()) {
                    std::size_t least = from;
                    back([&] { return !isfree(first()) || rows < need; });
                    if (!isfree(first()) || !keepsrow()) from = least;
                    carried.assign(before.begin() + std::ptrdiff_t(from), before.end());
                }
            }
            double carriedh = 0;
            for (const pageline& c : carried)
                carriedh += heightof(c);
            double headh = 0;
            if (body)
                for (const pageline& hl : headings[std::size_t(it.table)])
                    headh += heightof(hl);
            // What is carried must hold on the next page, with the heading where that fits.
            if (carriedh + h > height) {
                carried.clear();
                carriedh = 0;
            }
            if (!carried.empty()) pages.back().resize(pages.back().size() - carried.size());
            y = 0;
            if (body) {
                const auto& head = headings[std::size_t(it.table)];
                if (!head.empty() && headh + carriedh + h <= height) {
                    next = head;
                    y = headh;
                }
            }
            next.insert(next.end(), carried.begin(), carried.end());
            y += carriedh;
            pages.push_back(std::move(next));
        }
        pages.back().push_back(l);
        y += h;
    }
    if (pages.size() == 1 && pages.front().empty()) pages.clear();
    return pages;
}

} // namespace gildfern
