#pragma once
// The account-book manager: lists the books in display order and adds (from the template),
// copies, renames, deletes, initializes and reorders them; after each change the main
// window's book combo follows.
#include "platform/gui/form.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace gildfern {

class jangbufrm : public QDialog, public form {
    Q_OBJECT
  public:
    jangbufrm();

    QGroupBox* Frame1;
    QLabel* Label8; // "Registered account book"
    QListWidget* janglist;
    QLabel* Label1; // "Order"
    QToolButton* upcmm;
    QToolButton* downcmm;
    QPushButton* jangadd;
    QPushButton* jangdel;
    QPushButton* jangedit;
    QPushButton* jangcopy;
    QPushButton* janginit;

    // The book at each list position.
    std::vector<std::int64_t> booknums;
    std::vector<QString> bookfiles;

    void activation() override;
    void viewjangbu();

    void janglist_click();
    void jangadd_click();
    void jangcopy_click();
    void jangdel_click();
    void jangedit_click();
    void janginit_click();
    void upcmm_click();
    void downcmm_click();

    void done(int r) override;

  private:
    int selected() const; // the selected position, or -1
    void disableedits();
    void move(int by);
    std::vector<QString> names;
};

} // namespace gildfern
