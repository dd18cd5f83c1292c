/*
 * Runs the rect, icon button and list box test objects in turn under one QApplication, returning 1
 * if any test failed.
 */
#include "controls_tests.h"

#include <QApplication>
#include <QtTest>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    for (auto make : {makeRectTests, makeIconButtonTests, makeListboxTests}) {
        std::unique_ptr<QObject> tests(make());
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
