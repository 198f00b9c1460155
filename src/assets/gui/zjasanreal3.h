#pragma once
// The editor of one real-estate or other asset transaction.
#include "assets/gui/asseteditor.h"

namespace gildfern {

class zjasanreal3 : public asseteditor {
    Q_OBJECT
  public:
    zjasanreal3();
    static void showfrom(form* opener); // the register's thiseditnum set first
    void done(int r) override;

  protected:
    assetregister& registerwindow() override;
};

} // namespace gildfern
