#include "platform/gui/datebox.h"

#include "platform/dates.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace gildfern {

namespace {

// The longest a typed date can be: "YYYY-MM-DD".
constexpr int longest = 10;

} // namespace

datebox::datebox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
}

void datebox::showtext(const QString& t) {
    // Shown as typed: the box's own reading of its text (one part of the date at a time) is
    // kept out of it until the typing ends (see validate).
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(t);
    lineEdit()->setCursorPosition(int(t.size()));
}

QValidator::State datebox::validate(QString& input, int& pos) const {
    if (intyping) return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void datebox::fixup(QString& input) const {
    if (!intyping) QDateEdit::fixup(input);
}

void datebox::take() {
    if (!intyping) return;
    intyping = false;
    const QDate d = dates::fromtyped(typed);
    typed.clear();
    if (d.isValid() && d >= minimumDate() && d <= maximumDate()) setDate(d);
    showtext(textFromDateTime(dateTime()));
}

void datebox::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::NoModifier && t.size() == 1 && dates::typedchar(t[0]) && (intyping || t[0] != u' ')) {
        if (!intyping) {
            intyping = true;
            typed.clear();
        }
        if (typed.size() < longest) typed += t;
        showtext(typed);
        if (dates::typedwhole(typed) && dates::fromtyped(typed).isValid()) take();
        e->accept();
        return;
    }
    if (intyping) {
        switch (e->key()) {
        case Qt::Key_Backspace:
            typed.chop(1);
            showtext(typed);
            e->accept();
            return;
        case Qt::Key_Escape:
            typed.clear();
            take();
            e->accept();
            return;
        default:
            take(); // Return, Tab, arrows and the rest act on the date taken
            break;
        }
    }
    QDateEdit::keyPressEvent(e);
}

void datebox::focusOutEvent(QFocusEvent* e) {
    take();
    QDateEdit::focusOutEvent(e);
}

bool datebox::focusNextPrevChild(bool next) {
    take();
    return QDateEdit::focusNextPrevChild(next);
}

void datebox::mousePressEvent(QMouseEvent* e) {
    take();
    QDateEdit::mousePressEvent(e);
}

} // namespace gildfern
