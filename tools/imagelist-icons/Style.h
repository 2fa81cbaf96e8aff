#pragma once

// The one drawing style of every 24 x 24 picture: light fills, a darker outline of the same
// hue, white symbols, status shown as a round badge at the lower right.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPointF>

#include <functional>
#include <vector>

namespace icons {

namespace Color {
inline const QColor outline(0x47, 0x55, 0x69);
inline const QColor paper(0xFF, 0xFF, 0xFF);
inline const QColor blue(0x3B, 0x82, 0xF6);
inline const QColor blueDark(0x1D, 0x4E, 0xD8);
inline const QColor blueLight(0xBF, 0xDB, 0xFE);
inline const QColor green(0x22, 0xC5, 0x5E);
inline const QColor greenDark(0x15, 0x80, 0x3D);
inline const QColor greenLight(0xBB, 0xF7, 0xD0);
inline const QColor red(0xEF, 0x44, 0x44);
inline const QColor redDark(0xB9, 0x1C, 0x1C);
inline const QColor amber(0xFB, 0xBF, 0x24);
inline const QColor amberDark(0xB4, 0x53, 0x09);
inline const QColor amberBack(0xF5, 0x9E, 0x0B);
inline const QColor grey(0x94, 0xA3, 0xB8);
inline const QColor greyLight(0xE2, 0xE8, 0xF0);
inline const QColor teal(0x14, 0xB8, 0xA6);
inline const QColor tealDark(0x0F, 0x76, 0x6E);
inline const QColor orange(0xF9, 0x73, 0x16);
inline const QColor orangeDark(0xC2, 0x41, 0x0C);
inline const QColor purple(0x8B, 0x5C, 0xF6);
inline const QColor purpleDark(0x6D, 0x28, 0xD9);
} // namespace Color

struct Picture
{
    const char *name;
    std::function<void(QPainter &)> draw;
};

QPen outlinePen(const QColor &color, qreal width = 1.0);
void checkMark(QPainter &p, QPointF center, qreal size, qreal width);
void crossMark(QPainter &p, QPointF center, qreal size, qreal width);
void disc(QPainter &p, QPointF center, qreal radius, const QColor &fill, const QColor &line);
// A status badge with a white ring that separates it from the picture below.
void badge(QPainter &p, const QColor &fill, const QColor &line);

// The pictures of the tree views (project tree and item trees).
std::vector<Picture> treePictures();
// The palette's pictures, one per component class, named after the class in capitals.
std::vector<Picture> palettePictures();

QImage render(const Picture &picture);
// Columns of six pictures: each at actual size on a light and on a selection background, then
// enlarged.
QImage previewSheet(const QList<QImage> &images);

} // namespace icons
