#pragma once
// The figures of the chart window: income and expense of the open book by month of a year or by
// day of a month, one series per named group or per named sub list of one group. Each build reads
// its sums with one grouped statement; the views turn a build into what the chart draws.
#include "platform/db.h"
#include "platform/money.h"
#include "search/codelists.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace gildfern::search {

enum class chartperiod { months, days };

// One build: its series (in the order of the series list after "View all") and their sums.
struct chartbuild {
    chartperiod period = chartperiod::months;
    int year = 0;
    int month = 0;      // the month of a build by day
    bool groups = true; // all groups; else the sub lists of one group
    std::vector<namedcode> series;
    std::vector<std::vector<money>> values; // values[s][r]: series s, row r (month or day - 1)

    int rows() const; // 12, or the days of the month
};

// The series of the income group "0" and of its sub lists sum income, all others expense.
// A group's series takes every item whose code begins with the group's character; a sub list's
// series the items of exactly its code.
chartbuild biggraph(db::connection& book, int year);
chartbuild smallgraph(db::connection& book, int year, const QString& group);
chartbuild daybiggraph(db::connection& book, int year, int month);
chartbuild daysmallgraph(db::connection& book, int year, int month, const QString& group);

// The days of a month (28 to 31).
int daysin(int year, int month);

// The chart types of the type list.
enum class chartfamily { line, bar, area, step, combination, pie };
struct graphtype {
    QString text;  // "2D Line Chart"
    int charttype; // the type number the list stands for
    chartfamily family;
    bool threed; // drawn as its flat counterpart
};
const std::vector<graphtype>& graphtypes(); // 11, in list order

// What the chart shows.
struct chartview {
    QString title;
    QStringList rowlabels;
    struct series {
        QString label;
        std::vector<money> values; // one per row
        QColor colour;             // its code's, the same in every view (chartcolours)
    };
    std::vector<series> series;
};

// The view of a build: position 0 every series, position p (1..) series p alone. By month the
// rows read "1  Mon".."12  Mon" and the titles "<year> Analyze Sub List" (all) or
// "Analyze <year> <series entry>" (one); by day the rows read 1..N and the title is
// "Analyze <year> <month>" either way.
chartview viewof(const chartbuild& b, int position);

// The series list of a build: "View all", then each series as "(code) name".
QStringList seriesentries(const chartbuild& b);

} // namespace gildfern::search
