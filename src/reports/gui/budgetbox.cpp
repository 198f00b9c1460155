#include "reports/gui/budgetbox.h"

#include "platform/gui/cellbox.h"
#include "platform/gui/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/numbercheck.h"
#include "reports/budget.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace gildfern {

budgetbox::budgetbox(QWidget* w, flexgrid* f, QLineEdit* e, QString nn, hooks hk)
    : QObject(w), window(w), flex(f), edit(e), notnumber(std::move(nn)), h(std::move(hk)) {
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->hide();
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &budgetbox::changed);
    // Esc drops what was typed and leaves the window open.
    cancelonescape(edit, [this] {
        hide();
        this->flex->setFocus();
    });
    // The box no longer lies over its cell: what was typed is kept, then the box closes.
    connect(flex, &flexgrid::scrolled, this, [this] {
        if (!quiet) close();
    });
}

bool budgetbox::isopen() const {
    return edit->isVisible();
}

void budgetbox::open(int row, int col) {
    // A box still open over another cell keeps what was typed there.
    if (isopen() && (row != editrow || col != editcol)) keep();
    quiet = true;
    editrow = row;
    editcol = col;
    flex->setcurrent(row, col);
    const QRect r = flex->cellrect(row, col);
    edit->setGeometry(QRect(flex->mapTo(window, r.topLeft()), QSize(r.width(), edit->sizeHint().height())));
    edit->show();
    edit->raise();
    // The exact amount, so that a fraction survives; no budget or a zero opens empty.
    const std::optional<money> v = h.stored(row, col);
    edit->setText(v && !v->iszero() ? v->plain() : QString());
    opentext = edit->text();
    refused.clear();
    edit->selectAll();
    edit->setFocus();
    quiet = false;
}

void budgetbox::changed(const QString& text) {
    if (quiet || reports::budgettyping(text)) return;
    msgbox::ok(beyondrange(text) ? toolarge : notnumber);
    edit->clear();
}

bool budgetbox::save() {
    if (editrow < 1 || saving) return true;
    const QString t = edit->text();
    if (t == opentext) return true; // opening and leaving a cell changes nothing
    if (!reports::budgetentry(t)) {
        refused = t;
        saving = true;
        msgbox::ok(beyondrange(t) ? toolarge : numbersonly);
        saving = false;
        if (isopen()) edit->setFocus();
        return false;
    }
    saving = true;
    const bool ok = h.save(editrow, editcol, t);
    saving = false;
    if (ok) opentext = t;
    return ok;
}

bool budgetbox::keep() {
    // The user was told about this text already: it is not asked about again, nor saved.
    if (isopen() && !refused.isNull() && edit->text() == refused) return false;
    return save();
}

void budgetbox::next() {
    for (int r = editrow + 1; r < flex->rows() - 1; ++r)
        if (h.editable(r, editcol)) {
            open(r, editcol);
            return;
        }
    hide();
}

void budgetbox::close() {
    if (!isopen()) return;
    keep();
    hide();
}

void budgetbox::hide() {
    quiet = true;
    edit->hide();
    edit->clear();
    opentext.clear();
    refused.clear();
    quiet = false;
}

bool budgetbox::eventFilter(QObject* o, QEvent* e) {
    if (o == edit) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                if (save()) next();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && !quiet && !saving && edit->isVisible()) {
            // Leaving the box saves it, but not a switch to another program or a menu.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) keep();
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace gildfern
