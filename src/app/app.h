#pragma once

// The application object: start-up of the program-wide state, shutdown in
// order, the Help item, and the report of every failure that no handler
// caught (the program then goes on).

#include "globals/applicationlink.h"

#include <QApplication>
#include <QString>
#include <exception>

class MainMenuBar;

class App : public QApplication, public appGlobals::cApplicationLink
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The one application object (nullptr before it exists).
    static App *instance();

    // True from the start of shutdown on: paints then draw nothing.
    bool IsQuitting = false;

    // Version data.
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;
    int NonReleaseVersion = 0;
    int StageCode = 0;
    QString LongVersion;
    QString ShortVersion;
    QString PackageInfo;
    void _x_SetVersionData(int major, int minor, int bug, int nonRelease, int stage,
                           const QString &longVersion, const QString &shortVersion, const QString &packageInfo);

    MainMenuBar *menuBar() const { return menuBar_; }

    // Binds the Help item's handler.
    void _ApplicationAddMenuHandlers();
    // Asks the event loop to run Event_Open once it runs.
    void scheduleOpen();

    void Event_Open();
    // Writes the error report for e; true: the failure is handled.
    bool Event_UnhandledException(const std::exception &e);
    void Event_Close();
    bool _HelpMenuItem_Action();

    // Quits with exit code 0; windows asked to close while quitting close.
    void quitApplication() override;
    bool quitRequested() const override { return quitRequested_; }
    // Tests count quit requests without ending their own event loop.
    void setQuitSuppressed(bool on) { quitSuppressed_ = on; }
    int quitRequestCount() const { return quitRequestCount_; }

    // Every event goes through here: a failure that leaves an event handler
    // becomes an error report instead of crossing the event loop.
    bool notify(QObject *receiver, QEvent *event) override;

    // Handles a failure caught at the outermost level (what notify does).
    void reportUnhandled(std::exception_ptr failure);

    // What the windows and patterns ask of the application.
    bool isQuitting() const override { return IsQuitting; }
    void showAboutWindow() override;
    bool projectorWindowVisible() const override;
    bool settingsSave() override;
    bool settingsSaveAskedByUser(QWidget *parent) override;

private:
    MainMenuBar *menuBar_ = nullptr;
    bool quitRequested_ = false;
    bool quitSuppressed_ = false;
    bool closed_ = false;
    int quitRequestCount_ = 0;
};
