// The command side of the projector control window: Connect and Get, the
// uploads with the delayed blue one, power, lens, focus, zoom, e-shift, hide,
// iris and the remote codes. Each is one call on the projector link's
// socket, which refuses (with a beep and a log line) whatever comes while an
// exchange runs; the window keeps no protocol state of its own.

#include "projector/window/cwindjvcprojectorcontrol.h"

#include "projector/link/jvcsocket.h"
#include "projector/link/zoneedits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace {

// The link's one socket; it exists from start-up to shutdown. Without it
// (a window made on its own, in tests) commands go nowhere.
template <class F>
void onSocket(F &&call)
{
    if (cVornJVCsocket *s = vornJVCcomms::VornJVCsocket.get())
        call(*s);
}

// Single shot, period replaced, countdown restarted.
void arm(QTimer *timer, int periodMs)
{
    timer->setInterval(periodMs);
    timer->setSingleShot(true);
    timer->start();
}

} // namespace

int cWindJVCprojectorControl::blueUploadDelayMs = 4000;
int cWindJVCprojectorControl::secondStandbyDelayMs = 1500;

// ---- Connect and Get -------------------------------------------------------------------

void cWindJVCprojectorControl::takeConnectionFields()
{
    const QString address = textFieldJVCprojectorIP->text().trimmed();
    const QString password = textFieldJVCprojectorPassword->text().trimmed();
    const bool anotherProjector =
        address != vornJVCcomms::projectorAddress || password != vornJVCcomms::projectorPassword;
    vornJVCcomms::projectorAddress = address;
    vornJVCcomms::projectorPassword = password;
    // The zone records hold the alignment of the projector used until now.
    // Typed fields that name another one make them untrusted, as choosing
    // another row does: a nudge uploads the whole panel, and should this
    // projector's read fail (or be refused as busy) the other one's panel
    // must not go to it. A block still arriving for the projector used
    // until now is dropped by the link.
    if (anotherProjector) {
        vornJVCcomms::ZoneHVdataMarkNotSafe();
        eventZoneDataNotSafeToSend();
    }
}

void cWindJVCprojectorControl::btnConnect_Action()
{
    takeConnectionFields();
    vornJVCcomms::projectorUseSHA256 = CheckBoxSHA->isChecked();
    onSocket([](cVornJVCsocket &s) { s.getPanelZonesREDthenBLUE(); });
    invalidatePatternWindow();
}

void cWindJVCprojectorControl::btnGetGamma_Action()
{
    takeConnectionFields();
    onSocket([](cVornJVCsocket &s) { s.getGammaRedGreenBlue(); });
    invalidatePatternWindow();
}

// ---- uploads ------------------------------------------------------------------------------

void cWindJVCprojectorControl::btnZoneUPLOAD_Action()
{
    vornJVCsendZoneData(vornJVCcomms::red);
    arm(timeSendBlueDelayed, blueUploadDelayMs);
}

void cWindJVCprojectorControl::timeSendBlueDelayed_Action() { vornJVCsendZoneData(vornJVCcomms::blue); }
void cWindJVCprojectorControl::btnZoneUPLOADRED_Action() { vornJVCsendZoneData(vornJVCcomms::red); }
void cWindJVCprojectorControl::btnZoneUPLOADBLUE_Action() { vornJVCsendZoneData(vornJVCcomms::blue); }

// ---- power ------------------------------------------------------------------------------------

void cWindJVCprojectorControl::doPowerOn()
{
    onSocket([](cVornJVCsocket &s) { s.sendPowerON(); });
}

void cWindJVCprojectorControl::doPowerStandby()
{
    onSocket([](cVornJVCsocket &s) { s.sendPowerStandby(); });
    arm(powerStandbyTimer, secondStandbyDelayMs);
}

void cWindJVCprojectorControl::btnPowerOn_Action() { doPowerOn(); }
void cWindJVCprojectorControl::btnStandby_Action() { doPowerStandby(); }

