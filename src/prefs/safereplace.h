#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Replacing a file without ever leaving a half-written one in its place.
namespace appGlobals {

// "temp_temp_temp_" and the trimmed name ("no_name_supplied" when blank).
// Files the store writes get this name followed by "." and six random
// letters or digits, so that two saves never share a temporary file.
QString TemporaryFileName(const QString &name);

// Puts the temporary file's contents in the target's place. With an existing
// target the two files' contents are exchanged atomically (the old contents
// end up under the temporary path and are deleted); without one the
// temporary file is renamed to `name` in its own folder. The folder is
// synced afterwards. Answers true when everything, the deletion of the old
// contents included, succeeded. A target that is not a regular file (a
// folder, a link) is never touched.
bool safelyReplaceTargetFileWithTempFile(const QString &targetPath, const QString &temporaryPath,
                                         const QString &name);

} // namespace appGlobals

namespace prefs {

// Deletes a regular file; never raises. A file that cannot be deleted is
// moved to the Trash only when mayTrash is set; settings files never are.
// Answers 0 when no file is left at the path, else the errno of the failure.
int deleteOrTrashFile(const QString &path, bool mayTrash = false);
// Moves a file to the Trash; 0 on success, else non-zero.
int moveToTrash(const QString &path);

// Writes `contents` to a new file beside the target, named after
// TemporaryFileName, owner-only (0600). Every write is checked, the file is
// flushed to the disk before it is closed. Answers the file's path, or the
// empty text (and leaves no file) when anything failed.
QString writeTemporaryFileBeside(const QString &targetPath, const QByteArray &contents);

// Copies a file to a new owner-only file `<path>.unreadable` (or
// ".unreadable-2" and so on when that exists). Answers the copy's path, or
// the empty text when it failed.
QString keepUnreadableCopy(const QString &path);

// Deletes the temporary files that earlier saves of this target left behind
// (a save that died between its steps). Only call while holding the file's
// lock.
void removeLeftoverTemporaryFiles(const QString &targetPath);

// Seams that let tests stop a save between its steps.
namespace testing {
enum class SaveStep {
    TemporaryWritten, // the new contents are on disk under the temporary name
    Exchanged,        // the target holds them; the old contents are under the temporary name
    LockTaken,        // the file's lock is held, nothing is written yet
};
// Called at each step; it may throw to make the save fail there, or end the
// process to leave the files as a crash would.
using SaveStepHook = std::function<void(SaveStep)>;
void setSaveStepHook(SaveStepHook hook);
void notifySaveStep(SaveStep step);
} // namespace testing

} // namespace prefs
