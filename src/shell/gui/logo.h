#pragma once
// The splash window: first window of the run. Its load ends the program on a screen not wider
// than 800 pixels; its activation shows it for half a second and opens the password window.
#include "platform/gui/form.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace gildfern {

class logo : public QWidget, public form {
    Q_OBJECT
  public:
    logo();
    void activation() override;

    // The screen width in pixels that the screen test reads; tests set their own (nullptr
    // restores the primary screen's width).
    static void setscreenwidthhook(std::function<int()> hook);
    static int screenwidth();

    QLabel* Image1;
};

} // namespace gildfern
