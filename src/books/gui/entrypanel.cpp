/*
 * Small helpers that entry windows call with their own grids and boxes, keeping no state here.
 * They fill a code list, move the focus by key, and delay the opening of a picker.
 */
#include "books/gui/entrypanel.h"

#include "app/md.h"
#include "platform/gui/flexgrid.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace gildfern {

void fillcodelist(flexgrid* g, const QString& format, const std::vector<listcodes::codeentry>& list,
                  bool centredtitles) {
    const int n = int(list.size());
    g->setredraw(false);
    g->clear();
    g->setformat(format);
    g->setcols(2);
    // One row more than the entries, for the titles; an empty list leaves just that row.
    g->setrows(n + 1);
    if (centredtitles) g->setfixedalignment(Qt::AlignCenter);
    for (int k = 0; k < n; ++k) {
        g->settext(k + 1, 0, list[k].code);
        g->settext(k + 1, 1, list[k].name);
    }
    g->setredraw(true);
}

void selectbox(QLineEdit* box) {
    if (!box->text().isEmpty()) box->selectAll();
    box->setFocus();
}

bool selectboxbykey(int key, QLineEdit* f1, QLineEdit* f2, QLineEdit* f3, QLineEdit* f4) {
    switch (key) {
    case Qt::Key_F1:
        selectbox(f1);
        return true;
    case Qt::Key_F2:
        selectbox(f2);
        return true;
    case Qt::Key_F3:
        selectbox(f3);
        return true;
    case Qt::Key_F4:
        selectbox(f4);
        return true;
    default:
        return false;
    }
}

bool focusnext(const QObject* watched, std::initializer_list<QWidget*> chain) {
    // Stops one short of the end, so it + 1 can be read; the first test covers an empty chain.
    for (auto it = chain.begin(); it != chain.end() && it + 1 != chain.end(); ++it)
        if (*it == watched) {
            (*(it + 1))->setFocus();
            return true;
        }
    return false;
}

void openwhensettled(QLineEdit* codebox, QObject* context, std::function<void()> open) {
    if (md().autocodeview == 0) return;
    // A zero timer fires after the events already waiting. By then the box may be destroyed, which
    // QPointer shows as null, or the focus may have moved on.
    QTimer::singleShot(0, context, [box = QPointer<QLineEdit>(codebox), open = std::move(open)] {
        if (box && box->hasFocus()) open();
    });
}

} // namespace gildfern
