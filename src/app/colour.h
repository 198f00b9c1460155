#pragma once
// The colour type of the user's colour sets and the palette, apart from the application state so
// that code needing only the type does not pull the whole state in.
#include <cstdint>

namespace gildfern {

using colour = std::uint32_t; // red + 256 * green + 65536 * blue

} // namespace gildfern
