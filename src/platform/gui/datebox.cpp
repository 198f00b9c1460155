#include "platform/gui/datebox.h"

#include "platform/dates.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QChildEvent>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace gildfern {

namespace {

// The longest a typed date can be: "YYYY-MM-DD".
constexpr int longest = 10;

// The parts of the date as the display format writes them, each a run of digits.
constexpr QDateTimeEdit::Section parts[] = {QDateTimeEdit::YearSection, QDateTimeEdit::MonthSection,
                                            QDateTimeEdit::DaySection};

QDateTimeEdit::Section sectionof(dates::datepart p) {
    return p == dates::datepart::year    ? QDateTimeEdit::YearSection
           : p == dates::datepart::month ? QDateTimeEdit::MonthSection
                                         : QDateTimeEdit::DaySection;
}

bool movekey(const QKeyEvent* e) {
    if (e->modifiers() & ~Qt::KeypadModifier) return false;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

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

bool pastekey(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && mods == Qt::ShiftModifier);
}

// A text pasted or dropped as it is typed: line breaks and tabs stand as blanks, so that the box
// shows the whole text on its one line.
QString pastable(const QString& text) {
    QString t = text;
    for (QChar& c : t)
        if (c.isSpace()) c = u' ';
    return t;
}

QString clipboardtext(QClipboard::Mode mode = QClipboard::Clipboard) {
    const QClipboard* c = QGuiApplication::clipboard();
    return c ? pastable(c->text(mode)) : QString();
}

// Whether a of a text box's menu is the one named: by its object name where Qt gives one, else by
// its caption, as the text box writes it (with the key behind a tab).
bool standardaction(const QAction* a, const char* name, const char* caption) {
    if (a->objectName() == QLatin1String(name)) return true;
    const QString c = QLineEdit::tr(caption);
    const QString t = a->text();
    return t == c || t.startsWith(c + QLatin1Char('\t'));
}

// The action now does `edit` instead of what the text box made it do.
template <class F> void reroute(QAction* a, QObject* context, F edit) {
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QObject::connect(a, &QAction::triggered, context, edit);
}

} // namespace

datebox::datebox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    lineEdit()->installEventFilter(this);
    setAcceptDrops(true); // a text dropped is typed (see dropEvent), never read by the text box
    // An edit the text box makes itself (Backspace, Delete or a cut over the date taken, an undo,
    // an input method) leaves a text the box's keys did not type: it becomes the typing, so that a
    // step reads what the box shows and never the date taken before ("2026-12-" is no date).
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t == (intyping ? shown().text : textFromDateTime(dateTime()))) return;
        intyping = true;
        typed = t;
        typedinto = NoSection;
        partbase.clear();
        typedat = 0;
        told = false;
    });
}

void datebox::showtext(const QString& t, qsizetype cursor) {
    // Shown as typed: the box's own reading of its text (one part of the date at a time) is
    // kept out of it until the typing ends (see validate).
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(t);
    lineEdit()->setCursorPosition(int(cursor < 0 ? t.size() : cursor));
}

dates::typingshown datebox::shown() const {
    const auto part = partof(typedinto);
    if (!partbase.isEmpty() && part) return dates::showntyping(typed, *part, partbase);
    return dates::showntyping(typed, part, taken());
}

dates::typedend datebox::ending() const {
    // Into a part of a text that gives no date: what it shows is read as a whole date.
    if (!partbase.isEmpty())
        return dates::endtyping(shown().text, std::nullopt, taken(), minimumDate(), maximumDate());
    return dates::endtyping(typed, partof(typedinto), taken(), minimumDate(), maximumDate());
}

void datebox::showtyping() {
    // A number typed into a part stands in it, the rest of the date around it: the box shows the
    // whole date a step reading it would take. The cursor stays behind the typed text.
    const dates::typingshown s = shown();
    typedat = s.at;
    showtext(s.text, s.cursor);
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
    const dates::typedend end = ending();
    if (!end.date.isValid()) {
        wrong = end.words;
        if (partbase.isEmpty() && end.kept != typed) {
            // A month or year that gives a day the month lacks stays as the whole date it gives.
            typed = end.kept;
            showtyping();
        }
        return false;
    }
    // After a part the cursor goes back into it, so that the arrow keys step or leave that part
    // as they would have before the typing.
    const bool intopart = part && !dates::fromtyped(typed).isValid();
    intyping = false;
    told = false;
    typed.clear();
    partbase.clear();
    typedat = 0;
    wrong.clear();
    setDate(end.date);
    showtext(textFromDateTime(dateTime()));
    if (intopart) setCurrentSection(typedinto);
    return true;
}

void datebox::revert() {
    typed.clear();
    partbase.clear();
    settle();
}

void datebox::tellwrong() {
    // The box opened here takes the focus from this one: that is no leaving to tell again.
    if (telling) return;
    telling = true;
    msgbox::ok(wrong);
    telling = false;
    told = true;
    setFocus(Qt::OtherFocusReason);
    // Selected, so that typing replaces it as in any text box.
    showtyping();
    lineEdit()->selectAll();
}

