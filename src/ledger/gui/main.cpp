/*
 * Gives the main window its name, title and starting size; activation does nothing.
 */
#include "ledger/gui/main.h"

namespace gildfern {

main::main() {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Gildfern"));
    resize(1000, 700);
}

void main::activation() {}

} // namespace gildfern
