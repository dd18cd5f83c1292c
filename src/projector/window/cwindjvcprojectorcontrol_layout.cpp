// The projector control window's controls: every one at its fixed place in
// window coordinates, in creation order, with its handler bound.

#include "projector/window/cwindjvcprojectorcontrol.h"

#include "globals/resources.h"
#include "controls/csearcherlistbox.h"
#include "controls/iconbuttonforplom.h"
#include "controls/icontextbesidebutton.h"
#include "projector/window/windowcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace {

using W = cWindJVCprojectorControl;

// Dark grey that fills the window behind every control and is set as the back colour of each icon
// button, so the buttons sit flush on the window.
const QColor kBackground(0x3F, 0x3F, 0x3F);
// Light grey used as the window's own text colour and as the default colour for every label the
// builder makes; the Red and Blue labels pass their own colours instead.
const QColor kLabelText(0xBF, 0xBF, 0xBF);

// The legend of both pads: the keys of the eight directions around k.
const QString kPadLegend = QStringLiteral("u   i   o\rj   k   l\rm ,   .");

// The key help, every line ended by a carriage return.
const QString kKeyHelp = QStringLiteral("k <spc> align\r"
                                        "'  clear    \r"
                                        "<cr> mark   \r"
                                        "/  red vs blue\r"
                                        " ;  Interpolate\r"
                                        "g  Grid     \r"
                                        "h  Hatch   \r"
                                        "b  fractal weB\r"
                                        "d Dot focus\r"
                                        "p fine Pixel grid\r"
                                        "<esc> hide\r");

// Labels break lines at line feeds only.
QString forDisplay(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Works on a copy of the widget's palette, changes only the Base (field background) and Text
// roles, and assigns the copy back. The edit fields get white on black this way, and the log gets
// white text on grey.
void setTextColors(QWidget *w, const QColor &base, const QColor &text)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::Text, text);
    w->setPalette(pal);
}

} // namespace

// Places a control given in window coordinates inside its parent.
template <class T>
static T *place(QList<QObject *> &controls, T *control, const char *name, QWidget *window, int left, int top,
                int width, int height)
{
    // The object name lets each control be found by the same name it is stored under.
    control->setObjectName(QString::fromLatin1(name));
    // A control made inside another widget, such as a radio button in GroupBox1, still gets its
    // coordinates in window terms.
    QWidget *parent = control->parentWidget();
    // The parent's offset in the window is subtracted. For example, GroupBox1 sits at (5,0), so
    // radioBtnBlue, given at (75,9), lands at (70,9) inside the group. mapTo reads the parent's
    // current geometry, so a parent must be placed before any child that is placed through it.
    const QPoint origin = parent == window ? QPoint() : parent->mapTo(window, QPoint(0, 0));
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
    // Every placed control is appended to the window's list in the order it was created.
    controls << control;
    return control;
}

// Sets up the window itself before any control exists: its name, a tool window's title bar, the
// dark background and the starting fixed size.
void cWindJVCprojectorControl::Layout()
{
    setObjectName(QStringLiteral("cWindJVCprojectorControl"));
    // CustomizeWindowHint turns off the default title-bar buttons, so only the title and the close
    // button come back; there are no minimise or maximise buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(windowTitlebase);
    // Without auto-fill the Window colour set just below would not be painted behind the controls.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, kLabelText);
    setPalette(pal);
    // Not resizable by the user: every size the window takes is a fixed size
    // (the three band widths, unfolded and folded).
    setFixedSize(444, 332);
}

// Builds every control through the three builders, in their fixed order, then links the focusable
// widgets into one tab chain.
void cWindJVCprojectorControl::CreateControls()
{
    // All three builders must run first, because the tab-order calls below use the pointers they
    // set.
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();

    // The log, the text fields and the list are the only controls that take
    // the keyboard focus (Tab itself goes through focusNextPrevChild, which
    // visits those in sight only).
    setTabOrder(tShow, textFieldJVCprojectorIP);
    // Each call puts its second widget right after its first, so together the calls form one
    // chain: log, IP, password, file prefix, list and then name.
    setTabOrder(textFieldJVCprojectorIP, textFieldJVCprojectorPassword);
    setTabOrder(textFieldJVCprojectorPassword, textFieldFilePrefix);
    setTabOrder(textFieldFilePrefix, projectorList);
    setTabOrder(projectorList, textFieldJVCprojectorName);
}

