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
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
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
// may still run, names nobody (empty or no lock text), names a process that
// is gone, or names a running process of this very program. This program
// holds its lock under flock for as long as it lives, so the last is a lock
// left by one that ended (a crash) whose process number has been reused:
// abandoned, unless it is the moment of an owner letting go (it closes the
// file, dropping the flock, just before it removes it).
enum class Owner { Live, Nobody, Gone, OursUnheld };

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

// QLockFile writes: pid, program name, host name, machine id, boot id, each
// on its own line.
Owner ownerNamed(const QByteArray &text)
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
    const QByteArray program = lines.value(1);
    return !program.isEmpty() && program == ownProgramName() ? Owner::OursUnheld : Owner::Live;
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

bool removeIfAbandoned(const QString &lockPath, bool secondLook)
{
    const QByteArray path = nativePath(lockPath);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT;
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return false;
    }
    // A live QLockFile keeps its file open under flock from before it
    // writes its text until it lets go: that is the surest sign of a living
    // owner, also in the moment when its text is still empty. The moment
    // between its making the file and taking the flock is covered by the
    // second look at a file that names nobody.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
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

    const Owner owner = ownerNamed(text);
    if ((owner == Owner::Nobody || owner == Owner::OursUnheld) && !secondLook) {
        ::close(fd);
        QThread::msleep(kSecondLookMs);
        return removeIfAbandoned(lockPath, true);
    }
    // A file that names nobody and that a process still has open is being
    // made by a live owner.
    if (owner == Owner::Nobody && openElsewhere(opened.st_dev, opened.st_ino, fd)) {
        ::close(fd);
        return false;
    }
    bool removed = false;
    if (owner != Owner::Live) {
        // Remove the very file that was judged, not one a new owner has
        // put in its place meanwhile (while we hold its flock, nobody else
        // can judge and remove it either).
        struct stat now;
        if (::lstat(path.constData(), &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino)
            removed = ::unlink(path.constData()) == 0 || errno == ENOENT;
        else
            removed = true; // already gone or replaced: the next attempt decides
    }
    ::close(fd);
    return removed;
}

} // namespace

namespace prefs {

bool removeAbandonedLockFile(const QString &lockPath) { return removeIfAbandoned(lockPath, false); }

void removeAbandonedLockHelpers(const QString &lockPath)
{
    const QFileInfo lock(lockPath);
    const QString prefix = lock.fileName() + QStringLiteral(".rmlock");
    const QDir folder(lock.absolutePath());
    const QStringList names = folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        removeAbandonedLockFile(folder.filePath(name));
}

bool takeFileLock(QLockFile &lock, const QString &lockPath, int timeoutMs)
{
    QDeadlineTimer deadline(std::max(timeoutMs, 0));
    int takeOvers = 0;
    int sleepMs = 2;
    for (;;) {
        if (lock.tryLock(0)) {
            removeAbandonedLockHelpers(lockPath);
            return true;
        }
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        if (takeOvers < kMaxTakeOvers && removeAbandonedLockFile(lockPath)) {
            ++takeOvers;
            removeAbandonedLockHelpers(lockPath);
            continue;
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0)
            return false;
        // Short steps: a save holds the lock for milliseconds.
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(sleepMs, remaining)));
        sleepMs = std::min(sleepMs * 2, 20);
    }
}

} // namespace prefs