void cWindJVCprojectorControl::powerStandbyTimer_Action()
{
    logText(QStringLiteral("Sending 2nd Power Standby."), false);
    onSocket([](cVornJVCsocket &s) { s.sendPowerStandby(); });
}

// ---- lens ---------------------------------------------------------------------------------------

void cWindJVCprojectorControl::doFocusNear()
{
    onSocket([](cVornJVCsocket &s) { s.sendFocusNear(); });
}

void cWindJVCprojectorControl::doFocusFar()
{
    onSocket([](cVornJVCsocket &s) { s.sendFocusFar(); });
}

void cWindJVCprojectorControl::doLensShiftUp()
{
    onSocket([](cVornJVCsocket &s) { s.sendLensShiftUp(); });
}

void cWindJVCprojectorControl::doLensShiftDown()
{
    onSocket([](cVornJVCsocket &s) { s.sendLensShiftDown(); });
}

void cWindJVCprojectorControl::doLensShiftLeft()
{
    onSocket([](cVornJVCsocket &s) { s.sendLensShiftLeft(); });
}

void cWindJVCprojectorControl::doLensShiftRight()
{
    onSocket([](cVornJVCsocket &s) { s.sendLensShiftRight(); });
}

void cWindJVCprojectorControl::doLensZoomTele()
{
    onSocket([](cVornJVCsocket &s) { s.sendLensZoomTele(); });
}

void cWindJVCprojectorControl::doLensZoomWide()
{
    onSocket([](cVornJVCsocket &s) { s.sendLensZoomWide(); });
}

void cWindJVCprojectorControl::doHideToggle()
{
    onSocket([](cVornJVCsocket &s) { s.sendHideToggle(); });
}

void cWindJVCprojectorControl::btnFocusNear_Action() { doFocusNear(); }
void cWindJVCprojectorControl::btnFocusFar_Action() { doFocusFar(); }
void cWindJVCprojectorControl::btnShiftUp_Action() { doLensShiftUp(); }
void cWindJVCprojectorControl::btnShiftDown_Action() { doLensShiftDown(); }
void cWindJVCprojectorControl::btnShiftLeft_Action() { doLensShiftLeft(); }
void cWindJVCprojectorControl::btnShiftRight_Action() { doLensShiftRight(); }
void cWindJVCprojectorControl::btnZoomTele_Action() { doLensZoomTele(); }
void cWindJVCprojectorControl::btnZoomWide_Action() { doLensZoomWide(); }
void cWindJVCprojectorControl::btnHideToggle_Action() { doHideToggle(); }

// ---- e-shift, iris, remote codes ------------------------------------------------------------

void cWindJVCprojectorControl::btnEshiftOn_Action()
{
    onSocket([](cVornJVCsocket &s) { s.sendEshiftON(); });
}

void cWindJVCprojectorControl::btnEshiftOff_Action()
{
    onSocket([](cVornJVCsocket &s) { s.sendEshiftOFF(); });
}

void cWindJVCprojectorControl::btnIrisAuto1_Action()
{
    onSocket([](cVornJVCsocket &s) { s.sendirisAuto1(); });
}

void cWindJVCprojectorControl::btnIrisAuto2_Action()
{
    onSocket([](cVornJVCsocket &s) { s.sendirisAuto2(); });
}

void cWindJVCprojectorControl::btnIrisManual_Action()
{
    onSocket([](cVornJVCsocket &s) { s.sendirisManual(); });
}

// Row k (1..16) stands for the aperture 1 - k, the number it shows.
void cWindJVCprojectorControl::PopupMenuIris_Change()
{
    const int k = PopupMenuIris->currentIndex();
    if (k <= 0)
        return;
    onSocket([k](cVornJVCsocket &s) { s.sendIrisSize(1 - k); });
}

void cWindJVCprojectorControl::btnRemoteCodeA_Action()
{
    onSocket([](cVornJVCsocket &s) { s.sendRemoteCodeA(); });
}

void cWindJVCprojectorControl::btnRemoteCodeB_Action()
{
    onSocket([](cVornJVCsocket &s) { s.sendRemoteCodeB(); });
}
