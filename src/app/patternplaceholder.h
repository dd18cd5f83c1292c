#pragma once

#include <QString>

namespace platform { class DrawContext; }

// The drawing of a pattern that is not built yet: the canvas filled with a
// grey that tells the patterns apart, and the pattern's class name and
// arguments written on it.
namespace placeholder {

void drawPattern(platform::DrawContext &g, int level, const QString &className, const QString &details);

} // namespace placeholder
