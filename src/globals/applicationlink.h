#pragma once

// What the windows and patterns ask of the application at the top: whether
// it is quitting, to quit, the about window and the settings save. The
// application object implements it and registers itself when it is made;
// before that (and after it is gone) application() gives nullptr and the
// callers do what they do without an application: nothing.

class QWidget;

namespace appGlobals {

class cApplicationLink
{
public:
    virtual ~cApplicationLink() = default;

    // True from the start of shutdown on: paints then draw nothing.
    virtual bool isQuitting() const = 0;
    // A quit was asked for (the windows then close when asked to).
    virtual bool quitRequested() const = 0;
    // Quits with exit code 0.
    virtual void quitApplication() = 0;
    // Shows the about window; a nil-object failure while it does not exist.
    virtual void showAboutWindow() = 0;
    // Whether the projector control window is shown.
    virtual bool projectorWindowVisible() const = 0;
    // Saves the settings; a failure is logged. True when the file holds them.
    virtual bool settingsSave() = 0;
    // A save the user asked for: a failure is logged and shown in a warning.
    virtual bool settingsSaveAskedByUser(QWidget *parent) = 0;
};

// Registers the application (nullptr unregisters).
void setApplication(cApplicationLink *app);
cApplicationLink *application();

} // namespace appGlobals
