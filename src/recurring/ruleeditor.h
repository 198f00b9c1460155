#pragma once
// The rule editor of the rule window: its checks, in their fixed order, and the writing of a
// new or rewritten rule.
#include "recurring/duerule.h"

namespace gildfern::recurring {

// The header format of the editor's code list (the groups, or the sub lists of a prefix).
extern const QString codeformat; // "^Code |<Sub List ..."

// The boxes a failed check gives the focus to; none keeps the focus where it is.
enum class rulebox { item, income, expense, code, none };

struct ruleinput {
    QString item, income, expense, code; // the boxes' texts as typed
    int autoday = 1;                     // 1..31
    QDate stday, endday;
    bool noend = true; // "No End Date" ticked
    QString memo;
};

struct rulecheck {
    bool ok = false;
    QString message;
    rulebox focus = rulebox::none;
    // A passed check: the code in the stored spelling of its sub list and the one amount.
    QString code;
    std::optional<money> suip, jichul;
};

// The checks of a save in order: item, one amount, code length and content, the code naming a
// sub list of the book, the amount on the side of the code's kind, the amount being a number
// (a lone sign passes while typing only), and with an end date the end after the start.
rulecheck checkrule(db::connection& book, const ruleinput& in);

// Writes a checked rule: a new row when editnum is 0, else the rule editnum rewritten in place.
// Returns the rule's key, or 0 when the rule to rewrite is gone.
std::int64_t saverule(db::connection& book, const ruleinput& in, const rulecheck& checked, const QDate& today,
                      std::int64_t editnum);

// The rule of a key as stored (whatever its code), or nothing.
std::optional<rule> loadrule(db::connection& book, std::int64_t num);

} // namespace gildfern::recurring
