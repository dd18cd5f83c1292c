#pragma once

#include <QString>
#include <functional>

// Start-up and shutdown announce each of their steps here, so that tests can
// check the order. Nothing listens in a normal run.
namespace lifecycle {

using Observer = std::function<void(const QString &step)>;
Observer setObserver(Observer observer);
void step(const QString &name);

} // namespace lifecycle
