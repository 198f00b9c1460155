#pragma once
// Small shared pieces of the asset windows: the look of their entry boxes, the "* required" mark,
// the focus moves on Return and after a date picker's calendar closes, and the add-or-update save.
#include "app/colours.h"
#include "app/gui/paint.h"
#include "platform/guarded.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace gildfern::assetentry {

// Bold Tahoma 9.75 in RGB(128,128,255) on white.
inline void boxlook(QWidget* w) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    w->setFont(f);
    paint::back(w, colours::rgb(255, 255, 255));
    paint::fore(w, colours::rgb(128, 128, 255));
}

inline const QString& requiredtext() {
    static const QString t = QStringLiteral("* required");
    return t;
}

// The box with an orange mark such as "* required" to the right.
inline QLayout* marked(QWidget* box, const QString& mark) {
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    auto* star = plainlabel(mark, box->parentWidget());
    paint::fore(star, colours::rgb(255, 128, 0));
    row->addWidget(star);
    return row;
}

// The box with its orange "* required" label to the right.
inline QLayout* required(QWidget* box) {
    return marked(box, requiredtext());
}

// A label in the design colour RGB(0,0,192) until the activation recolours it.
inline QLabel* label(const QString& text, QWidget* parent) {
    auto* l = plainlabel(text, parent);
    paint::fore(l, colours::rgb(0, 0, 192));
    return l;
}

// Runs `moved` when the picker's calendar closes on a chosen day, once `ready` says the window is
// loaded.
inline void onclose(QDateEdit* picker, QObject* context, std::function<bool()> ready,
                    std::function<void()> moved) {
    QCalendarWidget* c = picker->calendarWidget();
    if (!c) return;
    auto run = [ready, moved](const QDate&) {
        if (ready()) moved();
    };
    QObject::connect(c, &QCalendarWidget::clicked, context, run);
    QObject::connect(c, &QCalendarWidget::activated, context, run);
}

// Return in each box moves the focus on to the next box of the row, the last one to `last`.
inline void returnchain(QObject* context, std::initializer_list<QLineEdit*> boxes, QWidget* last) {
    const auto* it = boxes.begin();
    for (; it != boxes.end(); ++it) {
        QWidget* next = it + 1 != boxes.end() ? static_cast<QWidget*>(*(it + 1)) : last;
        QObject::connect(*it, &QLineEdit::returnPressed, context, [next] { next->setFocus(); });
    }
}

// The keys of a transaction editor: F1-F3 select the three boxes, F4 the memo, F5 saves.
inline void editorkeys(QWidget* window, std::initializer_list<QLineEdit*> boxes, QPlainTextEdit* memo,
                       std::function<void()> save) {
    const int keys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3};
    int i = 0;
    for (QLineEdit* t : boxes)
        QObject::connect(new QShortcut(QKeySequence(keys[i++]), window), &QShortcut::activated, window, [t] {
            t->selectAll();
            t->setFocus();
        });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F4), window), &QShortcut::activated, window, [memo] {
        memo->selectAll();
        memo->setFocus();
    });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), window), &QShortcut::activated, window,
                     std::move(save));
}

// The keys of a register window: Return moves payee -> income -> expense -> the code box (when
// the ledger copy is ticked) or the save button, and the code box to the save button; Delete and
// Return in the list delete and edit its row; F5 saves, F7 opens the code list.
struct registerboxes {
    QLineEdit *payee, *in, *out, *code;
    QCheckBox* copy;
    QPushButton* save;
    flexgrid* list;
};
struct registersteps {
    std::function<void()> edit, remove, save, codes;
};
inline void registerkeys(QWidget* window, const registerboxes& b, const registersteps& s) {
    QObject::connect(b.payee, &QLineEdit::returnPressed, window, [b] { b.in->setFocus(); });
    QObject::connect(b.in, &QLineEdit::returnPressed, window, [b] { b.out->setFocus(); });
    QObject::connect(b.out, &QLineEdit::returnPressed, window, [b] {
        if (b.copy->isChecked())
            b.code->setFocus();
        else
            b.save->setFocus();
    });
    QObject::connect(b.code, &QLineEdit::returnPressed, window, [b] { b.save->setFocus(); });
    QObject::connect(b.list, &flexgrid::doubleclicked, window, [s](int, int) { s.edit(); });
    QObject::connect(b.list, &flexgrid::keypressed, window, [b, s](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            b.list->swallowkey();
            s.remove();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            b.list->swallowkey();
            s.edit();
        }
    });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), window), &QShortcut::activated, window, s.save);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F7), window), &QShortcut::activated, window, s.codes);
}

// Adds the row, or when editing updates it (saying `gone` if it has vanished meanwhile), then
// refreshes the overview; true once saved. A failing statement is shown, not thrown.
inline bool saverow(bool adding, const std::function<void()>& add, const std::function<bool()>& update,
                    const QString& gone, const std::function<void()>& refresh) {
    const auto saved = guarded([&] {
        if (adding) {
            add();
        } else if (!update()) {
            msgbox::ok(gone);
            return false;
        }
        return true;
    });
    if (!saved || !*saved) return false;
    guardedalone(refresh);
    return true;
}

} // namespace gildfern::assetentry
