#pragma once

// Stand-ins for the neighbours that the application shell and the pattern
// window call but that are built elsewhere and have not arrived yet: the
// zone overlay. Each offers exactly the calls those
// two subsystems make, does the least that
// keeps start-up, shutdown and the pattern window working, and goes away
// when the real one arrives (replace the include of this header by the real
// headers and delete the stand-in).

#include "projector/link/linktypes.h"

namespace platform { class DrawContext; }

namespace vornJVCcomms {

// The zone-alignment overlay at grid point (x, y). The stand-in draws a
// small marker so that the overlay's place is visible.
void drawZoneRect(platform::DrawContext &g, int x, int y);

} // namespace vornJVCcomms
