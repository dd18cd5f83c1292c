/*
 * Moves the application's settings between the preferences store and the projector control window.
 * Loading asks prefs to read the file, then fills the window's text fields, check boxes and
 * projector list. It copies the address, password and SHA choice into vornJVCcomms and may switch
 * the main window to full screen. Saving collects the same values from the widgets, commits any
 * open cell edit, and hands the list to the store through cSearcherPrefListBox. Each save returns
 * either an empty string or the reason nothing was written. cSearcherPrefListBox only forwards
 * each call to the list box it refers to, which it does not own.
 */
#include "app/settings.h"

#include "app/app.h"
#include "globals/appglobals.h"
#include "globals/lifecycle.h"
#include "controls/csearcherlistbox.h"
#include "patternwindow/cwindmain.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "prefs/appsettings.h"
#include "prefs/xmlprefhandler.h"
#include "projector/link/linkstate.h"
#include "projector/window/cwindjvcprojectorcontrol.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace {

cWindJVCprojectorControl &projectorWindow()
{
    return *platform::requireObject(appGlobals::winJVCprojectorControl, "winJVCprojectorControl");
}

cXML_Pref_Handler &store() { return *platform::requireObject(appGlobals::prefs, "prefs"); }

QString shortVersion()
{
    // When App::instance() is null, the Qt application version is used instead.
    return App::instance() ? App::instance()->ShortVersion : QCoreApplication::applicationVersion();
}

prefs::cAppSettings settingsFromWindows(cWindJVCprojectorControl &w)
{
    prefs::cAppSettings v;
    v.projectorName = w.textFieldJVCprojectorName->text();
    v.projectorIP = w.textFieldJVCprojectorIP->text();
    v.projectorPassword = w.textFieldJVCprojectorPassword->text();
    v.filePrefix = w.textFieldFilePrefix->text();
    v.verbose = w.CheckBoxVerbose->isChecked();
    v.useSHA = w.CheckBoxSHA->isChecked();
    // Without a main window this is false, so the file then records windowed mode.
    v.fullscreen = appGlobals::winMain && appGlobals::winMain->FullScreen();
    return v;
}

// The save itself; answers why nothing was written, or the empty text.
QString saveNow()
{
    const QString path = prefs::settingsFilePath();
    cWindJVCprojectorControl &w = projectorWindow();
    // What the user is typing into a cell is saved too.
    w.projectorList->endCellEditing();
    // The wrapper only refers to the list and lives for this one call.
    cSearcherPrefListBox list(*w.projectorList);
    // An empty result means the file now holds the settings; any other text is the reason it was
    // left unchanged.
    const QString why = prefs::saveSettingsFile(store(), path, settingsFromWindows(w), list, shortVersion());
    if (!why.isEmpty())
        w.logText(QStringLiteral("Settings not saved: %1. The settings file \"%2\" was left as it was.").arg(why, path), true);
    else if (!store().lastUnreadableCopy().isEmpty())
        w.logText(QStringLiteral("Settings saved anew: the old settings file could not be used (%1); "
                                 "it was kept as \"%2\".")
                      .arg(store().lastReadProblem(), store().lastUnreadableCopy()),
                  true);
    return why;
}

} // namespace

