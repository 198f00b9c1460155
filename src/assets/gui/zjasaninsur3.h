#pragma once
// The editor of one insurance policy transaction.
#include "assets/gui/asseteditor.h"

namespace gildfern {

class zjasaninsur3 : public asseteditor {
    Q_OBJECT
  public:
    zjasaninsur3();
    static void showfrom(form* opener); // the register's thiseditnum set first
    void done(int r) override;

  protected:
    assetregister& registerwindow() override;
};

} // namespace gildfern
