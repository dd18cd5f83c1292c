#pragma once

// The projector control window: a floating tool window beside the full-screen
// pattern, from which the user connects to a JVC projector, reads both panels'
// zone alignment data, moves a cursor over the 11 x 11 grid and nudges the red
// or the blue panel point by point or as a whole (each change goes to the
// projector at once), marks points and interpolates between them, sends the
// remote-control commands, keeps a list of known projectors and reads the
// protocol log. It is created once, hidden, and lives until the program quits;
// its close box only hides it. It folds to its title bar whenever it is not
// the active window, so that it covers as little of the pattern as possible.
//
// The controls are public members named as the user and the settings know
// them; every control's event goes to the window's handler named after the
// control and the event (btnConnect_Action). The projector link reaches the
// window through cProjectorWindowLink.

#include "projector/link/linkstate.h"
#include "projector/link/linktypes.h"
#include "projector/window/windowgeometry.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWindow;
class cDisclosureTriangle;
class cSearcherListbox;
class iconButtonForPlom;
class iconTextBesideButton;

class cWindJVCprojectorControl : public QWidget, public vornJVCcomms::cProjectorWindowLink
{
    Q_OBJECT
public:
    explicit cWindJVCprojectorControl(QWidget *parent = nullptr);
    ~cWindJVCprojectorControl() override;

    // ---- Properties ------------------------------------------------------
    int zoneCoordY = 5;   // row of the selected zone point, 0..10 from the top
    int zoneCoordX = 5;   // column of the selected zone point, 0..10 from the left
    // true: the direction keys and pads move the cursor; false: they nudge the data.
    bool arrowKeySelectZoneMode() const override { return m_arrowKeySelectZoneMode; }
    void setArrowKeySelectZoneMode(bool select) { m_arrowKeySelectZoneMode = select; }
    const QString windowTitlebase = QStringLiteral("JVC Projector Control");

    // The two title forms, built from windowTitlebase and the name field.
    QString activeTitle() const;
    QString foldedTitle() const;

    // ---- Controls, in the order the window creates them ------------------
    QLabel *Label21 = nullptr;
    QLabel *Label20 = nullptr;
    iconButtonForPlom *btnZoneAdjustLeft = nullptr;
    iconButtonForPlom *btnZoneAdjustUp = nullptr;
    iconButtonForPlom *btnZoneAdjustDown = nullptr;
    iconButtonForPlom *btnZoneAdjustRight = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *radioBtnBlue = nullptr;
    QRadioButton *radioBtnRed = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label11 = nullptr;
    iconButtonForPlom *btnZoneSelectLeft = nullptr;
    iconButtonForPlom *btnZoneSelectUp = nullptr;
    iconButtonForPlom *btnZoneSelectDown = nullptr;
    iconButtonForPlom *btnZoneSelectRight = nullptr;
    QPlainTextEdit *tShow = nullptr;
    cDisclosureTriangle *DisclosureTriangle1 = nullptr;
    QLineEdit *textFieldJVCprojectorIP = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *textFieldJVCprojectorPassword = nullptr;
    QLabel *Label6 = nullptr;
    QPushButton *btnZoneSavePreferences = nullptr;
    QPushButton *btnConnect = nullptr;
    QPushButton *btnZoneSave = nullptr;
    QPushButton *btnOPEN = nullptr;
    QPushButton *btnInterpolate = nullptr;
    QPushButton *btnVouchAsSafe = nullptr;
    QPushButton *btnMark = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnZero = nullptr;
    QPushButton *btnZoneUPLOAD = nullptr;
    QTimer *timeSendBlueDelayed = nullptr;
    QCheckBox *CheckBoxVerbose = nullptr;
    QCheckBox *checkMarkWholePanel = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label12 = nullptr;
    QCheckBox *checkMarkShowValues = nullptr;
    QLineEdit *textFieldFilePrefix = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label14 = nullptr;
    iconButtonForPlom *btnZoneAdjustLeftUp = nullptr;
    iconButtonForPlom *btnZoneAdjustLeftDown = nullptr;
    iconButtonForPlom *btnZoneAdjustRightUp = nullptr;
    iconButtonForPlom *btnZoneAdjustRightDown = nullptr;
    iconButtonForPlom *btnFocusNear = nullptr;
    iconButtonForPlom *btnFocusFar = nullptr;
    iconButtonForPlom *btnZoneSelectRightUp = nullptr;
    iconButtonForPlom *btnZoneSelectRightDown = nullptr;
    iconButtonForPlom *btnZoneSelectLeftUp = nullptr;
    iconButtonForPlom *btnZoneSelectLeftDown = nullptr;
    QLabel *Label22 = nullptr;
    cSearcherListbox *projectorList = nullptr;
    cDisclosureTriangle *DisclosureTriangle2 = nullptr;
    QLabel *Label23 = nullptr;
    QLineEdit *textFieldJVCprojectorName = nullptr;
    QPushButton *btnPowerOn = nullptr;
    QPushButton *btnStandby = nullptr;
    QLabel *Label19 = nullptr;
    QTimer *powerStandbyTimer = nullptr;
    QPushButton *btnZoneUPLOADBLUE = nullptr;
    QPushButton *btnZoneUPLOADRED = nullptr;
    QLabel *Label24 = nullptr;
    iconButtonForPlom *btnShiftLeft = nullptr;
    iconButtonForPlom *btnShiftUp = nullptr;
    iconButtonForPlom *btnShiftDown = nullptr;
    iconButtonForPlom *btnShiftRight = nullptr;
    iconButtonForPlom *btnZoomTele = nullptr;
    iconButtonForPlom *btnZoomWide = nullptr;
    QLabel *Label25 = nullptr;
    QLabel *Label26 = nullptr;
    QLabel *Label27 = nullptr;
    QPushButton *btnEshiftOn = nullptr;
    QPushButton *btnEshiftOff = nullptr;
    QPushButton *btnGetGamma = nullptr;
    QPushButton *btnHideToggle = nullptr;
    QComboBox *PopupMenuIris = nullptr;
    iconTextBesideButton *btnIrisAuto1 = nullptr;
    iconTextBesideButton *btnIrisAuto2 = nullptr;
    iconTextBesideButton *btnIrisManual = nullptr;
    QPushButton *btnRemoteCodeA = nullptr;
    QPushButton *btnRemoteCodeB = nullptr;
    QPushButton *btnClearProjectorList = nullptr;
    QLabel *Label7 = nullptr;
    QCheckBox *CheckBoxSHA = nullptr;

