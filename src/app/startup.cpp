#include "app/startup.h"

#include "app/app.h"
#include "globals/filetypes.h"
#include "globals/lifecycle.h"
#include "patternwindow/cwindmain.h"
#include "platform/windowmanager.h"

#include <QGuiApplication>

namespace startup {

void earlyStartup()
{
    // The windows' graphics carry the display's scale factor unrounded, which
    // several patterns read.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    lifecycle::step(QStringLiteral("high resolution"));
    FileTypes1::_Initialize();
    // Before any picture is read: dropped and pasted photographs may be large.
    cWindMain::setPictureAllocationLimit();
}

int run(int &argc, char **argv)
{
    earlyStartup();
    App app(argc, argv);
    // On a bare X server the program moves the keys between its windows.
    platform::keepKeysWithoutManager();
    app._ApplicationAddMenuHandlers();
    app.scheduleOpen();
    return app.exec();
}

} // namespace startup
