// The application shell: start-up and shutdown order, program-wide state,
// menu bar, file types, built-in resources and the error report.

#include "app/app.h"
#include "globals/appglobals.h"
#include "app/cwindabout.h"
#include "app/errorreport.h"
#include "globals/filetypes.h"
#include "controls/mainmenubar.h"
#include "globals/resources.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "projector/link/jvcsocket.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "platform/beep.h"
#include "platform/exceptions.h"
#include "platform/keys.h"
#include "platform/sound.h"
#include "testapp.h"

#include <QAction>
#include <QDirIterator>
#include <QKeySequence>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <stdexcept>

namespace {

// Counts beeps while it lives.
struct BeepCounter
{
    // Counts the beeps made since this counter was built. A test reads it after the calls it wants
    // to check.
    int count = 0;
    // Holds the sink that was set before this counter, so the destructor can put it back and later
    // tests beep as before.
    platform::BeepSink previous;
    // setBeepSink returns the sink it replaces. The new sink only counts, so no sound is played
    // while a counter lives.
    BeepCounter() { previous = platform::setBeepSink([this] { ++count; }); }
    ~BeepCounter() { platform::setBeepSink(previous); }
};

// An object whose event handler fails, as a pattern's draw may.
class FailingObject : public QObject
{
public:
    // Throws only on QEvent::User. Every other event goes to QObject::event, so the object is
    // built, posted to and deleted as usual.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw platform::OutOfBoundsException(QStringLiteral("index 12 of 11"));
        return QObject::event(e);
    }
};

// Returns only file names, no folders, sorted by name. A folder that does not exist gives an empty
// list, as QDir does.
QStringList reportFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Qt Test runs private slots in the order they are declared, so this order is part of the test.
// startupOrder opens the one App, every test after it uses that opened App, and shutdownOrder
// closes it.
class TstApp : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: the start-up sequence up to an opened application.
    void startupOrder();
    void aboutWindowPlacedOnceThePatternWindowIs();
    void openedState();
    void constants_data();
    void constants();
    void even_data();
    void even();
    void colorActive();
    void patternsKeepTheirState();
    void helpItemShowsAbout();

    void menuBarShape();
    void menuBarTable_data();
    void menuBarTable();
    void menuBarLookups();
    void menuShortcuts_data();
    void menuShortcuts();

    void fileTypes_data();
    void fileTypes();
    void fileTypeSet();

    void picturesLoadOnceAndStay();
    void missingPictureIsLookedUpAgain();
    void soundGetsOneLoadAttempt();

    void legalizeFilename_data();
    void legalizeFilename();
    void nameOfError_data();
    void nameOfError();
    void directoryTests();
    void reportNameNumberingAndBytes();
    void reportWithFileInFolderPlace();
    void reportFileThatCannotBeCreated();
    void failureInEventHandlerBecomesReport();

    void keysFromEvents_data();
    void keysFromEvents();
    void modifierSource();
    void failuresCarryTheirStack();

    // Runs last: shutdown.
    void failureWhileClosingDownIsReported();
    void shutdownOrder();

    // Qt Test calls this after each test function. It restores the report environment and the
    // built-in picture and sound folders, and empties the resource caches. This way a test that
    // points them at a temporary folder does not carry that setting into the next test.
    void cleanup();

private:
    QTemporaryDir desktop_;
};

void TstApp::cleanup()
{
    errorreport::resetEnvironment();
    resources::setPictureFolder(QStringLiteral(":/pictures"));
    resources::setSoundFolder(QStringLiteral(":/sounds"));
    resources::resetForTests();
}

void TstApp::startupOrder()
{
    // The App built by the test main is the Qt application object itself.
    QCOMPARE(App::instance(), qobject_cast<App *>(QCoreApplication::instance()));
    // Before opening, the globals hold their defaults.
    QCOMPARE(appGlobals::gStoredWinJVCprojectorControlHeight, 317);
    QVERIFY(appGlobals::winMain == nullptr);
    QVERIFY(appGlobals::patWindow == nullptr);

    // Event_Open runs the whole start-up. Each step announced through the lifecycle observer is
    // recorded in testapp::steps, and the list below must match those steps in order.
    App::instance()->Event_Open();

    const QStringList expected = {
        QStringLiteral("high resolution"),
        QStringLiteral("file types"),
        QStringLiteral("version data"),
        QStringLiteral("menu bar"),
        QStringLiteral("application object"),
        QStringLiteral("menu handlers"),
        QStringLiteral("prefs"),
        QStringLiteral("patterns"),
        QStringLiteral("about window"),
        QStringLiteral("pattern window"),
        QStringLiteral("projector window"),
        QStringLiteral("projector module"),
        QStringLiteral("pattern window shown"),
        QStringLiteral("about window placed"),
        QStringLiteral("settings applied"),
    };
    QCOMPARE(testapp::steps(), expected);
}

void TstApp::aboutWindowPlacedOnceThePatternWindowIs()
{
    // Right after start-up nothing has run the event loop yet: a window
    // manager would only now place the shown pattern window. Do what it does.
    QWidget *main = appGlobals::winMain;
    // A fixed offset from the current position, so that a placement done after this move can be
    // told apart from one done before it.
    const QPoint placed = main->pos() + QPoint(130, 70);
    main->move(placed);
    // QTRY_COMPARE runs the event loop until the about window sits 50 right and 50 below the
    // pattern window. For example, a pattern window moved from (0, 0) to (130, 70) puts the about
    // window at (180, 120).
    QTRY_COMPARE(appGlobals::winAbout->pos(), placed + QPoint(50, 50));
    QVERIFY(!appGlobals::winAbout->isVisible());
    // Placed once: later moves of the pattern window leave it where it is.
    main->move(placed + QPoint(40, 30));
    // Gives queued move handling 50 ms to run before the check that the about window did not
    // follow.
    QTest::qWait(50);
    QCOMPARE(appGlobals::winAbout->pos(), placed + QPoint(50, 50));
    // Moves the pattern window back to where the about window was placed from. openedState runs
    // next and expects the (50, 50) offset, so it must still hold.
    main->move(placed);
    QTRY_COMPARE(main->pos(), placed);
}

