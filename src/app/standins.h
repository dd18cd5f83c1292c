#pragma once

// Stand-ins for the neighbours that the application shell and the pattern
// window call but that are built elsewhere: the preferences store and the
// settings code, the projector link and the projector control window. Each
// offers exactly the calls those two subsystems make, does the least that
// keeps start-up, shutdown and the pattern window working, and goes away
// when the real one arrives (replace the include of this header by the real
// headers and delete these two files).

#include "app/colortoadjust.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QRadioButton;
namespace platform { class DrawContext; }

// The XML preferences store. Creating it touches no file.
class cXML_Pref_Handler
{
public:
    cXML_Pref_Handler();
};

namespace vornJVCcomms {

// The projector socket: it records the commands it is asked to send.
class cVornJVCsocket : public QObject
{
    Q_OBJECT
public:
    cVornJVCsocket();
    void close();
    void sendirisManual() { sent << QStringLiteral("sendirisManual"); }
    void sendirisAuto1() { sent << QStringLiteral("sendirisAuto1"); }
    void sendirisAuto2() { sent << QStringLiteral("sendirisAuto2"); }

    QStringList sent;
};

// The watchdog that ends an exchange that takes too long.
class cTimerTooLongDisconnect : public QTimer
{
    Q_OBJECT
public:
    cTimerTooLongDisconnect();
};

inline cVornJVCsocket *VornJVCsocket = nullptr;
inline cTimerTooLongDisconnect *timerTooLongDisconnect = nullptr;

// Creates the socket and the watchdog (off, 2500 ms); connects nothing.
void initialize();
// Closes and drops the socket when there is one; the watchdog stays.
void destruct();
// The zone-alignment overlay at grid point (x, y). The stand-in draws a
// small marker so that the overlay's place is visible.
void drawZoneRect(platform::DrawContext &g, int x, int y);

} // namespace vornJVCcomms

// The projector control window, created hidden.
class cWindJVCprojectorControl : public QWidget
{
    Q_OBJECT
public:
    cWindJVCprojectorControl();

    QRadioButton *radioBtnRed() const { return radioBtnRed_; }
    QRadioButton *radioBtnBlue() const { return radioBtnBlue_; }

    int zoneCoordX = 5;
    int zoneCoordY = 5;

private:
    QRadioButton *radioBtnRed_ = nullptr;
    QRadioButton *radioBtnBlue_ = nullptr;
};

namespace appGlobals {
// Loads "Tessivar Settings.xml" and applies it; the stand-in applies nothing.
void settingsLoadandApplySettings();
// Writes the settings file at once; the stand-in only counts the calls.
void settingsSave();
inline int settingsSaveCount = 0;
} // namespace appGlobals
