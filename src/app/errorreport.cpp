/*
 * Writes a text report for a failure that no handler caught, and names the failure from its
 * exception type. errorreport::write builds the text first, then finds the Desktop report folder,
 * making it when it is missing. It forms a file name from the current time and the running failure
 * count, cleans that name with legalizeFilename, and opens the file through
 * createBinarystreamMoreReliably, which retries within the shared Environment's limits.
 * Environment is one static instance: tests swap its clock, Desktop folder and retry timings, and
 * resetEnvironment restores the defaults.
 */
#include "app/errorreport.h"

#include "globals/appglobals.h"
#include "platform/beep.h"
#include "platform/exceptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <new>
#include <stdexcept>
#include <typeinfo>

namespace appGlobals {
namespace {

// True when e's dynamic type is T or derives from T, so each row also matches subclasses of its
// kind.
template<typename T>
bool is(const std::exception &e)
{
    return dynamic_cast<const T *>(&e) != nullptr;
}

} // namespace

QString nameOfError(const std::exception &e)
{
    using namespace platform;
    struct Row
    {
        bool (*test)(const std::exception &);
        const char *text;
    };
    // A derived kind stands before its base; RuntimeException is last.
    static const Row rows[] = {
        {is<FunctionNotFoundException>, "FunctionNotFoundException"},
        {is<IllegalCastException>, "IllegalCastException"},
        {is<IllegalLockingException>, "IllegalLockingException"},
        {is<InvalidParentException>, "Unhandled InvalidParentException error"},
        {is<KeychainException>, "KeyChainException"},
        {is<KeyNotFoundException>, "KeyNotFoundException"},
        {is<NilObjectException>, "NilObjectException"},
        {is<OLEException>, "Unhandled OLEException error"},
        {[](const std::exception &x) { return is<OutOfBoundsException>(x) || is<std::out_of_range>(x); },
         "OutOfBoundsException"},
        {[](const std::exception &x) { return is<OutOfMemoryException>(x) || is<std::bad_alloc>(x); },
         "OutOfMemoryException"},
        {is<RegExSearchPatternException>, "RegExSearchPatternException"},
        {is<RegExException>, "RegExException"},
        {is<RegistryAccessErrorException>, "Unhandled RegistryAccessErrorException error"},
        {is<ServiceNotAvailableException>, "Unhandled ServiceNotAvailableException error"},
        {is<ShellNotAvailableException>, "ShellNotAvailableException"},
        {is<ShellNotRunningException>, "ShellNotRunningException"},
        {is<SpotlightException>, "SpotlightException"},
        {is<StackOverflowException>, "StackOverflowException"},
        {is<ThreadAlreadyRunningException>, "ThreadAlreadyRunningException"},
        {is<TypeMismatchException>, "TypeMismatchException"},
        {is<UnsupportedFormatException>, "UnsupportedFormatException"},
        {is<RuntimeException>, "Unhandled RuntimeException error"},
    };
    // The first matching row wins, so a row after another that also matches never names that
    // failure; std::out_of_range and std::bad_alloc fold into the toolkit's names.
    for (const Row &row : rows) {
        if (row.test(e))
            return QString::fromLatin1(row.text);
    }
    return QStringLiteral("Unknown exception");
}

bool isDirectoryBad(const QString &path)
{
    // An empty path is judged without touching the file system.
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    return !info.exists() || !info.isDir();
}

bool isDirectoryGood(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

// Example: "12:30:05" becomes "12.30.05", and "a/b?" becomes "a b " and then "a b" after trimming.
QString legalizeFilename(const QString &s)
{
    QString out = s;
    out.replace(QLatin1Char('/'), QLatin1Char(' '));
    out.replace(QLatin1Char('\\'), QLatin1Char(' '));
    out.replace(QLatin1Char('?'), QLatin1Char(' '));
    out.replace(QLatin1Char('%'), QLatin1Char(' '));
    out.replace(QLatin1Char('*'), QLatin1Char(' '));
    out.replace(QLatin1Char(':'), QLatin1Char('.'));
    out.replace(QLatin1Char('|'), QLatin1Char(' '));
    out.replace(QLatin1Char('"'), QLatin1Char(' '));
    out.replace(QLatin1Char('<'), QLatin1Char(' '));
    out.replace(QLatin1Char('>'), QLatin1Char(' '));
    // Trim blanks only (the toolkit's Trim), not every kind of white space.
    qsizetype first = 0;
    qsizetype last = out.size();
    // Tabs and other white space stay; a name of only blanks comes back empty, which write treats
    // as no file to make.
    while (first < last && out.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && out.at(last - 1) == QLatin1Char(' '))
        --last;
    return out.mid(first, last - first);
}

// Each pass makes a fresh QFile and opens it write-only with truncation. The loop ends on success
// or once the elapsed time passes retryDeadlineMs, pausing retryPauseMs between tries, so with the
// defaults of 10000 and 20 it makes roughly 500 attempts at most.
std::unique_ptr<QFile> createBinarystreamMoreReliably(const QString &path)
{
    const auto &env = errorreport::environment();
    QElapsedTimer clock;
    clock.start();
    int attempts = 0;
    std::unique_ptr<QFile> stream;
    for (;;) {
        auto f = std::make_unique<QFile>(path);
        if (f->open(QIODevice::WriteOnly | QIODevice::Truncate))
            stream = std::move(f);
        // The beep sounds once, on the second attempt, whether or not that attempt succeeds.
        ++attempts;
        // One beep tells the user that the report is being retried.
        if (attempts == 2)
            platform::beep();
        if (stream || clock.elapsed() > env.retryDeadlineMs)
            break;
        QThread::msleep(env.retryPauseMs);
    }
    // Reached without a stream only after the deadline has passed; write swallows this error.
    if (!stream)
        throw platform::RuntimeException(QStringLiteral("Could not create binary stream."), -1);
    return stream;
}

} // namespace appGlobals

namespace errorreport {

Environment &environment()
{
    // One instance for the whole program, built on first use.
    static Environment env;
    return env;
}

// A fresh default clears both function hooks, so the Desktop folder and the clock come from the
// system again.
void resetEnvironment() { environment() = Environment{}; }

QString reportFolder()
{
    const auto &env = environment();
    const QString desktop = env.desktopFolder
        ? env.desktopFolder()
        : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Raised before any counting or writing, so write passes it on to its caller.
    if (desktop.isEmpty())
        throw platform::NilObjectException(QStringLiteral("No Desktop folder"));
    return QDir(desktop).filePath(QString::fromLatin1(kProductName) + QStringLiteral(" Error Report"));
}

// Example: version "1.0", name "X" and stack {"a","b"} give "Tessivar 1.0 Error
// Report\r\n\r\nX\r\n\r\na\r\nb", encoded as UTF-8.
QByteArray reportText(const QString &shortVersion, const QString &errorName, const QStringList &stack)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QString::fromLatin1(kProductName) + QLatin1Char(' ') + shortVersion
        + QStringLiteral(" Error Report") + crlf + crlf + errorName + crlf + crlf + stack.join(crlf);
    return text.toUtf8();
}

bool write(const QString &shortVersion, const QString &errorName, const QStringList &stack)
{
    const QByteArray text = reportText(shortVersion, errorName, stack);
    const QString folder = reportFolder();
    // The result of mkpath is not checked; the isDirectoryGood test below decides whether a file
    // is written.
    if (appGlobals::isDirectoryBad(folder))
        QDir().mkpath(folder); // also makes a missing Desktop folder
    // The count rises even when no file can be written; its four-digit zero-padded form in the
    // name (7 becomes "0007") tells apart reports made in the same second.
    appGlobals::exceptionUnhandledCount += 1;
    if (appGlobals::isDirectoryGood(folder)) {
        try {
            const QDateTime now = environment().now ? environment().now() : QDateTime::currentDateTime();
            QString name = QString::fromLatin1(kProductName) + QStringLiteral(" Error Report ")
                + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
                + QStringLiteral("%1").arg(appGlobals::exceptionUnhandledCount, 4, 10, QLatin1Char('0'))
                + QStringLiteral(".text");
            // The time's colons turn into dots here.
            name = appGlobals::legalizeFilename(name);
            if (!name.isEmpty()) {
                auto stream = appGlobals::createBinarystreamMoreReliably(QDir(folder).filePath(name));
                stream->write(text);
                // The lone CR that reportText leaves off ends the file.
                stream->write("\r");
                stream->close();
            }
        } catch (...) {
            // Trouble while writing the file is swallowed.
        }
    }
    appGlobals::exceptionUnhandledCount += 1;
    return true;
}

} // namespace errorreport
