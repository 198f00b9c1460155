#include "ledger/gui/printledger.h"

#include "ledger/ledgerprint.h"
#include "platform/gui/printout.h"
#include "platform/msgbox.h"

namespace gildfern::ledger {

bool printledger(const std::vector<row>& rows, const QString& moneyformat, QWidget* parent) {
    if (rows.empty()) {
        msgbox::ok(nothingtoprint);
        return false;
    }
    return printout::print(printdocument(rows, moneyformat), parent);
}

} // namespace gildfern::ledger
