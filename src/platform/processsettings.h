#pragma once
// The settings of the whole process, made once as the program starts.

namespace gildfern {

// Made first thing in main(), before SQLite sets itself up and before any thread allocates; test
// and bench programs make them too, so that they run as the program does.
void processsettings();

// While it lives, blocks of any size that the process frees stay with the allocator instead of
// going back to the system, and large ones are no longer mapped apart. Every block given back
// interrupts each thread of the process on its core (its address translations are flushed), and a
// memory-hard hash that walks tens of megabytes then runs measurably slower beside work that
// allocates and frees. Made while such a hash runs; the sizes of processsettings() come back after.
class keepfreedmemory {
  public:
    keepfreedmemory();
    ~keepfreedmemory();
    keepfreedmemory(const keepfreedmemory&) = delete;
    keepfreedmemory& operator=(const keepfreedmemory&) = delete;
};

} // namespace gildfern
