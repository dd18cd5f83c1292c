#pragma once

#include "drawing/colormath.h"
#include "platform/color.h"
#include "platform/numeric.h"

#include <QColor>

namespace levels {

// The tint of a variant as a channel mask: each component of
// colorAdjustL255RGB(index) divided by 255 and truncated (1 for 255, else 0).
// A level v is drawn as (v x red mask, v x green mask, v x blue mask).
struct TintMask
{
    int r = 0, g = 0, b = 0;

    static TintMask of(int index)
    {
        const QColor c = appGlobals::colorAdjustL255RGB(index);
        return {platform::Trunc(c.red() / 255.0), platform::Trunc(c.green() / 255.0),
                platform::Trunc(c.blue() / 255.0)};
    }
    QColor operator()(int level) const { return platform::rgb(level * r, level * g, level * b); }
};

} // namespace levels
