/*
 * Builds the program's menu bar once, from four static tables of entries, and runs the commands
 * chosen from it. Every MenuItem, whether menu or entry, is owned by items_ in building order.
 * menus_ lists the four menus, and each menu's children_ lists its entries. Each non-separator
 * entry gets a QAction parented to the bar, whose triggered signal calls trigger. trigger emits
 * quitChosen for the quit entry, or else runs the handler bound by name through addMenuHandler.
 * choose takes the same path by name and reports the handler's answer. Opening any menu runs the
 * enabling hook first.
 */
#include "controls/mainmenubar.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

using Entry = MainMenuBar::EntrySpec;

} // namespace

// An item without an action counts as enabled; setEnabled then does nothing.
bool MenuItem::Enabled() const { return action_ ? action_->isEnabled() : true; }

void MenuItem::setEnabled(bool on)
{
    if (action_)
        action_->setEnabled(on);
}

MenuItem *MenuItem::Child(const QString &name) const
{
    for (MenuItem *c : children_) {
        if (c->Name == name)
            return c;
    }
    return nullptr;
}

namespace {
std::unique_ptr<MainMenuBar> &implicitInstance()
{
    // The function-local static lets instance() and the post routine share the one pointer.
    static std::unique_ptr<MainMenuBar> bar;
    return bar;
}
} // namespace

MainMenuBar *MainMenuBar::instance()
{
    if (!implicitInstance()) {
        // Stored only once fully built: a failure leaves nothing behind.
        std::unique_ptr<MainMenuBar> bar(new MainMenuBar);
        implicitInstance() = std::move(bar);
        // The menus are widgets: they go with the application object, before
        // the toolkit shuts down.
        qAddPostRoutine([] { implicitInstance().reset(); });
    }
    return implicitInstance().get();
}

MainMenuBar::MainMenuBar()
{
    // The order of these calls sets the order of menus_ and of the bar: File, Edit, Pattern,
    // Controller.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
}

MainMenuBar::~MainMenuBar()
{
    // Menus own nothing of ours; the actions are children of this object.
    for (auto &item : items_)
        item->menu_.reset();
}

MenuItem *MainMenuBar::newItem()
{
    // Items are held by unique_ptr, so the pointers handed out stay valid when the vector grows.
    items_.push_back(std::make_unique<MenuItem>());
    return items_.back().get();
}

void MainMenuBar::buildMenu(const char *name, const char *caption, const EntrySpec *entries, int count)
{
    MenuItem *menu = newItem();
    menu->Name = QString::fromLatin1(name);
    menu->AutoEnabled = true;
    menu->Text = QString::fromLatin1(caption);
    menu->Visible = true;
    menu->Shortcut = QString();
    menu->ShortcutSet = true;
    // The menu's own action stands for the menu; it belongs to the QMenu, not to the bar.
    menu->menu_ = std::make_unique<QMenu>(menu->Text);
    menu->menu_->setObjectName(menu->Name);
    menu->action_ = menu->menu_->menuAction();
    // Every menu of the bar runs the same enabling hook just before it shows.
    connect(menu->menu_.get(), &QMenu::aboutToShow, this, &MainMenuBar::runEnablingHook);
    menus_.push_back(menu);

    for (int i = 0; i < count; ++i) {
        const EntrySpec &e = entries[i];
        MenuItem *item = newItem();
        // The quit entry is known by its name; trigger and choose send it to quitChosen instead of
        // to a handler.
        item->isQuitItem = qstrcmp(e.name, "FileQuit") == 0;
        item->Name = QString::fromLatin1(e.name);
        item->AutoEnabled = true;
        // Only this entry gets an index, so only it answers _Lookup(name, 1); every other entry
        // keeps -1.
        if (qstrcmp(e.name, "PatternSplitColorbars") == 0)
            item->Index = 1;
        item->Text = QString::fromUtf8(e.caption);
        item->Visible = true;
        // A null shortcut (separators) leaves ShortcutSet false; an empty one sets it but adds no
        // key to the action below.
        if (e.shortcut) {
            item->Shortcut = QString::fromLatin1(e.shortcut);
            item->ShortcutSet = true;
        }

        auto *action = new QAction(this);
        action->setObjectName(item->Name);
        // Separators are known by their caption "-" and get no text, shortcut or connection.
        if (item->isSeparator()) {
            action->setSeparator(true);
        } else {
            action->setText(item->Text);
            if (!item->Shortcut.isEmpty())
                action->setShortcut(QKeySequence::fromString(toKeySequenceText(item->Shortcut)));
            if (item->isQuitItem)
                action->setMenuRole(QAction::QuitRole);
            // The lambda keeps the raw item pointer, which stays valid because items_ keeps every
            // item until the bar is destroyed.
            connect(action, &QAction::triggered, this, [this, item] { trigger(item); });
        }
        item->action_ = action;

        // The menu was just added under this name, so the lookup finds it, and the entry is
        // appended to both its children and its QMenu in table order.
        MenuItem *parent = Child(menu->Name);
        parent->children_.push_back(item);
        parent->menu_->addAction(action);
    }
}

