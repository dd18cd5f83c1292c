// The projector control window's key map: the zone work without the mouse,
// eyes on the projected pattern. u i o / j k l / m , . form a pad (k and the
// space bar switch between select and adjust), the arrows give the four
// straight directions; further keys mark, interpolate, swap the panel colour,
// toggle the boxes, step the focus, hide the picture and switch the pattern.

#include "projector/window/cwindjvcprojectorcontrol.h"

#include "globals/appglobals.h"
#include "globals/applicationlink.h"
#include "globals/patname.h"
#include "controls/csearcherlistbox.h"
#include "patternwindow/cwindmain.h"
#include "patternwindow/menubarreveal.h"
#include "platform/beep.h"
#include "platform/keys.h"
#include "projector/link/zoneedits.h"
#include "projector/window/fieldsight.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <array>

namespace {

using platform::keyIs;

// The eight direction rows in the map's order: their keys and the step on
// the screen (x to the right, y downwards).
struct DirectionRow
{
    QString keyA;
    QString keyB;
    int dx;
    int dy;
};

const std::array<DirectionRow, 8> &directionRows()
{
    static const std::array<DirectionRow, 8> rows{{
        {platform::kKeyLeft, QStringLiteral("j"), -1, 0},
        {platform::kKeyRight, QStringLiteral("L"), +1, 0},
        {platform::kKeyUp, QStringLiteral("i"), 0, -1},
        {platform::kKeyDown, QStringLiteral(","), 0, +1},
        {QStringLiteral("u"), QString(), -1, -1},
        {QStringLiteral("o"), QString(), +1, -1},
        {QStringLiteral("."), QString(), +1, +1},
        {QStringLiteral("m"), QString(), -1, +1},
    }};
    return rows;
}

// The five pattern keys and the patterns they show.
struct PatternRow
{
    char key;
    appGlobals::patName pattern;
};
constexpr std::array<PatternRow, 5> kPatternRows{{
    {'b', appGlobals::fractalWeb},
    {'h', appGlobals::hatch},
    {'g', appGlobals::shapeGrid},
    {'d', appGlobals::dotFocus},
    {'p', appGlobals::finePixelGrid},
}};

bool matches(const QString &key, const QString &what) { return !what.isEmpty() && keyIs(key, what); }

} // namespace

bool cWindJVCprojectorControl::doKeydown(const QString &key)
{
    const bool handled = [&] {
        for (const DirectionRow &row : directionRows()) {
            if (!matches(key, row.keyA) && !matches(key, row.keyB))
                continue;
            if (arrowKeySelectZoneMode()) {
                // The horizontal step first, then the vertical one.
                if (row.dx < 0)
                    doZoneSelectLeft();
                else if (row.dx > 0)
                    doZoneSelectRight();
                if (row.dy < 0)
                    doZoneSelectUp();
                else if (row.dy > 0)
                    doZoneSelectDown();
                moveWindowOutOfWay();
            } else {
                // Up on the screen raises V.
                adjustZones(row.dx, -row.dy);
            }
            return true;
        }
        if (keyIs(key, '-')) {
            doFocusNear();
            return true;
        }
        if (keyIs(key, '=')) {
            doFocusFar();
            return true;
        }
        if (keyIs(key, '`') || key == platform::kKeyEscape) {
            doHideToggle();
            return true;
        }
        if (keyIs(key, ' ') || keyIs(key, 'k')) {
            setArrowKeySelectZoneMode(checkMarkWholePanel->isChecked() ? false : !arrowKeySelectZoneMode());
            return true;
        }
        if (keyIs(key, '/')) {
            // Checking the other button of the group swaps both.
            if (radioBtnRed->isChecked())
                radioBtnBlue->setChecked(true);
            else
                radioBtnRed->setChecked(true);
            return true;
        }
        for (const PatternRow &row : kPatternRows) {
            if (keyIs(key, row.key)) {
                if (appGlobals::winMain)
                    appGlobals::winMain->setPattern(row.pattern);
                return true;
            }
        }
        if (keyIs(key, ';')) {
            if (btnInterpolate->isEnabled())
                doInterpolationKey();
            else
                platform::beep();
            return true;
        }
        if (keyIs(key, 'w')) {
            checkMarkWholePanel->setChecked(!checkMarkWholePanel->isChecked());
            setArrowKeySelectZoneMode(false);
            return true;
        }
        if (keyIs(key, 'v')) {
            checkMarkShowValues->setChecked(!checkMarkShowValues->isChecked());
            return true;
        }
        if (key == platform::kKeyReturn) {
            doMarkButton();
            return true;
        }
        if (keyIs(key, '\'')) {
            vornJVCcomms::ZoneClearOldestMark();
            return true;
        }
        return false;
    }();
    if (!handled)
        return false;
    // The pattern and the overlay show the new state before the next key.
    if (appGlobals::winMain) {
        invalidatePatternWindow();
        appGlobals::winMain->repaintCanvasNow();
    }
    return true;
}

