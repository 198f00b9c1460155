#include "books/gui/edithost.h"

namespace gildfern {

searchhost& currentsearchhost() {
    static searchhost host;
    return host;
}

void setsearchhost(searchhost host) {
    currentsearchhost() = std::move(host);
}

} // namespace gildfern
