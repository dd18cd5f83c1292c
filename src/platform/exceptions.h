#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <string>
#include <vector>

namespace platform {

// The program's failures. Every failure of the program derives from
// RuntimeException, which records the call stack where it was made, an error
// number and a message. The derived classes name the kinds of failure that
// the error report tells apart.
class RuntimeException : public std::exception
{
public:
    explicit RuntimeException(QString message = QString(), int errorNumber = 0);
    ~RuntimeException() override;

    const char *what() const noexcept override { return what_.c_str(); }

    int ErrorNumber() const { return errorNumber_; }
    QString Message() const { return message_; }
    // The call stack captured when the failure was made, innermost call first,
    // one entry per frame ("function+offset", or the address when no name is known).
    QStringList Stack() const;

private:
    QString message_;
    int errorNumber_ = 0;
    std::string what_;
    std::vector<void *> frames_;
};

#define TESSIVAR_DECLARE_EXCEPTION(Name, Base) \
    class Name : public Base \
    { \
    public: \
        using Base::Base; \
    };

TESSIVAR_DECLARE_EXCEPTION(FunctionNotFoundException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(IllegalCastException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(IllegalLockingException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(InvalidParentException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(KeychainException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(KeyNotFoundException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(NilObjectException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(OLEException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(OutOfBoundsException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(OutOfMemoryException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(RegExException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(RegExSearchPatternException, RegExException)
TESSIVAR_DECLARE_EXCEPTION(RegistryAccessErrorException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(ServiceNotAvailableException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(ShellNotAvailableException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(ShellNotRunningException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(SpotlightException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(StackOverflowException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(ThreadAlreadyRunningException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(TypeMismatchException, RuntimeException)
TESSIVAR_DECLARE_EXCEPTION(UnsupportedFormatException, RuntimeException)

#undef TESSIVAR_DECLARE_EXCEPTION

// Returns p, or raises NilObjectException when p is null: the program's
// form of "using a reference that holds nothing".
template<typename T>
T *requireObject(T *p, const char *what = nullptr)
{
    if (!p)
        throw NilObjectException(what ? QString::fromUtf8(what) : QString());
    return p;
}

// The current call stack, innermost first, skipping `skip` frames of the caller.
QStringList captureStack(int skip = 0);

} // namespace platform
