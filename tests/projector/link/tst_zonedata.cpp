// Zone and gamma records, the point layout and the all-zero test.
#include "linktestsupport.h"

#include "projector/link/linkstate.h"
#include "projector/link/zonedata.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace vornJVCcomms;

class TstZoneData : public LinkTestCase
{
    Q_OBJECT

private slots:
    // Each row places one grid point and the byte offset of its H value, which the rows show is
    // 2*(x + 11*y) on an 11 by 11 grid; for example, centre (5,5) gives 2*(5 + 55) = 120, and
    // bottom right (10,10) gives 240.
    void pointLayout_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("offset");
        QTest::newRow("top left") << 0 << 0 << 0;
        QTest::newRow("top right") << 10 << 0 << 20;
        QTest::newRow("second row left") << 0 << 1 << 22;
        QTest::newRow("centre") << 5 << 5 << 120;
        QTest::newRow("bottom left") << 0 << 10 << 220;
        QTest::newRow("bottom right") << 10 << 10 << 240;
    }
    void pointLayout()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, offset);
        // The block is filled with non-zero seeded bytes rather than zeros, so that a store
        // touching any byte besides the two expected ones shows up in the comparison.
        const QByteArray before = seededBytes(256, 7);
        zoneRecord(blue).storeStringAsBlock(before);

        ZoneDataHVatZoneXYstore(blue, -3, 29, x, y);

        QByteArray expected = before;
        // -3 is held as its two's-complement byte 0xFD, and V follows H in the next byte.
        expected[offset] = char(0xFD);
        expected[offset + 1] = char(29);
        QCOMPARE(zoneDataBLUE->stringOfBlock(), expected); // only H and V of that point moved
        qint8 h = 0, v = 0;
        ZoneDataHVatZoneXYretrieve(blue, h, v, x, y);
        QCOMPARE(int(h), -3);
        QCOMPARE(int(v), 29);
        // Only the blue record should exist here, so each test function relies on starting with no
        // colour records made.
        QVERIFY(!zoneDataRED); // the other colour is not made
    }

    void storeClamps_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("storedH");
        QTest::addColumn<int>("storedV");
        // Stored values are clamped to -31..31 on each axis, so 40 becomes 31 and -100 becomes
        // -31.
        QTest::newRow("40, -100") << 40 << -100 << 31 << -31;
        QTest::newRow("bounds") << 31 << -31 << 31 << -31;
        QTest::newRow("one past") << 32 << -32 << 31 << -31;
        QTest::newRow("zero") << 0 << 0 << 0 << 0;
        QTest::newRow("far beyond") << 100000 << -100000 << 31 << -31;
    }
    void storeClamps()
    {
        QFETCH(int, h);
        QFETCH(int, v);
        QFETCH(int, storedH);
        QFETCH(int, storedV);
        ZoneDataHVatZoneXYstore(red, h, v, 3, 2);
        const QByteArray block = zoneDataRED->stringOfBlock();
        // Point (3,2) sits at offset 2*(3 + 22) = 50, with V at 51; the bytes are cast back
        // through qint8 to read them as signed.
        QCOMPARE(int(qint8(block[50])), storedH);
        QCOMPARE(int(qint8(block[51])), storedV);
        // A record made by a store is not marked safe to send.
        QVERIFY(!zoneDataRED->safeToSend());
    }

    void retrieveNeverClamps()
    {
        QByteArray block(256, '\0');
        // 0x80 and 0x7F lie outside the -31..31 store range, so reading them back as -128 and 127
        // shows that retrieve returns raw bytes unchanged.
        block[0] = char(0x80);
        block[1] = char(0x7F);
        zoneRecord(red).storeStringAsBlock(block);
        qint8 h = 0, v = 0;
        ZoneDataHVatZoneXYretrieve(red, h, v, 0, 0);
        QCOMPARE(int(h), -128);
        QCOMPARE(int(v), 127);
    }

    void retrieveMakesOnlyItsColour()
    {
        // The outputs start at 1, so the zero checks prove that retrieve overwrote them from a
        // zero-filled record.
        qint8 h = 1, v = 1;
        ZoneDataHVatZoneXYretrieve(red, h, v, 4, 4);
        QCOMPARE(int(h), 0);
        QCOMPARE(int(v), 0);
        QVERIFY(zoneDataRED);
        QVERIFY(!zoneDataRED->safeToSend());
        QVERIFY(!zoneDataBLUE);
        // Creating the record must not write any line or event to the test window.
        QVERIFY(m_window.lines.empty());
        QVERIFY(m_window.events.isEmpty());
    }

    void pointOutsideGrid_data()
    {
        // qint64 columns let the rows pass coordinates such as 1 << 40, which would wrap or
        // truncate if narrowed to int.
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        QTest::newRow("x 11") << qint64(11) << qint64(0);
        QTest::newRow("y -1") << qint64(0) << qint64(-1);
        QTest::newRow("x -1") << qint64(-1) << qint64(5);
        QTest::newRow("y 11") << qint64(10) << qint64(11);
        QTest::newRow("huge") << qint64(1) << (qint64(1) << 40);
    }
    void pointOutsideGrid()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        const QByteArray before = seededBytes(256, 11);
        zoneRecord(red).storeStringAsBlock(before);
        ZoneDataHVatZoneXYstore(red, 5, 5, x, y);
        // An out-of-grid store must leave every byte as it was.
        QCOMPARE(zoneDataRED->stringOfBlock(), before);
        qint8 h = 9, v = 9;
        ZoneDataHVatZoneXYretrieve(red, h, v, x, y);
        // An out-of-grid retrieve yields 0,0 instead of the 9,9 the outputs held.
        QCOMPARE(int(h), 0);
        QCOMPARE(int(v), 0);
    }

    void allZero_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("allZero");
        // Byte 250 lies past the last point (bytes 240–241), so setting it must not count, while
        // byte 241 is V of the bottom-right point and must count.
        QByteArray b250(256, '\0');
        b250[250] = 1;
        QByteArray b241(256, '\0');
        b241[241] = 1;
        QByteArray b0(256, '\0');
        b0[0] = char(0x80);
        QTest::newRow("256 zero bytes") << QByteArray(256, '\0') << true;
        QTest::newRow("only byte 250 set") << b250 << true;
        QTest::newRow("byte 241 set") << b241 << false;
        QTest::newRow("byte 0 set") << b0 << false;
        // Only the 242 grid bytes are checked: 242 zeros is enough, but 241 zeros or an empty
        // array is too short and gives false.
        QTest::newRow("242 zero bytes") << QByteArray(242, '\0') << true;
        QTest::newRow("241 zero bytes") << QByteArray(241, '\0') << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void allZero()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, allZero);
        QCOMPARE(allZoneBytesAreZero(bytes), allZero);
    }

    void storeStringAsBlockKeepsSize()
    {
        cZoneDataRecord zone;
        zone.setSafeToSend(true);
        const QByteArray long300 = seededBytes(300, 3);
        // A longer string is cut to the 256-byte block, reports success, and keeps the
        // safe-to-send flag.
        QVERIFY(zone.storeStringAsBlock(long300));
        QCOMPARE(zone.stringOfBlock(), long300.left(256));
        QVERIFY(zone.safeToSend());

        // A short string never leaves a short block.
        QVERIFY(!zone.storeStringAsBlock(QByteArray(100, 'x')));
        QCOMPARE(zone.stringOfBlock(), long300.left(256));

        // Gamma records hold 512 bytes, start zeroed and not safe to send, and likewise reject a
        // short string without changing size.
        cGammaDataRecord gamma;
        QCOMPARE(gamma.stringOfBlock(), QByteArray(512, '\0'));
        const QByteArray long600 = seededBytes(600, 4);
        QVERIFY(gamma.storeStringAsBlock(long600));
        QCOMPARE(gamma.stringOfBlock(), long600.left(512));
        QVERIFY(!gamma.safeToSend());
        QVERIFY(!gamma.storeStringAsBlock(QByteArray(256, 'y')));
        QCOMPARE(gamma.stringOfBlock().size(), 512);
    }

    void decimalStrings()
    {
        cZoneDataRecord zone;
        QString zeros;
        for (int i = 0; i < 256; ++i)
            zeros += QStringLiteral("0 ");
        // Zone bytes print as signed decimals, each followed by a space, so 256 zeros give "0 "
        // repeated 256 times.
        QCOMPARE(zone.decimalString(), zeros);
        zone.setByteAt(0, qint8(-31));
        zone.setByteAt(1, qint8(127));
        QVERIFY(zone.decimalString().startsWith(QStringLiteral("-31 127 0 ")));

        cGammaDataRecord gamma;
        QByteArray g(512, '\0');
        g[0] = char(0x01);
        g[1] = char(0x02);
        g[510] = char(0xFF);
        g[511] = char(0xFF);
        gamma.storeStringAsBlock(g);
        // Gamma bytes pair into 256 little-endian unsigned 16-bit values: bytes 0x01,0x02 give
        // 0x0201 = 513, and 0xFF,0xFF gives 65535.
        const QStringList entries = gamma.decimalString().split(' ', Qt::SkipEmptyParts);
        QCOMPARE(entries.size(), 256);
        QCOMPARE(entries.first(), QStringLiteral("513"));
        QCOMPARE(entries.last(), QStringLiteral("65535"));
    }

    void notSafeForgetsPendingReupload()
    {
        cZoneDataRecord zone;
        zone.setSafeToSend(true);
        zone.setChangedSinceSent(true);
        // Clearing safe-to-send also clears the pending changed-since-sent flag.
        zone.setSafeToSend(false);
        QVERIFY(!zone.changedSinceSent());
        zone.setSafeToSend(true);
        zone.setChangedSinceSent(true);
        // Loading a whole block likewise clears changed-since-sent.
        zone.storeStringAsBlock(QByteArray(256, '\1'));
        QVERIFY(!zone.changedSinceSent());
    }

    // The link must stay usable without a widget library.
    void linkFolderUsesNoWidgets()
    {
        const QRegularExpression widgetInclude(
            QStringLiteral("^\\s*#\\s*include\\s*[<\"](QtWidgets|QWidget|QApplication|QDialog|QMainWindow|QMessageBox)\\b"),
            QRegularExpression::MultilineOption);
        // Only the folder itself is scanned, not its subfolders, since no Subdirectories flag is
        // given.
        QDirIterator it(QStringLiteral(TESSIVAR_SOURCE_DIR "/src/projector/link"), {"*.h", "*.cpp"}, QDir::Files);
        int files = 0;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            QVERIFY2(!widgetInclude.match(text).hasMatch(), qPrintable(file.fileName()));
            ++files;
        }
        // Requiring at least one file keeps a wrong source path from letting the test pass with
        // nothing checked.
        QVERIFY(files > 0);
    }
};

// The static object is built during static initialisation, before main runs.
static RegisterLinkTest<TstZoneData> registerZoneData("TstZoneData");
#include "tst_zonedata.moc"
