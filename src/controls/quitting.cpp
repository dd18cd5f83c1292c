/*
 * Keeps one process-wide probe in a function-local static; appIsQuitting asks it, and
 * setQuittingProbe swaps it, returning the old one.
 */
#include "controls/quitting.h"

namespace controls {
namespace {
QuittingProbe &currentProbe()
{
    static QuittingProbe probe;
    return probe;
}
} // namespace

bool appIsQuitting()
{
    const QuittingProbe &probe = currentProbe();
    return probe ? probe() : false;
}

QuittingProbe setQuittingProbe(QuittingProbe probe)
{
    QuittingProbe previous = std::move(currentProbe());
    currentProbe() = std::move(probe);
    return previous;
}

} // namespace controls
