#pragma once

// Rows that repeat along their length (a grid of glyphs or a line of text
// tiles at a whole-pixel pitch) written from one period of their pixels:
// the period stays in the first level of the cache, so each pixel of the
// frame costs one write, as a plain fill does, however many distinct rows
// the picture holds.

#include <QRgb>
#include <vector>

namespace periodicrows {

// One period of a row, kept repeated to a few hundred pixels so that the
// writes go in long stretches, each starting on a whole vector unit.
class Tile
{
public:
    Tile() = default;
    // The `period` pixels from `pixels`.
    Tile(const QRgb *pixels, int period);

    int period() const { return period_; }
    bool isNull() const { return period_ <= 0; }
    // Writes n pixels, dst[i] = the tile's pixel (phase + i) mod period.
    void write(QRgb *dst, int n, int phase = 0) const;

private:
    std::vector<QRgb> pixels_; // whole periods, a stretch and one more
    int period_ = 0;
    int stretch_ = 0; // pixels written from the buffer at a time

};

// Copies n pixels (not overlapping) and fills n pixels with one colour,
// with the widest vector moves the processor has: on a row of the frame
// they keep pace with the toolkit's own fill.
void copy(QRgb *dst, const QRgb *src, int n);
void fill(QRgb *dst, int n, QRgb colour);

} // namespace periodicrows
