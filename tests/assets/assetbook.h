/*
 * Test fixture that opens its folder before each test and then hands out the connections held by
 * md(). The row writers and the counter all go through setup(); book() is there for tests that
 * need the other connection.
 */
#pragma once
// A fresh data folder with the settings-and-assets file and the default book open, and small
// writers of asset rows.
#include "app/md.h"
#include "platform/money.h"
#include "support/datafolder.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace gildfern::testkit {

class assetbook : public ::testing::Test {
  protected:
    void SetUp() override { folder.openall(); }
    db::connection& setup() { return md().setupconn; }
    db::connection& book() { return md().jangbuconn; }
    static QDate d(const char* ymd) { return QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate); }
    // A null pointer means no amount, unlike the text "0", so a one-sided row passes nullptr to
    // addtx for its empty side.
    static std::optional<money> m(const char* t) {
        if (!t) return std::nullopt;
        return money::parse(QString::fromLatin1(t));
    }
    // The caller picks `num`; the return value is the connection's lastid(), read straight after
    // the insert because a later insert would change it.
    std::int64_t addbank(const char* name, std::int64_t num, int isuse = 0) {
        setup().exec("INSERT INTO bankinfo (num, isuse, bankname, tongname, Name, accountnum) VALUES (?, ?, "
                     "?, ?, ?, ?)",
                     num, isuse, QStringLiteral("Bank"), QString::fromUtf8(name), QStringLiteral("Kim"),
                     QStringLiteral("001"));
        return setup().lastid();
    }
    std::int64_t addtx(std::int64_t bank, const char* day, const char* in, const char* out,
                       const char* item = "Pay") {
        setup().exec(
            "INSERT INTO banktable (banknum, guraday, Item, inmoney, outmoney) VALUES (?, ?, ?, ?, ?)", bank,
            d(day), QString::fromUtf8(item), m(in), m(out));
        return setup().lastid();
    }
    // A table name cannot be a bound parameter, so it is joined into the SQL; pass a plain table
    // name.
    std::int64_t count(const char* table) {
        return setup().scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table));
    }

    datafolder folder;
};

} // namespace gildfern::testkit