void MainMenuBar::Untitled0()
{
    static const Entry entries[] = {
        {"SaveAsMenuItem", "Save As...", "Cmd+s"},
        {"FileQuit", "&Quit", "Cmd+Q"},
        {"UntitledSeparator", "-", nullptr},
        {"savePrefsItem", "Save Preferences", ""},
        {"UntitledSeparator7", "-", nullptr},
        {"HelpMenuItem", "Help", ""},
    };
    buildMenu("FileMenu", "&File", entries, int(std::size(entries)));
}

void MainMenuBar::Untitled1()
{
    static const Entry entries[] = {
        {"EditUndo", "&Undo", "Cmd+Z"},
        {"EditSeparator1", "-", nullptr},
        {"EditCut", "Cu&t", "Cmd+X"},
        {"EditCopy", "&Copy", "Cmd+C"},
        {"EditPaste", "&Paste", "Cmd+V"},
        {"EditClear", "&Delete", ""},
        {"EditSeparator2", "-", nullptr},
        {"EditSelectAll", "Select &All", "Cmd+A"},
    };
    buildMenu("EditMenu", "&Edit", entries, int(std::size(entries)));
}

void MainMenuBar::Untitled2()
{
    static const Entry entries[] = {
        {"PatternWindow", "Window", ""},
        {"PatternVerifyShadowDetail", "Verify Shadow Detail", ""},
        {"PatternLumaStepChart", "Luma Step Chart (G)", ""},
        {"PatternCrossRamp0to255", "Cross Ramp 0 to 255", ""},
        {"PatternCrossRampShallow0to40", "Cross Ramp Shallow 0 to 40", ""},
        {"PatternCrossRampShallow215to255", "Cross Ramp Shallow 215 to 255", ""},
        {"PatternStepsSingle0to255", "Steps Single 0 to 255", ""},
        {"UntitledSeparator4", "-", nullptr},
        {"PatternColorbarsFlicker", "Colorbars Flicker (C)", ""},
        {"PatternSplitColorbars", "Colorbars Split", ""},
        {"PatternColorDecoderCheck", "Color Decoder Check", ""},
        {"PatternField", "Field (W)", ""},
        {"UntitledSeparator0", "-", nullptr},
        {"PatternHatchMenu", "Hatch (H)", ""},
        {"PatternShapeGrid", "Shape Grid", ""},
        {"PatternDotFocus", "Dots Focus (D)", ""},
        {"PatternFinePixelGrid", "Fine Pixel Grid", ""},
        {"PatternQuickBrownFox", "Quick Brown Fox (Q)", ""},
        {"PatternFractalTree", "Fractal Tree (T)", ""},
        {"PatternFractalWeb", "Fractal Web (B)", ""},
        {"UntitledSeparator1", "-", nullptr},
        {"PatternSharpness", "Sharpness (S)", ""},
        {"PatternSharpnessHiDPI", "Sharpness Hi-DPI", "Shift+s"},
        {"PatternResolution", "Resolution (R)", ""},
        {"PatternResolutionHiDPI", "Resolution Hi-DPI", "Shift+r"},
        {"UntitledSeparator2", "-", nullptr},
        {"PatternStreakTest", "Streak Test (L)", ""},
        {"PatternCrawl", "Crawl", ""},
        {"PatternFlashBlackWhite", "Flash Black White", ""},
        {"UntitledSeparator3", "-", nullptr},
        {"PatternCheckerboard", "Checkerboard (O)", ""},
        {"PatternADLGrayDonutLowRange", "ADL Gray Donut Low Range (A)", ""},
        {"PatternADLGrayDonutHighRange", "ADL Gray Donut High Range", ""},
        {"PatternADLWhiteRing", "ADL White Ring", ""},
        {"PatternADLConstantWindow", "ADL Constant Window", ""},
        {"UntitledSeparator5", "-", nullptr},
        {"PatternADLTool", "ADL Tool (P)", ""},
        {"UntitledSeparator6", "-", nullptr},
        {"PatternPixelCleanLCD", "Pixel Clean LCD", ""},
    };
    buildMenu("PatternMenu", "Pattern", entries, int(std::size(entries)));
}

