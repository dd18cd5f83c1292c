// The fixture of the projector window tests and the test program's main.

#include "projectorwindow_tests.h"

#include "app/app.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "platform/beep.h"
#include "platform/sound.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/linkstate.h"
#include "testapp.h"

#include <QPlainTextEdit>
#include <QtTest>

cWindJVCprojectorControl *TstProjectorWindow::w() const { return appGlobals::winJVCprojectorControl; }

namespace {

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The offscreen platform reports every fixed size, raise and popup grab it
// cannot carry out; those lines say nothing about the window.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler()(type, context, text);
}

} // namespace

void TstProjectorWindow::initTestCase()
{
    previousHandler() = qInstallMessageHandler(quietPlatformNotes);
    platform::setBeepSink([this] { ++m_beeps; });
    platform::setSoundSink([this](const platform::Sound &) { ++m_sounds; });
    App::instance()->Event_Open();
    QVERIFY(appGlobals::winMain);
    QVERIFY(QTest::qWaitForWindowExposed(appGlobals::winMain));
    m_fake = std::make_unique<FakeProjector>();
}

void TstProjectorWindow::cleanupTestCase()
{
    m_fake.reset();
    platform::setBeepSink({});
    platform::setSoundSink({});
    App::instance()->Event_Close();
    qInstallMessageHandler(previousHandler());
}

void TstProjectorWindow::init()
{
    // A fresh window for every test, made as the program makes it.
    delete appGlobals::winJVCprojectorControl;
    vornJVCcomms::resetModuleState();
    appGlobals::winJVCprojectorControl = new cWindJVCprojectorControl(appGlobals::winMain);
    QCOMPARE(vornJVCcomms::window(), w());
    // The socket of the running program, idle and with the program's periods.
    vornJVCcomms::destruct();
    vornJVCcomms::initialize();
    vornJVCcomms::linkTimings() = vornJVCcomms::cLinkTimings{};
    cWindJVCprojectorControl::blueUploadDelayMs = 4000;
    cWindJVCprojectorControl::secondStandbyDelayMs = 1500;
    m_fake->setScript(FakeProjector::Script());
    m_fake->clearRecord();
    // A still pattern: animated ones repaint the pattern window every frame.
    appGlobals::winMain->setPattern(appGlobals::field);
    m_beeps = 0;
    m_sounds = 0;
}

void TstProjectorWindow::cleanup()
{
    // A menu a failed test left open would take the next test's keys.
    while (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
    if (w())
        w()->hide();
    vornJVCcomms::destruct();
    vornJVCcomms::initialize();
}

void TstProjectorWindow::showActive()
{
    w()->show();
    w()->raise();
    w()->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
}

void TstProjectorWindow::activatePatternWindow()
{
    appGlobals::winMain->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == appGlobals::winMain->windowHandle());
}

void TstProjectorWindow::useFake(const FakeProjector::Script &script)
{
    m_fake->setScript(script);
    m_fake->clearRecord();
    vornJVCcomms::projectorPort = m_fake->port();
    auto &t = vornJVCcomms::linkTimings();
    t.watchdogMs = 3000; // a wide margin for sanitizer builds
    t.chainMs = 50;
    cWindJVCprojectorControl::blueUploadDelayMs = 150;
    cWindJVCprojectorControl::secondStandbyDelayMs = 150;
}

bool TstProjectorWindow::waitForConnections(int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (m_fake->record().connections >= n && vornJVCcomms::VornJVCsocket->state() == vornJVCcomms::commState::idle)
            return true;
        QTest::qWait(10);
    }
    return false;
}

void typeKeys(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QString TstProjectorWindow::logOf() const { return w()->tShow->toPlainText(); }

TESSIVAR_APP_TEST_MAIN(TstProjectorWindow)
