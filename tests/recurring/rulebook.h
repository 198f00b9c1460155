#pragma once
// A fresh book with a few named sub lists, and short ways to add rules and generated entries.
#include "platform/clock.h"
#include "platform/dates.h"
#include "support/datafolder.h"

#include <gtest/gtest.h>

namespace gildfern::testkit {

struct rulebook : ::testing::Test {
    datafolder data;
    db::connection& book() { return md().jangbuconn; }

    void SetUp() override {
        data.openall();
        book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Living')");
        book().exec("INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Rent'), "
                    "('1b', 'Food'), ('1c', NULL)");
    }
    void TearDown() override { clock::reset(); }

    static QDate d(const char* ymd) { return dates::fromymd(QString::fromLatin1(ymd)); }

    // A rule of an expense (or an income for a code "0x"); end "" means no end date.
    std::int64_t addrule(int autoday, const char* stday, const char* endday = "", const char* code = "1a",
                         const char* amount = "500000", const char* item = "Monthly rent",
                         const QString& memo = QString()) {
        const bool income = code[0] == '0';
        const std::optional<money> a = money::parse(QString::fromLatin1(amount));
        const bool ends = endday[0] != 0;
        book().exec(
            "INSERT INTO myautoin (autoday, Item, suip, jichul, code, InputType, stday, endday, bigo, "
            "regday) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            autoday, QString::fromUtf8(item), income ? a : std::nullopt, income ? std::nullopt : a,
            QString::fromLatin1(code), ends ? 1 : 0, d(stday), ends ? d(endday) : d(stday), memo, d(stday));
        return book().lastid();
    }
    // A generated entry of a rule on a day.
    void made(std::int64_t num, const char* day, const char* code = "1a") {
        book().exec("INSERT INTO myautode (janum, iday, Item, jichul, code) VALUES (?, ?, 'x', ?, ?)", num,
                    d(day), money::fromwhole(1), QString::fromLatin1(code));
    }
    std::int64_t count(const char* table) {
        return book().scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table));
    }
};

} // namespace gildfern::testkit
