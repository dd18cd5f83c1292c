// The zone side of the projector control window: the cursor on the 11 x 11
// grid, nudging the selected point or the whole panel (each nudge goes to the
// projector at once), the panel colour, the whole-panel and value boxes, and
// marking, interpolating, zeroing and vouching.

#include "projector/window/cwindjvcprojectorcontrol.h"

#include "globals/appglobals.h"
#include "globals/resources.h"
#include "patternwindow/cwindmain.h"
#include "platform/exceptions.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/zoneedits.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace projectorwindow {

// Reads only the red radio button: any state where red is not checked, including neither button
// being checked, yields blue.
vornJVCcomms::colorToAdjust colorActive()
{
    const auto *w = platform::requireObject(appGlobals::winJVCprojectorControl, "winJVCprojectorControl");
    const QRadioButton *red = platform::requireObject(w->radioBtnRed, "radioBtnRed");
    return red->isChecked() ? vornJVCcomms::red : vornJVCcomms::blue;
}

} // namespace projectorwindow

namespace {

// Shift is the zone step modifier: 4 while it is held, 1 otherwise.
int zoneStep() { return platform::shiftHeld() ? 4 : 1; }

// A step past an edge jumps to the opposite edge.
int wrapZone(int v)
{
    // The overshoot is not carried over: with Shift held, 8 + 4 = 12 lands on 0 rather than 1, and
    // 2 - 4 = -2 lands on 10.
    if (v < 0)
        return 10;
    if (v > 10)
        return 0;
    return v;
}

} // namespace

// ---- select ------------------------------------------------------------------------

void cWindJVCprojectorControl::selectZone(int dx, int dy)
{
    // Each axis is scaled and wrapped on its own, and an axis with a zero delta keeps its
    // coordinate unchanged, wrap included.
    const int s = zoneStep();
    if (dx != 0)
        zoneCoordX = wrapZone(zoneCoordX + dx * s);
    if (dy != 0)
        zoneCoordY = wrapZone(zoneCoordY + dy * s);
    // Selecting turns arrow-key select mode on; adjustZones and the whole-panel box turn it off
    // again.
    setArrowKeySelectZoneMode(true);
    invalidatePatternWindow();
}

void cWindJVCprojectorControl::doZoneSelectLeft() { selectZone(-1, 0); }
void cWindJVCprojectorControl::doZoneSelectRight() { selectZone(+1, 0); }
void cWindJVCprojectorControl::doZoneSelectUp() { selectZone(0, -1); }
void cWindJVCprojectorControl::doZoneSelectDown() { selectZone(0, +1); }

// ---- adjust --------------------------------------------------------------------------

void cWindJVCprojectorControl::adjustZones(int dH, int dV)
{
    // Same step rule as selection, so Shift plus right nudges H by +4; the active colour decides
    // which stored data is changed and sent.
    const int s = zoneStep();
    const int c = projectorwindow::colorActive();
    // With the whole-panel box checked the cursor position is ignored and every zone of the colour
    // moves by the same delta.
    if (checkMarkWholePanel->isChecked())
        vornJVCcomms::ZoneDataHVmodifyAllZonesStored(c, dH * s, dV * s);
    else
        vornJVCcomms::ZoneDataHVmodifyZoneAtXYstored(c, dH * s, dV * s, zoneCoordX, zoneCoordY);
    // The colour's zone data is sent after every single nudge, not gathered up for a later upload.
    vornJVCsendZoneData(c);
    setArrowKeySelectZoneMode(false);
    invalidatePatternWindow();
}

// A larger H lies further right and a larger V higher up.
void cWindJVCprojectorControl::doZoneAdjustUp() { adjustZones(0, +1); }
void cWindJVCprojectorControl::doZoneAdjustDown() { adjustZones(0, -1); }
void cWindJVCprojectorControl::doZoneAdjustLeft() { adjustZones(-1, 0); }
void cWindJVCprojectorControl::doZoneAdjustRight() { adjustZones(+1, 0); }
void cWindJVCprojectorControl::doZoneAdjustRightUp() { adjustZones(+1, +1); }
void cWindJVCprojectorControl::doZoneAdjustRightDown() { adjustZones(+1, -1); }
void cWindJVCprojectorControl::doZoneAdjustLeftUp() { adjustZones(-1, +1); }
void cWindJVCprojectorControl::doZoneAdjustLeftDown() { adjustZones(-1, -1); }

void cWindJVCprojectorControl::vornJVCsendZoneData(int c) { vornJVCcomms::vornJVCsendZoneData(c); }

// ---- pads --------------------------------------------------------------------------------

