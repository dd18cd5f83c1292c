#pragma once

namespace platform {

// Clears the upper halves of the vector registers when the processor has
// them. Qt's painting leaves them dirty, which makes the plain SSE code and
// every libm call that follows pay a state-transition penalty; the per-pixel
// loops start with this.
void clearUpperVectorState();

} // namespace platform
