#include "platform/gui/figurebox.h"

#include "platform/gui/numberbox.h"
#include "platform/money.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace gildfern {

namespace {

// Fits its box again when the box's font or style changes.
class figurefit : public QObject {
  public:
    explicit figurefit(QLineEdit* box) : QObject(box) {}
    static void fit(QLineEdit* box) { box->setMinimumWidth(figurewidth(box, widestfigure(box))); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            fit(static_cast<QLineEdit*>(o));
        return false;
    }
};

} // namespace

QString widestfigure(const QLineEdit* box) {
    const money most = -money::largest();
    const QString shown = most.format(QStringLiteral("###,###,###,##0.00"));
    const QString edited = most.plain();
    const QFontMetrics fm = box->fontMetrics();
    return fm.horizontalAdvance(shown) >= fm.horizontalAdvance(edited) ? shown : edited;
}

int figurewidth(const QLineEdit* box, const QString& text) {
    // As the box measures its own size: the text, the box's inner margins (2 px a side) and
    // the cursor, then what the style adds for the frame.
    const QMargins tm = box->textMargins(), cm = box->contentsMargins();
    const int inner =
        box->fontMetrics().horizontalAdvance(text) + 4 + 1 + tm.left() + tm.right() + cm.left() + cm.right();
    QStyleOptionFrame o;
    o.initFrom(box);
    o.rect = QRect(0, 0, inner, box->height());
    o.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, box) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    return box->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &o, QSize(inner, box->fontMetrics().height()), box)
        .width();
}

void figurebox(QLineEdit* box) {
    figurefit::fit(box);
    box->installEventFilter(new figurefit(box));
}

void amountbox(QLineEdit* box, numberform form) {
    numberbox(box, form);
    figurebox(box);
}

} // namespace gildfern
