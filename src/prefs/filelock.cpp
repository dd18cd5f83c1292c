#include "prefs/filelock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// A lock file is a few short lines; anything longer is no lock of ours.
constexpr qsizetype kMaxLockText = 4096;
// Take-overs in one call before waiting like for a live owner (another
// program may keep taking the lock between them).
constexpr int kMaxTakeOvers = 8;

QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A lock file's text seen without an owner's flock: it names a process that
// may still run (held, or being let go: see startedAfterLockWritten), names
// nobody (empty or no lock text), names a process that is gone, or names a
// process of this very program that started after the file was written,
// which is therefore not the process that wrote it: its number was reused
// after the writer ended, and the lock is abandoned.
enum class Owner { Live, Nobody, Gone, NumberReused };

// A process counts as started after the lock file was written only when its
// start lies this far after the file's modification time. The start and the
// file time are each exact to a clock tick (10 ms at most); the rest allows
// for the wall clock being set while a save runs (see
// startedAfterLockWritten). Taking a lock for abandoned that is being let
// go lets two saves run at once; the opposite mistake makes saves give up
// as busy until the lock is old enough for QLockFile's own age rule (30 s),
// and only when a crashed save's process number came back within this time.
constexpr qint64 kStartMarginNs = 1'000'000'000;

// The program name this program's locks carry: QLockFile writes the file
// name of the running executable (without the " (deleted)" that Linux adds
// once the file has been replaced).
QByteArray ownProgramName()
{
    static const QByteArray name = [] {
        char target[4096];
        const ssize_t n = ::readlink("/proc/self/exe", target, sizeof target);
        if (n <= 0 || n >= static_cast<ssize_t>(sizeof target))
            return QByteArray();
        QByteArray path(target, n);
        if (path.endsWith(" (deleted)"))
            path.chop(10);
        return path.mid(path.lastIndexOf('/') + 1);
    }();
    return name;
}

// When the process pid started, in nanoseconds since the machine started
// (CLOCK_BOOTTIME, the clock the kernel keeps a process's start in); -1 when
// it cannot be read. /proc/<pid>/stat gives it in clock ticks (field 22,
// counted after the command name, which may hold blanks and parentheses).
qint64 processStartBootNs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    const QByteArray text = stat.read(kMaxLockText);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return -1;
    // Fields from the third (the state) on.
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    constexpr int kStartField = 22 - 3;
    if (fields.size() <= kStartField)
        return -1;
    bool ok = false;
    const qint64 ticks = fields.at(kStartField).toLongLong(&ok);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!ok || ticks < 0 || ticksPerSecond <= 0)
        return -1;
    return ticks / ticksPerSecond * 1'000'000'000 + ticks % ticksPerSecond * 1'000'000'000 / ticksPerSecond;
}

qint64 nanoseconds(const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Whether the process pid started after the lock file was last written
// (modified is its modification time, on the wall clock). The process's
// start is on the boot clock; the wall clock's time of the machine's start
// (the wall clock now minus the boot clock now, read to the nanosecond, not
// /proc/stat's "btime", which is whole seconds) turns it into wall-clock
// time. That sum moves only when the wall clock is set, not while the
// machine sleeps. Not /proc/<pid>'s own time stamps: the kernel gives them
// to the folder when it is first looked at, which can be long after the
// process started. Unknown (no /proc, the process just ended): false.
bool startedAfterLockWritten(qint64 pid, const timespec &modified)
{
    const qint64 startBoot = processStartBootNs(pid);
    if (startBoot < 0)
        return false;
    timespec wallBefore{}, boot{}, wallAfter{};
    if (::clock_gettime(CLOCK_REALTIME, &wallBefore) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0
        || ::clock_gettime(CLOCK_REALTIME, &wallAfter) != 0)
        return false;
    const qint64 wall = nanoseconds(wallBefore) + (nanoseconds(wallAfter) - nanoseconds(wallBefore)) / 2;
    const qint64 machineStarted = wall - nanoseconds(boot);
    return machineStarted + startBoot > nanoseconds(modified) + kStartMarginNs;
}

// QLockFile writes: pid, program name, host name, machine id, boot id, each
// on its own line. modified: the file's modification time.
Owner ownerNamed(const QByteArray &text, const timespec &modified)
{
    const QList<QByteArray> lines = text.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0)
        return Owner::Nobody;
    const QByteArray host = lines.value(2);
    if (!host.isEmpty() && host != QSysInfo::machineHostName().toUtf8())
        return Owner::Live; // another host's process: not ours to judge
    const QByteArray machine = lines.value(3);
    const QByteArray boot = lines.value(4);
    if (!machine.isEmpty() && !boot.isEmpty() && machine == QSysInfo::machineUniqueId()
        && boot != QSysInfo::bootUniqueId())
        return Owner::Gone; // written before this machine last started
    if (!processRuns(pid))
        return Owner::Gone;
    // A process of this program that is not holding the lock may be its
    // owner letting go: QLockFile::unlock closes the file, which drops the
    // flock, before it removes it. Only a process that started after the
    // file was written cannot be the one that wrote it. Another program's
    // process is left alone (QLockFile itself takes over a lock whose
    // number now belongs to a program of another name).
    const QByteArray program = lines.value(1);
    if (!program.isEmpty() && program == ownProgramName() && startedAfterLockWritten(pid, modified))
        return Owner::NumberReused;
    return Owner::Live;
}

