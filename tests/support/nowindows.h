#pragma once
// The links (app/links) of a test program until a test runs the program's wiring
// (shell/gui/wiring), set before main() runs: a call into a window above fails the running test,
// naming the call. The due check of a book's opening reads the book: an item due fails the test,
// for no due list can show.
#include "app/links.h"

namespace gildfern::testkit {

class nowindows : public unsetlinks {
  public:
    bool isautodue() override;
};

// The links set before main() runs.
nowindows& defaultlinks();

// Sets links for a scope; the links set before come back at its end.
class linksscope {
  public:
    explicit linksscope(links& l) : before_(setlinks(&l)) {}
    ~linksscope() { setlinks(before_); }
    linksscope(const linksscope&) = delete;
    linksscope& operator=(const linksscope&) = delete;

  private:
    links* before_;
};

} // namespace gildfern::testkit
