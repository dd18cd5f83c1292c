#pragma once

#include <QString>

class QLockFile;

// The lock that keeps two programs from saving one settings file at once: a
// QLockFile ("<file>.lock") whose text names its owner (process id, program,
// host) and whose open file carries the owner's flock for as long as it is
// held.
namespace prefs {

// Takes the lock, waiting at most timeoutMs (0: one attempt). A lock file
// that names no live owner is taken over at once (see
// removeAbandonedLockFile); one held by a live program is waited for and
// then given up. Leftover helper files of abandoned locks go too.
bool takeFileLock(QLockFile &lock, const QString &lockPath, int timeoutMs);

// Removes the lock file when nobody can be holding it: nobody has it open
// under flock, and its text names a process of this host (and this boot)
// that no longer runs, or names a running process of this program that
// started after the file was last written (the writer ended and its number
// was reused), or is empty or unreadable as a lock, still is at a second
// look 20 ms later and no other process has it open (an owner may be just
// making it). A running process of this program that started before the
// file was written may be its owner letting go (QLockFile drops the flock
// before it removes the file): the lock counts as held. A lock file naming
// another host, or a live process of another program, is left to
// QLockFile's own rules. Answers whether the file was removed (or was not
// there).
bool removeAbandonedLockFile(const QString &lockPath);

// The same rule for the helper files QLockFile makes while it removes a
// stale lock ("<lock>.rmlock"), which a program killed at that moment
// leaves behind.
void removeAbandonedLockHelpers(const QString &lockPath);

} // namespace prefs
