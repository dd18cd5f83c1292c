// Helper program for the application tests: starts the program the way it
// starts, lets it open, quits it through its quit command and makes one
// step of the close-down fail.
//   tst_app_closedown_helper <desktop folder> <step> [by-hand]
// The error report goes to <desktop folder>; every start-up and close-down
// step is printed as "step <name>" as it is announced; the step named
// <step> then fails. Prints "exec returned <status>" when the event loop
// has returned, and ends with that status. With "by-hand" the program waits
// for the user to quit it (for a check on a real X server).

#include "app/app.h"
#include "app/errorreport.h"
#include "app/startup.h"
#include "globals/lifecycle.h"
#include "platform/exceptions.h"
#include "prefs/xmlprefhandler.h"

#include <QMetaObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3 && !(argc == 4 && qstrcmp(argv[3], "by-hand") == 0))
        return 2;
    const bool byHand = argc == 4;
    const QString desktop = QString::fromLocal8Bit(argv[1]);
    const QString failingStep = QString::fromLocal8Bit(argv[2]);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir preferencesFolder;
    prefs::testing::setPreferencesFolder(preferencesFolder.path());
    errorreport::environment().desktopFolder = [desktop] { return desktop; };
    lifecycle::setObserver([failingStep](const QString &step) {
        std::printf("step %s\n", qPrintable(step));
        std::fflush(stdout);
        if (step == failingStep)
            throw platform::NilObjectException(QStringLiteral("the close-down step failed"));
    });

    int qtArgc = 1;
    startup::earlyStartup();
    App app(qtArgc, argv);
    app._ApplicationAddMenuHandlers();
    app.scheduleOpen();
    // After the opening (queued before it): the user quits.
    if (!byHand)
        QMetaObject::invokeMethod(&app, [&app] { app.quitApplication(); }, Qt::QueuedConnection);
    const int status = app.exec();
    std::printf("exec returned %d\n", status);
    std::fflush(stdout);
    return status;
}
