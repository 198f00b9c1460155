/*
 * Builds the pieces that the diary and memo windows have in common and hands them back as
 * pointers, which the caller keeps in its own members. What a key or button does comes in as
 * std::function callbacks, so nothing here touches entries or the database. Widgets are created as
 * children of the given parent, and Qt deletes them with it. A list grid is made once by
 * listgrid() and prepared again before each refill. Keys arrive by three routes: the grid's own
 * key signal, window-wide shortcuts and an event filter on the line edits.
 */
#include "organizer/gui/organizerview.h"

#include "app/gui/paint.h"
#include "platform/gui/controls.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/textlimit.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>

namespace gildfern::organizerview {

QFont tahoma(double points, bool bold) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void framewindow(QDialog* w, const QString& name, const QString& title, int widthtwips, int heighttwips) {
    w->setObjectName(name);
    w->setWindowTitle(title);
    w->setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    w->resize(flexgrid::twips(widthtwips), flexgrid::twips(heighttwips));
}

searchframe makesearchframe(QWidget* parent, const char* labelname, const char* toolsname,
                            const QString& firstchoice, const std::function<void()>& onsearch) {
    searchframe s;
    s.frame = named(new QGroupBox(parent), "Frame2");
    s.label = named(new QLabel(QStringLiteral("Condition:"), s.frame), labelname);
    s.combo = named(new QComboBox(s.frame), "Combo2");
    s.combo->addItems(
        {firstchoice, QStringLiteral("Title"), QStringLiteral("Content"), QStringLiteral("Title+Content")});
    s.text = named(new QLineEdit(s.frame), "Text1");
    s.text->setFont(tahoma(9.75, true));
    paint::back(s.text, 0xFFFFFF);
    paint::fore(s.text, 128 + 256 * 128 + 65536 * 255);
    s.tools = named(new QToolBar(s.frame), toolsname);
    QAction* search = s.tools->addAction(QStringLiteral("Search"));
    search->setObjectName(QStringLiteral("Search"));
    // The lambda holds its own copy of onsearch, because the reference ends with this call while
    // the action fires later. With parent as context, the connection ends with the window.
    QObject::connect(search, &QAction::triggered, parent, [onsearch] { onsearch(); });
    auto* row = new QHBoxLayout(s.frame);
    row->addWidget(s.label);
    row->addWidget(s.combo);
    row->addWidget(s.text, 1);
    row->addWidget(s.tools);
    return s;
}

void titleboxes(QLineEdit*& txt1, QPlainTextEdit*& txt2, QPushButton*& inputsave, const QString& savetext,
                QWidget* parent) {
    txt1 = named(new QLineEdit(parent), "txt1");
    limitlength(txt1, 20);
    txt1->setFont(tahoma(9, true));
    paint::back(txt1, 0xFFFFFF);
    txt2 = named(new QPlainTextEdit(parent), "txt2");
    // Tab moves to the next control instead of typing a tab character into the text.
    txt2->setTabChangesFocus(true);
    inputsave = named(new QPushButton(savetext, parent), "inputsave");
    // Push buttons in a QDialog are auto-default, so Enter in a line edit would otherwise press
    // the save button.
    inputsave->setAutoDefault(false);
    inputsave->setFixedSize(flexgrid::twips(1995), flexgrid::twips(465));
}

void addtools(QToolBar* bar, std::initializer_list<const char*> names, QObject* context,
              const std::function<void(int)>& onclick) {
    int n = 0;
    for (const char* name : names) {
        QAction* a = bar->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        // The number is captured by value when the action is added: "Delete", "Excel", "Calc"
        // become 1, 2, 3. Callers switch on these numbers, so a reordered list needs a matching
        // switch.
        QObject::connect(a, &QAction::triggered, context, [onclick, i = ++n] { onclick(i); });
    }
}

flexgrid* listgrid(QWidget* parent) {
    auto* flex = named(new flexgrid(parent), "flex");
    flex->setfixedcols(0);
    return flex;
}

void preparelist(flexgrid* flex, const QString& format, int n) {
    flex->clear();
    flex->setcols(4);
    // Row 0 holds no entry, so five entries need six rows and an empty list keeps one.
    flex->setrows(n + 1);
    flex->setformat(format);
    flex->setcolwidth(0, flexgrid::twips(2));
    flex->setfixedalignment(Qt::AlignCenter);
}

void listkeys(flexgrid* flex, QObject* context, const std::function<void()>& ondelete,
              const std::function<void()>& onenter) {
    QObject::connect(flex, &flexgrid::keypressed, context,
                     [flex, ondelete, onenter](int key, Qt::KeyboardModifiers) {
                         // Without an entry under the cursor the key is left to the grid.
                         if (flex->row() < 1) return;
                         if (key == Qt::Key_Delete) {
                             // The key is marked as taken before the callback runs, since the
                             // callback may open a message box or refill this very grid.
                             flex->swallowkey();
                             ondelete();
                         } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                             flex->swallowkey();
                             onenter();
                         }
                     });
}

void windowkeys(QDialog* w, const std::function<void()>& onsave) {
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), w);
    QObject::connect(f5, &QShortcut::activated, w, [onsave] { onsave(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    // reject() leads to done(), where both windows unload themselves.
    QObject::connect(esc, &QShortcut::activated, w, [w] { w->reject(); });
}

bool enterkeys(QObject* watched, QEvent* event, QLineEdit* txt1, QPlainTextEdit* txt2, QLineEdit* Text1,
               const std::function<void()>& onsearch) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main key, Key_Enter the one on the number pad.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (watched == txt1) {
        txt2->setFocus();
        return true;
    }
    if (watched == Text1) {
        if (!Text1->text().isEmpty()) onsearch();
        // Taken even when the box is empty, so that Enter does not travel on to the dialog.
        return true;
    }
    return false;
}

} // namespace gildfern::organizerview
