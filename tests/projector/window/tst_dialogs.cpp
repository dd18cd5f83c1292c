// Every dialog and warning opened from the projector control window gives
// the keys back to it once it closes (and File > Save Preferences gives them
// back to the pattern window), whatever the window manager made
// active meanwhile: the next Right key moves the zone cursor, never the
// pattern, and the pattern window keeps its full screen. Mended: the pattern
// window was left active, so Right changed the pattern and Escape left full
// screen instead of sending Hide.

#include "projectorwindow_tests.h"

#include "app/cwindabout.h"
#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"
#include "controls/mainmenubar.h"
#include "platform/dialogs.h"
#include "platform/windowmanager.h"
#include "prefs/safereplace.h"
#include "projector/link/zonefile.h"
#include "projector/window/windowgeometry.h"
#include "projector/window/zonefileio.h"

#include <QApplication>
#include <stdexcept>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// A window manager's habit: once a dialog has gone, the main window is the
// active one.
void activatePatternWindowAsAWindowManagerMight()
{
    appGlobals::winMain->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == appGlobals::winMain->windowHandle());
}

int &warningCount()
{
    static int n = 0;
    return n;
}

void warningThatLeavesThePatternWindowActive(QWidget *, const QString &, const QString &)
{
    ++warningCount();
    activatePatternWindowAsAWindowManagerMight();
}

class AnsweringDialogs final : public platform::DialogProvider
{
public:
    QString answer; // empty: cancelled
    int shown = 0;
    QString saveFile(QWidget *, const platform::FileDialogRequest &) override { return shownAndAnswered(); }
    QString openFile(QWidget *, const platform::FileDialogRequest &) override { return shownAndAnswered(); }

private:
    QString shownAndAnswered()
    {
        ++shown;
        activatePatternWindowAsAWindowManagerMight();
        return answer;
    }
};

} // namespace

void TstProjectorWindow::dialogsGiveTheKeysBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");     // the dialog's answer in a temporary folder; "" cancels
    QTest::addColumn<QByteArray>("content"); // written to the file first, unless null
    QTest::addColumn<bool>("failSave");
    QTest::addColumn<int>("warnings");
    QByteArray valid = "00";
    for (int i = 1; i < 256; ++i)
        valid += " 01";
    QTest::newRow("Save Zones..., saved") << "btnZoneSave" << "saved.jvczn" << QByteArray() << false << 0;
    QTest::newRow("Save Zones..., cancelled") << "btnZoneSave" << "" << QByteArray() << false << 0;
    QTest::newRow("Save Zones..., refused: warning") << "btnZoneSave" << "refused.jvczn" << QByteArray() << true << 1;
    QTest::newRow("Open Zones..., opened") << "btnOPEN" << "both.jvczn" << valid + '\r' + valid << false << 0;
    QTest::newRow("Open Zones..., cancelled") << "btnOPEN" << "" << QByteArray() << false << 0;
    QTest::newRow("Open Zones..., one panel: warning") << "btnOPEN" << "one.jvczn" << valid << false << 1;
    QTest::newRow("Open Zones..., no valid field: warning")
        << "btnOPEN" << "none.jvczn" << QByteArray("hello\rworld") << false << 1;
    QTest::newRow("Open Zones..., missing file: warning") << "btnOPEN" << "missing.jvczn" << QByteArray() << false << 1;
}

void TstProjectorWindow::dialogsGiveTheKeysBack()
{
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, failSave);
    QFETCH(int, warnings);
    QTemporaryDir folder;
    AnsweringDialogs provider;
    if (!file.isEmpty())
        provider.answer = folder.filePath(file);
    if (!content.isNull()) {
        QFile f(provider.answer);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
    }
    platform::DialogProvider *previousProvider = platform::setDialogProvider(&provider);
    const platform::WarningSink previousSink = platform::setWarningSink(warningThatLeavesThePatternWindowActive);
    warningCount() = 0;
    zonefileio::testing::failBeforeCommit = failSave;

    // As the Controller item leaves things: the alignment pattern full
    // screen, this window in front with the keys.
    appGlobals::winMain->setPattern(appGlobals::hatch);
    appGlobals::winMain->setFullScreenState(true);
    showActive();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    auto *b = w()->findChild<QPushButton *>(button);
    QVERIFY(b && b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);

    zonefileio::testing::failBeforeCommit = false;
    platform::setDialogProvider(previousProvider);
    platform::setWarningSink(previousSink);
    QCOMPARE(provider.shown, 1);
    QCOMPARE(warningCount(), warnings);
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    QVERIFY(!w()->isFolded());
    QCOMPARE(w()->height(), appGlobals::gStoredWinJVCprojectorControlHeight);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w()));
    QVERIFY(appGlobals::winMain->FullScreen());
    QVERIFY(appGlobals::winMain->windowState().testFlag(Qt::WindowFullScreen));

    // A real key to whatever window is active: the zone cursor moves.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Right);
    QCOMPARE(w()->zoneCoordX, 6);
    QCOMPARE(appGlobals::winMain->currentPattern, appGlobals::hatch);
    // Still so once the window manager's late activation is past.
    QTest::qWait(cWindJVCprojectorControl::kAfterDialogRecheckMs + 50);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Right);
    QCOMPARE(w()->zoneCoordX, 7);
    QCOMPARE(appGlobals::winMain->currentPattern, appGlobals::hatch);
    QVERIFY(appGlobals::winMain->FullScreen());
    appGlobals::winMain->setFullScreenState(false);
}

