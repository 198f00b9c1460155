/*
 * Checks that column and row numbers counted from 1 become spreadsheet cell names and ranges, and
 * that numbers below 1 throw instead of giving a name.
 */
#include "platform/cellnames.h"

#include <gtest/gtest.h>

#include <stdexcept>

using gildfern::cellrange;
using gildfern::makecell;

TEST(cellnames, names) {
    struct nc {
        int col, row;
        const char* name;
    };
    // Letters count without a zero, so names grow after 26 and after 26 + 26*26 = 702; 53 is 2*26
    // + 1, hence BA.
    const nc cases[] = {
        {1, 1, "A1"},
        {26, 9, "Z9"},
        {27, 10, "AA10"},
        {52, 99, "AZ99"},
        {53, 100, "BA100"},
        {130, 5, "DZ5"},
        {131, 1, "EA1"},
        {1, 1000, "A1000"},
        {7, 10000, "G10000"},
        {7, 10001, "G10001"},
        {702, 3, "ZZ3"},
        {703, 3, "AAA3"},
        {16384, 1048576, "XFD1048576"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makecell(c.col, c.row), QString::fromLatin1(c.name)) << c.col << "," << c.row;
}

TEST(cellnames, range) {
    EXPECT_EQ(cellrange(1, 1, 7, 1), "A1:G1");
    EXPECT_EQ(cellrange(1, 3, 130, 20001), "A3:DZ20001");
}

TEST(cellnames, below_one_throws) {
    EXPECT_THROW(makecell(0, 1), std::out_of_range);
    EXPECT_THROW(makecell(1, 0), std::out_of_range);
    EXPECT_THROW(makecell(-5, 3), std::out_of_range);
    // The first corner is valid, so only the last one's column can cause the throw.
    EXPECT_THROW(cellrange(1, 1, 0, 1), std::out_of_range);
    gildfern::firstcell(); // nothing to prepare; a call must stay harmless
}
