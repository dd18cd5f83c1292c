#pragma once

#include <QString>

namespace platform { class DrawContext; }

// The drawing of a pattern that is not built yet: the canvas filled with a
// grey that tells the patterns apart, and the pattern's class name and
// arguments written on it.
namespace placeholder {

void drawPattern(platform::DrawContext &g, int level, const QString &className, const QString &details);

} // namespace placeholder

class cPatternMaker;

namespace placeholder {

// The key handling of the four motion patterns: Up and Down step the
// variant, space toggles doAnimate, "0" "1" "2" send the iris commands
// manual, auto 1 and auto 2 when the projector socket exists (with iris
// false they beep instead), "3" to "9" beep. True for all these keys.
bool motionKeys(cPatternMaker &pattern, bool &doAnimate, const QString &key, bool iris);

} // namespace placeholder
