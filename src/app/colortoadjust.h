#pragma once

namespace vornJVCcomms {

// The panel colour being aligned on a projector. The value 1 is never
// produced; every consumer takes 0 as red and any other value as blue,
// except the hatch, which ignores values other than 0 and 2.
enum colorToAdjust : int {
    red = 0,
    blue = 2,
};

} // namespace vornJVCcomms
