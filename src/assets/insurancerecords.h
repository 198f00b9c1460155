#pragma once
// Insurance policies (insinfo): the four lists' items, load, the required-field checks, add and
// rewrite. The list fields keep the chosen item's text; the three number fields the text typed;
// an empty optional box is stored as Null.
#include "assets/stockrecords.h"
#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace gildfern::assets {

// Items of Combo1..Combo4 (state, type, payment type, class), the first preselected.
const QStringList& insuranceitems(int combo);

struct insurancepolicy {
    std::int64_t idx = 0;
    QString isst, isgubun, napipkind, inskind;
    QDate gday, mday;
    QString insoffice, sangname, jungnum, rname, pname, mannum, napnum, naptotal, name, bigo;
};

std::optional<insurancepolicy> loadinsurance(db::connection& setup, std::int64_t idx);
// Box numbers 1, 2, 8 (Text1, Text2, Text8).
recordcheck checkinsurance(const insurancepolicy& p);
std::int64_t addinsurance(db::connection& setup, const insurancepolicy& p);
bool updateinsurance(db::connection& setup, const insurancepolicy& p);

} // namespace gildfern::assets
