#pragma once

// Full-canvas pictures of a ground and a few large filled ovals (the motion
// patterns' discs and rings) written straight into the pixels, each pixel
// once, rather than the ground first and each oval over it.

#include <QColor>
#include <QRectF>
#include <vector>

namespace platform { class DrawContext; }

namespace ovalrows {

struct Oval
{
    QRectF rect;
    QColor color;
};

// Fills the rectangle `ground` and then the ovals in order with opaque
// colours. Where the pixels under the context can be reached, they are
// written straight, each once, giving the very pixels the context's
// fillRect and fillOval would give (each oval's rows are the painter's own,
// taken from it once per size and cached); elsewhere, or with `direct`
// false (the tests' comparison), the context draws them one by one.
// Returns true when the pixels were written straight.
bool fillGroundAndOvals(platform::DrawContext &g, const QRectF &ground, const QColor &groundColor,
                        const std::vector<Oval> &ovals, bool direct = true);

// How many pictures went straight to the pixels so far (tests).
long long directFills();

} // namespace ovalrows