// ---- control kinds -----------------------------------------------------------

namespace {

// Short-lived helper, created on the stack in each builder function. Each method makes one kind of
// control with this window's shared look, connects it to the window's handler where one is given,
// and passes it through place so it is positioned and recorded in the window's list.
struct Builder
{
    // The window that owns each control made here and receives its signals.
    W *w;
    // A reference to the window's control list, so the Builder must not outlive the window that
    // holds it.
    QList<QObject *> &controls;

    // Makes a label that cannot be selected or edited. Its alignment is chosen from the text: the
    // horizontal centre only when asked, otherwise the left. Text with a carriage return is
    // aligned to the top, and any other text is centred vertically. The pad legend is therefore
    // top-aligned, and "Red" is vertically centred.
    QLabel *label(const char *name, int x, int y, int width, int height, const QString &text,
                  bool centred = false, QWidget *parent = nullptr, QColor color = kLabelText)
    {
        auto *l = new QLabel(parent ? parent : w);
        // The text is always shown as typed, never read as markup, so items such as "<cr>" in the
        // key help appear literally.
        l->setTextFormat(Qt::PlainText);
        l->setText(forDisplay(text));
        // This tests the text as given, not the copy forDisplay converted, so the carriage returns
        // are still there to find.
        const bool multiLine = text.contains(QLatin1Char('\r'));
        l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | (multiLine ? Qt::AlignTop : Qt::AlignVCenter));
        l->setWordWrap(false);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, color);
        l->setPalette(pal);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        return place(controls, l, name, w, x, y, width, height);
    }

    // Makes a square button of size by size with no text, showing the named picture. If the
    // picture cannot be found, no backdrop is set and the button still works. Its Action signal
    // calls the given handler.
    iconButtonForPlom *icon(const char *name, int x, int y, int size, const char *picture, void (W::*handler)())
    {
        auto *b = new iconButtonForPlom(w);
        // The picture comes first, before any other setting.
        if (const QImage *pict = resources::picture(picture))
            b->setBackdrop(*pict);
        b->bordered = true;
        b->backColor = kBackground;
        b->TextColor = QColor(0, 0, 0);
        b->Text.clear();
        b->textDx = 6;
        b->iconDx = 0;
        b->textFont = QStringLiteral("System");
        b->textSize = 0;
        b->bold = false;
        b->underline = false;
        b->contextual = false;
        // The button never takes the keyboard focus, so a click leaves the focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &iconButtonBase::Action, w, handler);
        return place(controls, b, name, w, x, y, size, size);
    }

    // Makes a fixed 90 by 36 button that shows the iris picture with text beside it. It starts not
    // pressed, and its Action signal calls the given handler.
    iconTextBesideButton *iris(const char *name, int x, int y, const QString &text, void (W::*handler)())
    {
        auto *b = new iconTextBesideButton(w);
        if (const QImage *pict = resources::picture("iris32"))
            b->setBackdrop(*pict);
        b->bordered = true;
        b->Text = text;
        b->TextColor = QColor(0, 0, 0);
        b->TextColorPressed = QColor(0, 0, 0);
        b->setValue(false);
        b->textAlign = iconTextButtonSuperClass::align(0);
        b->textDx = 6;
        b->iconDx = 0;
        b->textFont = QStringLiteral("System");
        b->textSize = 0;
        b->bold = false;
        b->underline = false;
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &iconButtonBase::Action, w, handler);
        return place(controls, b, name, w, x, y, 90, 36);
    }

    // Makes a push button that is always 20 high. It is neither default nor auto-default, and it
    // never takes the focus. The enabled flag lets Save Zones, Interpolate and the three Upload
    // buttons start out disabled.
    QPushButton *push(const char *name, int x, int y, int width, const QString &text, void (W::*handler)(),
                      bool enabled = true)
    {
        auto *b = new QPushButton(text, w);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setEnabled(enabled);
        QObject::connect(b, &QPushButton::clicked, w, handler);
        return place(controls, b, name, w, x, y, width, 20);
    }

    // Makes a framed edit field with left-aligned black text on white. A caller can pass a widget
    // it has already made, as the masked password field is, so that widget gets the same setup as
    // a plain field.
    QLineEdit *field(const char *name, int x, int y, int width, int height, const QString &text,
                     QLineEdit *made = nullptr)
    {
        QLineEdit *f = made ? made : new QLineEdit(w);
        // No length limit: a stored value of any length is shown and saved
        // whole (the line edit's default of 32767 would cut it silently).
        f->setMaxLength(std::numeric_limits<int>::max());
        f->setText(text);
        f->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        f->setFrame(true);
        setTextColors(f, QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0));
        return place(controls, f, name, w, x, y, width, height);
    }

    // Makes a check box with no text, 20 high, that starts unticked; its caption is a separate
    // label. With no handler nothing is connected, so Verbose and SHA are only ever read, never
    // acted on, when ticked.
    QCheckBox *check(const char *name, int x, int y, int width, void (W::*handler)() = nullptr,
                     QWidget *parent = nullptr)
    {
        auto *c = new QCheckBox(parent ? parent : w);
        c->setFocusPolicy(Qt::NoFocus);
        c->setChecked(false);
        // Toggled fires for changes made in code as well as by the user. Because the box is
        // unticked before the connection exists, building it calls nothing.
        if (handler)
            QObject::connect(c, &QCheckBox::toggled, w, handler);
        return place(controls, c, name, w, x, y, width, 20);
    }

    // The button is made inside the given group, so only one of the buttons in that group can be
    // checked at a time. Toggled fires both when a button turns on and when it turns off, so one
    // switch calls both handlers, once each.
    QRadioButton *radio(const char *name, int x, int y, QWidget *group, void (W::*handler)())
    {
        auto *r = new QRadioButton(group);
        r->setFocusPolicy(Qt::NoFocus);
        QObject::connect(r, &QRadioButton::toggled, w, handler);
        return place(controls, r, name, w, x, y, 20, 20);
    }

    // Makes a 27 by 29 disclosure triangle. Its value is set before the connection, so building it
    // calls no handler.
    cDisclosureTriangle *triangle(const char *name, int x, int y, void (W::*handler)(cDisclosureTriangle *))
    {
        auto *t = new cDisclosureTriangle(w);
        t->setValue(true);
        W *window = w;
        // The triangle itself is passed to the handler. The connection uses the window as its
        // context, so it ends when the window is destroyed.
        QObject::connect(t, &cDisclosureTriangle::toggled, window, [window, t, handler] { (window->*handler)(t); });
        return place(controls, t, name, w, x, y, 27, 29);
    }

    // Makes a single-shot timer, owned by the window, that is not started here. A timer has no
    // geometry, so it skips place and is only named and recorded.
    QTimer *timer(const char *name, int periodMs, void (W::*handler)())
    {
        auto *t = new QTimer(w);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(periodMs);
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, w, handler);
        controls << t;
        return t;
    }
};

} // namespace