namespace appGlobals {

void settingsLoadandApplySettings()
{
    settingsLoadandApplyFile(prefs::settingsFilePath());
    // Reached whether or not anything was applied, because settingsLoadandApplyFile returns
    // normally in both cases.
    lifecycle::step(QStringLiteral("settings applied"));
}

void settingsLoadandApplyFile(const QString &path)
{
    cWindJVCprojectorControl &w = projectorWindow();
    const prefs::cSettingsLoad load = prefs::loadSettingsFile(store(), path);
    // When apply is false but problem is empty, nothing is applied and nothing is logged.
    if (!load.apply) {
        if (!load.problem.isEmpty())
            w.logText(QStringLiteral("Settings not loaded: the settings file \"%1\" could not be used (%2); nothing was applied.")
                          .arg(path, load.problem),
                      true);
        return;
    }
    const prefs::cAppSettings &v = load.values;
    w.textFieldJVCprojectorName->setText(v.projectorName);
    // The title is refreshed right after the name is set, in its folded or active form according
    // to the window's current state.
    w.setWindowTitle(w.isFolded() ? w.foldedTitle() : w.activeTitle());
    w.textFieldJVCprojectorIP->setText(v.projectorIP);
    w.textFieldJVCprojectorPassword->setText(v.projectorPassword);
    w.textFieldFilePrefix->setText(v.filePrefix);
    w.CheckBoxVerbose->setChecked(v.verbose);
    w.CheckBoxSHA->setChecked(v.useSHA);
    // Here prefs is appGlobals::prefs, the same store that store() returns.
    settingsLoadSearcherListbox(w.projectorList, QStringLiteral("projectorList"), prefs);
    // The link reads the widgets back and trims them, so " host " becomes "host" while the field
    // keeps the untrimmed text.
    vornJVCcomms::projectorAddress = w.textFieldJVCprojectorIP->text().trimmed();
    vornJVCcomms::projectorPassword = w.textFieldJVCprojectorPassword->text().trimmed();
    vornJVCcomms::projectorUseSHA256 = w.CheckBoxSHA->isChecked();
    // Full screen is only ever switched on here, never off.
    if (v.fullscreen && winMain)
        winMain->setFullScreenState(true);
}

void settingsLoadSearcherListbox(cSearcherListbox *list, const QString &key, cXML_Pref_Handler *store)
{
    if (!list || key.isEmpty() || !store)
        return;
    const QString stored = store->Retrieve(key).toString();
    // setInitialValue rebuilds every row, so rows present before the load are discarded.
    list->setInitialValue(prefs::restoredListText(list->InitialValue(), stored));
    for (int row = 0; row < list->rowCount(); ++row) {
        for (int column = 0; column < list->columnCount(); ++column) {
            // A cell holding a check-box marker becomes an empty check-box cell carrying the
            // marker's value. Every other cell is reset to TypeDefault, which turns a former
            // check-box cell back into plain text.
            if (const std::optional<bool> mark = prefs::checkBoxMarker(list->Cell(row, column))) {
                list->setCell(row, column, QString());
                list->setCellType(row, column, cSearcherListbox::TypeCheckbox);
                list->setCellCheck(row, column, *mark);
            } else {
                list->setCellType(row, column, cSearcherListbox::TypeDefault);
            }
        }
    }
}

// The name passed here is ignored; saveNow writes to prefs::settingsFilePath().
bool settingsSave() { return settingsSaveToFilename(prefs::kSettingsFileName); }

bool settingsSaveToFilename(const QString &) { return saveNow().isEmpty(); }

bool settingsSaveAskedByUser(QWidget *parent)
{
    // saveNow has already logged any failure; this path adds the warning dialog.
    const QString why = saveNow();
    if (why.isEmpty())
        return true;
    platform::showWarning(parent, QStringLiteral("Settings Not Saved"),
                          QStringLiteral("The settings were not saved: %1.\n\nThe settings file was left as it was.").arg(why));
    return false;
}

} // namespace appGlobals

// ---- the list as the store sees it ---------------------------------------------------

int cSearcherPrefListBox::rowCount() const { return m_list.rowCount(); }
int cSearcherPrefListBox::columnCount() const { return m_list.columnCount(); }
bool cSearcherPrefListBox::hasHeading() const { return m_list.HasHeading(); }
QString cSearcherPrefListBox::heading(int column) const { return m_list.Heading(column); }
QString cSearcherPrefListBox::cellText(int row, int column) const { return m_list.Cell(row, column); }
bool cSearcherPrefListBox::isCheckBoxCell(int row, int column) const
{
    return m_list.CellType(row, column) == cSearcherListbox::TypeCheckbox;
}
bool cSearcherPrefListBox::cellChecked(int row, int column) const { return m_list.CellCheck(row, column); }
// RemoveRow ignores rows outside the list.
void cSearcherPrefListBox::removeRow(int row) { m_list.RemoveRow(row); }
