#pragma once

#include "projector/link/linktypes.h"
#include "projector/link/zonedata.h"

#include <QString>

#include <array>
#include <memory>

// The program-wide state of the projector link: connection settings, the zone
// and gamma records, the zone marks, the overlay's value display, and the one
// interface through which the link talks to the projector control window.
namespace vornJVCcomms {

// What the link needs of the projector control window. The window implements
// it and registers itself with setWindow(); tests record the calls.
class cProjectorWindowLink
{
public:
    virtual ~cProjectorWindowLink() = default;

    // A line of the protocol log. The window writes it when force is true or
    // its Verbose box is ticked, and drops it otherwise.
    virtual void logText(const QString &s, bool force) = 0;
    // Both panels' zone data came from the projector and may be sent back.
    virtual void eventZoneDataVouched() = 0;
    // The zone data must not be uploaded until the user vouches for them.
    virtual void eventZoneDataNotSafeToSend() = 0;
    // The number of marked zone points after a change of the marks.
    virtual void eventZonesMarked(int count) = 0;
    // The projector acknowledged the manual iris mode / an automatic one.
    virtual void eventProjectorIrisManual() = 0;
    virtual void eventProjectorIrisAuto() = 0;
    // Read by the zone overlay: arrow keys select (true) or adjust (false),
    // and whether nudges move the whole panel.
    virtual bool arrowKeySelectZoneMode() const = 0;
    virtual bool wholePanelAdjustMode() const = 0;
};

// Registers the window (nullptr unregisters). Without a window, log lines and
// notifications are dropped.
void setWindow(cProjectorWindowLink *window);
cProjectorWindowLink *window();

// ---- Connection settings -------------------------------------------------
extern QString projectorAddress;       // "192.168.0.2"
extern qint64 projectorPort;           // 20554
extern QString projectorPassword;      // ""
extern bool projectorUseSHA256;        // false
extern QString projectorShaSuffix;     // "QRMTZBX", appended before hashing

// ---- Records (absent until first needed) ---------------------------------
extern std::unique_ptr<cZoneDataRecord> zoneDataRED;
extern std::unique_ptr<cZoneDataRecord> zoneDataBLUE;
extern std::unique_ptr<cGammaDataRecord> gammaDataRed;
extern std::unique_ptr<cGammaDataRecord> gammaDataGreen;
extern std::unique_ptr<cGammaDataRecord> gammaDataBlue;

// The record of colour c, made (all zero, not safe to send) when absent.
cZoneDataRecord &zoneRecord(int c);
// Makes whichever zone record is still absent, red first.
void makeBothZoneRecords();
// Makes a gamma record when absent.
cGammaDataRecord &gammaRecord(std::unique_ptr<cGammaDataRecord> &slot);

// ---- Marks and overlay ---------------------------------------------------
using MarkGrid = std::array<std::array<bool, 11>, 11>;      // [x][y]
using StampGrid = std::array<std::array<double, 11>, 11>;   // [x][y], microseconds
extern MarkGrid zoneMarked;
extern StampGrid zoneMarkedMicroseconds;
extern bool valueDisplay;

void setValueDisplay(bool b);
bool zoneSelectMode();          // the window's arrowKeySelectZoneMode (true without a window)
bool wholePanelAdjustMode();    // the window's whole-panel box (false without a window)

// ---- Log and notifications -----------------------------------------------
void logText(const QString &s, bool force);
void raiseEventZoneDataNotSafeToSend();
void raiseEventZonesMarked(int count);
void raiseEventZoneDataVouched();
void raiseEventProjectorIrisManual();
void raiseEventProjectorIrisAuto();

// ---- Point access --------------------------------------------------------
// H and V of point (x, y) of colour c, unclamped (the record of c is made when
// absent). Outside the grid h and v are 0.
void ZoneDataHVatZoneXYretrieve(int c, qint8 &h, qint8 &v, qint64 x, qint64 y);
// Writes h and v, each clamped to -31..31 (the record of c is made when
// absent). Outside the grid nothing is written. safeToSend is unchanged.
void ZoneDataHVatZoneXYstore(int c, int h, int v, qint64 x, qint64 y);

// Puts every setting, record, mark and the value display back to its start
// value. The program never calls it; tests start from a clean module with it.
void resetModuleState();

} // namespace vornJVCcomms