// Builds the two direction pads (align on the left, select on the right), the red and blue choice,
// the log, the address and password fields, and the zone file buttons.
void cWindJVCprojectorControl::_CreateControls0()
{
    Builder b{this, m_controls};
    // The same legend text sits centred between each pad's four arrows, one pad at x 51 and the
    // other at x 198.
    Label21 = b.label("Label21", 51, 96, 45, 53, kPadLegend, true);
    Label20 = b.label("Label20", 198, 96, 45, 53, kPadLegend, true);
    btnZoneAdjustLeft = b.icon("btnZoneAdjustLeft", 3, 104, 40, "arrowyellowleft", &W::btnZoneAdjustLeft_Action);
    btnZoneAdjustUp = b.icon("btnZoneAdjustUp", 52, 55, 40, "arrowyellowup", &W::btnZoneAdjustUp_Action);
    btnZoneAdjustDown = b.icon("btnZoneAdjustDown", 52, 153, 40, "arrowyellowdown", &W::btnZoneAdjustDown_Action);
    btnZoneAdjustRight = b.icon("btnZoneAdjustRight", 101, 104, 40, "arrowyellowright", &W::btnZoneAdjustRight_Action);

    // The group box is placed before its radio buttons and labels, which is what place needs in
    // order to work out their offset inside it.
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setTitle(QString());
    GroupBox1->setFlat(false);
    place(m_controls, GroupBox1, "GroupBox1", this, 5, 0, 142, 33);
    radioBtnBlue = b.radio("radioBtnBlue", 75, 9, GroupBox1, &W::radioBtnBlue_Action);
    radioBtnRed = b.radio("radioBtnRed", 11, 9, GroupBox1, &W::radioBtnRed_Action);
    // The red panel is the one aligned first; set without its handler, as the
    // design state is.
    {
        // The blocker silences only the red button, and only until the closing brace. Blue was
        // never checked, so neither handler runs here, and later clicks reach both.
        const QSignalBlocker quiet(radioBtnRed);
        radioBtnRed->setChecked(true);
    }
    // Given in window coordinates and made inside the group, so "Red" ends up at (29,9) within
    // GroupBox1.
    Label10 = b.label("Label10", 34, 9, 35, 20, QStringLiteral("Red"), false, GroupBox1, QColor(0xD6, 0x1A, 0x3A));
    Label11 = b.label("Label11", 98, 10, 43, 20, QStringLiteral("Blue"), false, GroupBox1, QColor(0x34, 0x62, 0xD1));

    btnZoneSelectLeft = b.icon("btnZoneSelectLeft", 151, 104, 40, "arrowyellowleft", &W::btnZoneSelectLeft_Action);
    btnZoneSelectUp = b.icon("btnZoneSelectUp", 200, 55, 40, "arrowyellowup", &W::btnZoneSelectUp_Action);
    btnZoneSelectDown = b.icon("btnZoneSelectDown", 200, 153, 40, "arrowyellowdown", &W::btnZoneSelectDown_Action);
    btnZoneSelectRight = b.icon("btnZoneSelectRight", 249, 104, 40, "arrowyellowright", &W::btnZoneSelectRight_Action);

    // The log can be typed into. It always shows its vertical scroll bar and wraps at its width,
    // so it never needs a horizontal one.
    tShow = new QPlainTextEdit(this);
    tShow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tShow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tShow->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    tShow->setReadOnly(false);
    // Tab moves on to the next field; it is never typed into the log.
    tShow->setTabChangesFocus(true);
    tShow->setFrameShape(QFrame::StyledPanel);
    setTextColors(tShow, QColor(0x5A, 0x5A, 0x5A), QColor(0xFF, 0xFF, 0xFF));
    place(m_controls, tShow, "tShow", this, 585, 47, 471, 222);

    DisclosureTriangle1 = b.triangle("DisclosureTriangle1", 411, 297, &W::DisclosureTriangle1_Action);
    textFieldJVCprojectorIP = b.field("textFieldJVCprojectorIP", 836, 21, 111, 22, QStringLiteral("192.168.0.2"));
    Label4 = b.label("Label4", 838, 0, 100, 20, QStringLiteral("Projector IP"));
    // The password field is made as a masked edit field and then given the same setup as the other
    // fields.
    textFieldJVCprojectorPassword = b.field("textFieldJVCprojectorPassword", 708, 21, 85, 22,
                                            QStringLiteral("tulipwax"), new cMaskedLineEdit(this));
    Label6 = b.label("Label6", 710, 0, 68, 20, QStringLiteral("Password"));
    btnZoneSavePreferences = b.push("btnZoneSavePreferences", 868, 305, 166, QStringLiteral("Save Prefs"),
                                    &W::btnZoneSavePreferences_Action);
    btnConnect = b.push("btnConnect", 285, 305, 114, QStringLiteral("Connect && Get"), &W::btnConnect_Action);
    btnZoneSave = b.push("btnZoneSave", 6, 246, 150, QStringLiteral("Save Zones..."), &W::btnZoneSave_Action, false);
    btnOPEN = b.push("btnOPEN", 6, 276, 150, QStringLiteral("Open Zones..."), &W::btnOPEN_Action);
    btnInterpolate = b.push("btnInterpolate", 162, 276, 112, QStringLiteral("Interpolate"), &W::btnInterpolate_Action,
                            false);
    btnVouchAsSafe = b.push("btnVouchAsSafe", 162, 305, 112, QStringLiteral("Vouch as Safe"),
                            &W::btnVouchAsSafe_Action);
    btnMark = b.push("btnMark", 162, 246, 52, QStringLiteral("Mark"), &W::btnMark_Action);
    btnClear = b.push("btnClear", 222, 246, 52, QStringLiteral("Erase"), &W::btnClear_Action);
}