bool cWindJVCprojectorControl::Event_KeyDown(const QString &key) { return doKeydown(key); }

void cWindJVCprojectorControl::focusWidgetChanged(QWidget *now)
{
    // The list's cell editor would close on Escape and throw away what was
    // typed in the cell, and Tab would wrap from a row's last text cell to
    // its first (Shift+Tab from its first to its last): there, as in the
    // window's other fields, Escape does nothing and the editor keeps the
    // keys, Tab from the last text cell ends the edit and goes on to the
    // next field, and Shift+Tab from the first goes back to the field
    // before the list. The filter is put on each editor as it takes the
    // focus, after the list's own, so that it sees the key first.
    if (auto *editor = qobject_cast<QLineEdit *>(now); editor && projectorList->isAncestorOf(editor))
        editor->installEventFilter(this);
}

bool cWindJVCprojectorControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == static_cast<QObject *>(windowHandle())) {
        if (event->type() == QEvent::Expose && m_awaitingFrame && windowHandle()->isExposed()) {
            m_awaitingFrame = false;
            framed();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && projectorList->isAncestorOf(qobject_cast<QWidget *>(watched))) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape)
            return true;
        const bool back = key->key() == Qt::Key_Backtab
                          || (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
        const bool forth = key->key() == Qt::Key_Tab && !(key->modifiers() & ~Qt::KeypadModifier);
        const int column = projectorList->editedColumn();
        if ((forth && column == projectorList->lastKeyColumn())
            || (back && column == projectorList->firstKeyColumn())) {
            // (The editor commits what was typed as it loses the focus.)
            focusNextPrevChild(forth);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool cWindJVCprojectorControl::event(QEvent *event)
{
    // Restored from minimised: the fold put off meanwhile (once both
    // windows' states are through).
    if (event->type() == QEvent::WindowStateChange && m_activationPending)
        QTimer::singleShot(0, this, [this] { patternWindowChanged(); });
    // Qt keeps the window shortcuts of a tool window's parent working while
    // the tool window is active, so the pattern window's menu would take
    // Shift+S or Shift+R typed here and switch the pattern under the user.
    // Every key without Control, Alt or Meta is this window's: the map uses
    // it or drops it. Control keys keep their meaning everywhere in the
    // program; Alt with a menu's letter opens that menu of the pattern
    // window's bar (which shows for it in full screen), as a desktop's menu
    // bar does for the window in front.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool altWithKey = key->modifiers().testFlag(Qt::AltModifier) && !platform::isModifierKey(key->key());
        if (altWithKey && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            m_altAlone = false;
            if (appGlobals::winMain)
                appGlobals::winMain->menuBarReveal()->keyComing(*key);
            return QWidget::event(event);
        }
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void cWindJVCprojectorControl::keyPressEvent(QKeyEvent *event)
{
    // Whatever happens, a key typed here goes nowhere else and never beeps
    // for being unused.
    event->accept();
    // F10 opens the pattern window's menus, from a field too (and so does a
    // tapped Alt: altTapEvent).
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier && !platform::menuIsOpen()) {
        if (appGlobals::winMain)
            appGlobals::winMain->menuBarReveal()->openFirstMenu();
        return;
    }
    const auto key = platform::keyFromEvent(*event);
    // A text field, the log and the list's cell editor pass some keys on
    // (Return, Escape, Up): those belong to the typing, not to the map, and
    // run nothing. The focus stays where the user typed, so the next letters
    // land there too and never nudge a zone behind the user's back (nor does
    // an Escape pressed twice to be sure hide the projector's picture); the
    // keys go back to the map by Tab past the last field in sight, by a
    // click on the window's surface, by choosing a row of the list or by the
    // Controller item.
    if (QWidget *focus = QApplication::focusWidget(); focus && focus != this)
        return;
    // An open menu owns the keys.
    if (!key || platform::menuIsOpen())
        return;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        // Control, Alt and Meta keys are no zone keys (Alt keys belong to the
        // menus); only the quit combination means what it means everywhere
        // in the program.
        if (keyIs(*key, 'q') && event->modifiers() == Qt::ControlModifier) {
            if (appGlobals::cApplicationLink *app = appGlobals::application())
                app->quitApplication();
        }
        return;
    }
    Event_KeyDown(*key);
}

void cWindJVCprojectorControl::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

void cWindJVCprojectorControl::altTapEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Seen once, at the widget the key is typed into (a field, the log,
        // the list's cell editor or the window itself), whether or not that
        // widget uses it.
        QWidget *into = focusWidget() ? focusWidget() : this;
        if (watched != into)
            return;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress) {
            // Alt with Shift, Control or Meta held is a combination, no tap.
            m_altAlone = key->key() == Qt::Key_Alt
                && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier));
            return;
        }
        if (key->key() != Qt::Key_Alt)
            return;
        const bool tapped = m_altAlone;
        m_altAlone = false;
        cWindMain *pattern = appGlobals::winMain;
        if (!pattern)
            return;
        // A bar that Alt with a key showed in full screen goes again unless
        // it took the keys.
        pattern->menuBarReveal()->altReleased();
        if (tapped && !platform::menuIsOpen())
            pattern->menuBarReveal()->openFirstMenu();
        return;
    }
    // Alt held for something else than a tap: a click or a drag with it
    // (the window manager moving the window by Alt and a drag takes the
    // pointer itself: whenInputGrabbedAway), the keys going elsewhere
    // meanwhile, the program put in the background.
    case QEvent::MouseButtonPress:
    case QEvent::ApplicationStateChange:
        m_altAlone = false;
        return;
    case QEvent::WindowDeactivate:
    case QEvent::Move:
        if (watched == this)
            m_altAlone = false;
        return;
    default:
        return;
    }
}

