#pragma once

// A test main that starts the program the way the program starts (file
// types, then the application object with its menu bar and Help handler)
// and then runs the test object. The offscreen screen is 1920 x 1080 unless
// the test asks for another size or scale.

#include "app/app.h"
#include "globals/lifecycle.h"
#include "app/startup.h"
#include "prefs/xmlprefhandler.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace testapp {

// Every start-up and shutdown step announced since the test program began.
inline QStringList &steps()
{
    static QStringList s;
    return s;
}

// The offscreen platform with the given monitors (the first the main one).
inline void useOffscreenScreens(const QList<QRect> &screens, double dpr)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("screen.json"));
    QStringList entries;
    for (const QRect &s : screens)
        entries << QStringLiteral("{\"name\":\"S%1\",\"x\":%2,\"y\":%3,\"width\":%4,\"height\":%5,"
                                  "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":%6}")
                       .arg(entries.size() + 1)
                       .arg(s.x())
                       .arg(s.y())
                       .arg(s.width())
                       .arg(s.height())
                       .arg(dpr);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QStringLiteral("{\"screens\":[%1]}").arg(entries.join(QLatin1Char(','))).toUtf8());
        f.close();
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
}

inline void useOffscreenScreen(int width, int height, double dpr)
{
    useOffscreenScreens({QRect(0, 0, width, height)}, dpr);
}

} // namespace testapp

#define TESSIVAR_APP_TEST_MAIN_SIZED(TestObject, W, H, DPR) \
    TESSIVAR_APP_TEST_MAIN_SCREENS(TestObject, (QList<QRect>{QRect(0, 0, W, H)}), DPR)

// The same on several monitors, given as a list of rectangles, the main one first.
#define TESSIVAR_APP_TEST_MAIN_SCREENS(TestObject, SCREENS, DPR) \
    int main(int argc, char *argv[]) \
    { \
        testapp::useOffscreenScreens(SCREENS, DPR); \
        lifecycle::setObserver([](const QString &step) { testapp::steps() << step; }); \
        QStandardPaths::setTestModeEnabled(true); \
        QTemporaryDir preferencesFolder; /* each test program its own settings file */ \
        prefs::testing::setPreferencesFolder(preferencesFolder.path()); \
        startup::earlyStartup(); \
        App app(argc, argv); \
        app._ApplicationAddMenuHandlers(); \
        app.setQuitSuppressed(true); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

#define TESSIVAR_APP_TEST_MAIN(TestObject) TESSIVAR_APP_TEST_MAIN_SIZED(TestObject, 1920, 1080, 1)