    // All 86 controls (the two timers included) in creation order.
    const QList<QObject *> &controlsInCreationOrder() const { return m_controls; }

    // The delays of the blue upload after Upload to Projector and of the
    // second standby; the program's are 4000 and 1500 ms, tests shorten them.
    static int blueUploadDelayMs;
    static int secondStandbyDelayMs;

    // The log keeps its last kLogKept characters once it holds more than kLogLimit.
    static constexpr int kLogLimit = 40000;
    static constexpr int kLogKept = 10000;

    // Whether a window manager draws a title bar for the window: the folded
    // window then keeps only that bar (3 pixels of content); without one it
    // keeps a line on which it shows the folded title itself. Tests replace
    // the probe.
    bool titleBarShown() const;
    void setTitleBarProbe(std::function<bool()> probe) { m_titleBarProbe = std::move(probe); }
    bool isFolded() const { return m_folded; }
    int foldedStripHeight() const;

    // Hidden and shown again, the window comes back to the client rectangle
    // it had (a window manager may report the frame's place as the window's
    // while it is hidden, and would then show it higher). Once it hides, the
    // pattern window holds the keys again (hideEvent).
    void setVisible(bool visible) override;
    // Puts the client area's top at the asked top (the opening place, out of
    // the way of the zone) of the monitor the window stands on (the main one
    // for the opening place), moved as little as keeps the whole frame on
    // that monitor's available area and clear of the pattern window's menu
    // bar (projectorwindow::placeOnMonitor). The frame is known once a
    // window manager has framed the window; the place is looked at again
    // then, and whenever the pattern window moves or goes into or out of
    // full screen, while the window still stands where the program put it
    // (anyone else's move, the user's drag, makes the place the user's).
    // When the monitors change, the window's frame, shown or hidden, comes
    // back wholly on a monitor (projectorwindow::placeAgain).
    void placeTop(const projectorwindow::TopAsked &asked);
    // The facts a place is measured against, as they are now.
    projectorwindow::PlaceFacts placeFacts() const;
    QLabel *foldedTitleStrip() const { return m_foldedStrip; }

    // The pattern window's next paint shows the overlay's new state.
    static void invalidatePatternWindow();

    // While this window holds the keys it stands in front: a window manager
    // may stack the pattern window over it as that goes full screen after
    // this window was shown (metacity does, now and then), and the keys
    // would then go to a window the user cannot see. Raised when it becomes
    // active (see platform::raiseNowAndOnceSettled), and through this
    // whenever the pattern window changes its state or size.
    void keepInFront();

