#pragma once

#include "prefs/criticalsection.h"
#include "prefs/xmltree.h"

#include <QString>
#include <QVariant>
#include <memory>

class QLockFile;
class cPrefListBox;

// The preferences store: named values in an XML document that mirrors one
// file. The document element is "root"; each child of it is a segment, and
// each child of a segment is one value (an element named after its key,
// with its kind in the attribute "type"). Nothing is ever shown to the user.
//
// Typical use (read-modify-write under the file's lock):
//     cPrefFileLock lock(store, path);
//     if (store.usePreferenceFile(path) && store.useSegment_Create_if_needed("settings")) {
//         store.Store("CheckBoxSHA", true);
//         store.writePreferenceFile();
//     }
class cXML_Pref_Handler
{
public:
    static inline const QString kRootName = QStringLiteral("root");
    // How long a save waits for another program's save of the same file.
    // Saves run on the user-interface thread, so the wait stays short; a
    // lock that names no live owner is taken over without waiting.
    static constexpr int kFileLockTimeoutMs = 200;

    cXML_Pref_Handler();
    ~cXML_Pref_Handler();
    cXML_Pref_Handler(const cXML_Pref_Handler &) = delete;
    cXML_Pref_Handler &operator=(const cXML_Pref_Handler &) = delete;

    // Reads the file into a new document, discarding the one in memory. A
    // missing, empty, non-XML, oversized (over 1 MiB), DOCTYPE-carrying or
    // malformed file gives a fresh document with an empty "root" and true
    // (a non-empty one is copied aside as "<file>.unreadable" before the
    // next write replaces it). A well-formed document whose element is not
    // "root", or a file that cannot be read, gives false; the store then
    // writes nothing. The empty path answers false and changes nothing.
    bool usePreferenceFile(const QString &filePath);
    // The same for a file of that name in the user's Preferences folder
    // (created if missing); on failure the store is emptied.
    bool usePreferenceFile_InSpecialSystemPreferenceFolder(const QString &fileName);
    // The user's Preferences folder (Qt's configuration location).
    static QString preferencesFolder();

    // Makes the first segment of that name current; false (and the current
    // segment unchanged) when there is none.
    bool useSegment(const QString &name);
    // The same, appending an empty segment first when there is none. False
    // for a name that is not a valid XML element name.
    bool useSegment_Create_if_needed(const QString &name);
    // Removes the first segment of that name. A removed current segment stays
    // current (values stored into it go nowhere) until another is selected.
    void deleteSegment(const QString &name);

    // Writes the whole document to the file in use: to a new temporary file
    // (0600, checked, fsync'ed), then exchanged atomically with the file,
    // under the file's lock. Any failure leaves the old file byte for byte
    // and is dropped; the answer says whether the new file is in place.
    // Nothing is written when the last read answered false.
    bool writePreferenceFile();

    // Typed values in the current segment. Store takes no value (an invalid
    // or null QVariant), bool, any integer, double (float), QString,
    // QByteArray, QColor and QImage; other kinds write nothing. An empty
    // key, no current segment or a key that is no valid element name once
    // blanks become "_" does nothing.
    void Store(const QString &key, const QVariant &value);
    // Stores a list box's text ("listbox"), first removing from the control
    // itself every row whose first cell is blank.
    void Store(const QString &key, cPrefListBox &list);
    // The value under the key, and whether it was found. Answers: QString
    // ("string", "listbox"), QByteArray ("binary_string"), bool, QColor,
    // double ("double"), qint64 ("integer", and a "double" without text),
    // QImage ("picture"), or an invalid QVariant (no value). Without a
    // current segment it answers no value and leaves `found` as it was.
    QVariant Retrieve(const QString &key, bool &found) const;
    QVariant Retrieve(const QString &key) const;

    // Forwards to the store's time-limited lock (limit 120 s).
    void enterPreferenceFileCriticalsection();
    void leavePreferenceFileCriticalsection();
    cCriticalSectionTimeLimited &criticalSection() { return m_criticalsectionPref; }

    // The file's lock between processes ("<file>.lock"), re-entrant within
    // the store. writePreferenceFile takes it itself when not held; a caller
    // holds it around a whole read-modify-write (see cPrefFileLock). A lock
    // file left by a program that died is taken over at once; a live
    // holder makes this wait at most timeoutMs and answer false; a lock
    // path that no save can ever take answers false at once.
    bool lockPreferenceFile(const QString &filePath, int timeoutMs = kFileLockTimeoutMs);
    void unlockPreferenceFile();
    // Why the last lockPreferenceFile answered false: another program holds
    // the lock, the lock file could not be made at all (a folder that is
    // missing, not writable or full), or what stands at the lock path can
    // never be taken (a folder, a link, a named pipe, a file that cannot be
    // read, an abandoned lock that cannot be removed: then it names the lock
    // file and what to do, and nothing waited); empty after success.
    QString lastLockProblem() const { return m_lastLockProblem; }

    // Why the last usePreferenceFile could not use the file it found (it
    // answered false, or started a fresh document because the file was
    // empty, damaged or too large); empty when the file was used or missing.
    QString lastReadProblem() const { return m_lastReadProblem; }
    // Why the last writePreferenceFile wrote nothing; empty after success.
    QString lastWriteProblem() const { return m_lastWriteProblem; }
    // The copy the last writePreferenceFile kept of a file it could not use
    // before replacing it; empty when it kept none.
    QString lastUnreadableCopy() const { return m_lastUnreadableCopy; }

    // The document element, or nullptr when there is none.
    prefs::XmlNode *root() const { return m_root; }
    prefs::XmlNode *currentSegment() const { return m_segmentNode; }
    const prefs::XmlDocument *document() const { return m_xmlDoc.get(); }
    QString preferenceFilePath() const { return m_preferencesFile; }

private:
    prefs::XmlNode *elementForValue(const QString &key);
    void clearDocument();

    cCriticalSectionTimeLimited m_criticalsectionPref{120};
    QString m_preferencesFile;
    prefs::XmlNode *m_root = nullptr;
    prefs::XmlNode *m_segmentNode = nullptr;
    std::unique_ptr<prefs::XmlDocument> m_xmlDoc;
    // A deleted segment that is still current lives on here.
    std::unique_ptr<prefs::XmlNode> m_detachedSegment;
    // The file held a text that could not be used: keep a copy before it is
    // replaced.
    bool m_keepUnreadableCopy = false;
    QString m_lastReadProblem;
    QString m_lastWriteProblem;
    QString m_lastUnreadableCopy;
    QString m_lastLockProblem;

    std::unique_ptr<QLockFile> m_fileLock;
    QString m_fileLockTarget;
    int m_fileLockDepth = 0;
};

// Holds the preferences file's lock for as long as it lives.
class cPrefFileLock
{
public:
    cPrefFileLock(cXML_Pref_Handler &store, const QString &filePath,
                  int timeoutMs = cXML_Pref_Handler::kFileLockTimeoutMs)
        : m_store(store), m_locked(store.lockPreferenceFile(filePath, timeoutMs))
    {
    }
    ~cPrefFileLock()
    {
        if (m_locked)
            m_store.unlockPreferenceFile();
    }
    cPrefFileLock(const cPrefFileLock &) = delete;
    cPrefFileLock &operator=(const cPrefFileLock &) = delete;
    bool isLocked() const { return m_locked; }

private:
    cXML_Pref_Handler &m_store;
    bool m_locked;
};

namespace prefs::testing {
// Puts the Preferences folder elsewhere (the empty text restores Qt's
// configuration location), so that test programs never share one.
void setPreferencesFolder(const QString &folder);
} // namespace prefs::testing
