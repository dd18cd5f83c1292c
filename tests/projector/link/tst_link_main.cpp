/*
 * Runs every link test class in one executable. Static RegisterLinkTest objects fill the registry
 * before main. main can narrow the run to one class and hands the remaining arguments to Qt Test
 * for each class. The exit code is the sum of all failures.
 */
#include "linktestsupport.h"

#include <QCoreApplication>
#include <QTest>

#include <random>

std::vector<std::pair<const char *, TestFactory>> &linkTestRegistry()
{
    // A function-local static is built on first call, so static registrations in other files can't
    // reach it before it exists.
    static std::vector<std::pair<const char *, TestFactory>> registry;
    return registry;
}

QByteArray seededBytes(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    QByteArray bytes(n, '\0');
    for (auto &b : bytes)
        b = static_cast<char>(gen() & 0xFF);
    return bytes;
}

// Runs every registered test class; "-class Name" picks one, the remaining
// arguments go to Qt Test.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    const int at = args.indexOf(QStringLiteral("-class"));
    if (at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1);
        // Both "-class" and its value are removed so that Qt Test does not receive them.
        args.remove(at, 2);
    }
    int failures = 0;
    for (const auto &[name, factory] : linkTestRegistry()) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        auto test = factory();
        failures += QTest::qExec(test.get(), args);
    }
    return failures;
}
