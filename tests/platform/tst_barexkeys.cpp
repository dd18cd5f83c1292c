// The keys on a bare X server (no window manager), with the X input focus
// and the pointer faked: a key that reaches a window of ours through the
// pointer acts there without taking the X focus, a closed menu leaves the
// keys with the pointer, and once the pointer is on another program's
// window that program gets the keys, also from a window of ours that held
// the focus.

#include "platform/windowmanager.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <QtTest>

using platform::BareXFocusFacts;
using platform::XInputFocus;

namespace {

// The X server as the program sees it: the focus and the pointer are what
// the test says; the program's requests change the focus as X would.
class FakeBareX : public platform::BareXKeys
{
public:
    BareXFocusFacts now;
    const QWidget *focusWindow = nullptr; // the window of ours that has the focus
    QList<QWidget *> keysGiven; // windows given the X focus
    int followed = 0;           // requests that the keys follow the pointer

    BareXFocusFacts facts() override { return now; }
    bool keysHeldByUs() override { return now.focus == XInputFocus::window && now.focusOurs; }
    bool focusIsOn(const QWidget *window) override { return keysHeldByUs() && focusWindow == window; }
    void giveKeysTo(QWidget *window) override
    {
        keysGiven << window;
        focusOnOurs(window);
    }
    void keysFollowPointer() override
    {
        ++followed;
        now.focus = XInputFocus::pointerRoot;
        now.focusOurs = false;
    }

    void focusOnOurs(const QWidget *window = nullptr)
    {
        now.focus = XInputFocus::window;
        now.focusOurs = true;
        focusWindow = window;
    }
    void focusWith(XInputFocus focus)
    {
        now.focus = focus;
        now.focusOurs = false;
    }
    enum class Pointer { ours, another, bareRoot };
    void pointerOn(Pointer p)
    {
        now.pointerOnWindow = p != Pointer::bareRoot;
        now.pointerOnOurs = p == Pointer::ours;
    }
};

using Pointer = FakeBareX::Pointer;

} // namespace

class TstBareXKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void aKeyThroughThePointerLeavesTheFocusWithIt();
    void pointerAway_data();
    void pointerAway();
    void aClosedMenuLeavesTheKeysWithThePointer_data();
    void aClosedMenuLeavesTheKeysWithThePointer();
    void anotherProgramKeepsTheKeysAtStart();

private:
    // A shown window of ours that the toolkit does not take for the active
    // one (the keys reach it through the pointer, or not at all).
    void showInactive();
    // A pointer leave of the window, as X reports it.
    static void pointerLeaves(QWidget &window)
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&window, &leave);
    }
    // Time for several looks at where the pointer is.
    static void severalLooks() { QTest::qWait(4 * platform::kPointerAwayLookMs); }

    FakeBareX x_;
    platform::BareXKeys *previous_ = nullptr;
    platform::FullScreenManagedProbe previousActivation_;
    std::unique_ptr<QWidget> window_;
};

void TstBareXKeys::initTestCase()
{
    previousActivation_ = platform::setActivationManagedProbe([] { return false; });
    previous_ = platform::setBareXKeys(&x_);
    platform::keepKeysWithoutManager();
}

void TstBareXKeys::cleanupTestCase()
{
    platform::setBareXKeys(previous_);
    platform::setActivationManagedProbe(previousActivation_);
}

void TstBareXKeys::init()
{
    // A fresh server: the keys follow the pointer, which rests on another
    // program's window.
    x_ = FakeBareX();
    x_.focusWith(XInputFocus::pointerRoot);
    x_.pointerOn(Pointer::another);
    window_ = std::make_unique<QWidget>();
    window_->setFocusPolicy(Qt::StrongFocus);
    window_->resize(300, 200);
}

void TstBareXKeys::cleanup()
{
    window_.reset();
    QApplication::setActiveWindow(nullptr);
    // The pointer back on ours ends any look still going.
    x_.pointerOn(Pointer::ours);
    severalLooks();
}