    // After a dialog or warning that this window opened has closed (saved,
    // cancelled or refused): this window is the active one again, unfolded,
    // with the keyboard focus on itself, and the pattern window keeps the
    // full screen it had. A window manager may hand the activation to the
    // pattern window once the dialog has gone, so it is checked again after
    // kAfterDialogRecheckMs (platform::giveKeysBack). Every dialog the window
    // opens is wrapped in a DialogScope.
    void afterDialog(bool patternWasFullScreen);
    static constexpr int kAfterDialogRecheckMs = 150;
    class DialogScope
    {
    public:
        explicit DialogScope(cWindJVCprojectorControl *w);
        ~DialogScope() { w_->afterDialog(patternWasFullScreen_); }
        DialogScope(const DialogScope &) = delete;
        DialogScope &operator=(const DialogScope &) = delete;

    private:
        cWindJVCprojectorControl *w_;
        bool patternWasFullScreen_;
    };

    // ---- Control handlers --------------------------------------------------
    void btnZoneAdjustLeft_Action();
    void btnZoneAdjustUp_Action();
    void btnZoneAdjustDown_Action();
    void btnZoneAdjustRight_Action();
    void radioBtnBlue_Action();
    void radioBtnRed_Action();
    void btnZoneSelectLeft_Action();
    void btnZoneSelectUp_Action();
    void btnZoneSelectDown_Action();
    void btnZoneSelectRight_Action();
    void DisclosureTriangle1_Action(cDisclosureTriangle *triangle);
    void btnZoneSavePreferences_Action();
    void btnConnect_Action();
    void btnZoneSave_Action();
    void btnOPEN_Action();
    void btnInterpolate_Action();
    void btnVouchAsSafe_Action();
    void btnMark_Action();
    void btnClear_Action();
    void btnZero_Action();
    void btnZoneUPLOAD_Action();
    void timeSendBlueDelayed_Action();
    void checkMarkWholePanel_Action();
    void checkMarkShowValues_Action();
    void btnZoneAdjustLeftUp_Action();
    void btnZoneAdjustLeftDown_Action();
    void btnZoneAdjustRightUp_Action();
    void btnZoneAdjustRightDown_Action();
    void btnFocusNear_Action();
    void btnFocusFar_Action();
    void btnZoneSelectRightUp_Action();
    void btnZoneSelectRightDown_Action();
    void btnZoneSelectLeftUp_Action();
    void btnZoneSelectLeftDown_Action();
    // The list's cell background: called for each cell it paints, with the
    // painter at the cell's top-left corner; true leaves out the list's own.
    bool projectorList_CellBackgroundPaint(QPainter &g, int row, int column, const QSize &size);
    // A cell of the list started being edited.
    void projectorList_CellGotFocus(int row, int column);
    void DisclosureTriangle2_Action(cDisclosureTriangle *triangle);
    void btnPowerOn_Action();
    void btnStandby_Action();
    void powerStandbyTimer_Action();
    void btnZoneUPLOADBLUE_Action();
    void btnZoneUPLOADRED_Action();
    void btnShiftLeft_Action();
    void btnShiftUp_Action();
    void btnShiftDown_Action();
    void btnShiftRight_Action();
    void btnZoomTele_Action();
    void btnZoomWide_Action();
    void btnEshiftOn_Action();
    void btnEshiftOff_Action();
    void btnGetGamma_Action();
    void btnHideToggle_Action();
    void PopupMenuIris_Change();
    void btnIrisAuto1_Action();
    void btnIrisAuto2_Action();
    void btnIrisManual_Action();
    void btnRemoteCodeA_Action();
    void btnRemoteCodeB_Action();
    void btnClearProjectorList_Action();

