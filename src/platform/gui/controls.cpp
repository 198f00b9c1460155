#include "platform/gui/controls.h"

#include "platform/gui/datebox.h"

#include <QCalendarWidget>
#include <QEvent>

namespace gildfern {

QLabel* plainlabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QString plaintip(const QString& text) {
    if (text.isEmpty()) return text;
    // Escaped, every character stands for itself; the paragraph keeps the text's own line
    // breaks and runs of blanks.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

datebox* datepicker(QWidget* parent, const char* name) {
    return named(new datebox(parent), name);
}

namespace {

// Watches a calendar's drop-down window for its closing.
class closewatch : public QObject {
  public:
    closewatch(QObject* parent, std::function<void()> fn) : QObject(parent), act(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) act();
        return false;
    }

  private:
    std::function<void()> act;
};

} // namespace

void oncalendarclose(datebox* box, std::function<void()> act) {
    // The drop-down window is the box's own, so the watch lives as long as the box.
    QWidget* popup = box->calendarWidget()->window();
    popup->installEventFilter(new closewatch(popup, std::move(act)));
}

} // namespace gildfern

namespace gildfern {

std::optional<QDate> dateof(datebox* box) {
    if (!box->ready()) return std::nullopt;
    return box->taken();
}

} // namespace gildfern
