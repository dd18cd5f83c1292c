#pragma once

// The program's one menu bar: File, Edit, Pattern and Controller, built in
// code the first time it is asked for. The same bar serves the application
// and the pattern window. The bar holds no behaviour: handlers are bound to
// entry names by the application and the pattern window.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// One menu or entry of the bar.
class MenuItem
{
public:
    QString Name;
    QString Text;        // caption; "&" marks the mnemonic, "-" a separator
    QString Shortcut;    // the toolkit's text form, "Cmd+s", "Shift+r"; empty for none
    bool ShortcutSet = false;
    bool AutoEnabled = false;
    bool Visible = false;
    int Index = -1;      // only the one member of a menu-item array has one
    bool isQuitItem = false;

    bool isSeparator() const { return Text == QLatin1String("-"); }
    bool isMenu() const { return menu_ != nullptr; }

    bool Enabled() const;
    void setEnabled(bool on);

    // The entries of a menu, in order.
    const std::vector<MenuItem *> &children() const { return children_; }
    MenuItem *Child(const QString &name) const;

    QAction *action() const { return action_; }
    QMenu *menu() const { return menu_.get(); }

private:
    friend class MainMenuBar;
    QAction *action_ = nullptr;            // owned by the bar (or by menu_)
    std::unique_ptr<QMenu> menu_;
    std::vector<MenuItem *> children_;
    std::function<bool()> handler_;
    std::function<bool(int)> indexedHandler_;
};

class MainMenuBar : public QObject
{
    Q_OBJECT
public:
    // The one instance, built at the first call.
    static MainMenuBar *instance();

    ~MainMenuBar() override;

    // The four menus, in order.
    const std::vector<MenuItem *> &menus() const { return menus_; }
    MenuItem *Child(const QString &name) const;
    // The entry of that name anywhere in the bar (menus included), or nullptr.
    MenuItem *_Lookup(const QString &name) const;
    // The member of a menu-item array with that name and index, or nullptr.
    MenuItem *_Lookup(const QString &name, int index) const;
    // Every item of the bar in building order.
    std::vector<MenuItem *> allItems() const;

    // Binds a handler to an entry name; the handler returns true when it
    // handled the command. False when no such entry exists.
    bool addMenuHandler(const QString &name, std::function<bool()> handler);
    bool addMenuHandler(const QString &name, std::function<bool(int)> indexedHandler);
    // Runs the handler bound to the entry (as choosing it does); false when
    // none is bound or the handler did not handle the command.
    bool choose(const QString &name);

    // Fills a window's menu-bar widget with the bar's menus, and adds every
    // command's action to the window so its shortcut works while the
    // menu-bar widget is hidden.
    void attachTo(QMenuBar *bar, QWidget *window) const;
    // Fills a further menu-bar widget with the same menus (no actions added
    // to any window): a second place where the same menus open.
    void addMenusTo(QMenuBar *bar) const;

    // Called before a menu of the bar shows (the window's enabling step).
    void setEnablingHook(std::function<void()> hook) { enablingHook_ = std::move(hook); }
    void runEnablingHook() const;

    // The shortcut text of the toolkit as a Qt key sequence text ("Cmd+s" -> "Ctrl+S").
    static QString toKeySequenceText(const QString &shortcut);

    struct EntrySpec
    {
        const char *name;
        const char *caption;
        const char *shortcut; // nullptr: not set (separators)
    };

signals:
    void quitChosen();

private:
    MainMenuBar();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();

    void buildMenu(const char *name, const char *caption, const EntrySpec *entries, int count);
    MenuItem *newItem();
    void trigger(MenuItem *item);

    std::vector<std::unique_ptr<MenuItem>> items_;
    std::vector<MenuItem *> menus_;
    std::function<void()> enablingHook_;
};
