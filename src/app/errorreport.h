#pragma once

// The report of a failure that no handler caught: one text file per failure
// in the folder "Tessivar Error Report" on the user's Desktop. Writing it
// never shows a message; trouble while writing the file is swallowed.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace appGlobals {

// The failure's name for the report: the first row of the table of failure
// kinds that e belongs to, or "Unknown exception".
QString nameOfError(const std::exception &e);
// True for an empty path, a path that does not exist or one that is not a folder.
bool isDirectoryBad(const QString &path);
// True only for an existing folder.
bool isDirectoryGood(const QString &path);
// s made safe as a file name: "/", "\", "?", "%", "*", "|", '"', "<", ">"
// become blanks, ":" becomes ".", and the ends are trimmed.
QString legalizeFilename(const QString &s);
// A file newly created (replacing one of that name) for writing, retried for
// up to the report deadline; raises RuntimeException -1 "Could not create
// binary stream." when no attempt succeeded.
std::unique_ptr<QFile> createBinarystreamMoreReliably(const QString &path);

} // namespace appGlobals

namespace errorreport {

inline constexpr const char *kProductName = "Tessivar";

// What the report depends on from its surroundings. Tests replace parts.
struct Environment
{
    std::function<QString()> desktopFolder; // default: the user's Desktop
    std::function<QDateTime()> now;         // default: the current local time
    qint64 retryDeadlineMs = 10000;         // how long a report file is retried
    int retryPauseMs = 20;                  // pause between two attempts
};
Environment &environment();
void resetEnvironment();

// The report folder: "<Desktop>/Tessivar Error Report".
QString reportFolder();
// The report text for a failure (without the final lone CR).
QByteArray reportText(const QString &shortVersion, const QString &errorName, const QStringList &stack);

// Writes the report for a failure (its name and stack) and returns true:
// the failure counts as handled. Raises only when the text or the folder
// cannot be prepared.
bool write(const QString &shortVersion, const QString &errorName, const QStringList &stack);

} // namespace errorreport
