#include "books/gui/edithost.h"

#include "platform/msgbox.h"

namespace gildfern {

searchhost& currentsearchhost() {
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
    const QString text = msgbox::lines(
        {QStringLiteral("Num:") + g->text(row, 0), QStringLiteral("Date:") + g->text(row, 1),
         QStringLiteral("Item:") + g->text(row, 2), QStringLiteral("Are you sure you want to delete?")});
    return msgbox::okcancel(text, QStringLiteral("Delete")) == msgbox::answer::ok;
}

} // namespace gildfern
