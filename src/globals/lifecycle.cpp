/*
 * Holds one observer; setObserver swaps it and returns the previous one, and step calls it only
 * when set.
 */
#include "globals/lifecycle.h"

namespace lifecycle {
namespace {
Observer &current()
{
    static Observer o;
    return o;
}
} // namespace

Observer setObserver(Observer observer)
{
    Observer previous = std::move(current());
    current() = std::move(observer);
    return previous;
}

void step(const QString &name)
{
    if (const auto &o = current())
        o(name);
}

} // namespace lifecycle
