#include "support/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

namespace gildfern::testkit {

namespace {

class countingdocument : public QTextDocument {
  public:
    int loads = 0;

  protected:
    // Answers every request itself: on an empty answer Qt would read a picture's file directly.
    QVariant loadResource(int type, const QUrl&) override {
        ++loads;
        if (type == QTextDocument::ImageResource) {
            QImage one(1, 1, QImage::Format_ARGB32);
            one.fill(Qt::transparent);
            return one;
        }
        return QString();
    }
};

} // namespace

rendered asqtshows(const QString& text) {
    if (!Qt::mightBeRichText(text)) return {text, 0};
    countingdocument d;
    d.setHtml(text);
    (void)d.documentLayout()->documentSize(); // laid out, as when shown: pictures are asked for here
    QString shown = d.toPlainText();
    shown.replace(QChar::LineSeparator, u'\n');
    return {shown, d.loads};
}

} // namespace gildfern::testkit