void TstApp::openedState()
{
    App *app = App::instance();
    // Each version field must match the matching part of the dotted short version, with a stage
    // code of 0.
    QCOMPARE(app->ShortVersion, QStringLiteral("2024.10.13.01"));
    QCOMPARE(app->MajorVersion, 2024);
    QCOMPARE(app->MinorVersion, 10);
    QCOMPARE(app->BugVersion, 13);
    QCOMPARE(app->NonReleaseVersion, 1);
    QCOMPARE(app->StageCode, 0);
    QVERIFY(!app->IsQuitting);
    QCOMPARE(App::instance(), app);

    QVERIFY(appGlobals::winMain->isVisible());
    QVERIFY(!appGlobals::winAbout->isVisible());
    QVERIFY(!appGlobals::winJVCprojectorControl->isVisible());
    QCOMPARE(appGlobals::winAbout->pos(), appGlobals::winMain->pos() + QPoint(50, 50));
    // The stored height starts at 317 (see startupOrder). Once the application is open, it equals
    // the projector window's actual height.
    QCOMPARE(appGlobals::gStoredWinJVCprojectorControlHeight, appGlobals::winJVCprojectorControl->height());
    // The projector module is ready and connects nothing.
    QVERIFY(vornJVCcomms::VornJVCsocket != nullptr);
    // Opening creates the socket but starts no connection, so the socket stays idle.
    QCOMPARE(vornJVCcomms::VornJVCsocket->state(), vornJVCcomms::commState::idle);
    // The link watchdog interval in milliseconds, as the projector module sets it up.
    QCOMPARE(vornJVCcomms::linkTimings().watchdogMs, 2500);
    QVERIFY(appGlobals::prefs != nullptr);
    // The application's and the pattern window's menu bars are one object.
    QCOMPARE(app->menuBar(), MainMenuBar::instance());
}

void TstApp::constants_data()
{
    // The values are wrapped in QVariant so that numbers, strings and colours can share one pair
    // of columns.
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("Gray75L") << QVariant(appGlobals::Gray75L) << QVariant(191);
    QTest::newRow("WhiteL") << QVariant(appGlobals::WhiteL) << QVariant(255);
    QTest::newRow("BlackL") << QVariant(appGlobals::BlackL) << QVariant(0);
    QTest::newRow("sinXbrightnessRGBequiv") << QVariant(appGlobals::sinXbrightnessRGBequiv) << QVariant(165);
    // 2·asin(1) is π in double precision, so this compares against the exact double value.
    QTest::newRow("pi") << QVariant(appGlobals::pi) << QVariant(2.0 * std::asin(1.0));
    QTest::newRow("modulationMode") << QVariant(appGlobals::modulationMode) << QVariant(0);
    QTest::newRow("sampledPictFilename") << QVariant(appGlobals::sampledPictFilename)
                                         << QVariant(QStringLiteral("Default RGB 128.jpg"));
    QTest::newRow("cr") << QVariant(appGlobals::cr) << QVariant(QString(QChar(13)));
    QTest::newRow("lf") << QVariant(appGlobals::lf) << QVariant(QString(QChar(10)));
    QTest::newRow("tab") << QVariant(appGlobals::tab) << QVariant(QString(QChar(9)));
    QTest::newRow("gammaChr") << QVariant(appGlobals::gammaChr) << QVariant(QString(QChar(0x03B3)));
    QTest::newRow("BlackColor") << QVariant(appGlobals::BlackColor) << QVariant(QColor(0, 0, 0));
    QTest::newRow("Gray75Color") << QVariant(appGlobals::Gray75Color) << QVariant(QColor(191, 191, 191));
    QTest::newRow("WhiteColor") << QVariant(appGlobals::WhiteColor) << QVariant(QColor(255, 255, 255));
    // The count is 0 because nothing has been reported yet. Each later report test sets it back to
    // 0 when it ends.
    QTest::newRow("exceptionUnhandledCount") << QVariant(appGlobals::exceptionUnhandledCount) << QVariant(0);
}

void TstApp::constants()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

void TstApp::even_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<qint64>("expected");
    // These rows expect rounding half away from zero, then moving an odd result one step toward
    // zero. So 2.6 → 3 → 2, 2.5 → 3 → 2 and -3.2 → -3 → -2, while 3.5 → 4, -1.5 → -2 and 1919.6 →
    // 1920 are already even.
    QTest::newRow("2.4") << 2.4 << qint64(2);
    QTest::newRow("2.6 rounds to odd 3") << 2.6 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("4.0") << 4.0 << qint64(4);
    QTest::newRow("0.4") << 0.4 << qint64(0);
    QTest::newRow("2.5 rounds to odd 3") << 2.5 << qint64(2);
    QTest::newRow("1") << 1.0 << qint64(0);
    QTest::newRow("-1") << -1.0 << qint64(0);
    QTest::newRow("-2.6") << -2.6 << qint64(-2);
    QTest::newRow("-3.2") << -3.2 << qint64(-2);
    QTest::newRow("-1.5 rounds away from zero") << -1.5 << qint64(-2);
    QTest::newRow("1919.6") << 1919.6 << qint64(1920);
}

void TstApp::even()
{
    QFETCH(double, x);
    QFETCH(qint64, expected);
    QCOMPARE(appGlobals::even(x), expected);
}

void TstApp::colorActive()
{
    auto *w = appGlobals::winJVCprojectorControl;
    // colorActive follows the projector window's radio buttons: red gives 0 and blue gives 2.
    w->radioBtnRed->setChecked(true);
    QCOMPARE(projectorwindow::colorActive(), vornJVCcomms::red);
    w->radioBtnBlue->setChecked(true);
    QCOMPARE(int(projectorwindow::colorActive()), 2);
    w->radioBtnRed->setChecked(true);
    // Red is chosen last, so the tests after this one start with the red field.
    QCOMPARE(int(projectorwindow::colorActive()), 0);
}

void TstApp::patternsKeepTheirState()
{
    cWindMain *win = appGlobals::winMain;
    cColorBars *bars = appGlobals::patColorBars;
    // The colour-bars pattern starts at 3, with a maximum of 4.
    QCOMPARE(bars->LadjustMax, 4);
    QCOMPARE(bars->Ladjust, 3);
    win->setPattern(appGlobals::colorbarsFlicker);
    // The Up key raises Ladjust by one, from 3 to its maximum of 4.
    win->doKeyDown(platform::kKeyUp);
    QCOMPARE(bars->Ladjust, 4);
    win->setPattern(appGlobals::field);
    win->setPattern(appGlobals::colorbarsFlicker);
    // After switching away and back, the pattern is the same object. Patterns are kept, not
    // rebuilt, so the 4 set above is still there.
    QCOMPARE(appGlobals::patColorBars, bars);
    QCOMPARE(bars->Ladjust, 4);
    // Restores the starting value and selects the window pattern, so later tests see the state the
    // application opened with.
    bars->Ladjust = 3;
    win->setPattern(appGlobals::window);
}