QDateTimeEdit::Section datebox::partat(qreal x) const {
    QLineEdit* l = lineEdit();
    const QString t = l->text();
    // The parts of the date shown, or of a text that gives no date but shows three parts.
    const auto p = dates::partsoftext(t);
    if (!p) return NoSection;
    // The character under x: the text's nearest cursor position tells which two it lies between.
    int c = l->cursorPositionAt(QPoint(int(std::floor(x)), l->height() / 2));
    if (c > 0 && (c >= t.size() || x < cursorx(c))) --c;
    // A separator belongs to the run of digits before it, what stands before the first digit to
    // the first.
    return sectionof(dates::partatcursor(*p, c));
}

qreal datebox::cursorx(int pos) const {
    QLineEdit* l = lineEdit();
    // Moved only to be measured: the spin box, which follows the cursor, does not hear of it.
    const QSignalBlocker quiet(l);
    const int was = l->cursorPosition();
    l->setCursorPosition(pos);
    const qreal x = l->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x();
    l->setCursorPosition(was);
    return x;
}

void datebox::pointinto(Section part) {
    if (part == NoSection || currentSection() == part) return;
    // Behind its last digit the cursor stands in the part, from whichever side it comes.
    const QString t = lineEdit()->text();
    int run = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (!t[i].isDigit()) continue;
        if (i == 0 || !t[i - 1].isDigit()) ++run;
        const bool last = i + 1 == t.size() || !t[i + 1].isDigit();
        if (last && run < int(std::size(parts)) && parts[run] == part) {
            lineEdit()->setCursorPosition(i + 1);
            return;
        }
    }
}

bool datebox::pointtext(Section part) {
    const QString t = lineEdit()->text();
    if (part == NoSection || !dates::partsoftext(t)) return false;
    partbase = t;
    typed.clear();
    typedinto = part;
    typedat = shown().at;
    return true;
}

bool datebox::pointbykey(QKeyEvent* e) {
    const auto p = dates::partsoftext(lineEdit()->text());
    if (!p) return false;
    {
        // Moved as in a text box; the spin box, which would read the text a part at a time,
        // does not hear of it.
        const QSignalBlocker quiet(lineEdit());
        QCoreApplication::sendEvent(lineEdit(), e);
    }
    return pointtext(sectionof(dates::partatcursor(*p, lineEdit()->cursorPosition())));
}

void datebox::typein(const QString& t, bool pasted) {
    if (t.isEmpty()) return;
    if (!intyping) {
        intyping = true;
        typed.clear();
        // Typed over the whole date selected (a triple-click, Ctrl+A), the text stands for a whole
        // date: the part the cursor happens to stand in was not pointed at.
        const QLineEdit* l = lineEdit();
        typedinto = l->hasSelectedText() && l->selectedText() == l->text() ? NoSection : currentSection();
    } else {
        dropselection();
    }
    // Keys stop at the length of a whole date; a text pasted is kept whole, to be told as it is.
    if (pasted || typed.size() < longest) typed += t;
    told = false;
    showtyping();
    if (dates::typedwhole(typed) && dates::fromtyped(typed).isValid()) settle();
}

bool datebox::dropselection() {
    // While a date is typed the text shows the typing, a part typed in its place in the date.
    const QLineEdit* l = lineEdit();
    if (!intyping || !l->hasSelectedText()) return false;
    // The selection within the typed text: the date around a part typed is not the typing's.
    const qsizetype start = l->selectionStart();
    if (start < 0) return false;
    const qsizetype from = std::clamp<qsizetype>(start - typedat, 0, typed.size());
    const qsizetype to = std::clamp<qsizetype>(start + l->selectionLength() - typedat, 0, typed.size());
    typed.remove(from, to - from);
    told = false;
    return true;
}

void datebox::copyselection() const {
    QClipboard* c = QGuiApplication::clipboard();
    if (c && lineEdit()->hasSelectedText()) c->setText(lineEdit()->selectedText());
}

void datebox::ownedits(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        const bool cut = standardaction(a, "edit-cut", "Cu&t");
        if (standardaction(a, "edit-paste", "&Paste")) {
            reroute(a, this, [this] { typein(clipboardtext(), true); });
        } else if (intyping && (cut || standardaction(a, "edit-delete", "Delete"))) {
            reroute(a, this, [this, cut] {
                if (cut) copyselection();
                if (dropselection()) showtyping();
            });
        }
    }
}

bool datebox::ready() {
    // A box emptied shows no date: a step does not take the one it held before.
    if (intyping && shown().text.trimmed().isEmpty())
        wrong = QStringLiteral("The date is empty. Please type it as YYYY-MM-DD.");
    else if (settle())
        return true;
    tellwrong();
    return false;
}

