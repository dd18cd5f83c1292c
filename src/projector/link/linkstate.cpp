/*
 * Holds the link's program-wide settings and records, and passes log lines and notifications to
 * the registered window. Records are made on first use through zoneRecord and gammaRecord, so
 * callers get a reference even before any data arrived. Every window call checks g_window first:
 * without a window, lines and events are dropped and the mode queries give fixed answers.
 * resetModuleState restores the start values that the definitions give.
 */
#include "projector/link/linkstate.h"

#include "projector/link/messages.h"

namespace vornJVCcomms {

namespace {
// Held by pointer and not owned; setWindow(nullptr) unregisters it.
cProjectorWindowLink *g_window = nullptr;
} // namespace

QString projectorAddress = QStringLiteral("192.168.0.2");
qint64 projectorPort = 20554;
QString projectorPassword;
bool projectorUseSHA256 = false;
QString projectorShaSuffix = QString::fromLatin1(kDefaultShaSuffix);

std::unique_ptr<cZoneDataRecord> zoneDataRED;
std::unique_ptr<cZoneDataRecord> zoneDataBLUE;
std::unique_ptr<cGammaDataRecord> gammaDataRed;
std::unique_ptr<cGammaDataRecord> gammaDataGreen;
std::unique_ptr<cGammaDataRecord> gammaDataBlue;

MarkGrid zoneMarked{};
StampGrid zoneMarkedMicroseconds{};
bool valueDisplay = false;

void setWindow(cProjectorWindowLink *w)
{
    g_window = w;
}

cProjectorWindowLink *window()
{
    return g_window;
}

cZoneDataRecord &zoneRecord(int c)
{
    // Any c other than 0 picks the blue slot, so c = 1 and c = 2 both give zoneDataBLUE.
    auto &slot = isRed(c) ? zoneDataRED : zoneDataBLUE;
    if (!slot)
        slot = std::make_unique<cZoneDataRecord>();
    return *slot;
}

void makeBothZoneRecords()
{
    // Each call makes its slot only when empty, so records already present keep their data.
    zoneRecord(red);
    zoneRecord(blue);
}

cGammaDataRecord &gammaRecord(std::unique_ptr<cGammaDataRecord> &slot)
{
    if (!slot)
        slot = std::make_unique<cGammaDataRecord>();
    return *slot;
}

void setValueDisplay(bool b)
{
    valueDisplay = b;
}

bool zoneSelectMode()
{
    return g_window ? g_window->arrowKeySelectZoneMode() : true;
}

bool wholePanelAdjustMode()
{
    return g_window ? g_window->wholePanelAdjustMode() : false;
}

void logText(const QString &s, bool force)
{
    if (g_window)
        g_window->logText(s, force);
}

void raiseEventZoneDataNotSafeToSend()
{
    if (g_window)
        g_window->eventZoneDataNotSafeToSend();
}

void raiseEventZonesMarked(int count)
{
    if (g_window)
        g_window->eventZonesMarked(count);
}

void raiseEventZoneDataVouched()
{
    if (g_window)
        g_window->eventZoneDataVouched();
}

void raiseEventProjectorIrisManual()
{
    if (g_window)
        g_window->eventProjectorIrisManual();
}

void raiseEventProjectorIrisAuto()
{
    if (g_window)
        g_window->eventProjectorIrisAuto();
}

void ZoneDataHVatZoneXYretrieve(int c, qint8 &h, qint8 &v, qint64 x, qint64 y)
{
    // The record is made before the point check, so a point outside the grid still leaves a record
    // behind.
    const cZoneDataRecord &record = zoneRecord(c);
    // Outside the grid both outputs become 0 and do not keep what the caller passed in.
    if (!cZoneDataRecord::validPoint(x, y)) {
        h = 0;
        v = 0;
        return;
    }
    record.point(int(x), int(y), h, v);
}

void ZoneDataHVatZoneXYstore(int c, int h, int v, qint64 x, qint64 y)
{
    cZoneDataRecord &record = zoneRecord(c);
    if (cZoneDataRecord::validPoint(x, y))
        record.setPoint(int(x), int(y), h, v);
}

void resetModuleState()
{
    // These must match the definitions above, so that a reset module equals a freshly loaded one.
    projectorAddress = QStringLiteral("192.168.0.2");
    projectorPort = 20554;
    projectorPassword.clear();
    projectorUseSHA256 = false;
    projectorShaSuffix = QString::fromLatin1(kDefaultShaSuffix);
    zoneDataRED.reset();
    zoneDataBLUE.reset();
    gammaDataRed.reset();
    gammaDataGreen.reset();
    gammaDataBlue.reset();
    zoneMarked = {};
    zoneMarkedMicroseconds = {};
    valueDisplay = false;
}

} // namespace vornJVCcomms
