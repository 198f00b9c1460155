/*
 * Limits a line edit's length and, on each text change, drops any surrogate left without its
 * partner.
 */
#include "platform/gui/textlimit.h"

#include <QLineEdit>
#include <algorithm>

namespace gildfern {

QString wholecharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate in last place is alone: "a" plus a high one has size 2 and is kept as
        // "a".
        const bool lonehigh = c.isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate());
        const bool lonelow = c.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
        if (!lonehigh && !lonelow) kept += c;
    }
    return kept;
}

void limitlength(QLineEdit* box, int maxlength) {
    box->setMaxLength(maxlength);
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        const QString kept = wholecharacters(text);
        if (kept.size() == text.size()) return;
        const int at = box->cursorPosition();
        // This fires textChanged again; that nested pass finds nothing to drop and returns.
        box->setText(kept);
        box->setCursorPosition(std::min<int>(at, int(kept.size())));
    });
}

} // namespace gildfern
