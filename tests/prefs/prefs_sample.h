#pragma once

// A settings file in two whole versions ("A" and "B"), saved the way the
// application saves its settings, and a check that a file holds exactly one
// of them. Shared by the tests and the helper program they launch.

#include "prefs/preflistbox.h"
#include "prefs/prefvalues.h"
#include "prefs/xmlprefhandler.h"

#include <QString>

namespace sample {

constexpr int kRows = 50;

inline cPrefListTable projectorList(const QString &tag)
{
    cPrefListTable list;
    list.headings = {"Select", "Projector Name", "Password", "SHA", "IP", "ZoneFile Prefix"};
    for (int i = 0; i < kRows; ++i) {
        list.rows.append({cPrefListTable::text(i == 0 ? ">" : "."), cPrefListTable::text(QStringLiteral("Room %1 %2").arg(tag).arg(i)),
                          cPrefListTable::text(QStringLiteral("pw\u00e9%1").arg(tag)), cPrefListTable::check(tag == "A"),
                          cPrefListTable::text(QStringLiteral("10.0.0.%1").arg(i)), cPrefListTable::text(tag + "_zones")});
    }
    return list;
}

// One whole read-modify-write, under the file's lock.
inline bool save(cXML_Pref_Handler &store, const QString &path, const QString &tag,
                 int lockTimeoutMs = cXML_Pref_Handler::kFileLockTimeoutMs)
{
    cPrefFileLock lock(store, path, lockTimeoutMs);
    if (!lock.isLocked() || !store.usePreferenceFile(path))
        return false;
    if (store.useSegment_Create_if_needed("header"))
        store.Store("preference_version", QStringLiteral("2024.10"));
    store.deleteSegment("settings");
    if (!store.useSegment_Create_if_needed("settings"))
        return false;
    store.Store("textFieldJVCprojectorName", QStringLiteral("Projector ") + tag);
    store.Store("textFieldJVCprojectorPassword", QStringLiteral(" secret \u00e9 ") + tag);
    store.Store("CheckBoxSHA", tag == "A");
    cPrefListTable list = projectorList(tag);
    store.Store("projectorList", list);
    return store.writePreferenceFile();
}

// The tag of the version the file holds, or the empty text when it is not
// exactly one whole version.
inline QString versionOf(const QString &path)
{
    cXML_Pref_Handler store;
    if (!store.usePreferenceFile(path) || !store.useSegment("header") || !store.useSegment("settings"))
        return QString();
    const QString name = store.Retrieve("textFieldJVCprojectorName").toString();
    if (!name.startsWith("Projector "))
        return QString();
    const QString tag = name.mid(10);
    cPrefListTable expected = projectorList(tag);
    bool found = false;
    const bool ok = store.Retrieve("textFieldJVCprojectorPassword", found).toString() == QStringLiteral(" secret \u00e9 ") + tag
        && found && store.Retrieve("CheckBoxSHA").toBool() == (tag == "A")
        && store.Retrieve("projectorList").toString() == prefs::listBoxText(expected);
    return ok ? tag : QString();
}

} // namespace sample
