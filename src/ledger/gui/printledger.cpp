#include "ledger/gui/printledger.h"

#include "ledger/ledgerprint.h"
#include "platform/gui/printout.h"
#include "platform/msgbox.h"

#include <QPrinter>

namespace gildfern::ledger {

bool printledger(std::size_t listed, const rowsreader& rows, const QString& moneyformat, QWidget* parent) {
    if (listed == 0) {
        msgbox::ok(nothingtoprint);
        return false;
    }
    // The dialog comes first: a long list is read only once the user has chosen to print it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(printorientation);
    if (!printout::choose(printer, parent)) return false;
    const std::optional<std::vector<row>> read = rows();
    if (!read) return false;
    if (read->empty()) {
        msgbox::ok(nothingtoprint);
        return false;
    }
    return printout::printon(printer, printdocument(*read, moneyformat));
}

} // namespace gildfern::ledger
