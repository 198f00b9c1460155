/*
 * Builds the tick box, book list and code box for copying an entry into an account book, and keeps
 * the list in step with the book open in the main window. The main window's state decides what the
 * list shows.
 */
#include "assets/gui/bookframe.h"

#include "app/colours.h"
#include "app/gui/paint.h"
#include "app/links.h"
#include "app/md.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>

namespace gildfern {

// Qt parents own the widgets; the struct only points at them and must not be used after the parent
// is gone.
bookframe makebookframe(QWidget* parent) {
    bookframe b;
    b.frame = named(new QGroupBox(parent), "Frame1");
    auto* l = new QFormLayout(b.frame);
    b.check = named(new QCheckBox(QStringLiteral("Save to account book"), b.frame), "Check2");
    b.books = named(new QComboBox(b.frame), "combojangbu");
    b.code = named(new QLineEdit(b.frame), "Text13");
    b.code->setMaxLength(2);
    b.code->setAlignment(Qt::AlignRight);
    l->addRow(b.check);
    l->addRow(QStringLiteral("Account book:"), b.books);
    l->addRow(QStringLiteral("Code:"), b.code);
    return b;
}

void setbookframeenabled(const bookframe& b, bool on) {
    const colour back =
        on ? colours::rgb(255, 255, 255) : paint::value(QApplication::palette().color(QPalette::Button));
    for (QWidget* w : std::initializer_list<QWidget*>{b.books, b.code}) {
        w->setEnabled(on);
        paint::back(w, back);
    }
}

void fillbooks(QComboBox* books) {
    // Blocked because clearing and refilling move the current index, which would otherwise be
    // signalled as a change.
    const QSignalBlocker block(books);
    books->clear();
    for (const QString& n : md().jangbunames)
        books->addItem(n);
    showopenbook(books);
}

void showopenbook(QComboBox* books) {
    const QSignalBlocker block(books);
    const int at = md().jangbuindex;
    // With 3 books, indexes 0 to 2 can be selected; 3, -1 or a closed book gives no selection.
    books->setCurrentIndex(md().jangbuconn.isopen() && at >= 0 && at < books->count() ? at : -1);
}

void choosebook(QComboBox* books) {
    up().switchbook(books->currentIndex());
    showopenbook(books);
}

std::optional<assets::codecheck> checkcopycode(const QLineEdit* code) {
    return guarded([&] { return assets::checkledgercode(md().jangbuconn, code->text()); },
                   QStringLiteral("The list code could not be checked; nothing was saved."));
}

} // namespace gildfern
