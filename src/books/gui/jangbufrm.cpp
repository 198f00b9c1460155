#include "books/gui/jangbufrm.h"

#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "books/accountbooks.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/tell.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace gildfern {

namespace {

void reportfailure(const std::exception& e) {
    tell(QStringLiteral("The account books could not be changed."), e);
}

// Asks for a book name; nothing when the action is to end (an empty answer, Cancel, or a
// name that is too long, which is said).
std::optional<QString> askname(const QString& prompt, const QString& title) {
    const std::optional<QString> answer = msgbox::input(prompt, title);
    switch (books::checkname(answer)) {
    case books::nameresult::cancelled:
        return std::nullopt;
    case books::nameresult::toolong:
        msgbox::ok(books::toolongmessage());
        return std::nullopt;
    case books::nameresult::ok:
        break;
    }
    return answer;
}

} // namespace

jangbufrm::jangbufrm() {
    setObjectName(QStringLiteral("jangbufrm"));
    setWindowTitle(QStringLiteral("Account book"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label8 = plainlabel(QStringLiteral("Registered account book"), Frame1);
    Label8->setObjectName(QStringLiteral("Label8"));
    QFont heading(QStringLiteral("Tahoma"), 12);
    heading.setBold(true);
    Label8->setFont(heading);
    janglist = new QListWidget(Frame1);
    janglist->setObjectName(QStringLiteral("janglist"));
    QFont listfont(QStringLiteral("Tahoma"));
    listfont.setPointSizeF(11.25);
    listfont.setBold(true);
    janglist->setFont(listfont);
    Label1 = plainlabel(QStringLiteral("Order"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    upcmm = new QToolButton(Frame1);
    upcmm->setObjectName(QStringLiteral("upcmm"));
    upcmm->setArrowType(Qt::UpArrow);
    downcmm = new QToolButton(Frame1);
    downcmm->setObjectName(QStringLiteral("downcmm"));
    downcmm->setArrowType(Qt::DownArrow);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Frame1);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    jangadd = button("jangadd", QStringLiteral("Add"));
    jangdel = button("jangdel", QStringLiteral("Delete"));
    jangedit = button("jangedit", QStringLiteral("Change name"));
    jangcopy = button("jangcopy", QStringLiteral("Copy"));
    janginit = button("janginit", QStringLiteral("Initialize account data"));

    auto* order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(Label1);
    order->addWidget(upcmm);
    order->addWidget(downcmm);
    order->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {jangadd, jangdel, jangedit, jangcopy})
        buttons->addWidget(b);
    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(Label8, 0, 0);
    grid->addWidget(janglist, 1, 0);
    grid->addLayout(order, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->addWidget(janginit, 3, 0, 1, 2);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Frame1);
    resize(flexgrid::twips(6000), flexgrid::twips(5200));

    connect(janglist, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0) janglist_click();
    });
    connect(janglist, &QListWidget::itemClicked, this, [this] { janglist_click(); });
    // Each action and the refills after it (this list, the main window's book list and its
    // book) tell one failure of a file once.
    auto action = [this](QAbstractButton* b, void (jangbufrm::*step)()) {
        connect(b, &QAbstractButton::clicked, this, [this, step] {
            const tellonce once;
            (this->*step)();
        });
    };
    action(jangadd, &jangbufrm::jangadd_click);
    action(jangcopy, &jangbufrm::jangcopy_click);
    action(jangdel, &jangbufrm::jangdel_click);
    action(jangedit, &jangbufrm::jangedit_click);
    action(janginit, &jangbufrm::janginit_click);
    action(upcmm, &jangbufrm::upcmm_click);
    action(downcmm, &jangbufrm::downcmm_click);

    upcmm->setEnabled(false);
    downcmm->setEnabled(false);
    disableedits();
    paint::centre(this);
}

void jangbufrm::activation() {
    const auto& u = md().usercolor;
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Frame1),
                       static_cast<QWidget*>(Label8), static_cast<QWidget*>(Label1)})
        paint::back(w, u[1]);
    paint::fore(Label8, md().basecolor[4]);
    paint::fore(Label1, md().basecolor[4]);
    for (QWidget* b :
         std::initializer_list<QWidget*>{jangadd, jangdel, jangedit, jangcopy, janginit, upcmm, downcmm})
        paint::back(b, u[6]);
    paint::fore(janglist, u[2]);
    viewjangbu();
}

void jangbufrm::viewjangbu() {
    // Another program may hold the master file locked: the user is told, and the list stays as
    // it was shown (each action takes its book's key from it), to be read again by the next one.
    const auto read = guarded([] { return books::readbooks(md().masterconn); },
                              QStringLiteral("The list of account books could not be read."));
    if (!read) return;
    const QSignalBlocker hold(janglist); // a refill is no click
    janglist->clear();
    booknums.clear();
    bookfiles.clear();
    names.clear();
    for (const books::bookentry& b : *read) {
        janglist->addItem(b.name);
        booknums.push_back(b.num);
        bookfiles.push_back(b.file);
        names.push_back(b.name);
    }
    janglist->setCurrentRow(-1);
}

