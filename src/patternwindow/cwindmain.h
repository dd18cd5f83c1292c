#pragma once

// The pattern window: the program's main window. A canvas that fills it
// shows the current test pattern, usually full screen, with the zone overlay
// on top while the projector control window is shown.

#include "projector/link/linktypes.h"
#include "globals/patname.h"
#include "patternwindow/fullscreenrule.h"
#include "patternwindow/patternregistry.h"
#include "patterns/patternmaker.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

class cFrameTimer;
class cMenuBarReveal;
class MenuItem;
class QMimeData;
class QScreen;
namespace platform { class DrawContext; }

class cWindMain;

// The canvas: it paints through the window and reports mouse moves and
// exits to it. Keys go on to the window.
class cMainCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit cMainCanvas(cWindMain *owner);

    // Whether a paint may draw straight on the window's backing store (see
    // canvaspixels::backingStorePicture) when it can; on by default. Off,
    // every paint goes through a painter on the canvas.
    void setDirectPaintAllowed(bool on) { directPaintAllowed_ = on; }
    // Whether the last paint drew straight on the backing store.
    bool lastPaintWasDirect() const { return lastPaintWasDirect_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    cWindMain *owner_;
    bool directPaintAllowed_ = true;
    bool lastPaintWasDirect_ = false;
};

class cWindMain : public QMainWindow, public cPatternWindowLink
{
    Q_OBJECT
public:
    // The pointer-hide timer: a single-shot timer that knows its window
    // without keeping it alive.
    class _wrapper_mouseHideTimer : public QTimer
    {
    public:
        void _SetWindow(cWindMain *w) { ownerWindow_ = w; }
        cWindMain *Window() const { return ownerWindow_.data(); }

    private:
        QPointer<cWindMain> ownerWindow_;
    };

    cWindMain();
    ~cWindMain() override;

    // --- Fields
    appGlobals::patName currentPattern = appGlobals::window;
    cFrameTimer *frametimer() const { return frametimer_.get(); }
    bool mouseIsWithin = false;
    bool changingFullscreenState = false;

    // --- Controls
    cMainCanvas *mainCanvas() const { return mainCanvas_; }
    _wrapper_mouseHideTimer *mouseHideTimer() const { return mouseHideTimer_; }

    // --- Paint, dispatch
    void mainCanvas_Paint(platform::DrawContext &g);
    void setPattern(std::int64_t p);
    void setColorForAlignment(vornJVCcomms::colorToAdjust c);
    // Invalidates the canvas and repaints it at once.
    void repaintCanvasNow();

    // --- Mouse pointer and full screen
    // The pointer moved to (x, y) on the canvas, in units with their
    // fractions (the device pixel under it is x and y times the ratio).
    void mainCanvas_MouseMove(double x, double y);
    void mainCanvas_MouseExit();
    void mouseHideTimer_Action();
    void mouseHideTimerStart();
    void setFullScreenState(bool b);
    bool FullScreen() const;
    // The client rectangle the window comes back to out of full screen.
    QRect windowedGeometry() const { return windowedGeometry_; }
    bool pointerHidden() const { return pointerHidden_; }

    // --- The menus in full screen (see menubarreveal.h)
    cMenuBarReveal *menuBarReveal() const { return menuBarReveal_; }
    // While the menu bar shows over the pattern the pointer stays visible:
    // the countdown is off; once the bar hides it starts again.
    void menuBarRevealed();
    void menuBarConcealed();

    // --- Keys
    bool Event_KeyDown(const QString &key) { return doKeyDown(key); }
    bool doKeyDown(const QString &key);

    // --- Menus
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    MenuItem *menuItem(const QString &name) const;

    bool _EditPaste_Action();
    bool _EditCopy_Action();
    bool _SaveAsMenuItem_Action();
    bool _ControllerJVCProjectorControl_Action();
    bool _savePrefsItem_Action();
    // A Pattern menu item: the identifier its registry row gives, with the
    // item's further step.
    bool patternMenuItem_Action(const QString &itemName);

    // --- Pictures in and out
    // Pictures taken in may need this many MB (about 250 megapixels at 32
    // bits); larger ones are refused with a message.
    static constexpr int kPictureAllocationLimitMB = 1024;
    // Raises the toolkit's limit for reading pictures to the one above. Set
    // once at start-up, before any picture is read.
    static void setPictureAllocationLimit();

    // A picture on its way to the measuring tool. Every way in (a dragged
    // picture, a dropped file, paste, "/") ends in takePictureIn().
    struct IncomingPicture
    {
        enum class Status { ok, tooLarge, unreadable };
        QImage picture;
        Status status = Status::ok;
        QString name;                    // shown by the tool
        bool notJPEGPNG = false;         // read by the fallback reader
        bool choosesThroughSetPattern = true;   // paste and "/"; drops choose the tool directly
    };
    // Hands the picture to the tool and shows it, or tells the user why it
    // cannot be taken. True when the tool took it.
    bool takePictureIn(IncomingPicture in);

