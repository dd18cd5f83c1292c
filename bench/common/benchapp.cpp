#include "benchapp.h"

#include "app/app.h"
#include "globals/appglobals.h"
#include "app/startup.h"
#include "benchcommon.h"
#include "patternwindow/cframetimer.h"
#include "patternwindow/cwindmain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace benchcommon {

int runWithApplication(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly))
        f.write(R"({"screens":[{"name":"S1","x":0,"y":0,"width":4096,"height":2400,"logicalDpi":96,)"
                R"("logicalBaseDpi":96,"dpr":1}]})");
    f.close();
    // The offscreen platform's own screen (800 x 800) would fit the window
    // back onto it once shown: a plain "offscreen" gets the large screen too.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    startup::earlyStartup();
    App app(argc, argv);
    app._ApplicationAddMenuHandlers();
    app.Event_Open();
    appGlobals::winMain->frametimer()->stop();
    QCoreApplication::processEvents();

    const int rc = runBenchmarks(argc, argv);
    app.Event_Close();
    return rc;
}

} // namespace benchcommon