// Builds the Zero and Upload buttons, both timers, the show-values and whole-panel checks, the
// diagonal pad arrows, focus, the projector list and the power buttons.
void cWindJVCprojectorControl::_CreateControls1()
{
    Builder b{this, m_controls};
    btnZero = b.push("btnZero", 585, 305, 90, QStringLiteral("Zero Zones"), &W::btnZero_Action);
    btnZoneUPLOAD = b.push("btnZoneUPLOAD", 6, 305, 150, QStringLiteral("Upload to Projector"),
                           &W::btnZoneUPLOAD_Action, false);
    // 2000 ms, single-shot. Choosing another projector stops it, along with the standby timer.
    timeSendBlueDelayed = b.timer("timeSendBlueDelayed", 2000, &W::timeSendBlueDelayed_Action);
    CheckBoxVerbose = b.check("CheckBoxVerbose", 585, 274, 20);
    checkMarkWholePanel = b.check("checkMarkWholePanel", 143, 214, 20, &W::checkMarkWholePanel_Action);
    Label9 = b.label("Label9", 165, 214, 90, 20, QStringLiteral("(W)hole Panel"));
    Label2 = b.label("Label2", 9, 36, 38, 20, QStringLiteral("Align"), true);
    Label1 = b.label("Label1", 153, 36, 42, 20, QStringLiteral("Select"), true);
    Label12 = b.label("Label12", 31, 214, 90, 20, QStringLiteral("Show (V)alues"));
    checkMarkShowValues = b.check("checkMarkShowValues", 9, 215, 20, &W::checkMarkShowValues_Action);
    textFieldFilePrefix = b.field("textFieldFilePrefix", 951, 20, 106, 23, QStringLiteral("NX9"));
    Label5 = b.label("Label5", 956, 0, 100, 20, QStringLiteral("Zone File Prefix"));
    Label14 = b.label("Label14", 609, 273, 59, 20, QStringLiteral("Verbose"));
    btnZoneAdjustLeftUp = b.icon("btnZoneAdjustLeftUp", 8, 60, 40, "arrowyellowleftup", &W::btnZoneAdjustLeftUp_Action);
    btnZoneAdjustLeftDown = b.icon("btnZoneAdjustLeftDown", 8, 148, 40, "arrowyellowleftdown",
                                   &W::btnZoneAdjustLeftDown_Action);
    btnZoneAdjustRightUp = b.icon("btnZoneAdjustRightUp", 96, 60, 40, "arrowyellowrightup",
                                  &W::btnZoneAdjustRightUp_Action);
    btnZoneAdjustRightDown = b.icon("btnZoneAdjustRightDown", 97, 148, 40, "arrowyellowrightdown",
                                    &W::btnZoneAdjustRightDown_Action);
    btnFocusNear = b.icon("btnFocusNear", 311, 109, 46, "lensarrowdown40", &W::btnFocusNear_Action);
    btnFocusFar = b.icon("btnFocusFar", 311, 61, 46, "lensarrowUp40", &W::btnFocusFar_Action);
    btnZoneSelectRightUp = b.icon("btnZoneSelectRightUp", 244, 60, 40, "arrowyellowrightup",
                                  &W::btnZoneSelectRightUp_Action);
    btnZoneSelectRightDown = b.icon("btnZoneSelectRightDown", 244, 148, 40, "arrowyellowrightdown",
                                    &W::btnZoneSelectRightDown_Action);
    btnZoneSelectLeftUp = b.icon("btnZoneSelectLeftUp", 156, 60, 40, "arrowyellowleftup",
                                 &W::btnZoneSelectLeftUp_Action);
    btnZoneSelectLeftDown = b.icon("btnZoneSelectLeftDown", 156, 148, 40, "arrowyellowleftdown",
                                   &W::btnZoneSelectLeftDown_Action);
    Label22 = b.label("Label22", 302, 39, 63, 20, QStringLiteral("= far"), true);

    // Six columns whose widths are given in percent: 10, 20, 20, 8, 20 and 20.
    projectorList = new cSearcherListbox(this);
    projectorList->setHasHeading(true);
    projectorList->setColumnCountTo(6);
    projectorList->setColumnWidths(QStringLiteral("10%,20%,20%, 8%,20%,20%"));
    projectorList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    projectorList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed, unmovable sections keep each column at the place and width it was given.
    projectorList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    projectorList->horizontalHeader()->setSectionsMovable(false);
    projectorList->setDragDropMode(QAbstractItemView::NoDragDrop);
    projectorList->setSelectionMode(QAbstractItemView::SingleSelection);
    projectorList->setSortingEnabled(false);
    projectorList->setMaskedHeading(QStringLiteral("Password"));
    // A projector is chosen, and its SHA ticked, only by a click on that
    // cell: the keys walk the text cells alone.
    projectorList->setClickOnlyHeadings({QStringLiteral("Select"), QStringLiteral("SHA")});
    // Columns are separated by tabs and rows by carriage returns. The first row gives the
    // headings, which the list handlers look up by name, so renaming a heading here stops those
    // lookups from finding its column. The second row is a sample projector marked ">" as the
    // chosen one.
    projectorList->setInitialValue(QStringLiteral("Select\tProjector Name\tPassword\tSHA\tIP\tZoneFile Prefix\r"
                                                  ">\tMyProjector\t8305917264\t \t192.168.0.2\tmyProjector zone"));
    // Every cell's background is painted by the window's handler, which fills the row marked ">"
    // light green and every other row white.
    projectorList->setCellBackgroundPaint([this](QPainter &g, int row, int column, const QSize &size) {
        return projectorList_CellBackgroundPaint(g, row, column, size);
    });
    // Getting the focus on a cell is what chooses a projector (the Select cell) or ticks a SHA
    // cell.
    connect(projectorList, &cSearcherListbox::CellGotFocus, this, &W::projectorList_CellGotFocus);
    place(m_controls, projectorList, "projectorList", this, 1068, 20, 585, 244);

    DisclosureTriangle2 = b.triangle("DisclosureTriangle2", 1036, 297, &W::DisclosureTriangle2_Action);
    Label23 = b.label("Label23", 585, 0, 100, 20, QStringLiteral("Projector Name"));
    textFieldJVCprojectorName = b.field("textFieldJVCprojectorName", 585, 21, 120, 22, QStringLiteral("My Projector"));
    btnPowerOn = b.push("btnPowerOn", 399, 6, 40, QStringLiteral("ON"), &W::btnPowerOn_Action);
    btnStandby = b.push("btnStandby", 330, 6, 65, QStringLiteral("Standby"), &W::btnStandby_Action);
    Label19 = b.label("Label19", 312, 158, 44, 20, QStringLiteral("- near"), true);
    // 1000 ms, single-shot, and, like the blue timer, not started when it is built.
    powerStandbyTimer = b.timer("powerStandbyTimer", 1000, &W::powerStandbyTimer_Action);
}

