#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The designer's align, size and grid rules, over rectangles alone.
namespace quenvaris::platform {

enum class HorizontalAlign { None, Lefts, Centers, Rights, CenterInWindow, SpaceEqually };
enum class VerticalAlign { None, Tops, Centers, Bottoms, CenterInWindow, SpaceEqually };
enum class SizeRule { Keep, ShrinkToSmallest, GrowToLargest };

// The rectangles aligned to the first one (or centred in their parent, whose size stands at the
// same index), or spread so that the gaps between them are equal with the outermost staying;
// spreading needs three.
QList<QRect> alignedRects(QList<QRect> rects,
                          const QList<QSize> &parentSizes,
                          HorizontalAlign horizontal,
                          VerticalAlign vertical);

// The rectangles given the smallest or largest width and height among them, or a fixed one
// (above 0), their top left corners staying.
QList<QRect> sizedRects(
    QList<QRect> rects, SizeRule width, SizeRule height, int fixedWidth = 0, int fixedHeight = 0);

// The nearest point of a grid of that step; a step of 1 or less is no grid.
QPoint snappedToGrid(QPoint point, int gridSize);

} // namespace quenvaris::platform
