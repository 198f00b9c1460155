#pragma once
// The main window: the ledger of the open account book.
#include "platform/gui/form.h"

#include <QMainWindow>

namespace gildfern {

class main : public QMainWindow, public form {
    Q_OBJECT
public:
    main();
    void activation() override;
};

} // namespace gildfern