namespace {

// A window manager's habits once a warning over the full-screen pattern
// window has gone: the pattern window out of full screen, the projector
// window (the other window of the program) the active one.
void warningThatTakesThePatternWindowsPlace(QWidget *, const QString &title, const QString &)
{
    QCOMPARE(title, QStringLiteral("Settings Not Saved"));
    ++warningCount();
    cWindMain *pattern = appGlobals::winMain;
    pattern->setWindowState(pattern->windowState() & ~Qt::WindowFullScreen);
    appGlobals::winJVCprojectorControl->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == appGlobals::winJVCprojectorControl->windowHandle());
}

} // namespace

// File > Save Preferences whose save fails: after its warning the pattern
// window, which had the keys when the item was chosen, has them again and is
// full screen as it was; the next key changes the pattern. Mended: the
// warning ran outside the pattern window's dialog scope, so the keys stayed
// wherever the window manager had put them and full screen was lost.
void TstProjectorWindow::savePreferencesWarningGivesTheKeysBack()
{
    const platform::WarningSink previousSink = platform::setWarningSink(warningThatTakesThePatternWindowsPlace);
    warningCount() = 0;
    prefs::testing::setSaveStepHook([](prefs::testing::SaveStep step) {
        if (step == prefs::testing::SaveStep::TemporaryWritten)
            throw std::runtime_error("disk full");
    });

    // The projector window is up, the pattern full screen has the keys.
    showActive();
    appGlobals::winMain->setPattern(appGlobals::field);
    appGlobals::winMain->setFullScreenState(true);
    activatePatternWindow();
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == appGlobals::winMain);
    QWidget *hadTheKeys = QApplication::focusWidget();

    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("savePrefsItem")));
    prefs::testing::setSaveStepHook({});
    platform::setWarningSink(previousSink);
    QCOMPARE(warningCount(), 1);

    QTRY_VERIFY(QGuiApplication::focusWindow() == appGlobals::winMain->windowHandle());
    QCOMPARE(QApplication::focusWidget(), hadTheKeys);
    QVERIFY(appGlobals::winMain->FullScreen());
    QVERIFY(appGlobals::winMain->windowState().testFlag(Qt::WindowFullScreen));
    // A real key to whatever window is active: the pattern changes, the zone
    // cursor stays.
    const auto before = appGlobals::winMain->currentPattern;
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Right);
    QVERIFY(appGlobals::winMain->currentPattern != before);
    QCOMPARE(w()->zoneCoordX, 5);
    // Still so once the window manager's late activation is past.
    QTest::qWait(cWindMain::kAfterDialogRecheckMs + 50);
    QCOMPARE(QGuiApplication::focusWindow(), appGlobals::winMain->windowHandle());
    QVERIFY(appGlobals::winMain->windowState().testFlag(Qt::WindowFullScreen));
    appGlobals::winMain->setFullScreenState(false);
}

void TstProjectorWindow::hiddenWindowsGiveTheKeysBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("pattern"); // once the window has gone
    QTest::newRow("about window: OK") << "about OK" << int(appGlobals::hatch);
    QTest::newRow("about window: its close box") << "about close box" << int(appGlobals::hatch);
    QTest::newRow("about window: a typed key goes on to the pattern window")
        << "about key" << int(appGlobals::colorbarsFlicker);
    QTest::newRow("control window: its close box") << "control close box" << int(appGlobals::hatch);
    QTest::newRow("control window: the Controller item") << "control item" << int(appGlobals::hatch);
}

