/*
 * Holds the one search host the program shares, and turns keys in an item list into the caller's
 * edit and delete steps.
 */
#include "books/gui/edithost.h"

#include "platform/msgbox.h"

namespace gildfern {

searchhost& currentsearchhost() {
    // Created on the first call and kept until the program ends. Before setsearchhost runs, its
    // functions are empty, and calling one throws std::bad_function_call.
    static searchhost host;
    return host;
}

void setsearchhost(searchhost host) {
    currentsearchhost() = std::move(host);
}

void itemlistkey(flexgrid* g, int key, const std::function<void()>& edit, const std::function<void()>& del) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        g->swallowkey();
        edit();
    } else if (key == Qt::Key_Delete) {
        g->swallowkey();
        del();
    }
}

bool confirmitemdelete(const flexgrid* g, int row) {
    // Columns 0 to 2 must hold number, date and item in that order.
    return confirmitemdelete(g->text(row, 0), g->text(row, 1), g->text(row, 2));
}

bool confirmitemdelete(const QString& num, const QString& date, const QString& item) {
    const QString text =
        msgbox::lines({QStringLiteral("Num:") + num, QStringLiteral("Date:") + date,
                       QStringLiteral("Item:") + item, QStringLiteral("Are you sure you want to delete?")});
    return msgbox::okcancel(text, QStringLiteral("Delete")) == msgbox::answer::ok;
}

} // namespace gildfern
