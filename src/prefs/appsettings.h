#pragma once

#include <QString>
#include <optional>

class cPrefListBox;
class cXML_Pref_Handler;

// The application's settings file, without any window: what is stored under
// which key, when loading stops, and the text a stored list comes back as.
// The projector control window's side (copying values into and out of its
// controls, messages) is appGlobals' (app/settings.h).
namespace prefs {

inline const QString kSettingsFileName = QStringLiteral("Tessivar Settings.xml");

// The values the settings hold, one per key of the "settings" segment.
struct cAppSettings
{
    QString projectorName;     // "textFieldJVCprojectorName"
    QString projectorIP;       // "textFieldJVCprojectorIP"
    QString projectorPassword; // "textFieldJVCprojectorPassword", in clear
    QString filePrefix;        // "textFieldFilePrefix"
    bool verbose = false;      // "CheckBoxVerbose"
    bool useSHA = false;       // "CheckBoxSHA"
    QString projectorList;     // "projectorList", the stored list text
    bool fullscreen = false;   // "fullscreenMode", applied only when found and true
};

// The settings file's path: "Tessivar Settings.xml" directly in the user's
// Preferences folder, which is made when missing. Raises a nil-object
// failure when the system has no Preferences folder at all.
QString settingsFilePath();

struct cSettingsLoad
{
    bool apply = false;  // values holds what the file says; else apply nothing
    QString problem;     // why a file that exists was not applied; empty when silent
    cAppSettings values;
};
// Reads the file afresh into the store. Nothing is to be applied when the
// read answers false or the "header" or "settings" segment is missing; a
// missing file is no problem (first start), anything else that stops the
// load is named in problem.
cSettingsLoad loadSettingsFile(cXML_Pref_Handler &store, const QString &path);

// The whole read-modify-write of a save, under the file's lock: the file is
// read again, "preference_version" set in "header", "settings" deleted and
// made anew as the last segment with the eight keys in their order, and the
// document written. The list is stored from the control itself (which loses
// its rows whose first cell is blank). Answers why nothing was written, or
// the empty text when the file now holds the settings; a save that writes
// nothing leaves the file byte for byte.
QString saveSettingsFile(cXML_Pref_Handler &store, const QString &path, const cAppSettings &values,
                         cPrefListBox &list, const QString &version);

// The text a list box is given when its stored text is restored: the heading
// line of the layout's text (line feeds read as carriage returns) and the
// stored rows (after the stored text's first carriage return, or all of it
// when it has none).
QString restoredListText(const QString &layoutText, const QString &storedText);
// A cell text that stands for a check box: its mark (the markers compare
// ignoring letter case); nothing for any other text.
std::optional<bool> checkBoxMarker(const QString &cellText);

} // namespace prefs
