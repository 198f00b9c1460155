#include "platform/gui/datebox.h"

#include "platform/dates.h"
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <optional>

namespace gildfern {

namespace {

// The longest a typed date can be: "YYYY-MM-DD".
constexpr int longest = 10;

std::optional<dates::datepart> partof(QDateTimeEdit::Section s) {
    switch (s) {
    case QDateTimeEdit::YearSection:
        return dates::datepart::year;
    case QDateTimeEdit::MonthSection:
        return dates::datepart::month;
    case QDateTimeEdit::DaySection:
        return dates::datepart::day;
    default:
        return std::nullopt;
    }
}

bool leaves(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool editkey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

} // namespace

datebox::datebox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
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

bool datebox::settle() {
    if (!intyping) return true;
    const auto part = partof(typedinto);
    const dates::typedend end = dates::endtyping(typed, part, date(), minimumDate(), maximumDate());
    if (!end.date.isValid()) {
        wrong = end.words;
        return false;
    }
    // After a part the cursor goes back into it, so that the arrow keys step or leave that part
    // as they would have before the typing.
    const bool intopart = part && !dates::fromtyped(typed).isValid();
    intyping = false;
    typed.clear();
    wrong.clear();
    setDate(end.date);
    showtext(textFromDateTime(dateTime()));
    if (intopart) setCurrentSection(typedinto);
    return true;
}

void datebox::revert() {
    typed.clear();
    settle();
}

void datebox::tellwrong() {
    // The box opened here takes the focus from this one: that is no leaving to tell again.
    if (telling) return;
    telling = true;
    msgbox::ok(wrong);
    telling = false;
    setFocus(Qt::OtherFocusReason);
    showtext(typed);
}

bool datebox::ready() {
    if (settle()) return true;
    tellwrong();
    return false;
}

void datebox::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::NoModifier && t.size() == 1 && dates::typedchar(t[0]) && (intyping || t[0] != u' ')) {
        if (!intyping) {
            intyping = true;
            typed.clear();
            typedinto = currentSection();
        }
        if (typed.size() < longest) typed += t;
        showtext(typed);
        if (dates::typedwhole(typed) && dates::fromtyped(typed).isValid()) settle();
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
            revert();
            e->accept();
            return;
        default:
            // Return, Tab, arrows and the rest act on the date taken. A text that gives no date
            // stays: told when Return or Tab would leave it, kept from the keys that would step or
            // edit the date, and the window's own keys (F5 saves) go on to the window.
            if (!settle()) {
                if (leaves(e->key()))
                    tellwrong();
                else if (!editkey(e->key())) {
                    e->ignore();
                    return;
                }
                e->accept();
                return;
            }
            break;
        }
    }
    QDateEdit::keyPressEvent(e);
}

void datebox::focusInEvent(QFocusEvent* e) {
    QDateEdit::focusInEvent(e);
    if (intyping) showtext(typed);
}

void datebox::focusOutEvent(QFocusEvent* e) {
    if (intyping && !telling && !settle()) {
        // Another window or a menu taking the focus is no leaving: the text waits for the user.
        const Qt::FocusReason r = e->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            tellwrong();
            return;
        }
    }
    if (intyping) {
        // The spin box would put its date back into the text: only the text's own cursor
        // learns that the focus went.
        QCoreApplication::sendEvent(lineEdit(), e);
        return;
    }
    QDateEdit::focusOutEvent(e);
}

bool datebox::focusNextPrevChild(bool next) {
    if (!settle()) {
        tellwrong();
        return true;
    }
    return QDateEdit::focusNextPrevChild(next);
}

bool datebox::eventFilter(QObject* watched, QEvent* e) {
    // Before the text takes the click, so that the click then puts the cursor in the part hit. A
    // text that gives no date keeps the click out: it stays as typed, to be mended with the keys.
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress && !settle()) return true;
    return QDateEdit::eventFilter(watched, e);
}

void datebox::mousePressEvent(QMouseEvent* e) {
    if (!settle()) {
        tellwrong();
        e->accept();
        return;
    }
    QDateEdit::mousePressEvent(e);
}

void datebox::wheelEvent(QWheelEvent* e) {
    // Stepping the date would drop a text that gives no date without a word.
    if (!settle()) {
        e->accept();
        return;
    }
    QDateEdit::wheelEvent(e);
}

} // namespace gildfern