// A lock file that names nobody may be one whose owner has just made it and
// is about to take its flock and write its name: one short second look
// tells that apart from a file left by a program that died in that moment.
constexpr int kSecondLookMs = 20;

// Whether a process has the file (device, inode) open, other than this
// process through ownFd. An owner that made the lock file and was held up
// before it took the flock (for longer than the second look) has it open;
// a program that died in that moment has not. Processes that cannot be
// looked into (another user's) do not count: they cannot be saving this
// user's settings. Without /proc the answer is false and the second look
// alone decides.
bool openElsewhere(dev_t device, ino_t inode, int ownFd)
{
    DIR *processes = ::opendir("/proc");
    if (!processes)
        return false;
    const QByteArray self = QByteArray::number(static_cast<qint64>(::getpid()));
    const QByteArray ownFdName = QByteArray::number(ownFd);
    bool found = false;
    while (!found) {
        const struct dirent *process = ::readdir(processes);
        if (!process)
            break;
        const char *pid = process->d_name;
        if (*pid < '1' || *pid > '9')
            continue;
        const QByteArray fdFolder = QByteArray("/proc/") + pid + "/fd";
        DIR *fds = ::opendir(fdFolder.constData());
        if (!fds)
            continue;
        const bool isSelf = self == pid;
        while (!found) {
            const struct dirent *fd = ::readdir(fds);
            if (!fd)
                break;
            if (fd->d_name[0] < '0' || fd->d_name[0] > '9' || (isSelf && ownFdName == fd->d_name))
                continue;
            struct stat st;
            found = ::fstatat(::dirfd(fds), fd->d_name, &st, 0) == 0 && st.st_dev == device && st.st_ino == inode;
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    return found;
}

prefs::RemovalResult removeIfAbandoned(const QString &lockPath, bool secondLook)
{
    const QByteArray path = nativePath(lockPath);
    using prefs::Removal;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return {Removal::Removed};
        // Every lock file this program makes can be read by its user.
        if (errno == EACCES || errno == EPERM)
            return {Removal::Unreadable, errno};
        return {Removal::Left};
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return {Removal::Left};
    }
    // A live QLockFile keeps its file open under flock from before it
    // writes its text until it lets go: that is the surest sign of a living
    // owner, also in the moment when its text is still empty. The moment
    // between its making the file and taking the flock is covered by the
    // second look at a file that names nobody.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return {Removal::Left};
    }
    QByteArray text(kMaxLockText, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < text.size()) {
        const ssize_t n = ::read(fd, text.data() + size, static_cast<size_t>(text.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        size += n;
    }
    text.truncate(size);

    // When the text was written: taken after reading it, so it is never
    // older than the text judged.
    struct stat written;
    if (::fstat(fd, &written) != 0) {
        ::close(fd);
        return {Removal::Left};
    }
    const Owner owner = ownerNamed(text, written.st_mtim);
    if (owner == Owner::Nobody && !secondLook) {
        ::close(fd);
        QThread::msleep(kSecondLookMs);
        return removeIfAbandoned(lockPath, true);
    }
    // A file that names nobody and that a process still has open is being
    // made by a live owner.
    if (owner == Owner::Nobody && openElsewhere(opened.st_dev, opened.st_ino, fd)) {
        ::close(fd);
        return {Removal::Left};
    }
    prefs::RemovalResult result{Removal::Left};
    if (owner != Owner::Live) {
        // Remove the very file that was judged, not one a new owner has
        // put in its place meanwhile (while we hold its flock, nobody else
        // can judge and remove it either). One that cannot be removed (its
        // folder has become read-only) stays abandoned for good.
        struct stat now;
        if (::lstat(path.constData(), &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino) {
            if (::unlink(path.constData()) == 0 || errno == ENOENT)
                result = {Removal::Removed};
            else
                result = {Removal::Unremovable, errno};
        } else {
            result = {Removal::Removed}; // already gone or replaced: the next attempt decides
        }
    }
    ::close(fd);
    return result;
}

// The end of every text that tells why a lock path can never be taken.
const QString kNeverTaken = QStringLiteral(", so no save can ever take it; ");

QString errorText(int error) { return QString::fromLocal8Bit(::strerror(error)); }

// What stands at the lock path when it is not a regular file, and what to
// do about it; empty when it is a regular file or nothing is there. Only
// looked at, never opened: QLockFile opens an existing lock file to read its
// owner, which waits forever on a named pipe.
QString notALockFile(const QString &lockPath)
{
    const QByteArray path = nativePath(lockPath);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("is a folder, not a lock file") + kNeverTaken + QStringLiteral("remove the folder and save again");
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        const QString shown = n > 0 && n < static_cast<ssize_t>(sizeof target)
            ? QFile::decodeName(QByteArray(target, n))
            : QStringLiteral("?");
        struct stat followed;
        const QString what = ::stat(path.constData(), &followed) == 0
            ? QStringLiteral("is a symbolic link (to \"%1\"), not a lock file").arg(shown)
            : QStringLiteral("is a symbolic link to \"%1\", which does not exist").arg(shown);
        return what + kNeverTaken + QStringLiteral("remove the link and save again");
    }
    const QString kind = S_ISFIFO(st.st_mode) ? QStringLiteral("a named pipe")
        : S_ISSOCK(st.st_mode)                ? QStringLiteral("a socket")
                                              : QStringLiteral("a device");
    return QStringLiteral("is %1, not a lock file").arg(kind) + kNeverTaken + QStringLiteral("remove it and save again");
}

} // namespace

namespace prefs {

RemovalResult removeAbandonedLockFile(const QString &lockPath) { return removeIfAbandoned(lockPath, false); }

void removeAbandonedLockHelpers(const QString &lockPath)
{
    const QFileInfo lock(lockPath);
    const QString prefix = lock.fileName() + QStringLiteral(".rmlock");
    const QDir folder(lock.absolutePath());
    const QStringList names = folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        removeAbandonedLockFile(folder.filePath(name));
}

FileLockAttempt takeFileLock(QLockFile &lock, const QString &lockPath, int timeoutMs)
{
    using Outcome = FileLockAttempt::Outcome;
    QDeadlineTimer deadline(std::max(timeoutMs, 0));
    int takeOvers = 0;
    int sleepMs = 2;
    for (;;) {
        if (const QString why = notALockFile(lockPath); !why.isEmpty())
            return {Outcome::CannotBeHad, why};
        if (lock.tryLock(0)) {
            removeAbandonedLockHelpers(lockPath);
            return {Outcome::Taken, QString()};
        }
        if (lock.error() != QLockFile::LockFailedError)
            return {Outcome::NotMade, QString()};
        if (takeOvers < kMaxTakeOvers) {
            const RemovalResult removal = removeAbandonedLockFile(lockPath);
            switch (removal.removal) {
            case Removal::Removed:
                ++takeOvers;
                removeAbandonedLockHelpers(lockPath);
                continue;
            case Removal::Unreadable:
                // Neither this program nor QLockFile can ever judge or take
                // it over.
                return {Outcome::CannotBeHad,
                        QStringLiteral("cannot be read (%1)").arg(errorText(removal.error)) + kNeverTaken
                            + QStringLiteral("remove it (with its owner's or an administrator's rights if need be) "
                                             "and save again")};
            case Removal::Unremovable:
                return {Outcome::CannotBeHad,
                        QStringLiteral("is left over (no running program holds it) but cannot be removed (%1)")
                                .arg(errorText(removal.error))
                            + kNeverTaken + QStringLiteral("make its folder writable or remove the file, then save again")};
            case Removal::Left:
                break;
            }
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0)
            return {Outcome::Held, QString()};
        // Short steps: a save holds the lock for milliseconds.
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(sleepMs, remaining)));
        sleepMs = std::min(sleepMs * 2, 20);
    }
}

} // namespace prefs
