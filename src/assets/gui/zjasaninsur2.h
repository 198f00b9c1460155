#pragma once
// The insurance policy register ("Insurance related transaction").
#include "assets/gui/assetregister.h"

namespace gildfern {

class zjasaninsur2 : public assetregister {
    Q_OBJECT
  public:
    zjasaninsur2();
    static void showfrom(form* opener); // the overview's key set first
    void done(int r) override;

  protected:
    void openeditor() override;
};

} // namespace gildfern
