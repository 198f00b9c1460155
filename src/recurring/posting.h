#pragma once
// The posting of the due list: each listed entry becomes one generated entry (myautode) and one
// ledger item (nayegtable) with the same values, the amount being the rule's stored amount.
#include "recurring/duelist.h"

namespace gildfern::recurring {

// Posts every entry in one transaction: a failure anywhere leaves nothing written, and an entry
// whose month already holds a generated entry of its rule is skipped, so a retry posts each
// month once. Returns the number of entries posted. Throws db::error on a failure.
int postdue(db::connection& book, const std::vector<listentry>& entries);

} // namespace gildfern::recurring
