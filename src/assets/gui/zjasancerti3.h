#pragma once
// The editor of one stock account transaction.
#include "assets/gui/asseteditor.h"

namespace gildfern {

class zjasancerti3 : public asseteditor {
    Q_OBJECT
  public:
    zjasancerti3();
    static void showfrom(form* opener); // the register's thiseditnum set first
    void done(int r) override;

  protected:
    assetregister& registerwindow() override;
};

} // namespace gildfern
