#pragma once

// Stand-ins for the neighbours that the application shell and the pattern
// window call but that are built elsewhere and have not arrived yet: the
// settings code and the projector control window. Each
// offers exactly the calls those two subsystems make, does the least that
// keeps start-up, shutdown and the pattern window working, and goes away
// when the real one arrives (replace the include of this header by the real
// headers and delete the stand-in).

#include <QWidget>

class QRadioButton;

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