void TstApp::helpItemShowsAbout()
{
    QVERIFY(!appGlobals::winAbout->isVisible());
    // choose returns true when the named item was handled. Choosing Help shows the about window.
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("HelpMenuItem")));
    QVERIFY(appGlobals::winAbout->isVisible());
    // Chosen again while visible: shown again, handled.
    QVERIFY(MainMenuBar::instance()->choose(QStringLiteral("HelpMenuItem")));
    QVERIFY(appGlobals::winAbout->isVisible());
    // Hidden again, which is the state the opened application had.
    appGlobals::winAbout->hide();
}

void TstApp::menuBarShape()
{
    MainMenuBar *bar = MainMenuBar::instance();
    QCOMPARE(MainMenuBar::instance(), bar);
    QStringList menus;
    QList<int> sizes;
    // Collects each top menu's name and its number of direct entries, in the order the bar holds
    // them.
    for (MenuItem *m : bar->menus()) {
        menus << m->Name;
        sizes << int(m->children().size());
    }
    QCOMPARE(menus, (QStringList{"FileMenu", "EditMenu", "PatternMenu", "ControllerMenu"}));
    // 6 + 8 + 39 + 1 = 54 entries. Adding the 4 menus gives the 58 items that allItems returns.
    QCOMPARE(sizes, (QList<int>{6, 8, 39, 1}));
    const auto all = bar->allItems();
    QCOMPARE(int(all.size()), 58);
    int separators = 0;
    QSet<QString> names;
    for (MenuItem *item : all) {
        // Separators: 2 in File, 2 in Edit and 7 in Pattern, 11 in all.
        separators += item->isSeparator() ? 1 : 0;
        names.insert(item->Name);
        QVERIFY(item->AutoEnabled);
        QVERIFY(item->Visible);
        // Only PatternSplitColorbars carries index 1; every other item has -1. menuBarLookups
        // depends on that index.
        QCOMPARE(item->Index, item->Name == QLatin1String("PatternSplitColorbars") ? 1 : -1);
        // Every entry can be found by its name.
        QCOMPARE(bar->_Lookup(item->Name), item);
    }
    QCOMPARE(separators, 11);
    // 58 distinct names for 58 items, so a lookup by name can match only one item.
    QCOMPARE(names.size(), 58);
    QCOMPARE(bar->menus()[0]->Text, QStringLiteral("&File"));
    QCOMPARE(bar->menus()[1]->Text, QStringLiteral("&Edit"));
    QCOMPARE(bar->menus()[2]->Text, QStringLiteral("Pattern"));
    QCOMPARE(bar->menus()[3]->Text, QStringLiteral("Controller"));
}

void TstApp::menuBarTable_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut"); // "<not set>" for separators

    struct Row
    {
        const char *menu, *name, *caption, *shortcut;
    };
    // Marks a separator row, which has no shortcut at all. An empty string instead means a
    // shortcut was set with no keys.
    const char *ns = "<not set>";
    const Row rows[] = {
        {"FileMenu", "SaveAsMenuItem", "Save As...", "Cmd+s"},
        {"FileMenu", "FileQuit", "&Quit", "Cmd+Q"},
        {"FileMenu", "UntitledSeparator", "-", ns},
        {"FileMenu", "savePrefsItem", "Save Preferences", ""},
        {"FileMenu", "UntitledSeparator7", "-", ns},
        {"FileMenu", "HelpMenuItem", "Help", ""},
        {"EditMenu", "EditUndo", "&Undo", "Cmd+Z"},
        {"EditMenu", "EditSeparator1", "-", ns},
        {"EditMenu", "EditCut", "Cu&t", "Cmd+X"},
        {"EditMenu", "EditCopy", "&Copy", "Cmd+C"},
        {"EditMenu", "EditPaste", "&Paste", "Cmd+V"},
        {"EditMenu", "EditClear", "&Delete", ""},
        {"EditMenu", "EditSeparator2", "-", ns},
        {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A"},
        {"PatternMenu", "PatternWindow", "Window", ""},
        {"PatternMenu", "PatternVerifyShadowDetail", "Verify Shadow Detail", ""},
        {"PatternMenu", "PatternLumaStepChart", "Luma Step Chart (G)", ""},
        {"PatternMenu", "PatternCrossRamp0to255", "Cross Ramp 0 to 255", ""},
        {"PatternMenu", "PatternCrossRampShallow0to40", "Cross Ramp Shallow 0 to 40", ""},
        {"PatternMenu", "PatternCrossRampShallow215to255", "Cross Ramp Shallow 215 to 255", ""},
        {"PatternMenu", "PatternStepsSingle0to255", "Steps Single 0 to 255", ""},
        {"PatternMenu", "UntitledSeparator4", "-", ns},
        {"PatternMenu", "PatternColorbarsFlicker", "Colorbars Flicker (C)", ""},
        {"PatternMenu", "PatternSplitColorbars", "Colorbars Split", ""},
        {"PatternMenu", "PatternColorDecoderCheck", "Color Decoder Check", ""},
        {"PatternMenu", "PatternField", "Field (W)", ""},
        {"PatternMenu", "UntitledSeparator0", "-", ns},
        {"PatternMenu", "PatternHatchMenu", "Hatch (H)", ""},
        {"PatternMenu", "PatternShapeGrid", "Shape Grid", ""},
        {"PatternMenu", "PatternDotFocus", "Dots Focus (D)", ""},
        {"PatternMenu", "PatternFinePixelGrid", "Fine Pixel Grid", ""},
        {"PatternMenu", "PatternQuickBrownFox", "Quick Brown Fox (Q)", ""},
        {"PatternMenu", "PatternFractalTree", "Fractal Tree (T)", ""},
        {"PatternMenu", "PatternFractalWeb", "Fractal Web (B)", ""},
        {"PatternMenu", "UntitledSeparator1", "-", ns},
        {"PatternMenu", "PatternSharpness", "Sharpness (S)", ""},
        {"PatternMenu", "PatternSharpnessHiDPI", "Sharpness Hi-DPI", "Shift+s"},
        {"PatternMenu", "PatternResolution", "Resolution (R)", ""},
        {"PatternMenu", "PatternResolutionHiDPI", "Resolution Hi-DPI", "Shift+r"},
        {"PatternMenu", "UntitledSeparator2", "-", ns},
        {"PatternMenu", "PatternStreakTest", "Streak Test (L)", ""},
        {"PatternMenu", "PatternCrawl", "Crawl", ""},
        {"PatternMenu", "PatternFlashBlackWhite", "Flash Black White", ""},
        {"PatternMenu", "UntitledSeparator3", "-", ns},
        {"PatternMenu", "PatternCheckerboard", "Checkerboard (O)", ""},
        {"PatternMenu", "PatternADLGrayDonutLowRange", "ADL Gray Donut Low Range (A)", ""},
        {"PatternMenu", "PatternADLGrayDonutHighRange", "ADL Gray Donut High Range", ""},
        {"PatternMenu", "PatternADLWhiteRing", "ADL White Ring", ""},
        {"PatternMenu", "PatternADLConstantWindow", "ADL Constant Window", ""},
        {"PatternMenu", "UntitledSeparator5", "-", ns},
        {"PatternMenu", "PatternADLTool", "ADL Tool (P)", ""},
        {"PatternMenu", "UntitledSeparator6", "-", ns},
        {"PatternMenu", "PatternPixelCleanLCD", "Pixel Clean LCD", ""},
        {"ControllerMenu", "ControllerJVCProjectorControl", "JVC Projector Control", ""},
    };
    // Keeps a position counter per menu. operator[] starts each new menu at 0, and the
    // post-increment hands out 0, 1, 2 and so on. For example, FileQuit gets position 1 in
    // FileMenu and PatternWindow gets 0 in PatternMenu.
    QHash<QString, int> position;
    for (const Row &r : rows) {
        const int pos = position[QLatin1String(r.menu)]++;
        // The row's data tag is the item name; menuBarTable reads it back with currentDataTag.
        QTest::newRow(r.name) << QString::fromLatin1(r.menu) << pos << QString::fromLatin1(r.caption)
                              << QString::fromLatin1(r.shortcut);
    }
}

