#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Zone files as the projector control window saves and opens them: the
// suggested name, a save that never leaves a half-written file, and the
// checks an opened file passes before its text reaches the zone records.
namespace zonefileio {

// The local date and time as "yyyy-MM-dd HHmmss".
QString stamp(const QDateTime &localTime);
// "<prefix> <stamp>.jvczn" from the trimmed prefix, or "zones <stamp>.jvczn"
// when it is blank. Path separators, characters that file systems reserve
// and control characters in the prefix become "_", so the name never
// reaches into another folder.
QString suggestedName(const QString &prefix, const QDateTime &localTime);

// Writes the text as the whole file (nothing added), through a temporary
// file that replaces the old one only when everything was written. On
// failure the old file is left as it was, no partial file stays, and why
// says what went wrong.
bool writeZoneFile(const QString &path, const QByteArray &text, QString &why);

struct cZoneFileRead
{
    bool usable = false;   // at least one field is valid: give text to the zone records
    bool contentRead = false; // the file's bytes were read (perhaps none): usable or not, it is a zone-file text
    QByteArray text;       // the file's bytes as they are
    QString why;           // why nothing can be taken (usable false)
    QString redProblem;    // why the red field will not be taken; empty when it will
    QString blueProblem;   // the same for the blue field
};
// Reads and checks a zone file: a file that is missing, no regular file,
// over 64 KiB (checked before reading), unreadable, empty, or holds no
// valid field is not usable. An empty file and one with no valid field were
// read all the same (contentRead): their text changes no zone value.
cZoneFileRead readZoneFile(const QString &path);

namespace testing {
// Makes writeZoneFile fail after writing, before the new file replaces the
// old one, as a full disk would.
inline bool failBeforeCommit = false;
} // namespace testing

} // namespace zonefileio
