/*
 * Computes new rectangles for the designer's align, size and grid commands without touching any
 * widget. alignedRects moves each rectangle relative to a copy of the first one or to its own
 * parent size. It then optionally spreads them along either axis with spread, which orders by
 * start and places them with equal gaps. sizedRects chooses one width and one height, taken from
 * the set or fixed, and applies them with top-left corners kept. snappedToGrid rounds each
 * coordinate to the nearest multiple of the step.
 */
#include "RectRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quenvaris::platform {

namespace {

// Spreads the rectangles so that the gaps between them are equal, the outermost ones staying.
template<class Start, class Length, class Place>
void spread(QList<QRect> &rects, Start start, Length length, Place place)
{
    // With fewer than three rectangles only the outermost exist, so nothing moves.
    if (rects.size() < 3)
        return;
    std::vector<qsizetype> order(size_t(rects.size()));
    for (qsizetype i = 0; i < rects.size(); ++i)
        order[size_t(i)] = i;
    // A stable sort keeps input order among equal starts, so ties are placed predictably.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return start(rects[a]) < start(rects[b]);
    });
    const QRect first = rects[order.front()];
    const QRect last = rects[order.back()];
    int total = 0;
    for (const QRect &r : rects)
        total += length(r);
    // The gap is the span from the first start to the end of the last, minus all lengths, divided
    // by n-1; it is negative when they overlap. Lefts 0, 10, 50 with widths 10 each give (60-30)/2
    // = 15, placing them at 0, 25, 50.
    const double gap = double(start(last) + length(last) - start(first) - total)
                       / double(rects.size() - 1);
    double at = start(first);
    for (qsizetype index : order) {
        // Positions accumulate in double and are rounded one by one, so rounding errors do not add
        // up.
        place(rects[index], int(std::lround(at)));
        at += length(rects[index]) + gap;
    }
}

} // namespace

QList<QRect> alignedRects(QList<QRect> rects,
                          const QList<QSize> &parentSizes,
                          HorizontalAlign horizontal,
                          VerticalAlign vertical)
{
    if (rects.isEmpty())
        return rects;
    // Copied before the loop because the loop moves rects[0] too, and later rectangles must read
    // its original edges.
    const QRect reference = rects.front();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        QRect &r = rects[i];
        // An index with no parent size reads as a default-constructed QSize.
        const QSize parent = parentSizes.value(i);
        switch (horizontal) {
        case HorizontalAlign::Lefts:
            r.moveLeft(reference.left());
            break;
        case HorizontalAlign::Centers:
            // Centres as left + width / 2, so that the reference itself stays where it is.
            r.moveLeft(reference.left() + reference.width() / 2 - r.width() / 2);
            break;
        case HorizontalAlign::Rights:
            r.moveRight(reference.right());
            break;
        case HorizontalAlign::CenterInWindow:
            // Parent width 200 and rectangle width 50 give left 75.
            r.moveLeft((parent.width() - r.width()) / 2);
            break;
        default:
            break;
        }
        switch (vertical) {
        case VerticalAlign::Tops:
            r.moveTop(reference.top());
            break;
        case VerticalAlign::Centers:
            r.moveTop(reference.top() + reference.height() / 2 - r.height() / 2);
            break;
        case VerticalAlign::Bottoms:
            r.moveBottom(reference.bottom());
            break;
        case VerticalAlign::CenterInWindow:
            r.moveTop((parent.height() - r.height()) / 2);
            break;
        default:
            break;
        }
    }
    // The switches leave SpaceEqually alone, so spreading starts from the positions the other axis
    // left.
    if (horizontal == HorizontalAlign::SpaceEqually)
        spread(
            rects,
            [](const QRect &r) { return r.left(); },
            [](const QRect &r) { return r.width(); },
            [](QRect &r, int at) { r.moveLeft(at); });
    if (vertical == VerticalAlign::SpaceEqually)
        spread(
            rects,
            [](const QRect &r) { return r.top(); },
            [](const QRect &r) { return r.height(); },
            [](QRect &r, int at) { r.moveTop(at); });
    return rects;
}

QList<QRect> sizedRects(
    QList<QRect> rects, SizeRule width, SizeRule height, int fixedWidth, int fixedHeight)
{
    if (rects.isEmpty())
        return rects;
    // A fixed size above 0 wins; otherwise the rule picks the maximum for GrowToLargest and the
    // minimum for any other rule.
    auto pick = [&](SizeRule rule, int fixed, auto measure) {
        if (fixed > 0)
            return fixed;
        int value = measure(rects.front());
        for (const QRect &r : rects)
            value = rule == SizeRule::GrowToLargest ? std::max(value, measure(r))
                                                    : std::min(value, measure(r));
        return value;
    };
    const int w = pick(width, fixedWidth, [](const QRect &r) { return r.width(); });
    const int h = pick(height, fixedHeight, [](const QRect &r) { return r.height(); });
    for (QRect &r : rects) {
        // Keep with no fixed size leaves that dimension as it was; setWidth and setHeight keep the
        // top-left corner.
        if (width != SizeRule::Keep || fixedWidth > 0)
            r.setWidth(w);
        if (height != SizeRule::Keep || fixedHeight > 0)
            r.setHeight(h);
    }
    return rects;
}

QPoint snappedToGrid(QPoint point, int gridSize)
{
    // A step of 1, 0 or less returns the point unchanged.
    if (gridSize <= 1)
        return point;
    // lround rounds halves away from zero: with step 8, 12 becomes 16 and -12 becomes -16.
    auto snap = [gridSize](int v) { return int(std::lround(double(v) / gridSize)) * gridSize; };
    return {snap(point.x()), snap(point.y())};
}

} // namespace quenvaris::platform