void TstApp::menuBarTable()
{
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    MenuItem *m = MainMenuBar::instance()->Child(menu);
    QVERIFY(m);
    // Checks the position against the menu's size before indexing, so a short menu fails here
    // instead of reading past the list.
    QVERIFY(position < int(m->children().size()));
    MenuItem *item = m->children()[position];
    QCOMPARE(item->Name, name);
    QCOMPARE(item->Text, caption);
    // A separator row expects no shortcut. Every other row expects ShortcutSet with exactly the
    // given text, an empty string included.
    if (shortcut == QLatin1String("<not set>")) {
        QVERIFY(!item->ShortcutSet);
        QVERIFY(item->isSeparator());
    } else {
        QVERIFY(item->ShortcutSet);
        QCOMPARE(item->Shortcut, shortcut);
    }
    // FileQuit is the only item marked as the quit item.
    QCOMPARE(item->isQuitItem, name == QLatin1String("FileQuit"));
}

void TstApp::menuBarLookups()
{
    MainMenuBar *bar = MainMenuBar::instance();
    // The lookup with an index matches only when the index agrees. PatternSplitColorbars has index
    // 1, so asking for 0 finds nothing.
    QVERIFY(bar->_Lookup(QStringLiteral("PatternSplitColorbars"), 1));
    QVERIFY(!bar->_Lookup(QStringLiteral("PatternSplitColorbars"), 0));
    QVERIFY(!bar->_Lookup(QStringLiteral("NoSuchItem")));
    // A top menu is found by name, just like an item.
    QCOMPARE(bar->_Lookup(QStringLiteral("PatternMenu")), bar->Child(QStringLiteral("PatternMenu")));
    // The hatch command is the one command whose name ends in "Menu".
    QStringList endInMenu;
    for (MenuItem *item : bar->allItems()) {
        // Items that are menus are left out, so the menu names themselves, which all end in
        // "Menu", do not count.
        if (!item->isMenu() && item->Name.endsWith(QLatin1String("Menu")))
            endInMenu << item->Name;
    }
    QCOMPARE(endInMenu, QStringList{QStringLiteral("PatternHatchMenu")});
    // An Enabled change shows wherever the bar is shown.
    MenuItem *copy = bar->_Lookup(QStringLiteral("EditCopy"));
    // Disabling the item also disables its QAction, so every place that shows that action follows
    // the change.
    copy->setEnabled(false);
    QVERIFY(!copy->action()->isEnabled());
    // Enabled again, so later tests find the item as it was.
    copy->setEnabled(true);
}

void TstApp::menuShortcuts_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    // Items written as "Cmd+…" in the table end up with Ctrl key sequences here, and "Shift+…"
    // with Shift.
    QTest::newRow("Save As") << "SaveAsMenuItem" << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("Quit") << "FileQuit" << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Undo") << "EditUndo" << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("Cut") << "EditCut" << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("Copy") << "EditCopy" << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("Paste") << "EditPaste" << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Select All") << "EditSelectAll" << QKeySequence(Qt::CTRL | Qt::Key_A);
    QTest::newRow("Sharpness Hi-DPI") << "PatternSharpnessHiDPI" << QKeySequence(Qt::SHIFT | Qt::Key_S);
    QTest::newRow("Resolution Hi-DPI") << "PatternResolutionHiDPI" << QKeySequence(Qt::SHIFT | Qt::Key_R);
    // An item whose table shortcut is an empty string gets an empty QKeySequence.
    QTest::newRow("Luma Step Chart has none") << "PatternLumaStepChart" << QKeySequence();
}

void TstApp::menuShortcuts()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QCOMPARE(MainMenuBar::instance()->_Lookup(item)->action()->shortcut(), keys);
}

void TstApp::fileTypes_data()
{
    // A pointer column, so each row holds one of the shared type objects that the accessors
    // return.
    QTest::addColumn<const platform::FileType *>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extensions");
    QTest::addColumn<QString>("macType");
    QTest::addColumn<QString>("macCreator");
    QTest::newRow("SpecialAny") << FileTypes1::SpecialAny() << "special/any" << "" << "????" << "????";
    QTest::newRow("SpecialFolder") << FileTypes1::SpecialFolder() << "special/folder" << "" << "fold" << "MACS";
    QTest::newRow("SpecialDisk") << FileTypes1::SpecialDisk() << "special/disk" << "" << "disk" << "MACS";
    // Jpeg carries the name "special/any", like SpecialAny, but has its own ".jpeg" extension and
    // Mac type.
    QTest::newRow("Jpeg") << FileTypes1::Jpeg() << "special/any" << ".jpeg" << "jpeg" << "";
    QTest::newRow("jvczn") << FileTypes1::jvczn() << "jvczn" << ".jvczn" << "" << "";
}

void TstApp::fileTypes()
{
    QFETCH(const platform::FileType *, type);
    QFETCH(QString, name);
    QFETCH(QString, extensions);
    QFETCH(QString, macType);
    QFETCH(QString, macCreator);
    QVERIFY(type);
    QCOMPARE(type->Name, name);
    QCOMPARE(type->text(), name);
    QCOMPARE(type->Extensions, extensions);
    QCOMPARE(type->MacType, macType);
    QCOMPARE(type->MacCreator, macCreator);
    QCOMPARE(type->MIMEType, QString());
    QCOMPARE(type->ConformsTo, QString());
    QCOMPARE(type->UTI, QString());
    // Every one of the five types is marked Imported, and none has a MIME type, conformance or
    // UTI.
    QVERIFY(type->Imported);
}

