#pragma once
// Hooks the pre-registered items into the opening of an account book: sets the due check
// (md().isautodue) and the due list window (md().showautofrmsave) that md().autocheck runs.
namespace gildfern {

// A failure inside the due check is shown in a message and counts as nothing due, so the
// program goes on with the book open.
void installrecurring();

} // namespace gildfern
