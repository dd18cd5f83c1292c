// The projector control window's zone-file dialogs and projector list.

#include "projector/window/cwindjvcprojectorcontrol.h"

// ---- zone files ------------------------------------------------------------------------

void cWindJVCprojectorControl::btnZoneSave_Action() {}

void cWindJVCprojectorControl::btnOPEN_Action() { doOpenZoneDataFile(); }

void cWindJVCprojectorControl::doOpenZoneDataFile() {}

// ---- projector list ------------------------------------------------------------------

bool cWindJVCprojectorControl::projectorList_CellBackgroundPaint(QPainter &, int, int, const QSize &)
{
    return false;
}

void cWindJVCprojectorControl::projectorList_CellGotFocus(int, int) {}

void cWindJVCprojectorControl::btnZoneSavePreferences_Action() {}

void cWindJVCprojectorControl::btnClearProjectorList_Action() { clearProjectorList(); }

void cWindJVCprojectorControl::preCleanProjectorList() {}

void cWindJVCprojectorControl::clearProjectorList() {}
