// Hex text, the password request forms and the command table.
#include "linktestsupport.h"

#include "projector/link/messages.h"

#include <QTest>

using namespace vornJVCcomms;

// Registers Command as a metatype so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(vornJVCcomms::Command)

class TstMessages : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the text format: each byte becomes two upper-case hex digits, bytes are joined
    // by single blanks with no trailing blank, and empty input gives an empty string.
    void bytesToHex_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("hex");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("line feed") << QByteArray("\x0A") << QStringLiteral("0A");
        QTest::newRow("zero byte") << QByteArray(1, '\0') << QStringLiteral("00");
        QTest::newRow("high byte") << QByteArray("\xFF\x80") << QStringLiteral("FF 80");
        // Example: the letters P, W, 1 show as 50 57 31 between the 21 89 01 header and the 0A
        // line feed.
        QTest::newRow("power on") << QByteArray("\x21\x89\x01PW1\x0A") << QStringLiteral("21 89 01 50 57 31 0A");
    }
    void bytesToHex()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, hex);
        QCOMPARE(hexHumanReadableOfBinaryString(bytes), hex);
    }

    // The rows fix how the parser treats loose text. It splits on every single blank, so each
    // piece yields exactly one byte. An empty, three-digit, non-hex or signed piece becomes 0
    // instead of being rejected.
    void hexToBytes_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("power on") << QByteArray("21 89 01 50 57 31 0A") << QByteArray("\x21\x89\x01PW1\x0A");
        QTest::newRow("lower case") << QByteArray("3f 89 01 50 4d 44 52 0a") << QByteArray("\x3F\x89\x01PMDR\x0A");
        // "21  89" splits into "21", "" and "89", and the empty middle piece becomes the 00 byte.
        QTest::newRow("two blanks give a zero byte") << QByteArray("21  89") << QByteArray("\x21\x00\x89", 3);
        QTest::newRow("trailing blank") << QByteArray("21 ") << QByteArray("\x21\x00", 2);
        QTest::newRow("leading blank") << QByteArray(" 21") << QByteArray("\x00\x21", 2);
        QTest::newRow("one blank") << QByteArray(" ") << QByteArray(2, '\0');
        QTest::newRow("one digit") << QByteArray("A") << QByteArray("\x0A");
        QTest::newRow("non-hex piece gives 0") << QByteArray("G1 41") << QByteArray("\x00\x41", 2);
        QTest::newRow("three digits give 0") << QByteArray("123 41") << QByteArray("\x00\x41", 2);
        QTest::newRow("sign gives 0") << QByteArray("-1") << QByteArray(1, '\0');
        // Empty text gives no bytes at all, while a single blank gives two zero bytes.
        QTest::newRow("empty text") << QByteArray() << QByteArray();
    }
    void hexToBytes()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QByteArray, bytes);
        const QByteArray got = binaryStringOfHexHumanReadableStr(hex);
        QCOMPARE(got, bytes);
        // Byte count equals blanks plus one for any non-empty text; empty text is left out because
        // it yields zero bytes, not one.
        if (!hex.isEmpty())
            QCOMPARE(got.size(), hex.count(' ') + 1);
    }

    // Each size is also its seed, so every length gets its own repeatable bytes. n bytes print as
    // n digit pairs plus n-1 blanks, so 3n-1 characters; for example, 7 bytes give 20. Lower-case
    // text must parse back to the same bytes.
    void hexRoundTrip()
    {
        for (int n : {1, 2, 7, 256, 512, 1000}) {
            const QByteArray bytes = seededBytes(n, unsigned(n));
            const QString hex = hexHumanReadableOfBinaryString(bytes);
            QCOMPARE(hex.size(), n * 3 - 1);
            QCOMPARE(binaryStringOfHexHumanReadableStr(hex.toLatin1()), bytes);
            QCOMPARE(binaryStringOfHexHumanReadableStr(hex.toLower().toLatin1()), bytes);
        }
    }

    // The value keeps only its low 16 bits in two's complement, printed as four upper-case digits.
    // For example, -15 becomes FFF1, and 0x12345 keeps its last four digits, 2345.
    void hex4Char_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QByteArray>("chars");
        QTest::newRow("0") << qint64(0) << QByteArray("0000");
        // -1 and 65535 both give FFFF, so the four characters alone cannot tell them apart.
        QTest::newRow("-1") << qint64(-1) << QByteArray("FFFF");
        QTest::newRow("-7") << qint64(-7) << QByteArray("FFF9");
        QTest::newRow("-15") << qint64(-15) << QByteArray("FFF1");
        QTest::newRow("10") << qint64(10) << QByteArray("000A");
        QTest::newRow("65535") << qint64(65535) << QByteArray("FFFF");
        QTest::newRow("last four digits") << qint64(0x12345) << QByteArray("2345");
    }
    void hex4Char()
    {
        QFETCH(qint64, n);
        QFETCH(QByteArray, chars);
        QCOMPARE(hex4CharOfNumeric(n), chars);
    }

    // The iris size command is header 21 89 01, the letters PMLA, the four hex characters of the
    // size, then 0A. For -15 those characters are the ASCII letters F, F, F, 1, which appear as 46
    // 46 46 31 in the hex text.
    void irisSizeBytes()
    {
        QCOMPARE(irisSizeCommandBytes(-15), QByteArray("\x21\x89\x01PMLAFFF1\x0A"));
        QCOMPARE(hexHumanReadableOfBinaryString(irisSizeCommandBytes(-15)),
                 QStringLiteral("21 89 01 50 4D 4C 41 46 46 46 31 0A"));
        QCOMPARE(irisSizeCommandBytes(0), QByteArray("\x21\x89\x01PMLA0000\x0A"));
        QCOMPARE(irisSizeCommandBytes(-7), QByteArray("\x21\x89\x01PMLAFFF9\x0A"));
    }

    // A plain request is PJREQ, an underscore, then the password padded with zero bytes or cut to
    // ten bytes; an empty plain password gives bare PJREQ with no underscore. A hashed request is
    // PJREQ_ plus 64 lower-case hex characters, compared as fixed text for each password and
    // suffix pair, including an empty password.
    void passwordRequest_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("sha");
        QTest::addColumn<QByteArray>("suffix");
        QTest::addColumn<QByteArray>("request");
        const QByteArray suffix(kDefaultShaSuffix);
        QTest::newRow("plain, empty") << QByteArray() << false << suffix << QByteArray("PJREQ");
        QTest::newRow("plain, 3 bytes") << QByteArray("abc") << false << suffix
                                        << QByteArray("PJREQ_abc") + QByteArray(7, '\0');
        QTest::newRow("plain, 10 bytes") << QByteArray("0123456789") << false << suffix << QByteArray("PJREQ_0123456789");
        QTest::newRow("plain, 12 bytes") << QByteArray("0123456789AB") << false << suffix
                                         << QByteArray("PJREQ_0123456789");
        // A two-byte character straddling the tenth byte is cut in bytes.
        QTest::newRow("plain, cut inside a character") << QByteArray("123456789\xC3\xA9") << false << suffix
                                                       << QByteArray("PJREQ_123456789\xC3");
        QTest::newRow("hashed, empty")
            << QByteArray() << true << suffix
            << QByteArray("PJREQ_2a2ccd38c9a6078c5221ffff8be900767b67b53e860c69a28e78aa3182a980da");
        QTest::newRow("hashed, 3 bytes")
            << QByteArray("abc") << true << suffix
            << QByteArray("PJREQ_fc292df656d794acdc320188bef0c6dc1dd0ca11b4f24352570472099facb190");
        QTest::newRow("hashed, 12 bytes")
            << QByteArray("0123456789AB") << true << suffix
            << QByteArray("PJREQ_f3df7e7568bebb5c0590d9fbdf3b96d0e5d381db3dced1c0af1943b76678c14a");
        QTest::newRow("hashed, other suffix")
            << QByteArray("secret") << true << QByteArray("XYZ")
            << QByteArray("PJREQ_8800d70b1d06d18497e333a3942da0037e660a66250a081e570073ad533c5ddc");
    }
    void passwordRequest()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, sha);
        QFETCH(QByteArray, suffix);
        QFETCH(QByteArray, request);
        const QByteArray got = vornJVCcomms::passwordRequest(password, sha, suffix);
        QCOMPARE(got, request);
        // Neither form of request may contain a line feed byte.
        QVERIFY(!got.contains('\n'));

        // The log line names the form and its length, never the bytes.
        const QString line = passwordRequestLogLine(got);
        QVERIFY(line.startsWith(QStringLiteral("<== PJREQ")));
        if (!password.isEmpty()) {
            QVERIFY(!line.contains(QString::fromLatin1(password.left(3))));
            QVERIFY(!line.contains(hexHumanReadableOfBinaryString(password.left(3))));
        }
        // got.size() - 6 is the length after "PJREQ_". A plain "abc" gives 6 + 10 = 16 bytes, so
        // the line must name 10, and a hashed request gives 64. The bare 5-byte PJREQ has nothing
        // after it and is skipped.
        if (got.size() > 5)
            QVERIFY(line.contains(QString::number(got.size() - 6)));
    }

    // The result is always exactly ten bytes: shorter text is padded with zero bytes and longer
    // text is cut.
    void tenByteString()
    {
        QCOMPARE(TenByteString(""), QByteArray(10, '\0'));
        QCOMPARE(TenByteString("abc"), QByteArray("abc") + QByteArray(7, '\0'));
        QCOMPARE(TenByteString("abcdefghijkl"), QByteArray("abcdefghij"));
    }

    // Every row of the command table against the letters the projector
    // expects: header, 89 01, letters, 0A; the acknowledgement repeats the
    // first two letters.
    void commandRows_data()
    {
        QTest::addColumn<vornJVCcomms::Command>("command");
        QTest::addColumn<char>("header");
        QTest::addColumn<QByteArray>("letters");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("logAlways");
        QTest::addColumn<QString>("refusal");
        using C = Command;
        const QString busy = QStringLiteral("BUSY");
        // Each row is named by the table's own operation text, so a failure points straight at the
        // table entry. The refusal text defaults to BUSY.
        auto row = [&](C c, char header, const char *letters, int state, const char *log, bool always,
                       const QString &refusal = QStringLiteral("BUSY")) {
            QTest::newRow(commandRow(c).operation) << c << header << QByteArray(letters) << state
                                                   << QString::fromLatin1(log) << always << refusal;
        };
        row(C::sendPowerON, '\x21', "PW1", 14, "<== Turn Power On", false);
        row(C::sendPowerStandby, '\x21', "PW0", 15, "<==  Power Standby", false);
        row(C::sendEshiftOFF, '\x21', "PMUS0", 18, "<== Turn E-Shift OFF", true);
        row(C::sendEshiftON, '\x21', "PMUS1", 19, "<== Turn E-Shift On", true);
        row(C::sendFocusNear, '\x21', "IN1N", 16, "<== focus near", true);
        row(C::sendFocusFar, '\x21', "IN1F", 17, "<== focus far", true);
        row(C::sendLensShiftUp, '\x21', "IN1U", 20, "<== lens shift up", true);
        row(C::sendLensShiftDown, '\x21', "IN1D", 21, "<== lens shift down", true);
        row(C::sendLensShiftLeft, '\x21', "IN1L", 22, "<== lens shift left", true);
        row(C::sendLensShiftRight, '\x21', "IN1R", 23, "<== lens shift right", true);
        row(C::sendLensZoomTele, '\x21', "IN1T", 24, "<== lens zoom tele", true);
        row(C::sendLensZoomWide, '\x21', "IN1W", 25, "<== lens zoom wide", true);
        row(C::sendHideToggle, '\x21', "RC731D", 32, "<== Hide Toggle", true);
        row(C::sendirisAuto1, '\x21', "PMDI1", 33, "<== Iris Auto 1", true);
        row(C::sendirisAuto2, '\x21', "PMDI2", 34, "<== Iris Auto 2", true);
        row(C::sendirisManual, '\x21', "PMDI0", 35, "<== Iris Manual", true);
        row(C::sendRemoteCodeA, '\x21', "SURC0", 37, "<== Remote Code A", true);
        row(C::sendRemoteCodeB, '\x21', "SURC1", 38, "<== Remote Code B", true);
        // Zone and gamma transfers carry their own refusal text, naming what was skipped.
        row(C::getPanelZonesREDthenBLUE, '\x3F', "PR", 8, "<== requested red zones from projector", false,
            QStringLiteral("BUSY, get red, then blue panel skipped"));
        row(C::getPanelZonesBLUE, '\x3F', "PB", 9, "<== requested blue zones from projector", false,
            QStringLiteral("BUSY, get blue panel skipped"));
        row(C::getGammaRedGreenBlue, '\x3F', "PMDR", 26, "<== requested red gamma from projector", false,
            QStringLiteral("BUSY, get red, green, blue gamma skipped"));
        row(C::getGammaGreenBlue, '\x3F', "PMDG", 27, "<== requested green gamma from projector", false,
            QStringLiteral("BUSY, get green, blue gamma skipped"));
        row(C::getGammaBlue, '\x3F', "PMDB", 28, "<== requested blue gamma from projector", false,
            QStringLiteral("BUSY, get blue gamma skipped"));
        row(C::sendPanelZonesRED, '\x21', "PR", 4, "<== Asked projector to receive red panel zones", false,
            QStringLiteral("BUSY, send red panel skipped"));
        row(C::sendPanelZonesBLUE, '\x21', "PB", 5, "<== Asked projector to receive blue panel zones", false,
            QStringLiteral("BUSY, send blue panel skipped"));
    }
    // The expected bytes are rebuilt from the header and letters and compared with the parsed hex
    // strings of the table entry, so a mistake in either hex string fails the row. For example,
    // sendPowerON must be 21 89 01, then P W 1, then 0A.
    void commandRows()
    {
        QFETCH(vornJVCcomms::Command, command);
        QFETCH(char, header);
        QFETCH(QByteArray, letters);
        QFETCH(int, state);
        QFETCH(QString, log);
        QFETCH(bool, logAlways);
        QFETCH(QString, refusal);
        const cCommandRow &row = commandRow(command);
        QCOMPARE(row.command, command);
        QCOMPARE(binaryStringOfHexHumanReadableStr(row.bytesHex), QByteArray(1, header) + "\x89\x01" + letters + '\n');
        // The reply keeps only the first two letters: for IN1N it is 06 89 01, then I N, then 0A,
        // the same bytes the hex command row shows below.
        QCOMPARE(binaryStringOfHexHumanReadableStr(row.replyHex), QByteArray("\x06\x89\x01") + letters.left(2) + '\n');
        QCOMPARE(int(row.state), state);
        QCOMPARE(QString::fromLatin1(row.logText), log);
        QCOMPARE(row.logAlways, logAlways);
        QCOMPARE(QString::fromLatin1(row.refusal), refusal);
        // Zone and gamma transfers log their refusal always, every other command only with Verbose.
        QCOMPARE(row.refusalAlways, refusal != QLatin1String("BUSY"));
    }

    void tableCoversEveryCommand()
    {
        // 27 entries are the 25 listed in commandRows_data plus sendIrisSize and sendHexCommand,
        // which commandRows does not cover and which are checked here only by state and, for the
        // hex command, by reply.
        QCOMPARE(commandTable().size(), std::size_t(27));
        QCOMPARE(int(commandRow(Command::sendIrisSize).state), 36);
        QCOMPARE(int(commandRow(Command::sendHexCommand).state), 10);
        QCOMPARE(QString::fromLatin1(commandRow(Command::sendHexCommand).replyHex), QStringLiteral("06 89 01 49 4E 0A"));
    }
};

// The static object registers the class before main runs, under the name that "-class" matches.
static RegisterLinkTest<TstMessages> registerMessages("TstMessages");
#include "tst_messages.moc"
