#pragma once
// The real-estate and other asset register ("Real-Estate/Others related transaction").
#include "assets/gui/assetregister.h"

namespace gildfern {

class zjasanreal2 : public assetregister {
    Q_OBJECT
  public:
    zjasanreal2();
    static void showfrom(form* opener); // the overview's key set first
    void done(int r) override;

  protected:
    void openeditor() override;
};

} // namespace gildfern
