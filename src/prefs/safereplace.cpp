/*
 * Saves a file so that it is replaced whole or not at all. writeTemporaryFileBeside writes a new
 * owner-only file with a random name next to the target and flushes it to disk.
 * safelyReplaceTargetFileWithTempFile then puts it in place by atomic exchange or rename and
 * flushes the folder. Temporary names have the form "temp_temp_temp_<name>.<six letters or
 * digits>", and removeLeftoverTemporaryFiles deletes only names of exactly that form.
 * keepUnreadableCopy copies a file to a fresh "<path>.unreadable" name, and a test hook is told
 * when an exchange has happened.
 */
#include "prefs/safereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRandomLength = 6;

// A function-local static is built on first use; setSaveStepHook and notifySaveStep share it.
prefs::testing::SaveStepHook &saveStepHook()
{
    static prefs::testing::SaveStepHook hook;
    return hook;
}

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// lstat does not follow links, so a symbolic link never counts as a regular file here.
bool isRegularFile(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool pathExists(const QString &path)
{
    struct stat st;
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

// Flushes the folder's entries so that a rename made in it is on the disk; a folder that cannot be
// opened is skipped without error.
void syncFolder(const QString &folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Loops because write may store only part of the buffer. EINTR retries, and a write of zero bytes
// counts as failure so the loop cannot spin.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Closes after a full flush to the disk; false when any of it failed.
bool syncAndClose(int fd)
{
    // Both steps run even when fsync fails, so the descriptor is always closed.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return synced && closed;
}

// Creates a new owner-only file that did not exist before.
int createExclusive(const QString &path)
{
    // O_EXCL fails with EEXIST when the name is taken, and O_NOFOLLOW refuses a link. fchmod sets
    // 0600 again because the umask may have reduced the mode; if it fails, the new file is
    // removed.
    const int fd = ::open(nativePath(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && ::fchmod(fd, 0600) != 0) {
        ::close(fd);
        ::unlink(nativePath(path).constData());
        return -1;
    }
    return fd;
}

QString randomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < kRandomLength; ++i)
        s += QChar(letters[QRandomGenerator::system()->bounded(int(sizeof(letters) - 1))]);
    return s;
}

// Accepts only the shape randomSuffix makes, so cleanup leaves other files that share the prefix
// alone.
bool isRandomSuffix(QStringView s)
{
    if (s.size() != kRandomLength)
        return false;
    for (QChar c : s) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

} // namespace

namespace appGlobals {

QString TemporaryFileName(const QString &name)
{
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        trimmed = QStringLiteral("no_name_supplied");
    return QStringLiteral("temp_temp_temp_") + trimmed;
}

bool safelyReplaceTargetFileWithTempFile(const QString &targetPath, const QString &temporaryPath,
                                         const QString &name)
{
    if (targetPath.isEmpty() || temporaryPath.isEmpty())
        return false;
    // The temporary must be a plain file, not a link or anything else.
    if (!isRegularFile(temporaryPath))
        return false;
    const QString folder = QFileInfo(temporaryPath).absolutePath();

    if (pathExists(targetPath)) {
        if (!isRegularFile(targetPath))
            return false;
        // RENAME_EXCHANGE swaps the two names in one step, so the target path always holds either
        // the old file or the new one.
        const int rc = ::renameat2(AT_FDCWD, nativePath(targetPath).constData(), AT_FDCWD,
                                   nativePath(temporaryPath).constData(), RENAME_EXCHANGE);
        if (rc != 0) {
            // Only errors meaning the exchange is unsupported fall back to rename; any other error
            // fails with both files left where they were.
            if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return false;
            // A file system that cannot exchange: renaming over the target
            // is just as atomic, and leaves no old contents to delete.
            if (::rename(nativePath(temporaryPath).constData(), nativePath(targetPath).constData()) != 0)
                return false;
            syncFolder(folder);
            return true;
        }
        syncFolder(folder);
        prefs::testing::notifySaveStep(prefs::testing::SaveStep::Exchanged);
        // The temporary path now holds the old contents, and the result is false when deleting
        // them fails, even though the new file is in place.
        return prefs::deleteOrTrashFile(temporaryPath) == 0;
    }

    // With no target yet, the temporary is renamed to name inside its own folder; name must be a
    // single path component.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QString destination = folder + u'/' + name;
    if (::rename(nativePath(temporaryPath).constData(), nativePath(destination).constData()) != 0)
        return false;
    syncFolder(folder);
    return true;
}

} // namespace appGlobals

namespace prefs {

int deleteOrTrashFile(const QString &path, bool mayTrash)
{
    try {
        // No path, or a path that is not a regular file, counts as nothing to delete and gives 0.
        if (path.isEmpty() || !isRegularFile(path))
            return 0;
        if (::unlink(nativePath(path).constData()) == 0)
            return 0;
        // errno is kept before the trash attempt can change it; EIO stands in when errno is 0.
        const int error = errno ? errno : EIO;
        if (mayTrash && moveToTrash(path) == 0)
            return 0;
        return error;
    } catch (...) {
        return EIO;
    }
}

int moveToTrash(const QString &path)
{
    QFile file(path);
    // 0 on success and 1 on any failure.
    return file.moveToTrash() ? 0 : 1;
}

QString writeTemporaryFileBeside(const QString &targetPath, const QByteArray &contents)
{
    const QFileInfo target(targetPath);
    const QString base = target.absolutePath() + u'/' + appGlobals::TemporaryFileName(target.fileName()) + u'.';
    // Up to 100 names are tried. Only a name clash retries; any other creation error gives the
    // empty path.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = base + randomSuffix();
        const int fd = createExclusive(path);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        const bool written = writeAll(fd, contents.constData(), contents.size());
        // On a failed write, sync or close the file is removed, so no partial temporary is left.
        if (!syncAndClose(fd) || !written) {
            ::unlink(nativePath(path).constData());
            return QString();
        }
        return path;
    }
    return QString();
}

QString keepUnreadableCopy(const QString &path)
{
    const int in = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return QString();
    QString copyPath;
    int out = -1;
    // Uses the first free name among "<path>.unreadable", "-2" … "-99"; any error other than a
    // clash stops the search.
    for (int n = 1; n < 100 && out < 0; ++n) {
        copyPath = path + QStringLiteral(".unreadable") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
        out = createExclusive(copyPath);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        ::close(in);
        return QString();
    }
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means end of file; a negative n is a read error and fails the copy.
        if (n <= 0) {
            ok = ok && n == 0;
            break;
        }
        if (!writeAll(out, buffer, n)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // The copy is synced and closed even after a failed read, so its descriptor is closed before
    // the unlink.
    ok = syncAndClose(out) && ok;
    if (!ok) {
        ::unlink(nativePath(copyPath).constData());
        return QString();
    }
    return copyPath;
}

void removeLeftoverTemporaryFiles(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QString prefix = appGlobals::TemporaryFileName(target.fileName()) + u'.';
    const QDir folder(target.absolutePath());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        // Only the target's prefix followed by a six-character suffix matches, so the target
        // itself and other files in the folder are left alone.
        if (name.startsWith(prefix) && isRandomSuffix(QStringView(name).mid(prefix.size())))
            deleteOrTrashFile(folder.filePath(name));
    }
}

namespace testing {

void setSaveStepHook(SaveStepHook hook) { saveStepHook() = std::move(hook); }

void notifySaveStep(SaveStep step)
{
    // Does nothing while no hook is set.
    if (saveStepHook())
        saveStepHook()(step);
}

} // namespace testing

} // namespace prefs
