#pragma once

#include <QString>

namespace platform { class DrawContext; }

namespace adl {

// A caption of the average-level patterns: dim grey (13, 13, 13), size 30,
// with the left end of its baseline at (x, y), in the context's current font.
void drawCaption(platform::DrawContext &g, const QString &text, int x, int y);

} // namespace adl
