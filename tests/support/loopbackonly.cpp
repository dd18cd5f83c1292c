// Linked into every test program: the projector link may dial 127.0.0.1 and
// nothing else, so that no test reaches a projector on the network (the
// program's default address is 192.168.0.2). A refused address is reported
// as a warning and the exchange ends at once.

#include "projector/link/jvcsocket.h"

#include <QtGlobal>

namespace {

const bool kInstalled = [] {
    vornJVCcomms::setAddressGuard([](const QString &address) {
        if (address == QLatin1String("127.0.0.1"))
            return true;
        qWarning("test guard: the projector link was asked to dial %s and refused", qPrintable(address));
        return false;
    });
    return true;
}();

} // namespace