void TstBareXKeys::showInactive()
{
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTest::qWait(20);
    QApplication::setActiveWindow(nullptr);
    QVERIFY(!QApplication::activeWindow());
}

// The pointer moved over our window and a key typed: the window acts as
// after a click on it (the toolkit's active window, for the menus' letters
// and a tapped Alt), and the X focus stays with the pointer. Mended: the
// window took the X focus, and every key meant for another program once the
// pointer rested on it went on reaching our window.
void TstBareXKeys::aKeyThroughThePointerLeavesTheFocusWithIt()
{
    showInactive();
    QVERIFY(x_.keysGiven.isEmpty());
    x_.pointerOn(Pointer::ours);
    // A key the program sends a widget itself (a menu bar's Escape) did not
    // come from X: it activates nothing. Mended: it made that window the
    // active one, and the focus it then took went to X (the keys left the
    // projector control window after Escape closed its menu).
    QKeyEvent own(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &own);
    QVERIFY(!QApplication::activeWindow());
    QTest::keyClick(window_.get(), Qt::Key_G);
    QCOMPARE(QApplication::activeWindow(), window_.get());
    QVERIFY(x_.keysGiven.isEmpty());
    QCOMPARE(x_.now.focus, XInputFocus::pointerRoot);
    // The pointer back on the other program's window: it has the keys (the
    // focus never left the pointer) and nothing of ours stays active.
    x_.pointerOn(Pointer::another);
    pointerLeaves(*window_);
    QTRY_VERIFY(!QApplication::activeWindow());
    QCOMPARE(x_.now.focus, XInputFocus::pointerRoot);
    QCOMPARE(x_.followed, 0);
}

void TstBareXKeys::pointerAway_data()
{
    QTest::addColumn<int>("focus");      // -1: a window of ours, else an XInputFocus
    QTest::addColumn<int>("pointer");    // where the pointer went first
    QTest::addColumn<bool>("menuOpen");  // a menu of ours open meanwhile
    QTest::addColumn<int>("then");       // where it goes next, without crossing a window of ours
    QTest::addColumn<int>("followed");   // requests that the keys follow the pointer
    QTest::addColumn<bool>("stillActive"); // our window still the toolkit's active one
    const int ours = -1, pointerRoot = int(XInputFocus::pointerRoot), window = int(XInputFocus::window);
    const int onOurs = int(Pointer::ours), another = int(Pointer::another), bareRoot = int(Pointer::bareRoot);
    QTest::newRow("focus ours, onto another program's window") << ours << another << false << another << 1 << false;
    QTest::newRow("keys through the pointer, onto another program's window")
        << pointerRoot << another << false << another << 0 << false;
    // On the bare root the keys would reach nobody: they stay, until the
    // pointer is on a window again.
    QTest::newRow("focus ours, onto the bare root") << ours << bareRoot << false << bareRoot << 0 << true;
    QTest::newRow("focus ours, the bare root, then another program's window")
        << ours << bareRoot << false << another << 1 << false;
    QTest::newRow("focus ours, back on ours, then another program's window")
        << ours << onOurs << false << another << 0 << true;
    // An open menu holds the keys until it closes.
    QTest::newRow("focus ours, a menu open, onto another program's window")
        << ours << another << true << another << 1 << false;
    // Another program holds the focus: not ours to give.
    QTest::newRow("another program's focus") << window << another << false << another << 0 << true;
}