// However the about window or the projector control window goes, the
// pattern window (whose "?" key, Help and Controller items call them up)
// holds the keys again, also when a window manager hands them to the other
// window still shown a moment later, as metacity does: the next "g" chooses
// the Luma Step Chart and Escape leaves full screen. Mended: the keys stayed
// where the window manager put them, so "g" showed the projector's shape
// grid and Escape sent the projector's picture-hide command.
void TstProjectorWindow::hiddenWindowsGiveTheKeysBack()
{
    QFETCH(QString, how);
    QFETCH(int, pattern);
    cWindMain *patternWindow = appGlobals::winMain;
    cwindAbout *about = appGlobals::winAbout;
    const bool aboutRow = how.startsWith(QLatin1String("about"));

    // As the Controller item leaves things: the alignment pattern full
    // screen, the control window in front.
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    QWidget *going = w();
    if (aboutRow) {
        // A click on the pattern folds the control window; "?" there.
        activatePatternWindow();
        QVERIFY(w()->isFolded());
        typeKeys(QGuiApplication::focusWindow(), QStringLiteral("?"));
        QVERIFY(about->isVisible());
        QTRY_VERIFY(QGuiApplication::focusWindow() == about->windowHandle());
        going = about;
    }
    // The window manager's choice once the window has gone: the control
    // window while it shows.
    QObject wm;
    connect(going->windowHandle(), &QWindow::visibleChanged, &wm, [](bool visible) {
        if (!visible)
            QTimer::singleShot(20, [] {
                if (appGlobals::winJVCprojectorControl->isVisible())
                    appGlobals::winJVCprojectorControl->activateWindow();
            });
    });

    if (how == QLatin1String("about OK")) {
        QTest::mouseClick(about->PushButton1(), Qt::LeftButton);
    } else if (how == QLatin1String("about close box")) {
        QVERIFY(!about->close());
    } else if (how == QLatin1String("about key")) {
        typeKeys(about->windowHandle(), QStringLiteral("c"));
    } else if (how == QLatin1String("control close box")) {
        QVERIFY(!w()->close());
    } else {
        // Chosen from the pattern window's menu bar.
        activatePatternWindow();
        QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    }
    QVERIFY(!going->isVisible());
    QCOMPARE(int(patternWindow->currentPattern), pattern);

    QTRY_VERIFY(QGuiApplication::focusWindow() == patternWindow->windowHandle());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(patternWindow->mainCanvas()));
    QTest::qWait(cWindMain::kAfterDialogRecheckMs + 100);
    QCOMPARE(QGuiApplication::focusWindow(), patternWindow->windowHandle());
    QCOMPARE(w()->isVisible(), aboutRow);
    if (aboutRow)
        QVERIFY(w()->isFolded());
    // Real keys to whatever window is active.
    typeKeys(QGuiApplication::focusWindow(), QStringLiteral("g"));
    QCOMPARE(patternWindow->currentPattern, appGlobals::lumaStepChart);
    QCOMPARE(w()->zoneCoordX, 5);
    QVERIFY(patternWindow->FullScreen());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QVERIFY(!patternWindow->FullScreen());
}

void TstProjectorWindow::minimisedByTheWindowManager_data()
{
    QTest::addColumn<QString>("active"); // the window that held the keys
    QTest::addColumn<bool>("aboutShown");
    QTest::newRow("control window folded, pattern window active") << "pattern" << false;
    QTest::newRow("control window active") << "control" << false;
    QTest::newRow("about window shown and active") << "pattern" << true;
}

// The pattern window minimised by the user: the window manager hides its
// floating windows with it, and none of them hands the keys back, since
// that would restore the window at once, and none moves. Mended: the control
// window's hide activated the pattern window, and the control window moved
// as the pattern window's menu bar went; a window manager then restored it.
// Restored, the windows are back as they were.
void TstProjectorWindow::minimisedByTheWindowManager()
{
    QFETCH(QString, active);
    QFETCH(bool, aboutShown);
    cWindMain *patternWindow = appGlobals::winMain;
    cwindAbout *about = appGlobals::winAbout;
    showActive();
    if (active == QLatin1String("pattern"))
        activatePatternWindow();
    if (aboutShown) {
        about->Show();
        QTRY_VERIFY(QGuiApplication::focusWindow() == about->windowHandle());
    }
    QWindow *hadTheKeys = QGuiApplication::focusWindow();
    // At the place the program gave it, below the windowed pattern window's
    // menu bar, which lies where the opening place would be.
    patternWindow->setFullScreenState(false);
    patternWindow->setGeometry(100, 40, 1200, 800);
    const int opening = projectorwindow::openingTop(w()->screen()->geometry().height());
    w()->placeTop({});
    const QRect placed = w()->geometry();
    QVERIFY(placed.top() > opening);

    // As a window manager minimises the window and what belongs to it.
    const QList<QWidget *> windows = aboutShown ? QList<QWidget *>{patternWindow, w(), about}
                                                : QList<QWidget *>{patternWindow, w()};
    for (QWidget *window : windows)
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    QTest::qWait(cWindMain::kAfterDialogRecheckMs + 100);
    QVERIFY(patternWindow->isMinimized());
    QCOMPARE(QGuiApplication::focusWindow(), hadTheKeys);
    // Not moved meanwhile: openbox shows a minimised window that moves.
    QCOMPARE(w()->geometry(), placed);
    const bool controlHadTheKeys = hadTheKeys == w()->windowHandle();
    if (controlHadTheKeys) {
        // The keys go elsewhere: the minimised control window keeps its
        // size (openbox shows a minimised window that changes its size)
        // and folds once restored.
        patternWindow->activateWindow();
        QTRY_VERIFY(QGuiApplication::focusWindow() != w()->windowHandle());
        QTest::qWait(50);
        QVERIFY(!w()->isFolded());
        QCOMPARE(w()->geometry(), placed);
    }

    for (QWidget *window : windows)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    QVERIFY(w()->isVisible());
    if (controlHadTheKeys)
        QTRY_VERIFY(w()->isFolded());
    QCOMPARE(about->isVisible(), aboutShown);
    about->hide();
    w()->hide();
}

