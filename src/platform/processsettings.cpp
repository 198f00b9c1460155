#include "platform/processsettings.h"

#include <malloc.h>
#include <sqlite3.h>

namespace gildfern {

void processsettings() {
    // SQLite counts every allocation under one lock of the whole process unless told not to; the
    // program reads none of those counts, and readers on several threads (a long list's width
    // pass) would queue on that lock. Said before SQLite sets itself up (its first open).
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // After a large block is freed the allocator raises the size from which it maps blocks apart,
    // and with it the size from which it gives a thread's arena back: a later width pass's arrays
    // (20 bytes an entry) then come from the parts' arenas and stay there, held for good (about
    // 20 MB at 1,000,000 entries; malloc_trim gives back only the first arena's top). Fixed sizes
    // keep such arrays mapped apart, returned as they are freed, and an arena's free top is given
    // back.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
}

} // namespace gildfern