QList<QWidget *> cWindJVCprojectorControl::focusOrder() const
{
    return {tShow,       textFieldJVCprojectorIP, textFieldJVCprojectorPassword, textFieldFilePrefix,
            projectorList, textFieldJVCprojectorName};
}

QList<QWidget *> cWindJVCprojectorControl::fieldsInSight() const
{
    // Each monitor in the toolkit's own units, and the one that holds this
    // window: its contents reach the device through that monitor.
    QList<projectorwindow::ScaledMonitor> monitors;
    for (const QScreen *s : QGuiApplication::screens())
        monitors << projectorwindow::ScaledMonitor{s->geometry(), s->devicePixelRatio()};
    const QScreen *own = screen();
    const projectorwindow::ScaledMonitor holder{own ? own->geometry() : QRect(), own ? own->devicePixelRatio() : 1.0};
    QList<QWidget *> fields;
    for (QWidget *field : focusOrder()) {
        if (!field->isVisibleTo(this) || !field->isEnabled())
            continue;
        const QRect inWindow(field->mapTo(this, QPoint(0, 0)), field->size());
        if (!rect().contains(inWindow))
            continue;
        // A window wider than its screen runs off it: the part beyond is out
        // of sight too.
        // (From the window's own place: mapToGlobal goes through the device
        // and back, and where the window's left lies on another monitor than
        // the one holding it, it answers in that other monitor's units.)
        if (own && !projectorwindow::wholeOnMonitors(inWindow.translated(geometry().topLeft()), holder, monitors))
            continue;
        fields << field;
    }
    return fields;
}

bool cWindJVCprojectorControl::focusNextPrevChild(bool next)
{
    const QList<QWidget *> fields = fieldsInSight();
    const QWidget *now = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (now == fields.at(i) || fields.at(i)->isAncestorOf(now))
            at = i;
    QWidget *to = this;
    if (at < 0) {
        if (!fields.isEmpty())
            to = next ? fields.first() : fields.last();
    } else if (const qsizetype j = at + (next ? 1 : -1); j >= 0 && j < fields.size()) {
        to = fields.at(j);
    }
    if (to == this && projectorList->cellEditor())
        projectorList->endCellEditing();
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Handled in every case: a Tab is never typed into a field.
    return true;
}

void cWindJVCprojectorControl::leaveField()
{
    if (projectorList->cellEditor())
        projectorList->endCellEditing();
    setFocus(Qt::OtherFocusReason);
}