void TstApp::fileTypeSet()
{
    // All joins the type names with ";" in member order. That is why "special/any" appears twice:
    // once for SpecialAny and once for Jpeg.
    QCOMPARE(FileTypes1::All, QStringLiteral("special/any;special/folder;special/disk;special/any;jvczn"));
    QCOMPARE(FileTypes1::Jpeg()->text(), QStringLiteral("special/any"));
    QCOMPARE(FileTypes1::Jpeg(), FileTypes1::Jpeg());
    const QSet<const platform::FileType *> distinct = {FileTypes1::SpecialAny(), FileTypes1::SpecialFolder(),
                                                        FileTypes1::SpecialDisk(), FileTypes1::Jpeg(),
                                                        FileTypes1::jvczn()};
    // Five distinct objects even though two share a name. Each accessor has its own object and
    // returns that same one on every call.
    QCOMPARE(distinct.size(), 5);
    // Registered once each, in member order; using a type as a filter again registers nothing.
    const auto registered = platform::registeredFileTypes();
    QCOMPARE(int(registered.size()), 5);
    QCOMPARE(registered.front(), FileTypes1::SpecialAny());
    QCOMPARE(registered.back(), FileTypes1::jvczn());
    (void)FileTypes1::jvczn()->dialogFilter();
    platform::registerFileType(FileTypes1::jvczn());
    QCOMPARE(int(platform::registeredFileTypes().size()), 5);
    // The zone-file type offers ".jvczn" files and no others.
    QVERIFY(FileTypes1::jvczn()->matches(QStringLiteral("living room.jvczn"), false));
    QVERIFY(!FileTypes1::jvczn()->matches(QStringLiteral("living room.txt"), false));
    QCOMPARE(FileTypes1::jvczn()->dialogFilter(), QStringLiteral("jvczn (*.jvczn)"));
    // The drop list lets files, folders and disks through.
    QVERIFY(platform::acceptsDrop(FileTypes1::All, QStringLiteral("photo.tif"), false));
    QVERIFY(platform::acceptsDrop(FileTypes1::All, QStringLiteral("Pictures"), true));
}

void TstApp::picturesLoadOnceAndStay()
{
    // Each named picture loads on its first request, and later requests return the same pointer,
    // which shows it is cached.
    for (const char *name : resources::kPictureNames) {
        const QImage *first = resources::picture(name);
        QVERIFY2(first && !first->isNull(), name);
        QCOMPARE(resources::picture(name), first);
    }
    QCOMPARE(iris32(), iris32());
    QCOMPARE(superdark(), resources::picture("superdark"));
    // The icons fit their buttons and the ornament its canvas.
    QVERIFY(ornament256()->width() <= 262 && ornament256()->height() <= 158);
    QVERIFY(iris32()->width() <= 90 && iris32()->height() <= 36);
    for (auto *arrow : {arrowyellowup(), arrowyellowdown(), arrowyellowleftup(), arrowyellowrightdown()})
        QVERIFY(arrow->width() <= 40 && arrow->height() <= 40);
    for (auto *icon : {lensarrowdown40(), lensarrowUp40(), shiftarrowup(), zoomwideicon(), zoomteleicon()})
        QVERIFY(icon->width() <= 46 && icon->height() <= 46);
    // The shadow-detail picture lies at codes 0 to 30.
    const QImage dark = superdark()->convertToFormat(QImage::Format_RGB32);
    int highest = 0;
    // Samples every 7th row and every 3rd column, which is enough to find the brightest code
    // without visiting every pixel.
    for (int y = 0; y < dark.height(); y += 7) {
        const QRgb *row = reinterpret_cast<const QRgb *>(dark.constScanLine(y));
        for (int x = 0; x < dark.width(); x += 3)
            highest = std::max({highest, qRed(row[x]), qGreen(row[x]), qBlue(row[x])});
    }
    // The brightest sampled channel must be between 25 and 30, so the picture stays within the
    // dark codes 0 to 30.
    QVERIFY(highest <= 30);
    QVERIFY(highest >= 25);
}

void TstApp::missingPictureIsLookedUpAgain()
{
    QTemporaryDir folder;
    // Empties the caches and points the lookup at an empty folder, so the picture is missing.
    resources::resetForTests();
    resources::setPictureFolder(folder.path());
    QVERIFY(iris32() == nullptr);
    // Asking twice while the file is missing still gives null, and the miss is not remembered, as
    // the next step shows.
    QVERIFY(iris32() == nullptr);
    // Once the file exists, the next request finds it and then keeps returning that same image.
    QVERIFY(QFile::copy(QStringLiteral(":/pictures/iris32.png"), folder.filePath(QStringLiteral("iris32.png"))));
    const QImage *found = iris32();
    QVERIFY(found);
    QCOMPARE(iris32(), found);
    // The name is looked up with its own letter case only.
    QVERIFY(QFile::copy(QStringLiteral(":/pictures/lensarrowUp40.png"),
                        folder.filePath(QStringLiteral("lensarrowup40.png"))));
    // The file was copied under a lower-case name, so the lookup for lensarrowUp40 finds nothing.
    QVERIFY(lensarrowUp40() == nullptr);
}

