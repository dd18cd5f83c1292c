#pragma once

class QObject;

// The test classes of this executable, run one after the other by main().
QObject *makeRectTests();
QObject *makeIconButtonTests();
QObject *makeListboxTests();