void datebox::keyPressEvent(QKeyEvent* e) {
    if (pastekey(e)) {
        typein(clipboardtext(), true);
        e->accept();
        return;
    }
    const QString t = e->text();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::NoModifier && t.size() == 1 && dates::typedchar(t[0]) && (intyping || t[0] != u' ')) {
        typein(t, false);
        e->accept();
        return;
    }
    if (intyping) {
        // The typing is edited as in a text box: selected whole, copied, cut.
        if (e->matches(QKeySequence::SelectAll)) {
            lineEdit()->selectAll();
            e->accept();
            return;
        }
        if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)) {
            copyselection();
            if (e->matches(QKeySequence::Cut) && dropselection()) showtyping();
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Delete && dropselection()) {
            showtyping();
            e->accept();
            return;
        }
        // In a text that gives no date the cursor keys point at its parts, as a click does.
        if (movekey(e) && !ending().date.isValid() && pointbykey(e)) {
            e->accept();
            return;
        }
        // End (or Right) puts the cursor behind the selection, where typing goes on.
        if ((e->key() == Qt::Key_End || e->key() == Qt::Key_Right) && mods == Qt::NoModifier &&
            !(e->modifiers() & Qt::ShiftModifier) && lineEdit()->hasSelectedText()) {
            showtyping();
            e->accept();
            return;
        }
        switch (e->key()) {
        case Qt::Key_Backspace:
            if (!partbase.isEmpty() && typed.isEmpty()) {
                // Nothing typed into the part pointed at: the text is edited as it was typed.
                typed = lineEdit()->text();
                partbase.clear();
                typedinto = NoSection;
                typedat = 0;
            }
            if (!dropselection()) typed.chop(1);
            told = false;
            showtyping();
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
    if (!intyping) return;
    showtyping();
    // A text told to be no date stands selected whenever the focus comes back, also when a window
    // manager gives the window its focus only after the message box has closed.
    if (told) lineEdit()->selectAll();
}

void datebox::focusOutEvent(QFocusEvent* e) {
    if (intyping && !telling && !settle()) {
        // Another window or a menu taking the focus is no leaving: the text waits for the user.
        // Nor is a focus the program moves once the text was told: it is told again when the
        // user leaves the box or a step reads it.
        const Qt::FocusReason r = e->reason();
        const bool waits = r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason ||
                           (told && r == Qt::OtherFocusReason);
        if (!waits) {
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
    if (watched != lineEdit()) return QDateEdit::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (pointing) break; // the click handed on to the text below
        const auto* m = static_cast<QMouseEvent*>(e);
        const bool dbl = e->type() == QEvent::MouseButtonDblClick;
        const bool points = dbl ? m->button() == Qt::LeftButton
                                : (m->button() == Qt::LeftButton || m->button() == Qt::MiddleButton) &&
                                      !(m->modifiers() & Qt::ShiftModifier);
        // Before the text takes the click, so that the click then puts the cursor in the part
        // hit.
        if (!settle()) {
            // A text that gives no date stays as typed: a click on a part of it points at that
            // part, as on a date; any other click is kept out.
            const Section part = points ? partat(m->position().x()) : NoSection;
            if (part == NoSection) return true;
            // The spin box, which would read the text a part at a time, hears of none of it.
            const QSignalBlocker quiet(lineEdit());
            pointing = true;
            QCoreApplication::sendEvent(lineEdit(), e);
            pointing = false;
            pointtext(part);
            const auto p = dates::partsoftext(lineEdit()->text());
            const int k = part == YearSection ? 0 : part == MonthSection ? 1 : 2;
            if (dbl && p)
                lineEdit()->setSelection(int(p->from[k]), int(p->to[k] - p->from[k]));
            else if (!lineEdit()->hasSelectedText())
                lineEdit()->setCursorPosition(int(typedat));
            return true;
        }
        if (!points) break;
        // The text places its cursor (or selects a word) as it does; then the part pointed at is
        // made the one typed into, read before the text moved anything.
        const Section part = partat(m->position().x());
        pointing = true;
        QCoreApplication::sendEvent(lineEdit(), e);
        pointing = false;
        if (dbl) {
            if (part != NoSection) setSelectedSection(part);
        } else if (!lineEdit()->hasSelectedText()) {
            pointinto(part);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        // The middle button pastes the text selected elsewhere: typed, as any paste.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton) {
            const QClipboard* c = QGuiApplication::clipboard();
            if (c && c->supportsSelection()) {
                typein(clipboardtext(QClipboard::Selection), true);
                return true;
            }
        }
        break;
    case QEvent::ChildPolished:
        // The text's menu, made afresh for each opening, before it shows.
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(e)->child())) ownedits(menu);
        break;
    default:
        break;
    }
    return QDateEdit::eventFilter(watched, e);
}

void datebox::stepBy(int steps) {
    // A step from a text that gives no date would drop it without a word.
    if (!settle()) {
        tellwrong();
        return;
    }
    QDateEdit::stepBy(steps);
}

void datebox::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
    else
        e->ignore();
}

void datebox::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
    else
        e->ignore();
}

void datebox::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Dropped onto a part, the text goes into that part, also of a text that gives no date.
    const Section part = partat(lineEdit()->mapFrom(this, e->position()).x());
    if (!intyping)
        pointinto(part);
    else if (!ending().date.isValid())
        pointtext(part);
    typein(pastable(e->mimeData()->text()), true);
    e->acceptProposedAction();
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
