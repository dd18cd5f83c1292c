/*
 * Gives every RuntimeException the raw return addresses of the stack at the point of construction,
 * and turns them into readable names only when Stack() is asked for. captureStack does the same
 * for the current stack on demand. Both use the C library's backtrace facilities, then parse and
 * demangle each symbol line, falling back to the raw text or a hex address.
 */
#include "platform/exceptions.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

constexpr int kMaxFrames = 64;

// "binary(mangled+0x1f) [0x...]" -> "demangled+0x1f"; the raw text otherwise.
QString describeFrame(const char *symbol)
{
    const QString text = QString::fromLocal8Bit(symbol);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    // Example: "prog(_ZN3foo3barEv+0x1f) [0x4005]" yields mangled "_ZN3foo3barEv" and keeps
    // "+0x1f". plus == open + 1 means no symbol name, so the raw line is returned.
    const qsizetype plus = text.indexOf(QLatin1Char('+'), open);
    const qsizetype close = text.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0 || plus < 0 || plus > close || plus == open + 1)
        return text;
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), std::free);
    const QString name = (status == 0 && demangled) ? QString::fromLocal8Bit(demangled.get())
                                                    : QString::fromLocal8Bit(mangled);
    return name + text.mid(plus, close - plus);
}

QStringList describeFrames(void *const *frames, int count)
{
    QStringList out;
    if (count <= 0)
        return out;
    // The symbol strings are one allocation released with free; if it fails, each frame is shown
    // as its hex address.
    std::unique_ptr<char *, void (*)(void *)> symbols(backtrace_symbols(frames, count), std::free);
    for (int i = 0; i < count; ++i)
        out << (symbols ? describeFrame(symbols.get()[i])
                        : QStringLiteral("0x%1").arg(quintptr(frames[i]), 0, 16));
    return out;
}

} // namespace

RuntimeException::RuntimeException(QString message, int errorNumber)
    : message_(std::move(message)), errorNumber_(errorNumber), what_(message_.toStdString())
{
    void *frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    // Drop this constructor's own frame (and the derived constructors that
    // inherit it share the same frame).
    if (n > 1)
        frames_.assign(frames + 1, frames + n);
}

RuntimeException::~RuntimeException() = default;

QStringList RuntimeException::Stack() const
{
    return describeFrames(frames_.data(), int(frames_.size()));
}

QStringList captureStack(int skip)
{
    void *frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    // skip + 1 also drops captureStack's own frame; the min keeps the count at zero or more when
    // the stack is shorter.
    const int first = std::min(n, skip + 1);
    return describeFrames(frames + first, n - first);
}

} // namespace platform
