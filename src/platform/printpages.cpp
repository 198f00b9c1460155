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

    std::vector<printpage> pages(1);
    double y = 0;
    for (const pageline& l : lines) {
        const double h = heightof(l);
        const auto& it = items[l.item];
        if (!pages.back().empty() && y + h > height) {
            printpage next;
            const bool body = it.table >= 0 && !it.heading && std::size_t(it.table) < headings.size();
            // A rule would open the table's part on this page: the rules before it on the page
            // and the row above them come along, so that the page holds a row, when the page
            // before keeps a row of its own.
            std::vector<pageline> carried;
            if (body && it.rule) {
                printpage& before = pages.back();
                const auto inbody = [&](const pageline& p) {
                    const auto& x = items[p.item];
                    return p.line >= 0 && x.table == it.table && !x.heading;
                };
                std::size_t from = before.size();
                while (from > 0 && inbody(before[from - 1]) && items[before[from - 1].item].rule)
                    --from;
                const bool rowabove = from > 0 && inbody(before[from - 1]);
                const bool keepsrow =
                    rowabove &&
                    std::any_of(before.begin(), before.begin() + std::ptrdiff_t(from - 1),
                                [&](const pageline& p) { return inbody(p) && !items[p.item].rule; });
                if (keepsrow) {
                    carried.assign(before.begin() + std::ptrdiff_t(from - 1), before.end());
                    before.resize(from - 1);
                }
            }
            double carriedh = 0;
            for (const pageline& c : carried)
                carriedh += heightof(c);
            y = 0;
            if (body) {
                const auto& head = headings[std::size_t(it.table)];
                double headh = 0;
                for (const pageline& hl : head)
                    headh += heightof(hl);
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
