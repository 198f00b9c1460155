#pragma once
// What a user sees of a text that Qt may render as markup (a tool tip, a label on automatic
// format): the text shown, and how many resources (pictures) the rendering asked to load.
#include <QString>

namespace gildfern::testkit {

struct rendered {
    QString shown;
    int loads = 0;
};

// Renders the text as a tool tip or an automatic-format label does: as markup when Qt takes it
// for markup, else as it stands. Resources are counted, never read.
rendered asqtshows(const QString& text);

} // namespace gildfern::testkit
