#pragma once

#include "drawing/constants.h"

namespace appGlobals {

// Sets modulationMode for the colour-difference steps of a drawing and puts
// it back to 0 when the scope ends, however it ends (an exception included),
// so the next drawing starts in grey.
class ModulationModeScope
{
public:
    ModulationModeScope() = default;
    ~ModulationModeScope() { modulationMode = 0; }
    ModulationModeScope(const ModulationModeScope &) = delete;
    ModulationModeScope &operator=(const ModulationModeScope &) = delete;

    void set(int mode) { modulationMode = mode; }
};

} // namespace appGlobals