void MainMenuBar::Untitled3()
{
    static const Entry entries[] = {
        {"ControllerJVCProjectorControl", "JVC Projector Control", ""},
    };
    buildMenu("ControllerMenu", "Controller", entries, int(std::size(entries)));
}

MenuItem *MainMenuBar::Child(const QString &name) const
{
    for (MenuItem *m : menus_) {
        if (m->Name == name)
            return m;
    }
    return nullptr;
}

MenuItem *MainMenuBar::_Lookup(const QString &name) const
{
    // Menus come before their entries in items_, so if a menu and an entry shared a name, the menu
    // would be returned.
    for (const auto &item : items_) {
        if (item->Name == name)
            return item.get();
    }
    return nullptr;
}

MenuItem *MainMenuBar::_Lookup(const QString &name, int index) const
{
    for (const auto &item : items_) {
        // Unindexed items hold -1, so asking for index -1 matches them too.
        if (item->Name == name && item->Index == index)
            return item.get();
    }
    return nullptr;
}

std::vector<MenuItem *> MainMenuBar::allItems() const
{
    std::vector<MenuItem *> out;
    for (const auto &item : items_)
        out.push_back(item.get());
    return out;
}

bool MainMenuBar::addMenuHandler(const QString &name, std::function<bool()> handler)
{
    MenuItem *item = _Lookup(name);
    if (!item)
        return false;
    // Binding again replaces the earlier handler of the same kind; a plain and an indexed handler
    // can both be bound, and the indexed one is the one run.
    item->handler_ = std::move(handler);
    return true;
}

bool MainMenuBar::addMenuHandler(const QString &name, std::function<bool(int)> indexedHandler)
{
    MenuItem *item = _Lookup(name);
    if (!item)
        return false;
    item->indexedHandler_ = std::move(indexedHandler);
    return true;
}

void MainMenuBar::trigger(MenuItem *item)
{
    // The quit entry never reaches a handler, even one bound to FileQuit.
    if (item->isQuitItem) {
        emit quitChosen();
        return;
    }
    // The indexed handler takes precedence and gets the item's Index; its result is dropped here,
    // unlike in choose.
    if (item->indexedHandler_)
        item->indexedHandler_(item->Index);
    else if (item->handler_)
        item->handler_();
}

bool MainMenuBar::choose(const QString &name)
{
    MenuItem *item = _Lookup(name);
    if (!item)
        return false;
    if (item->isQuitItem) {
        emit quitChosen();
        return true;
    }
    if (item->indexedHandler_)
        return item->indexedHandler_(item->Index);
    if (item->handler_)
        return item->handler_();
    // An entry with no handler bound reports false.
    return false;
}

void MainMenuBar::attachTo(QMenuBar *bar, QWidget *window) const
{
    for (MenuItem *m : menus_) {
        bar->addMenu(m->menu());
        for (MenuItem *c : m->children()) {
            // Separators are skipped, and the menus' own actions are not added, only their
            // entries' actions.
            if (!c->isSeparator())
                window->addAction(c->action());
        }
    }
}

void MainMenuBar::addMenusTo(QMenuBar *bar) const
{
    for (MenuItem *m : menus_)
        bar->addMenu(m->menu());
}

void MainMenuBar::runEnablingHook() const
{
    // With no hook set, nothing happens before the menu shows.
    if (enablingHook_)
        enablingHook_();
}

QString MainMenuBar::toKeySequenceText(const QString &shortcut)
{
    // Example: "Cmd+s" splits into "Cmd" and "s", which become "Ctrl" and "S" and join as
    // "Ctrl+S"; Qt maps Ctrl to the Command key on macOS.
    QStringList parts = shortcut.split(QLatin1Char('+'));
    for (QString &p : parts) {
        if (p.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0)
            p = QStringLiteral("Ctrl");
        else if (p.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0)
            p = QStringLiteral("Alt");
        else if (p.size() == 1)
            p = p.toUpper();
    }
    return parts.join(QLatin1Char('+'));
}
