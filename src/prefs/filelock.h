#pragma once

#include <QString>

class QLockFile;

// The lock that keeps two programs from saving one settings file at once: a
// QLockFile ("<file>.lock") whose text names its owner (process id, program,
// host) and whose open file carries the owner's flock for as long as it is
// held.
namespace prefs {

// How an attempt to take the lock ended. A lock path that no save can
// ever take (a folder, a link, a pipe, a file that cannot be read, an
// abandoned lock that cannot be removed) is told apart from a lock that a
// running program holds: the first never clears by waiting.
struct FileLockAttempt
{
    enum class Outcome { Taken, Held, NotMade, CannotBeHad };
    Outcome outcome = Outcome::NotMade;
    // For CannotBeHad: what is wrong with the lock path and what the user
    // can do, as the rest of a sentence whose subject is the lock file
    // ("is a folder, ...; remove it and save again").
    QString whyNot;
};

// Takes the lock, waiting at most timeoutMs (0: one attempt). A lock file
// that names no live owner is taken over at once (see
// removeAbandonedLockFile); one held by a live program is waited for and
// then given up. Leftover helper files of abandoned locks go too. A lock
// path that no save can ever take is given up at once, and it is never
// opened in a way that could block (a named pipe).
FileLockAttempt takeFileLock(QLockFile &lock, const QString &lockPath, int timeoutMs);

// What removeAbandonedLockFile did.
enum class Removal {
    Removed,    // the file was abandoned and is gone (or was not there)
    Left,       // someone may hold it, or it is no lock file: left alone
    Unreadable, // it cannot be read, so whether anybody holds it is unknown
    Unremovable // abandoned, but removing it failed
};
struct RemovalResult
{
    Removal removal = Removal::Left;
    int error = 0; // errno of the failed open or unlink
};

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
// QLockFile's own rules.
RemovalResult removeAbandonedLockFile(const QString &lockPath);

// The same rule for the helper files QLockFile makes while it removes a
// stale lock ("<lock>.rmlock"), which a program killed at that moment
// leaves behind.
void removeAbandonedLockHelpers(const QString &lockPath);

} // namespace prefs
