/*
 * Paints small weather icons with QPainter on a transparent square pixmap. picture() checks the
 * number and prepares the painter, and draw() composes the scene from the sun, cloud, drop and
 * snowflake helpers. Coordinates are pixels with y growing downwards, and later shapes cover
 * earlier ones, so the order of calls within a case matters. The helpers leave their pen and brush
 * set on the painter, so a case that draws lines or polygons itself sets its own first.
 */
#include "organizer/gui/weatherpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace gildfern::weatherpictures {

namespace {

constexpr int side = 30;

const QColor sunyellow(255, 190, 0);
const QColor cloudgrey(150, 158, 170);
const QColor darkgrey(95, 100, 112);
const QColor rainblue(40, 110, 220);
const QColor snowblue(120, 170, 230);
const QColor boltyellow(255, 215, 0);

// Each of the eight rays is the same vertical line, drawn after moving the origin to c and turning
// by 45 degrees per step. save() and restore() undo the turn so that angles do not add up. With r
// = 6 the rays run from 8 to 11 pixels from the centre.
void sun(QPainter& p, QPointF c, qreal r) {
    p.setPen(QPen(sunyellow, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(0, r + 2), QPointF(0, r + 5));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(sunyellow);
    p.drawEllipse(c, r, r);
}

// A cloud whose base runs from x to x + w at height y.
void cloud(QPainter& p, qreal x, qreal y, qreal w, const QColor& colour) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // the overlapping parts make one solid cloud
    // All parts scale with w. For w = 24 the base is 7.2 high and the taller bump ends 17.28 above
    // y, which tells how much room a cloud needs.
    const qreal h = w * 0.3;
    path.addRoundedRect(QRectF(x, y - h, w, h), h / 2, h / 2);
    path.addEllipse(QRectF(x + w * 0.15, y - h - w * 0.3, w * 0.4, w * 0.45));
    path.addEllipse(QRectF(x + w * 0.4, y - h - w * 0.42, w * 0.45, w * 0.55));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path.simplified());
}

void drops(QPainter& p, qreal y, int count, qreal length) {
    p.setPen(QPen(rainblue, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Spreads the drops over x = 8 to 24: three drops stand at 8, 16 and 24. qMax() avoids a
        // division by zero for a single drop.
        const qreal x = 8 + i * (16.0 / qMax(1, count - 1));
        p.drawLine(QPointF(x, y), QPointF(x - 2, y + length));
    }
}

void flake(QPainter& p, QPointF c, qreal r) {
    // Three lines through the centre, 60 degrees apart, give six arms.
    p.setPen(QPen(snowblue, 1.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        p.rotate(60.0 * i);
        p.drawLine(QPointF(-r, 0), QPointF(r, 0));
        p.restore();
    }
}

void draw(QPainter& p, int n) {
    switch (n) {
    case 1: // Clear
        sun(p, QPointF(15, 15), 6);
        break;
    case 2: // Covered
        cloud(p, 3, 23, 24, cloudgrey);
        break;
    case 3: // Foggy
        cloud(p, 5, 14, 20, cloudgrey);
        p.setPen(QPen(darkgrey, 2, Qt::SolidLine, Qt::RoundCap));
        // Lines at y = 18, 22 and 26; i % 2 shifts the middle one two pixels to the right.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(4 + 2 * (i % 2), 18 + 4 * i), QPointF(24 + 2 * (i % 2), 18 + 4 * i));
        break;
    case 4: // Shower: a short rain with the sun behind
        sun(p, QPointF(20, 9), 4);
        cloud(p, 3, 18, 20, cloudgrey);
        drops(p, 21, 3, 4);
        break;
    case 5: // Rain
        cloud(p, 3, 16, 24, darkgrey);
        drops(p, 19, 4, 8);
        break;
    case 6: // Rain then clear
        cloud(p, 1, 13, 16, darkgrey);
        p.setPen(QPen(rainblue, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 16), QPointF(4, 22));
        p.drawLine(QPointF(11, 16), QPointF(10, 22));
        sun(p, QPointF(22, 21), 4);
        break;
    case 7: // Snow
        cloud(p, 3, 14, 24, cloudgrey);
        flake(p, QPointF(9, 20), 3);
        flake(p, QPointF(21, 20), 3);
        flake(p, QPointF(15, 26), 3);
        break;
    case 8: // Rain or Snow
        cloud(p, 3, 14, 24, cloudgrey);
        p.setPen(QPen(rainblue, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 17), QPointF(7, 25));
        p.drawLine(QPointF(21, 17), QPointF(19, 25));
        flake(p, QPointF(14, 23), 3);
        break;
    case 9: { // Thunder
        cloud(p, 3, 15, 24, darkgrey);
        // Starts at y = 14, one pixel above the cloud's base at 15, and is painted after the
        // cloud, so the bolt seems to come out of it.
        QPolygonF bolt;
        bolt << QPointF(16, 14) << QPointF(10, 22) << QPointF(15, 22) << QPointF(12, 29) << QPointF(21, 19)
             << QPointF(16, 19) << QPointF(19, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(boltyellow);
        p.drawPolygon(bolt);
        break;
    }
    default:
        break;
    }
}

} // namespace

QIcon picture(int n) {
    if (n < 1 || n > 9) return QIcon();
    QPixmap pm(side, side);
    // A new pixmap has undefined content, so it is cleared before painting starts.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, n);
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

} // namespace gildfern::weatherpictures
