#include <QtTest>
#include "platform/version.h"

class TstPlatform : public QObject
{
    Q_OBJECT
private slots:
    void version() { QCOMPARE(QString(platform::kLongVersion), QString("2024.10.13.01")); }
};

QTEST_MAIN(TstPlatform)
#include "tst_platform.moc"
