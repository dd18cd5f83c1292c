// Helper program for the preferences tests: saves settings files from a
// second process.
//   prefs_helper save <file> <tag> <count>   saves version <tag> count times
//   prefs_helper crash <file> <tag> <step>   dies at a step of one save
//   prefs_helper hold <file> - -             takes the file's lock, prints
//                                            "locked" and holds it until its
//                                            input ends
//   prefs_helper making <file> - -           makes the file's lock file the
//                                            way a lock is taken, but stops
//                                            before locking and writing it (a
//                                            program held up at that moment),
//                                            prints "made" and waits until its
//                                            input ends; the file stays
//   prefs_helper wait - - -                  prints "waiting" and waits until
//                                            its input ends (a live process
//                                            that a lock file may name)
//   prefs_helper letgo <file> - -            takes the file's lock, prints
//                                            "locked", and at a line on its
//                                            input lets it go; between
//                                            closing the lock file (which
//                                            drops its flock) and removing
//                                            it, it prints "letting go" and
//                                            stops itself (SIGSTOP) until it
//                                            is continued (SIGCONT)
#include "prefs_sample.h"
#include "prefs/safereplace.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Two programs saving in a tight loop: each may have to wait for a few of
// the other's saves.
constexpr int kHelperLockTimeoutMs = 10000;

bool pauseBeforeLockRemoval = false;

void waitForEndOfInput()
{
    char buffer[64];
    while (::read(0, buffer, sizeof buffer) > 0) {
    }
}
} // namespace

// QLockFile::unlock closes the lock file and then removes it through
// QFile::remove, which calls unlink: this program's own unlink stands in
// for the C library's and stops the program at that moment in "letgo".
extern "C" int unlink(const char *path)
{
    const size_t length = std::strlen(path);
    if (pauseBeforeLockRemoval && length > 5 && std::strcmp(path + length - 5, ".lock") == 0) {
        pauseBeforeLockRemoval = false;
        std::puts("letting go");
        std::fflush(stdout);
        ::raise(SIGSTOP);
    }
    return ::unlinkat(AT_FDCWD, path, 0);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString path = args[2];
    const QString tag = args[3];
    cXML_Pref_Handler store;

    if (args[1] == "save") {
        const int count = args[4].toInt();
        int failures = 0;
        for (int i = 0; i < count; ++i) {
            if (!sample::save(store, path, tag, kHelperLockTimeoutMs))
                ++failures;
        }
        return failures == 0 ? 0 : 1;
    }
    if (args[1] == "crash") {
        const int crashStep = args[4].toInt();
        prefs::testing::setSaveStepHook([crashStep](prefs::testing::SaveStep step) {
            if (static_cast<int>(step) == crashStep)
                ::_exit(42);
        });
        sample::save(store, path, tag);
        return 0;
    }
    if (args[1] == "hold") {
        cPrefFileLock lock(store, path, kHelperLockTimeoutMs);
        if (!lock.isLocked())
            return 1;
        std::puts("locked");
        std::fflush(stdout);
        char buffer[64];
        while (::read(0, buffer, sizeof buffer) > 0) {
        }
        return 0;
    }
    if (args[1] == "wait") {
        std::puts("waiting");
        std::fflush(stdout);
        waitForEndOfInput();
        return 0;
    }
    if (args[1] == "letgo") {
        auto lock = std::make_unique<cPrefFileLock>(store, path, kHelperLockTimeoutMs);
        if (!lock->isLocked())
            return 1;
        std::puts("locked");
        std::fflush(stdout);
        char buffer[1];
        if (::read(0, buffer, 1) != 1)
            return 1;
        pauseBeforeLockRemoval = true;
        lock.reset();
        return 0;
    }
    if (args[1] == "making") {
        const QByteArray lockPath = QFile::encodeName(path + QStringLiteral(".lock"));
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return 1;
        std::puts("made");
        std::fflush(stdout);
        char buffer[64];
        while (::read(0, buffer, sizeof buffer) > 0) {
        }
        return 0;
    }
    return 2;
}
