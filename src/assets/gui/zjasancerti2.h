#pragma once
// The stock account register ("Stock related transaction").
#include "assets/gui/assetregister.h"

namespace gildfern {

class zjasancerti2 : public assetregister {
    Q_OBJECT
  public:
    zjasancerti2();
    static void showfrom(form* opener); // the overview's key set first
    void done(int r) override;

  protected:
    void openeditor() override;
};

} // namespace gildfern
