#pragma once
// The end of the run: no exit handler may run while a thread of the program still reads, so
// whatever runs on a thread of its own says here how it is stopped, and the end stops and joins
// it all first.
#include <functional>

namespace gildfern::runend {

// `stop` ends the owner's work and joins its threads; it is run on the thread that ends the run.
// The owner (a key of its own choosing) removes it before it goes away: once remove() has
// returned, its stop is not called, and a call of it that another thread had begun has returned.
void add(const void* owner, std::function<void()> stop);
void remove(const void* owner);

// Interrupts every read in the background and runs every stop. forgood: the run is ending, and
// no new work may start from here on (starting() is false); the keys derived for the run's files
// (db::filekeys) are wiped.
void stopall(bool forgood);
bool starting();
// Work may start again: a run begun anew in the same process (the state's reset).
void resume();

} // namespace gildfern::runend