void TstProjectorWindow::aboutWindowHandsTheKeysOverBeforeItGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("next");    // typed at once, to whatever window holds the keys
    QTest::addColumn<int>("pattern");     // afterwards
    QTest::addColumn<bool>("aboutShown"); // afterwards
    QTest::newRow("OK, then g") << "OK" << "g" << int(appGlobals::lumaStepChart) << false;
    QTest::newRow("close box, then g") << "close box" << "g" << int(appGlobals::lumaStepChart) << false;
    QTest::newRow("c, then g") << "c" << "g" << int(appGlobals::lumaStepChart) << false;
    QTest::newRow("c, then ? shows it again") << "c" << "?" << int(appGlobals::colorbarsFlicker) << true;
    QTest::newRow("?, shows it again") << "?" << "" << int(appGlobals::hatch) << true;
}

// Where a window manager chooses the next active window, the about window
// asks for the pattern window first and goes only once that holds the
// keys: a key typed at once, however fast, reaches the about window (and
// through it the pattern window's key map) or the pattern window, never
// the folded control window. Mended: the about window went first, metacity
// made the control window active for a moment, and a quick Escape went to
// the projector instead of leaving full screen.
void TstProjectorWindow::aboutWindowHandsTheKeysOverBeforeItGoes()
{
    QFETCH(QString, how);
    QFETCH(QString, next);
    QFETCH(int, pattern);
    QFETCH(bool, aboutShown);
    const platform::FullScreenManagedProbe previous = platform::setActivationManagedProbe([] { return true; });
    cWindMain *patternWindow = appGlobals::winMain;
    cwindAbout *about = appGlobals::winAbout;
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("ControllerJVCProjectorControl")));
    QTRY_VERIFY(QGuiApplication::focusWindow() == w()->windowHandle());
    activatePatternWindow();
    typeKeys(QGuiApplication::focusWindow(), QStringLiteral("?"));
    QTRY_VERIFY(QGuiApplication::focusWindow() == about->windowHandle());

    // The window manager's choice as the about window goes: the control window.
    QWindow *activeAsItWent = nullptr;
    QObject wm;
    connect(about->windowHandle(), &QWindow::visibleChanged, &wm, [&activeAsItWent](bool visible) {
        if (visible)
            return;
        activeAsItWent = QGuiApplication::focusWindow();
        appGlobals::winJVCprojectorControl->activateWindow();
    });
    if (how == QLatin1String("OK"))
        QTest::mouseClick(about->PushButton1(), Qt::LeftButton);
    else if (how == QLatin1String("close box"))
        QVERIFY(!about->close());
    else
        typeKeys(about->windowHandle(), how);
    if (!next.isEmpty())
        typeKeys(QGuiApplication::focusWindow(), next);
    if (aboutShown) {
        QTRY_VERIFY(QGuiApplication::focusWindow() == about->windowHandle());
        QTest::qWait(cwindAbout::kHandOverBoundMs + 50);
        QVERIFY(about->isVisible());
        QCOMPARE(QGuiApplication::focusWindow(), about->windowHandle());
        about->hide();
    }
    QTRY_VERIFY(!about->isVisible());
    if (!aboutShown)
        QCOMPARE(activeAsItWent, patternWindow->windowHandle());
    QCOMPARE(int(patternWindow->currentPattern), pattern);
    QCOMPARE(w()->zoneCoordX, 5);
    QVERIFY(w()->isFolded());
    platform::setActivationManagedProbe(previous);
    w()->hide();
}
