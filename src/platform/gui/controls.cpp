#include "platform/gui/controls.h"

#include "platform/gui/datebox.h"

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

} // namespace gildfern

namespace gildfern {

std::optional<QDate> dateof(datebox* box) {
    if (!box->ready()) return std::nullopt;
    return box->taken();
}

} // namespace gildfern
