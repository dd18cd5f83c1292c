// The pattern window's menu commands: 37 handlers bound by item name, and
// the enabling of Copy, Save As and Paste.

#include "globals/appglobals.h"
#include "globals/applicationlink.h"
#include "controls/mainmenubar.h"
#include "projector/window/cwindjvcprojectorcontrol.h"
#include "patternwindow/allpatterns.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/menubarreveal.h"
#include "patternwindow/patternregistry.h"
#include "platform/exceptions.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <iterator>

namespace {

// The handlers in registration order. Pattern items take their identifier
// from the pattern registry.
const char *const kHandlerItems[] = {
    "EditPaste",
    "EditCopy",
    "SaveAsMenuItem",
    "PatternWindow",
    "PatternADLGrayDonutHighRange",
    "PatternADLGrayDonutLowRange",
    "PatternADLTool",
    "PatternADLWhiteRing",
    "PatternCheckerboard",
    "PatternColorbarsFlicker",
    "PatternDotFocus",
    "PatternHatchMenu",
    "PatternSharpness",
    "PatternColorDecoderCheck",
    "PatternField",
    "PatternCrossRamp0to255",
    "PatternResolution",
    "PatternLumaStepChart",
    "PatternSplitColorbars",
    "PatternStepsSingle0to255",
    "PatternVerifyShadowDetail",
    "PatternADLConstantWindow",
    "PatternCrossRampShallow0to40",
    "PatternCrossRampShallow215to255",
    "PatternQuickBrownFox",
    "PatternResolutionHiDPI",
    "PatternSharpnessHiDPI",
    "PatternFractalTree",
    "PatternFractalWeb",
    "ControllerJVCProjectorControl",
    "PatternShapeGrid",
    "PatternFinePixelGrid",
    "PatternStreakTest",
    "PatternCrawl",
    "PatternFlashBlackWhite",
    "PatternPixelCleanLCD",
    "savePrefsItem",
};
static_assert(std::size(kHandlerItems) == 37);

} // namespace

void cWindMain::AddMenuHandlers()
{
    MainMenuBar *bar = MainMenuBar::instance();
    for (const char *item : kHandlerItems) {
        const QString name = QString::fromLatin1(item);
        if (name == QLatin1String("EditPaste"))
            bar->addMenuHandler(name, [this] { return _EditPaste_Action(); });
        else if (name == QLatin1String("EditCopy"))
            bar->addMenuHandler(name, [this] { return _EditCopy_Action(); });
        else if (name == QLatin1String("SaveAsMenuItem"))
            bar->addMenuHandler(name, [this] { return _SaveAsMenuItem_Action(); });
        else if (name == QLatin1String("ControllerJVCProjectorControl"))
            bar->addMenuHandler(name, [this] { return _ControllerJVCProjectorControl_Action(); });
        else if (name == QLatin1String("savePrefsItem"))
            bar->addMenuHandler(name, [this] { return _savePrefsItem_Action(); });
        else if (name == QLatin1String("PatternSplitColorbars"))
            bar->addMenuHandler(name, std::function<bool(int)>([this, name](int) { return patternMenuItem_Action(name); }));
        else
            bar->addMenuHandler(name, [this, name] { return patternMenuItem_Action(name); });
    }
}

MenuItem *cWindMain::menuItem(const QString &name) const
{
    return MainMenuBar::instance()->_Lookup(name);
}

bool cWindMain::patternMenuItem_Action(const QString &itemName)
{
    const patternregistry::Entry *row = patternregistry::findByMenuItem(itemName);
    if (!row)
        throw platform::KeyNotFoundException(itemName);
    setPattern(row->id);
    switch (row->id) {
    case appGlobals::fractalTree:
        platform::requireObject(appGlobals::patFractalTree)->clearCache();
        break;
    case appGlobals::fractalWeb:
        platform::requireObject(appGlobals::patFractalWeb)->clearCache();
        break;
    case appGlobals::pixelCleanLCD:
        setFullScreenState(true);
        break;
    default:
        break;
    }
    return true;
}

void cWindMain::Event_EnableMenuItems()
{
    const bool viewAvailable = currentPattern == appGlobals::adlTool && appGlobals::patADLtool
        && appGlobals::patADLtool->dataDisplay;
    platform::requireObject(menuItem(QStringLiteral("EditCopy")))->setEnabled(viewAvailable);
    platform::requireObject(menuItem(QStringLiteral("SaveAsMenuItem")))->setEnabled(viewAvailable);
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    platform::requireObject(menuItem(QStringLiteral("EditPaste")))->setEnabled(clip && clip->hasImage());
}

bool cWindMain::canvasShortcutOverride(QKeyEvent *event)
{
    // The enabling step runs before a shortcut can reach its item.
    Event_EnableMenuItems();
    // In full screen Alt shows the menu bar, so that Alt with a menu's
    // letter finds it.
    menuBarReveal_->keyComing(*event);
    // In the measuring tool "s" with Shift belongs to the tool, not to the
    // Hi-DPI sharpness item.
    if (currentPattern == appGlobals::adlTool && event->key() == Qt::Key_S
        && event->modifiers() == Qt::ShiftModifier) {
        event->accept();
        return true;
    }
    return false;
}

bool cWindMain::_ControllerJVCProjectorControl_Action()
{
    auto *projector = platform::requireObject(appGlobals::winJVCprojectorControl, "winJVCprojectorControl");
    if (projector->isVisible()) {
        projector->setVisible(false);
        return true;
    }
    switch (currentPattern) {
    case appGlobals::hatch:
    case appGlobals::fractalTree:
    case appGlobals::fractalWeb:
    case appGlobals::shapeGrid:
        mainCanvas_->update();
        break;
    default:
        setPattern(appGlobals::hatch);
        break;
    }
    show();
    setFullScreenState(true);
    projector->show();
    projector->raise();
    projector->activateWindow();
    // The projector window itself takes the keys: with no focus at all, Qt
    // would hand them to its first field (the log) at the next activation.
    projector->setFocus(Qt::OtherFocusReason);
    return true;
}

bool cWindMain::_savePrefsItem_Action()
{
    const DialogScope scope(this); // a failed save shows a warning
    if (appGlobals::cApplicationLink *app = appGlobals::application())
        app->settingsSaveAskedByUser(this);
    return true;
}
