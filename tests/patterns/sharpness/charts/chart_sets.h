#pragma once

// Primitive sets for the charts' tests and benchmark: the straight
// transcriptions of the drawing primitives, and a recorder that logs every
// call (with the modulation mode and cursor in force) before passing it on.

#include "patterns/sharpness/chartprimitives.h"

#include <QString>
#include <QVector>
#include <vector>

namespace chartsets {

// The chart steps on the straight primitives (tests/drawing/signals).
const charts::Primitives &straightPrimitives();

struct Call
{
    QString name;
    QVector<double> args; // the numeric arguments, in order (colours left out)
    int mode;             // appGlobals::modulationMode during the call
    bool waitCursor;      // the wait cursor was shown during the call
};

// Logs every call into `log`, then draws with `base`.
charts::Primitives recording(const charts::Primitives &base, std::vector<Call> &log);

} // namespace chartsets
