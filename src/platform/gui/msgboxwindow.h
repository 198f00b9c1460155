#pragma once
// Message and input boxes shown as windows: the responder the program installs at start-up.
#include "platform/msgbox.h"

namespace gildfern::msgbox {

class windowresponder : public responder {
  public:
    reply respond(const request& r) override;
};

// Installs one window responder for the rest of the run.
void installwindowresponder();

} // namespace gildfern::msgbox