void cWindJVCprojectorControl::btnZoneAdjustLeft_Action() { doZoneAdjustLeft(); }
void cWindJVCprojectorControl::btnZoneAdjustUp_Action() { doZoneAdjustUp(); }
void cWindJVCprojectorControl::btnZoneAdjustDown_Action() { doZoneAdjustDown(); }
void cWindJVCprojectorControl::btnZoneAdjustRight_Action() { doZoneAdjustRight(); }
void cWindJVCprojectorControl::btnZoneAdjustLeftUp_Action() { doZoneAdjustLeftUp(); }
void cWindJVCprojectorControl::btnZoneAdjustLeftDown_Action() { doZoneAdjustLeftDown(); }
void cWindJVCprojectorControl::btnZoneAdjustRightUp_Action() { doZoneAdjustRightUp(); }
void cWindJVCprojectorControl::btnZoneAdjustRightDown_Action() { doZoneAdjustRightDown(); }

void cWindJVCprojectorControl::btnZoneSelectLeft_Action() { doZoneSelectLeft(); }
void cWindJVCprojectorControl::btnZoneSelectUp_Action() { doZoneSelectUp(); }
void cWindJVCprojectorControl::btnZoneSelectDown_Action() { doZoneSelectDown(); }
void cWindJVCprojectorControl::btnZoneSelectRight_Action() { doZoneSelectRight(); }

// Diagonals: the horizontal step and its wrap first, then the vertical one.
void cWindJVCprojectorControl::btnZoneSelectRightUp_Action()
{
    // Two separate select calls: each reads Shift and wraps its own axis, and each repaints the
    // pattern window.
    doZoneSelectRight();
    doZoneSelectUp();
}

void cWindJVCprojectorControl::btnZoneSelectRightDown_Action()
{
    doZoneSelectRight();
    doZoneSelectDown();
}

void cWindJVCprojectorControl::btnZoneSelectLeftUp_Action()
{
    doZoneSelectLeft();
    doZoneSelectUp();
}

void cWindJVCprojectorControl::btnZoneSelectLeftDown_Action()
{
    doZoneSelectLeft();
    doZoneSelectDown();
}

// ---- colour and boxes ------------------------------------------------------------------

void cWindJVCprojectorControl::radioBtnRed_Action()
{
    // Only the button that is now checked pushes its colour to the main window, and only when that
    // window exists; the repaint happens in either case.
    if (radioBtnRed->isChecked() && appGlobals::winMain)
        appGlobals::winMain->setColorForAlignment(vornJVCcomms::red);
    invalidatePatternWindow();
}

void cWindJVCprojectorControl::radioBtnBlue_Action()
{
    if (radioBtnBlue->isChecked() && appGlobals::winMain)
        appGlobals::winMain->setColorForAlignment(vornJVCcomms::blue);
    invalidatePatternWindow();
}

void cWindJVCprojectorControl::checkMarkWholePanel_Action()
{
    // Toggling the whole-panel box leaves select mode, so the arrow keys go back to nudging.
    setArrowKeySelectZoneMode(false);
    invalidatePatternWindow();
}

void cWindJVCprojectorControl::checkMarkShowValues_Action()
{
    // The checkbox state is handed to the comms layer before the repaint that shows or hides the
    // values.
    vornJVCcomms::setValueDisplay(checkMarkShowValues->isChecked());
    invalidatePatternWindow();
}

// ---- marks, interpolation, zero, vouch --------------------------------------------------

void cWindJVCprojectorControl::doMarkButton()
{
    // Shift chooses the smart mark, which takes no coordinates; otherwise only the mark at the
    // cursor's zone is toggled.
    if (platform::shiftHeld())
        vornJVCcomms::ZoneAtXYSmartMark();
    else
        vornJVCcomms::ZoneAtXYtoggleMark(zoneCoordX, zoneCoordY);
}

void cWindJVCprojectorControl::btnMark_Action() { doMarkButton(); }

void cWindJVCprojectorControl::btnClear_Action() { vornJVCcomms::ZoneAtXYclearAllMarks(); }

void cWindJVCprojectorControl::doInterpolationKey()
{
    // Interpolates only the active colour's stored data, then uploads that colour's data, as a
    // nudge does.
    const int c = projectorwindow::colorActive();
    vornJVCcomms::ZoneInterpolateBetweenMarked(c);
    // The click only confirms; without the sound the upload still goes out.
    if (const platform::Sound *click = clickclick())
        click->play();
    vornJVCsendZoneData(c);
}

void cWindJVCprojectorControl::btnInterpolate_Action() { doInterpolationKey(); }

// Only the active colour's stored data is zeroed.
void cWindJVCprojectorControl::btnZero_Action() { vornJVCcomms::ZoneHVdataZero(projectorwindow::colorActive()); }

void cWindJVCprojectorControl::btnVouchAsSafe_Action()
{
    // Both colours are vouched for, whatever colour is active, before the event is raised.
    vornJVCcomms::ZoneHVdataMarkAsSafe(vornJVCcomms::red);
    vornJVCcomms::ZoneHVdataMarkAsSafe(vornJVCcomms::blue);
    eventZoneDataVouched();
}