// Builds the per-colour upload buttons, the key help, the shift and zoom buttons, e-Shift, the
// iris controls, IR codes, the list-clearing button and the SHA check.
void cWindJVCprojectorControl::_CreateControls2()
{
    Builder b{this, m_controls};
    btnZoneUPLOADBLUE = b.push("btnZoneUPLOADBLUE", 1069, 305, 100, QStringLiteral("Upload BLUE"),
                               &W::btnZoneUPLOADBLUE_Action, false);
    btnZoneUPLOADRED = b.push("btnZoneUPLOADRED", 1069, 276, 100, QStringLiteral("Upload RED"),
                              &W::btnZoneUPLOADRED_Action, false);
    // The key help has carriage returns, so it is top-aligned and shown one entry per line in this
    // tall label.
    Label24 = b.label("Label24", 466, 3, 106, 195, kKeyHelp);
    btnShiftLeft = b.icon("btnShiftLeft", 297, 217, 46, "shiftarrowleft", &W::btnShiftLeft_Action);
    btnShiftUp = b.icon("btnShiftUp", 345, 194, 46, "shiftarrowup", &W::btnShiftUp_Action);
    btnShiftDown = b.icon("btnShiftDown", 345, 245, 46, "shiftarrowdown", &W::btnShiftDown_Action);
    btnShiftRight = b.icon("btnShiftRight", 393, 217, 46, "shiftarrowright", &W::btnShiftRight_Action);
    btnZoomTele = b.icon("btnZoomTele", 378, 109, 46, "zoomteleicon", &W::btnZoomTele_Action);
    btnZoomWide = b.icon("btnZoomWide", 378, 61, 46, "zoomwideicon", &W::btnZoomWide_Action);
    Label25 = b.label("Label25", 370, 39, 63, 20, QStringLiteral("wide"), true);
    Label26 = b.label("Label26", 379, 158, 44, 20, QStringLiteral("tele"), true);
    Label27 = b.label("Label27", 298, 193, 44, 20, QStringLiteral("Shift"), true);
    btnEshiftOn = b.push("btnEshiftOn", 679, 276, 90, QStringLiteral("e-Shift ON"), &W::btnEshiftOn_Action);
    btnEshiftOff = b.push("btnEshiftOff", 679, 305, 90, QStringLiteral("e-Shift OFF"), &W::btnEshiftOff_Action);
    btnGetGamma = b.push("btnGetGamma", 1182, 276, 90, QStringLiteral("Get Gamma"), &W::btnGetGamma_Action);
    // The button is built and connected but kept hidden.
    btnGetGamma->setVisible(false);
    btnHideToggle = b.push("btnHideToggle", 244, 6, 82, QStringLiteral("Hide(Esc)"), &W::btnHideToggle_Action);

    // The first entry is the title "Iris", followed by the sixteen values 0 to -15, making 17
    // entries, all shown at once with no scrolling. An entry at index i of one or more stands for
    // 1 - i: index 1 gives 0 and index 16 gives -15.
    PopupMenuIris = new QComboBox(this);
    PopupMenuIris->addItem(QStringLiteral("Iris"));
    for (int k = 0; k >= -15; --k)
        PopupMenuIris->addItem(QString::number(k));
    PopupMenuIris->setCurrentIndex(0);
    PopupMenuIris->setEnabled(false);
    PopupMenuIris->setFocusPolicy(Qt::NoFocus);
    PopupMenuIris->setMaxVisibleItems(17);
    // Connected only once the entries and the current index are set, so filling the combo box
    // calls no handler.
    connect(PopupMenuIris, &QComboBox::currentIndexChanged, this, &W::PopupMenuIris_Change);
    place(m_controls, PopupMenuIris, "PopupMenuIris", this, 493, 236, 63, 20);

    // Each iris button is a fixed 90 by 36, stacked at x 466 with Manual at the top.
    btnIrisAuto1 = b.iris("btnIrisAuto1", 466, 259, QStringLiteral("Auto 1"), &W::btnIrisAuto1_Action);
    btnIrisAuto2 = b.iris("btnIrisAuto2", 466, 296, QStringLiteral("Auto 2"), &W::btnIrisAuto2_Action);
    btnIrisManual = b.iris("btnIrisManual", 466, 197, QStringLiteral("Manual"), &W::btnIrisManual_Action);
    btnRemoteCodeA = b.push("btnRemoteCodeA", 773, 276, 90, QStringLiteral("IR Code A"), &W::btnRemoteCodeA_Action);
    btnRemoteCodeB = b.push("btnRemoteCodeB", 773, 305, 90, QStringLiteral("IR Code B"), &W::btnRemoteCodeB_Action);
    btnClearProjectorList = b.push("btnClearProjectorList", 1302, 305, 166, QStringLiteral("Clear Projector List"),
                                   &W::btnClearProjectorList_Action);
    Label7 = b.label("Label7", 800, 0, 33, 20, QStringLiteral("SHA"));
    // No handler is connected. The box is ticked from the SHA cell of each chosen list row, and it
    // is read when that choice is made.
    CheckBoxSHA = b.check("CheckBoxSHA", 805, 23, 26);
    CheckBoxSHA->setToolTip(QStringLiteral("Use SHA256 hash for 2024 projectors"));
}