void TstApp::soundGetsOneLoadAttempt()
{
    // Present from the start: loaded once, the same sound ever after.
    resources::resetForTests();
    // Loaded from the built-in sound folder that cleanup set.
    const platform::Sound *b = bloop();
    QVERIFY(b);
    QCOMPARE(bloop(), b);
    QVERIFY(clickclick());

    // Missing at the first call: missing for the rest of the run.
    QTemporaryDir folder;
    resources::resetForTests();
    resources::setSoundFolder(folder.path());
    // The first request fails because the file is absent. That failure is remembered: even after
    // the file is copied in, the next request still gives null, unlike pictures.
    QVERIFY(clickclick() == nullptr);
    QVERIFY(QFile::copy(QStringLiteral(":/sounds/clickclick.wav"),
                        folder.filePath(QStringLiteral("clickclick.wav"))));
    QVERIFY(clickclick() == nullptr);

    // A file that is not a WAVE file is no sound.
    resources::resetForTests();
    // Writes plain text under a sound's file name.
    QFile junk(folder.filePath(QStringLiteral("bloop.wav")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a sound");
    junk.close();
    QVERIFY(bloop() == nullptr);

    // Playing goes to the sound sink.
    resources::resetForTests();
    // Points back at the built-in sounds so that bloop loads and can be played.
    resources::setSoundFolder(QStringLiteral(":/sounds"));
    QStringList played;
    // The sink receives each sound as it plays. The previous sink is restored right after, so
    // later tests play normally.
    auto previous = platform::setSoundSink([&](const platform::Sound &s) { played << s.path(); });
    bloop()->play();
    platform::setSoundSink(previous);
    // The played sound reports the path it was loaded from.
    QCOMPARE(played, QStringList{QStringLiteral(":/sounds/bloop.wav")});
}

void TstApp::legalizeFilename_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Colons become dots, so the time 09:05:07 in a report name becomes 09.05.07.
    QTest::newRow("time") << "Tessivar Error Report 2024-10-13 09:05:07 0001.text"
                          << "Tessivar Error Report 2024-10-13 09.05.07 0001.text";
    QTest::newRow("each of the ten") << "a/b\\c?d%e*f:g|h\"i<j>k" << "a b c d e f.g h i j k";
    // Each reserved character is replaced on its own, so two in a row leave two blanks.
    QTest::newRow("neighbours give two blanks") << "a//b" << "a  b";
    // Blanks at either end are trimmed afterwards. That is why "/x/" gives "x" and "/?*" gives an
    // empty name.
    QTest::newRow("ends trimmed") << "/x/" << "x";
    QTest::newRow("plain") << "photo-01.v2.jpg" << "photo-01.v2.jpg";
    QTest::newRow("only reserved") << "/?*" << "";
}

void TstApp::legalizeFilename()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(appGlobals::legalizeFilename(input), expected);
}

void TstApp::nameOfError_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nil") << "nil" << "NilObjectException";
    QTest::newRow("bounds") << "bounds" << "OutOfBoundsException";
    QTest::newRow("stack") << "stack" << "StackOverflowException";
    // RuntimeException and InvalidParentException get an "Unhandled … error" name instead of their
    // class name.
    QTest::newRow("runtime") << "runtime" << "Unhandled RuntimeException error";
    QTest::newRow("search pattern") << "searchpattern" << "RegExSearchPatternException";
    QTest::newRow("regex") << "regex" << "RegExException";
    QTest::newRow("keychain") << "keychain" << "KeyChainException";
    QTest::newRow("invalid parent") << "parent" << "Unhandled InvalidParentException error";
    QTest::newRow("unsupported format") << "format" << "UnsupportedFormatException";
    // Standard exceptions map onto the platform names. Any other exception gives "Unknown
    // exception".
    QTest::newRow("std out_of_range") << "std_range" << "OutOfBoundsException";
    QTest::newRow("std bad_alloc") << "std_alloc" << "OutOfMemoryException";
    QTest::newRow("other") << "other" << "Unknown exception";
}

void TstApp::nameOfError()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    // Throws the kind named by the row and catches it as std::exception. Each platform exception
    // here must therefore derive from std::exception for its row to reach nameOfError.
    auto name = [&]() -> QString {
        try {
            if (kind == "nil")
                throw platform::NilObjectException();
            if (kind == "bounds")
                throw platform::OutOfBoundsException();
            if (kind == "stack")
                throw platform::StackOverflowException();
            if (kind == "runtime")
                throw platform::RuntimeException(QStringLiteral("Could not create binary stream."), -1);
            if (kind == "searchpattern")
                throw platform::RegExSearchPatternException();
            if (kind == "regex")
                throw platform::RegExException();
            if (kind == "keychain")
                throw platform::KeychainException();
            if (kind == "parent")
                throw platform::InvalidParentException();
            if (kind == "format")
                throw platform::UnsupportedFormatException();
            if (kind == "std_range")
                throw std::out_of_range("x");
            if (kind == "std_alloc")
                throw std::bad_alloc();
            throw std::logic_error("x");
        } catch (const std::exception &e) {
            return appGlobals::nameOfError(e);
        }
    };
    QCOMPARE(name(), expected);
}

