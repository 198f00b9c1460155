#pragma once
// The items handed over with F5 that were still held when the session ended: kept in the data
// folder, in a file only this user may read, and given back at the next start.
#include "ledger/pendingsave.h"

#include <QString>
#include <vector>

namespace gildfern::ledger::keptitems {

// The file in the data folder.
QString file(const QString& datafolder);

// Writes the items into the file (mode 0600, on the disk before it takes the file's name), in
// place of what it held; no items remove it. False when they could not be written.
bool keep(const QString& datafolder, const std::vector<handed>& items);

// The items the file holds, the file removed; none when there is none (or it is no regular file
// this run wrote: a damaged one is left where it is).
std::vector<handed> take(const QString& datafolder);

} // namespace gildfern::ledger::keptitems
