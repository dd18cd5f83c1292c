/*
 * Runs the application object's life. The constructor records the version data, binds the menu
 * bar's quit signal and registers the object as the one instance. scheduleOpen queues Event_Open,
 * which sets up the globals, the projector module and the windows once the event loop runs.
 * Shutdown goes through Event_Close, reached from aboutToQuit, which does its work once and
 * releases the projector module before the windows. Failures that leave an event handler or the
 * close step reach reportUnhandled, which writes an error report carrying ShortVersion, and the
 * program goes on.
 */
#include "app/app.h"

#include "globals/appglobals.h"
#include "app/creation.h"
#include "app/cwindabout.h"
#include "app/errorreport.h"
#include "globals/lifecycle.h"
#include "controls/mainmenubar.h"
#include "app/settings.h"
#include "projector/link/jvcsocket.h"
#include "patternwindow/cwindmain.h"
#include "platform/windowsonmonitors.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "platform/exceptions.h"
#include "platform/version.h"

#include <QMetaObject>
#include <cstdio>

namespace {

// Holds the registered App in a function-local static that starts as nullptr, so instance()
// returns nullptr before the constructor registers and after the destructor clears it.
App *&theApp()
{
    static App *app = nullptr;
    return app;
}

// A failure that is not one of the program's or the standard library's.
class UnknownFailure : public std::exception
{
public:
    // Lets reportUnhandled hand a thrown value that is no std::exception to
    // Event_UnhandledException, which takes only a std::exception.
    const char *what() const noexcept override { return "unknown failure"; }
};

} // namespace

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(platform::kApplicationName));
    _x_SetVersionData(2024, 10, 13, 1, 0, QStringLiteral("Tessivar 2024.10.13.01"),
                      QString::fromLatin1(platform::kLongVersion), QString());
    // ShortVersion is filled by the call above, so the version data must be recorded before this
    // line.
    setApplicationVersion(ShortVersion);
    lifecycle::step(QStringLiteral("version data"));
    menuBar_ = MainMenuBar::instance();
    connect(menuBar_, &MainMenuBar::quitChosen, this, &App::quitApplication);
    lifecycle::step(QStringLiteral("menu bar"));
    // Closing the last window does not end the program; quitting goes through quitApplication,
    // which the menu bar's quit signal calls.
    setQuitOnLastWindowClosed(false);
    // Qt emits aboutToQuit from exec()'s own clean-up, outside notify: a
    // failure of the close step is reported here the way notify reports one.
    connect(this, &QCoreApplication::aboutToQuit, this, [this] {
        try {
            Event_Close();
        } catch (...) {
            reportUnhandled(std::current_exception());
        }
    });
    // Registered only after the rest of the set-up, so instance() and appGlobals::application()
    // still return nullptr while the constructor runs.
    theApp() = this;
    appGlobals::setApplication(this);
    lifecycle::step(QStringLiteral("application object"));
}

App::~App()
{
    // Cleared only while it still points here, so destroying another App leaves a newer
    // registration in place.
    if (theApp() == this)
        theApp() = nullptr;
    if (appGlobals::application() == this)
        appGlobals::setApplication(nullptr);
}

App *App::instance() { return theApp(); }

void App::_x_SetVersionData(int major, int minor, int bug, int nonRelease, int stage, const QString &longVersion,
                            const QString &shortVersion, const QString &packageInfo)
{
    MajorVersion = major;
    MinorVersion = minor;
    BugVersion = bug;
    NonReleaseVersion = nonRelease;
    StageCode = stage;
    LongVersion = longVersion;
    ShortVersion = shortVersion;
    PackageInfo = packageInfo;
}

void App::_ApplicationAddMenuHandlers()
{
    menuBar_->addMenuHandler(QStringLiteral("HelpMenuItem"), [this] { return _HelpMenuItem_Action(); });
    lifecycle::step(QStringLiteral("menu handlers"));
}

void App::scheduleOpen()
{
    // Queued: Event_Open runs from the event loop after exec() starts, not inside this call.
    QMetaObject::invokeMethod(this, &App::Event_Open, Qt::QueuedConnection);
}

void App::Event_Open()
{
    // appGlobals::initialize creates winMain and winAbout, so it must run before the lines below
    // that show and place them.
    appGlobals::initialize();
    vornJVCcomms::initialize();
    lifecycle::step(QStringLiteral("projector module"));
    // Every window and dialog stays wholly on a monitor.
    platform::keepWindowsOnMonitors();
    appGlobals::winMain->show();
    lifecycle::step(QStringLiteral("pattern window shown"));
    appGlobals::winAbout->placeBesideOnceShown(appGlobals::winMain);
    lifecycle::step(QStringLiteral("about window placed"));
    appGlobals::settingsLoadandApplySettings();
}

bool App::Event_UnhandledException(const std::exception &e)
{
    // Only platform::RuntimeException carries a stack; every other failure is reported with an
    // empty list.
    const auto *own = dynamic_cast<const platform::RuntimeException *>(&e);
    return errorreport::write(ShortVersion, appGlobals::nameOfError(e), own ? own->Stack() : QStringList());
}

void App::Event_Close()
{
    // Every call after the first returns at once, so the projector module and the windows are
    // released only once.
    if (closed_)
        return;
    closed_ = true;
    IsQuitting = true;
    lifecycle::step(QStringLiteral("quitting"));
    vornJVCcomms::destruct();
    lifecycle::step(QStringLiteral("projector module released"));
    appGlobals::releaseWindows();
}

bool App::_HelpMenuItem_Action()
{
    platform::requireObject(appGlobals::winAbout, "winAbout")->Show();
    return true;
}

void App::showAboutWindow() { platform::requireObject(appGlobals::winAbout, "winAbout")->Show(); }

bool App::projectorWindowVisible() const
{
    const auto *w = appGlobals::winJVCprojectorControl;
    return w && w->isVisible();
}

bool App::settingsSave() { return appGlobals::settingsSave(); }

bool App::settingsSaveAskedByUser(QWidget *parent) { return appGlobals::settingsSaveAskedByUser(parent); }

void App::quitApplication()
{
    // Counted even when suppressed, so tests can see requests that did not end the loop.
    ++quitRequestCount_;
    if (quitSuppressed_)
        return;
    quitRequested_ = true;
    // exec() then returns 0.
    QCoreApplication::exit(0);
}

bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        // On a failure the event counts as not handled (false) and the loop carries on with the
        // next event.
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportUnhandled(std::current_exception());
        return false;
    }
}

void App::reportUnhandled(std::exception_ptr failure)
{
    // The outer try catches failures of the report itself; without it such a failure would leave
    // notify or the aboutToQuit handler.
    try {
        try {
            // Rethrowing is how the exception held by the exception_ptr is reached; the two
            // handlers below split std::exception from any other thrown value.
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            Event_UnhandledException(e);
        } catch (...) {
            Event_UnhandledException(UnknownFailure());
        }
    } catch (const std::exception &e) {
        // The report itself failed (no Desktop, no folder): say so on the
        // console; the program goes on.
        std::fprintf(stderr, "Tessivar: an error report could not be written: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Tessivar: an error report could not be written\n");
    }
}
