#include "platform/gui/datebox.h"

#include "platform/dates.h"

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

void datebox::take() {
    if (!intyping) return;
    intyping = false;
    QDate d = dates::fromtyped(typed);
    const auto part = d.isValid() ? std::nullopt : partof(typedinto);
    if (part) d = dates::withpart(date(), *part, typed);
    typed.clear();
    if (d.isValid() && d >= minimumDate() && d <= maximumDate()) setDate(d);
    showtext(textFromDateTime(dateTime()));
    // After a part the cursor goes back into it, so that the arrow keys step or leave that part
    // as they would have before the typing.
    if (part) setCurrentSection(typedinto);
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

bool datebox::eventFilter(QObject* watched, QEvent* e) {
    // Before the text takes the click, so that the click then puts the cursor in the part hit.
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress) take();
    return QDateEdit::eventFilter(watched, e);
}

void datebox::mousePressEvent(QMouseEvent* e) {
    take();
    QDateEdit::mousePressEvent(e);
}

} // namespace gildfern
