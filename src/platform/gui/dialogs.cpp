#include "platform/gui/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>

namespace gildfern::dialogs {

namespace {
colourhook colourcall;
folderhook foldercall;
} // namespace

std::optional<QColor> pickcolour(QColor initial, QWidget* parent) {
    if (colourcall) return colourcall(initial);
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid()) return std::nullopt;
    return c;
}

std::optional<QString> pickfolder(QString start, QWidget* parent, const QString& title) {
    if (foldercall) return foldercall(start, title);
    const QString f = QFileDialog::getExistingDirectory(parent, title, start);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

void setcolourhook(colourhook h) {
    colourcall = std::move(h);
}
void setfolderhook(folderhook h) {
    foldercall = std::move(h);
}

} // namespace gildfern::dialogs