int jangbufrm::selected() const {
    const int r = janglist->currentRow();
    return (r >= 0 && r < int(booknums.size()) && janglist->currentItem() &&
            janglist->currentItem()->isSelected())
               ? r
               : -1;
}

void jangbufrm::disableedits() {
    for (QPushButton* b : {jangdel, jangedit, jangcopy, janginit})
        b->setEnabled(false);
}

void jangbufrm::janglist_click() {
    const int p = selected();
    if (p < 0) return;
    for (QWidget* w : std::initializer_list<QWidget*>{jangedit, jangcopy, janginit, upcmm, downcmm})
        w->setEnabled(true);
    // The first book and the default book are never deleted.
    jangdel->setEnabled(p != 0 && !books::isdefaultbook(bookfiles[p]));
}

void jangbufrm::jangadd_click() {
    const auto name = askname(QStringLiteral("Enter the name of account book you want to create!"),
                              QStringLiteral("Create account book"));
    if (!name) return;
    try {
        const books::makeoutcome out = books::addbook(*name);
        if (!out.made) msgbox::ok(out.message);
    } catch (const std::exception& e) {
        reportfailure(e);
    }
    viewjangbu();
    up().jangbuviewcombo();
}

void jangbufrm::jangcopy_click() {
    const int p = selected();
    if (p < 0) return;
    const auto name =
        askname(QStringLiteral("Enter the name of the account book!"), QStringLiteral("Copy account book."));
    if (!name) return;
    try {
        const books::makeoutcome out = books::copybook(bookfiles[p], *name);
        if (!out.made) {
            // Nothing was made: the list and the open book stay as they are (choosing the book
            // again would reopen it, and meet the same lock).
            msgbox::ok(out.message);
            return;
        }
    } catch (const std::exception& e) {
        reportfailure(e);
    }
    viewjangbu();
    up().jangbuviewcombo();
    disableedits();
}

void jangbufrm::jangdel_click() {
    const int p = selected();
    if (p <= 0 || books::isdefaultbook(bookfiles[p])) return;
    const QString text =
        msgbox::lines({QStringLiteral("Are you sure you want to delete [") + names[p] + QStringLiteral("]?"),
                       QStringLiteral("Caution: Deleted account book cannot be restored!")});
    if (msgbox::okcancel(text) != msgbox::answer::ok) return;
    // The first book opens after the delete: the items handed over with F5 land before.
    if (!up().leavebook()) return;
    try {
        if (books::deletebook(p, booknums[p], bookfiles[p]) == books::deleteresult::filefailed) {
            msgbox::ok(books::deletefailedmessage());
            return;
        }
    } catch (const std::exception& e) {
        reportfailure(e);
        return;
    }
    viewjangbu();
    up().jangbuviewcombo2();
    disableedits();
}

void jangbufrm::jangedit_click() {
    const int p = selected();
    if (p < 0) return;
    const auto name = askname(QStringLiteral("Enter the new name of the account book!"),
                              QStringLiteral("Edit account book"));
    if (!name) return;
    try {
        books::renamebook(md().masterconn, booknums[p], *name);
    } catch (const std::exception& e) {
        reportfailure(e);
    }
    viewjangbu();
    up().jangbuviewcombo();
    disableedits();
}

void jangbufrm::janginit_click() {
    const int p = selected();
    if (p < 0) return;
    const QString text = msgbox::lines(
        {QStringLiteral(" Are you sure you want to delete all data of [") + names[p] + QStringLiteral("]?"),
         QStringLiteral(
             "Income/Expense, Sub List, Pre-registered Inc/Exp, Pre-registered data will be deleted."),
         QStringLiteral("Caution: Deleted account book cannot be restored!")});
    if (msgbox::okcancel(text) != msgbox::answer::ok) return;
    // The items handed over with F5 land in the open book before it is left; one still held for it
    // keeps it open (told once here: the reopen below would ask again).
    if (!up().leavebook()) {
        disableedits();
        return;
    }
    // The shared book list follows this list's order, so position p opens this book.
    md().jangbunames = names;
    md().jangbufiles = bookfiles;
    md().jangbunums = booknums;
    md().jangbuindex = p;
    if (!md().reopenjangbu(QStringLiteral("Nothing was deleted."))) {
        up().jangbuviewcombo(); // the main window goes back to the book at its own position
        disableedits();
        return;
    }
    up().sbarchang();
    up().alldisplaycode();
    try {
        books::initializebook(md().jangbuconn);
    } catch (const std::exception& e) {
        reportfailure(e);
    }
    up().jangbuviewcombo();
    disableedits();
}

void jangbufrm::move(int by) {
    const int p = selected();
    if (p < 0) return;
    const int q = p + by;
    if (q < 0 || q >= int(booknums.size())) return;
    try {
        books::swaporder(md().masterconn, booknums[p], booknums[q]);
    } catch (const std::exception& e) {
        reportfailure(e);
        return;
    }
    viewjangbu();
    up().jangbuviewcombo();
    janglist->setCurrentRow(q); // the moved book stays selected, as a click on it
}

void jangbufrm::upcmm_click() {
    move(-1);
}
void jangbufrm::downcmm_click() {
    move(+1);
}

void jangbufrm::done(int r) {
    QDialog::done(r);
    forms::unload<jangbufrm>();
}

} // namespace gildfern