void TstApp::directoryTests()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // An empty path, a missing path and a plain file all count as bad. Only an existing folder
    // counts as good, and the two checks give opposite answers for every case here.
    QVERIFY(appGlobals::isDirectoryBad(QString()));
    QVERIFY(appGlobals::isDirectoryBad(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(appGlobals::isDirectoryBad(file));
    QVERIFY(!appGlobals::isDirectoryBad(dir.path()));
    QVERIFY(appGlobals::isDirectoryGood(dir.path()));
    QVERIFY(!appGlobals::isDirectoryGood(file));
    QVERIFY(!appGlobals::isDirectoryGood(QString()));
}

void TstApp::reportNameNumberingAndBytes()
{
    QTemporaryDir desktop;
    // The Desktop folder itself is missing: it is made along with the report folder.
    const QString desktopPath = desktop.filePath(QStringLiteral("Desktop"));
    errorreport::environment().desktopFolder = [&] { return desktopPath; };
    const QString folder = desktopPath + QStringLiteral("/Tessivar Error Report");
    // The count is 0 here because every earlier test that reports sets it back to 0.
    const int before = appGlobals::exceptionUnhandledCount;
    QCOMPARE(before, 0);

    const platform::NilObjectException failure(QStringLiteral("winAbout"));
    // Counts beeps while both reports are written. None are expected when the report file can be
    // created on the first try.
    BeepCounter beeps;
    // Each call returns true, meaning handled, and adds 2 to exceptionUnhandledCount, so two
    // failures give 4.
    QVERIFY(App::instance()->Event_UnhandledException(failure));
    QVERIFY(App::instance()->Event_UnhandledException(std::out_of_range("12")));
    QCOMPARE(appGlobals::exceptionUnhandledCount, 4);
    QCOMPARE(beeps.count, 0);

    const QStringList files = reportFiles(folder);
    QCOMPARE(files.size(), 2);
    // The expected name shape: the time with dots instead of colons, then a four-digit number.
    const QRegularExpression shape(
        QStringLiteral("^Tessivar Error Report \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d (\\d{4})\\.text$"));
    QStringList numbers;
    for (const QString &f : files) {
        const auto m = shape.match(f);
        QVERIFY2(m.hasMatch(), qPrintable(f));
        QVERIFY(!f.contains(QLatin1Char(':')));
        numbers << m.captured(1);
    }
    numbers.sort();
    // The numbers step by two, as the count does: the first report is 0001 and the second is 0003.
    QCOMPARE(numbers, (QStringList{"0001", "0003"}));

    QString first;
    for (const QString &f : files)
        if (f.endsWith(QLatin1String("0001.text")))
            first = f;
    QFile report(QDir(folder).filePath(first));
    QVERIFY(report.open(QIODevice::ReadOnly));
    // The report layout: a title line, an empty line, the failure's name, an empty line, then the
    // captured stack lines joined by CRLF, and a lone CR at the end.
    const QByteArray expected = "Tessivar 2024.10.13.01 Error Report\r\n\r\nNilObjectException\r\n\r\n"
        + failure.Stack().join(QStringLiteral("\r\n")).toUtf8() + "\r";
    QCOMPARE(report.readAll(), expected);
    QVERIFY(!failure.Stack().isEmpty());

    // A failure that carries no stack: the name, an empty line and the lone CR.
    QFile second(QDir(folder).filePath(QString(first).replace(QLatin1String("0001"), QLatin1String("0003"))));
    if (second.open(QIODevice::ReadOnly))
        QCOMPARE(second.readAll(), QByteArray("Tessivar 2024.10.13.01 Error Report\r\n\r\nOutOfBoundsException\r\n\r\n\r"));
    // Set back to 0 for the tests that follow.
    appGlobals::exceptionUnhandledCount = 0;
}

void TstApp::reportWithFileInFolderPlace()
{
    QTemporaryDir desktop;
    errorreport::environment().desktopFolder = [&] { return desktop.path(); };
    // A plain file takes the report folder's name, so the folder cannot be made.
    QFile blocker(desktop.filePath(QStringLiteral("Tessivar Error Report")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("in the way");
    blocker.close();

    appGlobals::exceptionUnhandledCount = 0;
    // The failure still counts as handled: the call returns true and the count moves by 2, but no
    // report is written.
    QVERIFY(App::instance()->Event_UnhandledException(platform::RuntimeException()));
    QCOMPARE(appGlobals::exceptionUnhandledCount, 2);
    // The blocking file is left as it was and stays the only entry on the desktop.
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
    QCOMPARE(QDir(desktop.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
    appGlobals::exceptionUnhandledCount = 0;
}

void TstApp::reportFileThatCannotBeCreated()
{
    QTemporaryDir desktop;
    errorreport::environment().desktopFolder = [&] { return desktop.path(); };
    // A fixed clock makes the report's file name known in advance, so a folder can be created in
    // its place.
    const QDateTime when(QDate(2024, 10, 13), QTime(9, 5, 7));
    errorreport::environment().now = [&] { return when; };
    // Retries end after 150 ms, with 10 ms pauses between attempts, which keeps the test short.
    errorreport::environment().retryDeadlineMs = 150;
    errorreport::environment().retryPauseMs = 10;
    // A folder stands where the report file would go: it can never be created.
    const QString folder = desktop.filePath(QStringLiteral("Tessivar Error Report"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Tessivar Error Report 2024-10-13 09.05.07 0001.text")));

    appGlobals::exceptionUnhandledCount = 0;
    BeepCounter beeps;
    QElapsedTimer t;
    t.start();
    // The failure still counts as handled once the retries run out.
    QVERIFY(App::instance()->Event_UnhandledException(platform::NilObjectException()));
    QCOMPARE(appGlobals::exceptionUnhandledCount, 2);
    // The retry is announced by one beep, not one per attempt.
    QCOMPARE(beeps.count, 1);

    // createBinarystreamMoreReliably gives up with its own failure.
    bool raised = false;
    try {
        // Called directly on the blocked path, the function throws once it gives up.
        appGlobals::createBinarystreamMoreReliably(folder + QStringLiteral("/Tessivar Error Report 2024-10-13 09.05.07 0001.text"));
    } catch (const platform::RuntimeException &e) {
        raised = true;
        // The failure carries error number -1 and that fixed message, and nameOfError names it as
        // an unhandled RuntimeException.
        QCOMPARE(e.ErrorNumber(), -1);
        QCOMPARE(e.Message(), QStringLiteral("Could not create binary stream."));
        QCOMPARE(appGlobals::nameOfError(e), QStringLiteral("Unhandled RuntimeException error"));
    }
    QVERIFY(raised);
    appGlobals::exceptionUnhandledCount = 0;
}

void TstApp::failureInEventHandlerBecomesReport()
{
    QTemporaryDir desktop;
    errorreport::environment().desktopFolder = [&] { return desktop.path(); };
    appGlobals::exceptionUnhandledCount = 0;
    FailingObject failing;
    QEvent event(QEvent::User);
    // The failure does not cross the event loop: the call returns and a report exists.
    QCoreApplication::sendEvent(&failing, &event);
    // The one failure becomes one report, and the count moves by 2.
    QCOMPARE(appGlobals::exceptionUnhandledCount, 2);
    const QStringList files = reportFiles(desktop.filePath(QStringLiteral("Tessivar Error Report")));
    QCOMPARE(files.size(), 1);
    QFile f(desktop.filePath(QStringLiteral("Tessivar Error Report/")) + files.first());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The failure's name sits between the two empty lines of the report layout.
    QVERIFY(f.readAll().contains("\r\n\r\nOutOfBoundsException\r\n\r\n"));

    // Posted events too.
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    // sendPostedEvents delivers the posted event at once. It returns normally, and the second
    // failure brings the count to 4.
    QCoreApplication::sendPostedEvents(&failing);
    QCOMPARE(appGlobals::exceptionUnhandledCount, 4);
    appGlobals::exceptionUnhandledCount = 0;
}

void TstApp::keysFromEvents_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key"); // "<none>" when the event gives no key
    const QString none = QStringLiteral("<none>");
    // Escape and Return pass their control character through. Enter gives CR, just as Return does.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QString(QChar(27)) << QString(QChar(27));
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << QString(QChar(13)) << QString(QChar(13));
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 0 << QString(QChar(13)) << QString(QChar(13));
    // Arrow keys have no text and map to codes 28 (left), 29 (right), 30 (up) and 31 (down).
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << QString() << QString(QChar(28));
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << QString() << QString(QChar(29));
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << QString() << QString(QChar(30));
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << QString() << QString(QChar(31));
    // A modifier pressed alone gives no key, and neither does a key with no text, such as F5.
    QTest::newRow("bare Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << QString() << none;
    QTest::newRow("bare Control") << int(Qt::Key_Control) << int(Qt::ControlModifier) << QString() << none;
    QTest::newRow("bare Alt") << int(Qt::Key_Alt) << int(Qt::AltModifier) << QString() << none;
    QTest::newRow("bare Meta") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << QString() << none;
    QTest::newRow("F5 has no text") << int(Qt::Key_F5) << 0 << QString() << none;
    QTest::newRow("letter") << int(Qt::Key_Q) << 0 << "q" << "q";
    QTest::newRow("shifted letter keeps its text") << int(Qt::Key_S) << int(Qt::ShiftModifier) << "S" << "S";
    // Ctrl+Q carries character 17 as its text, yet the key given is "q", taken from the key code
    // instead of the text.
    QTest::newRow("Control letter gives the letter") << int(Qt::Key_Q) << int(Qt::ControlModifier)
                                                     << QString(QChar(17)) << "q";
    QTest::newRow("question mark") << int(Qt::Key_Question) << int(Qt::ShiftModifier) << "?" << "?";
    QTest::newRow("grave accent") << int(Qt::Key_QuoteLeft) << 0 << QString(QChar(96)) << QString(QChar(96));
}

void TstApp::keysFromEvents()
{
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, key);
    // Builds the event from the row alone; keyFromEvent reads the key, modifiers and text from it.
    const QKeyEvent event(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), text);
    // An empty optional means the event gives no key.
    const auto got = platform::keyFromEvent(event);
    if (key == QLatin1String("<none>"))
        QVERIFY(!got);
    else
        QCOMPARE(got.value_or(QStringLiteral("<none>")), key);
}

void TstApp::modifierSource()
{
    // setModifierSource returns the source it replaces. The test source reports Shift held and
    // nothing else.
    auto previous = platform::setModifierSource([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
    QVERIFY(platform::shiftHeld());
    QVERIFY(!platform::controlHeld());
    platform::setModifierSource([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    // With Control held, commandHeld is true, so Control counts as the command modifier.
    QVERIFY(platform::commandHeld());
    platform::setModifierSource(previous);
    // keyIs compares without regard to letter case and accepts either a character or a string.
    QVERIFY(platform::keyIs(QStringLiteral("F"), 'f'));
    QVERIFY(platform::keyIs(QStringLiteral("l"), QStringLiteral("L")));
}

// External linkage, so that the stack can name it.
[[gnu::noinline]] void failDeepInside();
// Throws from a frame of its own, below the try block in failuresCarryTheirStack.
void failDeepInside() { throw platform::NilObjectException(QStringLiteral("nothing here")); }

void TstApp::failuresCarryTheirStack()
{
    try {
        // Caught as RuntimeException, so NilObjectException derives from it.
        failDeepInside();
        QFAIL("no failure");
    } catch (const platform::RuntimeException &e) {
        const QStringList stack = e.Stack();
        // The stack holds at least two frames and names failDeepInside, so it was captured inside
        // that function.
        QVERIFY(stack.size() >= 2);
        // The stack names the functions it passes through.
        QVERIFY2(stack.join(QLatin1Char('\n')).contains(QLatin1String("failDeepInside")),
                 qPrintable(stack.join(QLatin1Char('\n'))));
        QCOMPARE(e.Message(), QStringLiteral("nothing here"));
        // The error number defaults to 0, and what() returns the message as UTF-8.
        QCOMPARE(e.ErrorNumber(), 0);
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("nothing here"));
    }
    // captureStack also gives frames outside any exception.
    QVERIFY(!platform::captureStack().isEmpty());
}

// The close-down runs from exec()'s own clean-up, outside the event
// dispatch: a failing step there ends in the error report like a failure in
// any other handler, skips the steps after it, and the program ends
// normally with the status of its quit.
void TstApp::failureWhileClosingDownIsReported()
{
    // The helper writes its error report into this folder.
    QTemporaryDir desktop;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform plugin, so the helper needs no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // The helper runs in its own process because the close-down runs when exec() returns, and this
    // process's App must stay open for shutdownOrder. The step named here is the one the helper
    // makes fail.
    program.start(QStringLiteral(CLOSEDOWN_HELPER_PATH), {desktop.path(), QStringLiteral("projector module released")});
    // The 60-second bound makes a hung helper fail the test instead of blocking it.
    QVERIFY(program.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // The exit code is the quit's status, 0, even though a close-down step failed.
    QCOMPARE(program.exitCode(), 0);
    // The helper prints one "step …" line for each announced step.
    const QStringList steps = output.split(u'\n', Qt::SkipEmptyParts);
    // Opened, then quit.
    QVERIFY2(steps.contains(QStringLiteral("step settings applied")), qPrintable(output));
    QVERIFY2(steps.contains(QStringLiteral("step quitting")), qPrintable(output));
    QVERIFY2(steps.contains(QStringLiteral("step projector module released")), qPrintable(output));
    // The steps after the failing one did not run.
    QVERIFY2(!steps.contains(QStringLiteral("step projector window released")), qPrintable(output));
    // The last line shows that the event loop returned with status 0.
    QVERIFY2(steps.endsWith(QStringLiteral("exec returned 0")), qPrintable(output));

    const QString folder = desktop.filePath(QStringLiteral("Tessivar Error Report"));
    const QStringList files = reportFiles(folder);
    // Exactly one report, numbered 0001, for the one failure.
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().endsWith(QStringLiteral(" 0001.text")), qPrintable(files.first()));
    QFile report(folder + u'/' + files.first());
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // The helper's observer throws a NilObjectException, and the report's name line shows it.
    QVERIFY2(text.startsWith("Tessivar 2024.10.13.01 Error Report\r\n\r\nNilObjectException\r\n\r\n"), text.constData());
}

void TstApp::shutdownOrder()
{
    // Cleared so that only the close-down steps are compared.
    testapp::steps().clear();
    App *app = App::instance();
    // Event_Close marks the application as quitting, then releases the projector module and the
    // three windows in the order listed below, clearing each global.
    app->Event_Close();
    QVERIFY(app->IsQuitting);
    const QStringList expected = {
        QStringLiteral("quitting"),
        QStringLiteral("projector module released"),
        QStringLiteral("projector window released"),
        QStringLiteral("pattern window released"),
        QStringLiteral("about window released"),
    };
    QCOMPARE(testapp::steps(), expected);
    QVERIFY(appGlobals::winMain == nullptr);
    QVERIFY(appGlobals::winAbout == nullptr);
    QVERIFY(appGlobals::winJVCprojectorControl == nullptr);
    QVERIFY(vornJVCcomms::VornJVCsocket == nullptr);
    // The patterns and other globals stay.
    QVERIFY(appGlobals::patColorBars != nullptr);
    // Globals that the close-down does not release keep their values.
    QCOMPARE(appGlobals::sampledPictFilename, QStringLiteral("Default RGB 128.jpg"));
    // Help after shutdown: the nil-object failure.
    QVERIFY_THROWS_EXCEPTION(platform::NilObjectException, app->_HelpMenuItem_Action());
    // A second destruct with no socket does nothing.
    vornJVCcomms::destruct();
    // With the projector window gone, colorActive also throws NilObjectException.
    QVERIFY_THROWS_EXCEPTION(platform::NilObjectException, projectorwindow::colorActive());
}

TESSIVAR_APP_TEST_MAIN(TstApp)
#include "tst_app.moc"
