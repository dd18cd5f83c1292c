#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of a zone file (".jvczn"): the red block as 256 upper-case hex
// pairs separated by single blanks, one carriage return, the blue block the
// same way; 1535 ASCII characters, no line end after the blue field.
namespace vornJVCcomms {

inline constexpr qsizetype kZoneFileMaxBytes = 64 * 1024;

// The zone-file text of the current records (made, all zero, when absent).
// Changes nothing.
QByteArray zoneDataPackageRetrieve();

struct cZoneFileResult
{
    bool redTaken = false;
    bool blueTaken = false;
};

// Reads a zone-file text. Each field (the text before the first carriage
// return, and the text between the first and the second) must be exactly 256
// two-digit hex pairs separated by single blanks; white space around a field
// is trimmed, so a file with CR LF between its fields or a line end at its end
// reads too. A field that is not valid leaves its block as it was and the log
// says why; a text over 64 KiB is refused whole. Whatever was taken, both
// records are then not safe to send and the window is told once.
cZoneFileResult zoneDataPackageStore(QByteArrayView s);

// Checks one field: true and the 256 bytes when valid, otherwise false and
// the reason in why.
bool parseZoneField(QByteArrayView field, QByteArray &block, QString &why);

} // namespace vornJVCcomms
