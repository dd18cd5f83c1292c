/*
 * Reads and writes the settings file through a cXML_Pref_Handler store, with the same keys of the
 * "settings" segment on both sides. loadSettingsFile and saveSettingsFile both work on the path
 * settingsFilePath gives. The save takes the file lock and rereads the file before it changes
 * anything, so each save starts from what is on disk. restoredListText and checkBoxMarker work on
 * text alone and touch no file.
 */
#include "prefs/appsettings.h"

#include "platform/exceptions.h"
#include "prefs/preflistbox.h"
#include "prefs/prefvalues.h"
#include "prefs/xmlprefhandler.h"

#include <QDir>
#include <QFileInfo>

namespace prefs {

namespace {

const QString kHeader = QStringLiteral("header");
const QString kSettings = QStringLiteral("settings");

} // namespace

QString settingsFilePath()
{
    const QString folder = cXML_Pref_Handler::preferencesFolder();
    if (folder.isEmpty())
        throw platform::NilObjectException(QStringLiteral("Preferences folder"));
    // A folder that cannot be made shows when the file is read or written.
    QDir().mkpath(folder);
    return folder + u'/' + kSettingsFileName;
}

cSettingsLoad loadSettingsFile(cXML_Pref_Handler &store, const QString &path)
{
    cSettingsLoad load;
    const bool read = store.usePreferenceFile(path);
    // A read can answer true and still leave a problem behind. Either way the store's own text is
    // used, and the fixed text only when the store gives none.
    if (!read || !store.lastReadProblem().isEmpty()) {
        load.problem = store.lastReadProblem();
        if (load.problem.isEmpty())
            load.problem = QStringLiteral("it could not be read");
        return load;
    }
    // A missing "header" is silent only when no file exists at path, which is a first start. An
    // existing file without it is named as the problem.
    const bool exists = QFileInfo::exists(path);
    if (!store.useSegment(kHeader)) {
        if (exists)
            load.problem = QStringLiteral("it has no \"header\" segment");
        return load;
    }
    if (!store.useSegment(kSettings)) {
        load.problem = QStringLiteral("it has no \"settings\" segment");
        return load;
    }
    cAppSettings &v = load.values;
    v.projectorName = store.Retrieve(QStringLiteral("textFieldJVCprojectorName")).toString();
    v.projectorIP = store.Retrieve(QStringLiteral("textFieldJVCprojectorIP")).toString();
    v.projectorPassword = store.Retrieve(QStringLiteral("textFieldJVCprojectorPassword")).toString();
    v.filePrefix = store.Retrieve(QStringLiteral("textFieldFilePrefix")).toString();
    v.verbose = store.Retrieve(QStringLiteral("CheckBoxVerbose")).toBool();
    v.useSHA = store.Retrieve(QStringLiteral("CheckBoxSHA")).toBool();
    v.projectorList = store.Retrieve(QStringLiteral("projectorList")).toString();
    bool found = false;
    const QVariant fullscreen = store.Retrieve(QStringLiteral("fullscreenMode"), found);
    // Retrieve's found flag tells a missing key from a stored false. Either way the result is
    // false unless the key is present and reads true.
    v.fullscreen = found && fullscreen.toBool();
    load.apply = true;
    return load;
}

QString saveSettingsFile(cXML_Pref_Handler &store, const QString &path, const cAppSettings &values,
                         cPrefListBox &list, const QString &version)
{
    cPrefFileLock lock(store, path);
    // Nothing is read or written unless the lock was taken, and the lock's own text then tells
    // why.
    if (!lock.isLocked())
        return store.lastLockProblem();
    if (!store.usePreferenceFile(path)) {
        const QString why = store.lastReadProblem();
        return QStringLiteral("the settings file could not be used: %1").arg(why.isEmpty() ? QStringLiteral("it could not be read") : why);
    }
    // The version is stored only when "header" exists or could be made. A failure here does not
    // stop the save.
    if (store.useSegment_Create_if_needed(kHeader))
        store.Store(QStringLiteral("preference_version"), version);
    // Deleting before remaking drops any stored key that is not among the eight written below.
    store.deleteSegment(kSettings);
    if (!store.useSegment_Create_if_needed(kSettings))
        return QStringLiteral("the \"settings\" segment could not be made");
    store.Store(QStringLiteral("textFieldJVCprojectorName"), values.projectorName);
    store.Store(QStringLiteral("textFieldJVCprojectorIP"), values.projectorIP);
    store.Store(QStringLiteral("textFieldJVCprojectorPassword"), values.projectorPassword);
    store.Store(QStringLiteral("textFieldFilePrefix"), values.filePrefix);
    store.Store(QStringLiteral("CheckBoxVerbose"), values.verbose);
    store.Store(QStringLiteral("CheckBoxSHA"), values.useSHA);
    store.Store(QStringLiteral("projectorList"), list);
    store.Store(QStringLiteral("fullscreenMode"), values.fullscreen);
    // Only the empty return means the file now holds the new settings.
    if (!store.writePreferenceFile())
        return store.lastWriteProblem();
    return QString();
}

QString restoredListText(const QString &layoutText, const QString &storedText)
{
    // Example: layout "Name\nIP" becomes "Name\rIP", so the heading is "Name\r". Stored
    // "Old\rA\rB" gives the rows "A\rB", and the result is "Name\rA\rB". A layout with no line
    // break is used whole, with no carriage return added.
    QString layout = layoutText;
    layout.replace(u'\n', u'\r');
    const qsizetype headingEnd = layout.indexOf(u'\r');
    const QString heading = headingEnd < 0 ? layout : layout.left(headingEnd + 1);
    const qsizetype firstCR = storedText.indexOf(u'\r');
    const QString rows = firstCR < 0 ? storedText : storedText.mid(firstCR + 1);
    return heading + rows;
}

std::optional<bool> checkBoxMarker(const QString &cellText)
{
    // Both markers compare ignoring letter case, so "TRUE" and "true" give the same mark.
    if (cellText.compare(QStringView(kCheckBoxTrue), Qt::CaseInsensitive) == 0)
        return true;
    if (cellText.compare(QStringView(kCheckBoxFalse), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

} // namespace prefs