    // ---- Window events -------------------------------------------------------
    bool Event_MouseDown(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_Open();
    // true cancels the close.
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();
    bool Event_KeyDown(const QString &key);
    void Event_Activate();
    void Event_Deactivate();

    // ---- Methods ---------------------------------------------------------------
    void logText(const QString &s, bool force) override;
    void doZoneAdjustUp();
    void doZoneAdjustDown();
    void doZoneAdjustLeft();
    void doZoneAdjustRight();
    void doZoneSelectDown();
    void doZoneSelectLeft();
    void doZoneSelectRight();
    void doZoneSelectUp();
    void moveWindowOutOfWay();
    void vornJVCsendZoneData(int c);
    void doInterpolationKey();
    void eventZoneDataVouched() override;
    void doOpenZoneDataFile();
    void eventZoneDataNotSafeToSend() override;
    void eventZonesMarked(int count) override;
    void setButtonsAndStateZonesObtainedFromProjector(bool obtained);
    void doMarkButton();
    void doZoneAdjustRightUp();
    void doZoneAdjustRightDown();
    void doZoneAdjustLeftUp();
    void doZoneAdjustLeftDown();
    void eventGammaDataNotSafeToSend();
    void doHideToggle();
    void eventProjectorIrisManual() override;
    void eventProjectorIrisAuto() override;

    // The overlay's whole-panel look follows the box.
    bool wholePanelAdjustMode() const override;

    // The key map; true when the key was used.
    bool doKeydown(const QString &key);
    // The log, the text fields and the list in the order Tab visits them,
    // and those of them wholly in sight: inside the window at its current
    // width and on a screen. Tab goes from the window's own keys to the
    // first field in sight, on through the others, and past the last one
    // back to the window's keys (Shift+Tab the other way); where no field
    // is in sight it leaves the keys with the window.
    QList<QWidget *> focusOrder() const;
    QList<QWidget *> fieldsInSight() const;
    // A field that went out of sight is left (a list cell being edited
    // keeps what was typed) and the window's key map has the keys again;
    // nothing goes to the projector.
    void leaveField();
    void doFocusFar();
    void doFocusNear();
    void doPowerOn();
    void doPowerStandby();
    void doLensShiftUp();
    void doLensShiftDown();
    void doLensShiftLeft();
    void doLensShiftRight();
    void doLensZoomTele();
    void doLensZoomWide();
    void preCleanProjectorList();
    void clearProjectorList();
    // The row is the chosen one (">") and the link dials its address with
    // its password: choosing it again keeps the projector.
    bool rowInUse(int row) const;
    // Ends the exchange under way with the projector in use, the reads that
    // chain to it, a pending upload or re-upload and the second standby,
    // with one forced line when there was anything to end.
    void endExchangeWithPreviousProjector();
    // Copies the address and password fields into the link; when they name
    // another projector than the one in use, both zone records become
    // untrusted.
    void takeConnectionFields();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The first expose after the window was shown: the frame is known now.
    void framed();
    // A place the program gave, where the window still stands, measured
    // again against the screen, the frame and the pattern window's menu bar;
    // after the monitors changed, a place of the user's too.
    void placeAgain(projectorwindow::Again why);
    // The window's client area put at the program's place.
    void setProgramsPlace(QPoint place);
    void focusWindowChanged(QWindow *focus);
    // Folds or unfolds the window as its activation says, unless it is
    // minimised; restored, it follows then.
    void followActivation();
    bool minimisedNow() const;
    // The pattern window moved, changed its size or state (or this window
    // its state): a fold put off while minimised, and the place again.
    void patternWindowChanged();
    void focusWidgetChanged(QWidget *now);
    // Any event of the program: Alt pressed and let go in this window with
    // no key, click, drag or lost keys between (a tapped Alt) opens the
    // pattern window's menus.
    void altTapEvent(QObject *watched, QEvent *event);
    void setFoldedHeight(int height);
    void setWindowWidth(int w);
    // One adjust of the active panel: the selected point or the whole panel.
    void adjustZones(int dH, int dV);
    // One select step of the cursor along x or y, wrapping to the far edge.
    void selectZone(int dx, int dy);

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void _CreateControls2();

    // Alt pressed with nothing else since: let go, it opens the menus.
    bool m_altAlone = false;
    // The program-wide watch that feeds altTapEvent; it goes first when the
    // window goes, so that no event reaches a window half torn down.
    QObject *m_altTapWatch = nullptr;
    bool m_arrowKeySelectZoneMode = true;
    bool textAndButtonSizesFixed = false;
    QList<QObject *> m_controls;
    QLabel *m_foldedStrip = nullptr;
    bool m_folded = false;
    bool m_active = false;
    // A fold or unfold put off while minimised.
    bool m_activationPending = false;
    std::function<bool()> m_titleBarProbe;
    // The client area's place when the window was last hidden.
    std::optional<QPoint> m_placeWhenHidden;
    // The top the program last asked for, and the client area's place it
    // then set: while the window stands exactly there, nobody else (the
    // user, dragging it or moving it otherwise) has moved it since.
    projectorwindow::TopAsked m_askedTop;
    std::optional<QPoint> m_programsPlace;
    // The monitors changed while the window was minimised.
    bool m_screensChangedMeanwhile = false;
    // The frame around the client area, as last seen.
    QMargins m_frame;
    bool m_awaitingFrame = false;
    // A fold or unfold asked while the toolkit does not know where the
    // window stands (the user drags it): made once it does.
    bool m_foldPending = false;
    int m_foldHeightAsked = 0;
    int m_foldTries = 0;
};

namespace projectorwindow {

// The panel colour being aligned, read from the projector control window's
// red radio button: red (0) when it is on, else blue (2). Raises a
// nil-object failure while that window does not exist.
vornJVCcomms::colorToAdjust colorActive();

} // namespace projectorwindow
