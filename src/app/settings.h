#pragma once

// The application's settings between the settings file and the windows:
// loaded once, last at start-up, into the projector control window's fields,
// check boxes and list, the projector link and the pattern window's full
// screen; saved from them on demand (the File menu, Save Prefs and the choice
// of a projector-list row). The file itself is prefs' (prefs/appsettings.h).
//
// A save that writes nothing leaves the file as it was and says why in the
// projector window's log; saves the user asked for also warn. A settings
// file that exists but cannot be used applies nothing and is named in the log.

#include "prefs/preflistbox.h"

#include <QString>

class QWidget;
class cSearcherListbox;
class cXML_Pref_Handler;

namespace appGlobals {

// Finds "Tessivar Settings.xml" in the Preferences folder and applies it.
// Raises a nil-object failure when there is no Preferences folder.
void settingsLoadandApplySettings();
// Applies the given settings file (see the header comment).
void settingsLoadandApplyFile(const QString &path);
// Restores a list from the text stored under key in the store's current
// segment: headings from the list's own layout text, rows from the store,
// check-box markers as check-box cells.
void settingsLoadSearcherListbox(cSearcherListbox *list, const QString &key, cXML_Pref_Handler *store);

// Saves the settings; a failure is logged. True when the file holds them.
bool settingsSave();
// The same; the name is not used (the file is always "Tessivar Settings.xml").
bool settingsSaveToFilename(const QString &fileName);
// A save the user asked for: a failure is logged and shown in a warning.
bool settingsSaveAskedByUser(QWidget *parent);

} // namespace appGlobals

// The projector list as the preferences store sees a list box.
class cSearcherPrefListBox : public cPrefListBox
{
public:
    explicit cSearcherPrefListBox(cSearcherListbox &list) : m_list(list) {}

    int rowCount() const override;
    int columnCount() const override;
    bool hasHeading() const override;
    QString heading(int column) const override;
    QString cellText(int row, int column) const override;
    bool isCheckBoxCell(int row, int column) const override;
    bool cellChecked(int row, int column) const override;
    void removeRow(int row) override;

private:
    cSearcherListbox &m_list;
};
