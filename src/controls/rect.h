#pragma once

#include <cstdint>
#include <optional>

// An axis-aligned rectangle in integer pixels: top-left corner and size.
//
// Unlike QRect, the right edge is left + width (not left + width - 1), and
// intersection and union treat the rectangle as covering x from left up to
// but not including the right edge, so two rectangles that only meet at an
// edge share nothing. The point tests count both edges as inside.
//
// The shared operations take and give std::optional<rect>: an empty optional
// stands for "no rectangle" (for intersection: "they do not overlap").
class rect
{
public:
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;

    rect() = default;
    rect(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h);

    void setRect(std::int64_t l, std::int64_t t, std::int64_t w, std::int64_t h);

    std::int64_t right() const { return left + width; }
    std::int64_t bottom() const { return top + height; }

    // Width and height each become the rounded product; left and top stay.
    void scaleBy(double factor);
    // Left, top, width and height each become the rounded product.
    void multiplyLTWHby(double factor);
    // Keeps the aspect ratio; does nothing when the width or newWidth is 0.
    void scaleToWidth(std::int64_t newWidth);

    // Both edges count as inside.
    bool xyWithin(std::int64_t x, std::int64_t y) const;
    bool xyWithinSloppy(std::int64_t x, std::int64_t y, std::int64_t margin) const;

    // Grows each side outwards by its amount; no clamping.
    void expand(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);
    // Moves each side inwards by its amount; a negative width or height becomes 0.
    void contract(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);

    // The overlap of a and b; none when either is missing or the overlap is empty.
    static std::optional<rect> intersection(const std::optional<rect> &a, const std::optional<rect> &b);
    // The smallest rectangle holding both (gap included); a missing or empty
    // argument is left out; none when both are missing or empty.
    // ("union" is a C++ keyword, hence the name.)
    static std::optional<rect> unionOf(const std::optional<rect> &a, const std::optional<rect> &b);
    static std::optional<rect> CopyOf(const std::optional<rect> &r);

    bool operator==(const rect &) const = default;
};
