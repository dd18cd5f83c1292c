/*
 * Implements rect's arithmetic on 64-bit integer fields. The scaling methods round half away from
 * zero through one helper, and the point tests include the right and bottom edges. intersection
 * and union work on optional rectangles, and intersection applies one per-axis overlap step to x,
 * then to y.
 */
#include "controls/rect.h"

#include <algorithm>
#include <cmath>

rect::rect(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h)
    : left(l), top(t), width(w), height(h)
{
}

void rect::setRect(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h)
{
    left = l;
    top = t;
    width = w;
    height = h;
}

namespace {
// Half away from zero.
std::int64_t roundedProduct(std::int64_t v, double factor)
{
    // Half away from zero: 5 x 1.5 gives 8, and -5 x 0.5 gives -3.
    return std::llround(static_cast<double>(v) * factor);
}
} // namespace

void rect::scaleBy(double factor)
{
    width = roundedProduct(width, factor);
    height = roundedProduct(height, factor);
}

void rect::multiplyLTWHby(double factor)
{
    left = roundedProduct(left, factor);
    top = roundedProduct(top, factor);
    width = roundedProduct(width, factor);
    height = roundedProduct(height, factor);
}

void rect::scaleToWidth(std::int64_t newWidth)
{
    if (width == 0 || newWidth == 0)
        return;
    // The product in integers, the quotient in double precision.
    const std::int64_t product = newWidth * height;
    // Example: 200 x 150 scaled to width 100 gives a product of 100 x 150 = 15000; divided by 200,
    // the height is 75.
    height = std::llround(static_cast<double>(product) / static_cast<double>(width));
    width = newWidth;
}

bool rect::xyWithin(std::int64_t x, std::int64_t y) const
{
    // right() is left + width, so a rectangle at left 0 with width 10 accepts x = 10.
    return left <= x && x <= right() && top <= y && y <= bottom();
}

bool rect::xyWithinSloppy(std::int64_t x, std::int64_t y, std::int64_t margin) const
{
    return left - margin <= x && x <= right() + margin && top - margin <= y && y <= bottom() + margin;
}

void rect::expand(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b)
{
    left -= l;
    top -= t;
    // The width grows by both side amounts, so left moves one way while right() moves the other.
    width += l + r;
    height += t + b;
}

void rect::contract(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b)
{
    left += l;
    top += t;
    width -= l + r;
    height -= t + b;
    // Left and top still move even when the size clamps to 0.
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
}

namespace {
// One axis of the overlap: a covers [aStart, aEnd), b covers [bStart, bEnd).
// Returns false when they cannot overlap; otherwise the overlap's start and size.
bool overlapAxis(std::int64_t aStart, std::int64_t aEnd, std::int64_t bStart, std::int64_t bEnd,
                 std::int64_t &start, std::int64_t &size)
{
    std::int64_t end;
    if (bStart <= aStart) {
        start = aStart;
        if (bEnd < aStart)
            return false;
        end = bEnd < aEnd ? bEnd : aEnd;
    } else {
        if (aEnd < bStart)
            return false;
        start = bStart;
        end = bEnd <= aEnd ? bEnd : aEnd;
    }
    // Example: a covers [0, 10) and b covers [10, 20); b starts later and aEnd is not before 10,
    // so start is 10, end is 10 and size is 0.
    size = end - start;
    return true;
}
} // namespace

std::optional<rect> rect::intersection(const std::optional<rect> &a, const std::optional<rect> &b)
{
    if (!a || !b)
        return std::nullopt;
    rect r(0, 0, 0, 0);
    if (!overlapAxis(a->left, a->right(), b->left, b->right(), r.left, r.width))
        return std::nullopt;
    if (!overlapAxis(a->top, a->bottom(), b->top, b->bottom(), r.top, r.height))
        return std::nullopt;
    // Rectangles that only meet at an edge reach here with size 0 and are dropped.
    if (r.width < 1 || r.height < 1)
        return std::nullopt;
    return r;
}

std::optional<rect> rect::unionOf(const std::optional<rect> &a, const std::optional<rect> &b)
{
    const bool aEmpty = !a || a->width < 1 || a->height < 1;
    const bool bEmpty = !b || b->width < 1 || b->height < 1;
    if (aEmpty && bEmpty)
        return std::nullopt;
    rect r;
    if (bEmpty) {
        r.setRect(a->left, a->top, a->width, a->height);
        return r;
    }
    if (aEmpty) {
        r.setRect(b->left, b->top, b->width, b->height);
        return r;
    }
    r.left = std::min(a->left, b->left);
    r.top = std::min(a->top, b->top);
    // Example: (0, 0, 10, 10) and (20, 5, 5, 5) give (0, 0, 25, 10), the gap between them
    // included.
    r.width = std::max(a->right(), b->right()) - r.left;
    r.height = std::max(a->bottom(), b->bottom()) - r.top;
    return r;
}

std::optional<rect> rect::CopyOf(const std::optional<rect> &r)
{
    if (!r)
        return std::nullopt;
    return rect(r->left, r->top, r->width, r->height);
}
