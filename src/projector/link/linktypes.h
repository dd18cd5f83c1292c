#pragma once

#include <QtGlobal>

namespace vornJVCcomms {

// The panel colour being aligned. Every operation that takes one treats red
// (0) as red and any other value as blue.
enum colorToAdjust : int { red = 0, blue = 2 };

inline bool isRed(int c) { return c == red; }

// The protocol state of the projector socket; 0 is idle. The values 3 and 13
// are not used.
enum class commState : qint64 {
    idle = 0,
    connecting = 1,
    pjreqSent = 2,
    sendRedZonesRequested = 4,
    sendBlueZonesRequested = 5,
    redZonesSent = 6,
    blueZonesSent = 7,
    getRedZonesRequested = 8,
    getBlueZonesRequested = 9,
    hexCommand = 10,
    awaitingRedZones = 11,
    awaitingBlueZones = 12,
    powerOn = 14,
    powerStandby = 15,
    focusNear = 16,
    focusFar = 17,
    eshiftOff = 18,
    eshiftOn = 19,
    lensShiftUp = 20,
    lensShiftDown = 21,
    lensShiftLeft = 22,
    lensShiftRight = 23,
    lensZoomTele = 24,
    lensZoomWide = 25,
    getRedGammaRequested = 26,
    getGreenGammaRequested = 27,
    getBlueGammaRequested = 28,
    awaitingRedGamma = 29,
    awaitingGreenGamma = 30,
    awaitingBlueGamma = 31,
    hideToggle = 32,
    irisAuto1 = 33,
    irisAuto2 = 34,
    irisManual = 35,
    irisSize = 36,
    remoteCodeA = 37,
    remoteCodeB = 38,
};

} // namespace vornJVCcomms