// The pointer left our window: on another program's window that program
// gets the keys (the X focus back to PointerRoot where a window of ours held
// it) and nothing of ours stays active. Mended: the X focus stayed on our
// window, and "w" typed with the pointer on another program switched our
// pattern.
void TstBareXKeys::pointerAway()
{
    QFETCH(int, focus);
    QFETCH(int, pointer);
    QFETCH(bool, menuOpen);
    QFETCH(int, then);
    QFETCH(int, followed);
    QFETCH(bool, stillActive);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::setActiveWindow(window_.get());
    if (focus < 0)
        x_.focusOnOurs();
    else
        x_.focusWith(XInputFocus(focus));
    QMenu menu(window_.get());
    menu.addAction(QStringLiteral("Item"));
    if (menuOpen) {
        menu.popup(window_->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu.isVisible());
    }
    x_.pointerOn(Pointer(pointer));
    pointerLeaves(*window_);
    severalLooks();
    if (menuOpen) {
        QCOMPARE(x_.followed, 0);
        menu.hide();
    }
    x_.pointerOn(Pointer(then));
    severalLooks();
    QCOMPARE(x_.followed, followed);
    QCOMPARE(QApplication::activeWindow() == window_.get(), stillActive);
}

void TstBareXKeys::aClosedMenuLeavesTheKeysWithThePointer_data()
{
    QTest::addColumn<bool>("throughPointer"); // the keys came through the pointer (else a window of ours had the focus)
    QTest::addColumn<bool>("showsWindow");    // the menu's item shows another window of ours
    QTest::addColumn<int>("followed");
    QTest::newRow("keys through the pointer") << true << false << 1;
    QTest::newRow("focus on our window") << false << false << 0;
    // The window the item showed (the projector control window, a dialog)
    // took the keys, as a window manager would give them: it keeps them.
    QTest::newRow("keys through the pointer, the item shows a window") << true << true << 0;
}

// A menu opened by keys that came through the pointer (Alt+F, F10, a tapped
// Alt and Down) and closed again, the pointer still on our window: the
// toolkit hands our window the X focus as the menu goes; the keys follow the
// pointer again. A window of ours that held the focus keeps it. Mended: the
// X focus stayed on our window after the menu, and the keys with it.
void TstBareXKeys::aClosedMenuLeavesTheKeysWithThePointer()
{
    QFETCH(bool, throughPointer);
    QFETCH(bool, showsWindow);
    QFETCH(int, followed);
    showInactive();
    x_.pointerOn(Pointer::ours);
    if (!throughPointer)
        x_.focusOnOurs();
    QTest::keyClick(window_.get(), Qt::Key_G);
    QMenu menu(window_.get());
    menu.addAction(QStringLiteral("Item"));
    menu.popup(window_->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu.isVisible());
    QWidget shown;
    shown.resize(100, 100);
    if (showsWindow) {
        // As the Controller item does: the window shows and is activated.
        QAction *item = menu.actions().constFirst();
        connect(item, &QAction::triggered, &shown, [this, &shown] {
            shown.show();
            x_.focusOnOurs(&shown);
        });
        menu.setActiveAction(item);
        QTest::keyClick(&menu, Qt::Key_Return);
    } else {
        QTest::keyClick(&menu, Qt::Key_Escape);
        x_.focusOnOurs(window_.get()); // as the toolkit does when the menu goes
    }
    QTRY_VERIFY(!menu.isVisible());
    severalLooks();
    QCOMPARE(x_.followed, followed);
    QCOMPARE(x_.now.focus, followed ? XInputFocus::pointerRoot : XInputFocus::window);
    if (showsWindow) {
        QCOMPARE(x_.focusWindow, &shown);
        return;
    }
    // The keys still reach our window through the pointer and act there.
    QTest::keyClick(window_.get(), Qt::Key_G);
    QCOMPARE(QApplication::activeWindow(), window_.get());
    QVERIFY(x_.keysGiven.isEmpty());
}

// Another program's window has the keys through the pointer when our window
// shows: it keeps them. With the pointer on ours, a window that shows takes
// them, as a window manager would give them.
void TstBareXKeys::anotherProgramKeepsTheKeysAtStart()
{
    showInactive();
    QTest::qWait(50);
    QVERIFY(x_.keysGiven.isEmpty());
    QWidget second;
    second.resize(100, 100);
    x_.pointerOn(Pointer::ours);
    second.show();
    QTRY_COMPARE(x_.keysGiven, QList<QWidget *>{&second});
}

QTEST_MAIN(TstBareXKeys)
#include "tst_barexkeys.moc"