    void Event_DropObject(const QMimeData *obj);
    void renderAndSavePattern() override;
    // Renders the current pattern at the display's pixel resolution and hands
    // it to the measuring tool; false when the canvas has no pixels.
    bool renderCurrentPatternForTool();
    static QString fileNameWithoutExtension(const QString &name);
    static QImage gammaCorrectForMacOSZIMO(const QImage *p);
    // The same correction in the picture's own memory (made 32-bit first):
    // no second full-size copy. False when the picture cannot be made 32-bit.
    static bool gammaCorrectInPlace(QImage &p);
    // The name the save dialog returned, with ".jpg" appended when it has no
    // extension.
    static QString withJpegExtension(const QString &path);

    // Brings the window back after a dialog: the full-screen state it had
    // before, the active window with the focus on the canvas (see
    // platform::giveKeysBack) and the pointer countdown. Every dialog the
    // window opens is wrapped in a DialogScope.
    void afterDialog(bool wasFullScreen);
    // The same once another window called up from this one went away (the
    // about window, the projector control window); nothing while quitting.
    void takeTheKeysBack();
    // While full screen: the state, the menu bar and the screen's rectangle
    // taken again where something (a dialog of either window, a window
    // manager, a screen that changed size) moved the window off them.
    void takeFullScreenPlaceAgain();
    // Windowed, after the monitors changed: a frame no longer wholly on a
    // monitor moves (and shrinks, down to the smallest size, where it is
    // larger) onto the one that holds most of it.
    void keepWindowedOnAMonitor();
    // The frame a window manager draws around the windowed window (none
    // without one), remembered from the last time it was windowed.
    QMargins windowedFrame() const;
    static constexpr int kAfterDialogRecheckMs = 150;
    class DialogScope
    {
    public:
        explicit DialogScope(cWindMain *w) : w_(w), wasFullScreen_(w->FullScreen()) {}
        ~DialogScope() { w_->afterDialog(wasFullScreen_); }
        DialogScope(const DialogScope &) = delete;
        DialogScope &operator=(const DialogScope &) = delete;

    private:
        cWindMain *w_;
        bool wasFullScreen_;
    };
    // The current pattern drawn into a new picture of w x h pixels (or a null
    // picture when it cannot be made).
    QImage renderCurrentPattern(int w, int h);
    // The current pattern as the canvas's paint draws it, in a picture of
    // the canvas's device pixels (trunc(size x device pixel ratio)), or a
    // null picture when it cannot be made. What "/" measures.
    QImage renderCurrentPatternAsShown();

    // The pointer position over the canvas, from its last move, in units.
    QPointF MousePosition() const { return mousePos_; }
    // The identifier whose draw failed; it is not animated until chosen again.
    std::int64_t failedPattern() const { return failedPattern_; }
    // What the last pattern draw received (fraction, scale, pointer).
    const patternregistry::DrawInputs &lastDrawInputs() const { return lastDrawInputs_; }

signals:
    // After every completed paint of the canvas.
    void framePainted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class cMainCanvas;
    void Layout();
    void _CreateControls0();
    void Event_Open();
    void Event_Activate();
    void Event_Resized();
    void drawCurrentPattern(platform::DrawContext &g);
    void showPointer();
    void hidePointer();
    bool canvasShortcutOverride(QKeyEvent *event);
    bool acceptPictureFile(const QString &path);
    void refusePicture(const IncomingPicture &in);
    // The one way into and out of full screen (see fullscreenrule.h).
    void switchFullScreen(bool on, bool entering);
    fullscreenrule::Facts fullScreenFacts() const;
    void followScreen(QScreen *s);

    cMainCanvas *mainCanvas_ = nullptr;
    _wrapper_mouseHideTimer *mouseHideTimer_ = nullptr;
    cMenuBarReveal *menuBarReveal_ = nullptr;
    std::unique_ptr<cFrameTimer> frametimer_;
    bool textAndButtonSizesFixed_ = false;
    bool pointerHidden_ = false;
    QPointF mousePos_;
    // The last move over the canvas came to the window (see mouseMoveEvent).
    bool pointerOnCanvasEdge_ = false;
    std::int64_t failedPattern_ = -1;
    QRect windowedGeometry_;
    mutable QMargins lastFrame_;
    QMetaObject::Connection screenGeometryConnection_;
    bool screenFollowed_ = false;
    patternregistry::DrawInputs lastDrawInputs_;
    // The window's full-screen state as the program set it (the window
    // manager, when there is one, follows it).
    bool fullScreen_ = false;
};
