#pragma once
// The settings of the whole process, made once as the program starts.

namespace gildfern {

// Made first thing in main(), before SQLite sets itself up and before any thread allocates; test
// and bench programs make them too, so that they run as the program does.
void processsettings();

} // namespace gildfern
