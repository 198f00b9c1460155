#pragma once
// Where the parts of a date box's text lie on screen, and the clicks a user makes on them.
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QtTest>
#include <vector>

namespace gildfern::testkit {

// The pixel columns of a date box's text "YYYY-MM-DD" that point at each part: the part's digits
// and the "-" after it, the year from the text's left edge and the day to its right edge.
struct datecolumns {
    QDateTimeEdit::Section part;
    int from; // first column
    int to;   // last column
};

// Where the text draws its cursor before character pos, read from the text itself.
inline int cursorat(QLineEdit* text, int pos) {
    const QSignalBlocker quiet(text);
    const int was = text->cursorPosition();
    text->setCursorPosition(pos);
    const int x = qRound(text->inputMethodQuery(Qt::ImCursorRectangle).toRectF().center().x());
    text->setCursorPosition(was);
    return x;
}

// The columns of each part of the box's text; fails the test when the cursor does not stand
// where the font puts the characters.
inline std::vector<datecolumns> datecolumnsof(QLineEdit* text) {
    const QString t = text->text();
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-') {
        QTest::qFail(qPrintable("not a date box text: " + t), __FILE__, __LINE__);
        return {};
    }
    const QFontMetricsF fm(text->font());
    const int x0 = cursorat(text, 0);
    for (int p = 1; p <= t.size(); ++p) {
        const qreal drawn = x0 + fm.horizontalAdvance(t.left(p));
        if (qAbs(cursorat(text, p) - drawn) > 1.0) {
            QTest::qFail(
                qPrintable(QString("the cursor before character %1 stands at %2, the font puts it at %3")
                               .arg(p)
                               .arg(cursorat(text, p))
                               .arg(drawn)),
                __FILE__, __LINE__);
            return {};
        }
    }
    return {{QDateTimeEdit::YearSection, 0, cursorat(text, 5) - 1},
            {QDateTimeEdit::MonthSection, cursorat(text, 5), cursorat(text, 8) - 1},
            {QDateTimeEdit::DaySection, cursorat(text, 8), text->width() - 1}};
}

// A double-click as a window system delivers it: press, release, press, double-click, release.
inline void doubleclick(QWidget* w, QPoint at) {
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

} // namespace gildfern::testkit
