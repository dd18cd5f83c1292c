// The zone-file text: writing, strict reading, and a generated-input loop over
// the reader and the hex converter.
#include "linktestsupport.h"

#include "projector/link/linkstate.h"
#include "projector/link/messages.h"
#include "projector/link/zoneedits.h"
#include "projector/link/zonefile.h"

#include <QTest>

#include <random>

using namespace vornJVCcomms;

namespace {
// Tests the zone-file text. Each record's 256 bytes become space-separated two-digit hex pairs,
// red first, then a CR, then blue: 767 characters per field. Test texts are built with field(),
// which wraps the library's hex converter. They are fed to zoneDataPackageStore, whose
// cZoneFileResult says which field was taken. The recording window counts not-safe reports and
// collects forced log lines. Whatever the outcome, every read leaves both records untrusted, and a
// field that is not taken keeps its old block.
QByteArray field(const QByteArray &block)
{
    return hexHumanReadableOfBinaryString(block).toLatin1();
}
} // namespace

// m_red and m_blue hold the blocks that loadKnownBlocks stored, for comparing after a read that is
// refused.
class TstZoneFile : public LinkTestCase
{
    Q_OBJECT
    QByteArray m_red;
    QByteArray m_blue;

    // Both flags are set so the test can show that a later read clears them.
    void loadKnownBlocks()
    {
        m_red = seededBytes(256, 101);
        m_blue = seededBytes(256, 102);
        zoneRecord(red).storeStringAsBlock(m_red);
        zoneRecord(blue).storeStringAsBlock(m_blue);
        zoneDataRED->setSafeToSend(true);
        zoneDataBLUE->setSafeToSend(true);
    }

private slots:
    void retrieveWithoutRecords()
    {
        const QByteArray text = zoneDataPackageRetrieve();
        // 256 pairs with 255 blanks make 767 characters per field, so two fields and a CR make 767
        // * 2 + 1 = 1535.
        QCOMPARE(text.size(), 1535);
        QByteArray zeros("00");
        for (int i = 1; i < 256; ++i)
            zeros += " 00";
        QCOMPARE(text, zeros + '\r' + zeros);
        // Writing creates both missing records but does not trust them.
        QVERIFY(zoneDataRED && zoneDataBLUE);
        QVERIFY(!zoneDataRED->safeToSend() && !zoneDataBLUE->safeToSend());
        QVERIFY(m_window.events.isEmpty());
    }

    void retrieveWorkedExample()
    {
        QByteArray block(256, '\0');
        block[0] = char(0xFD);
        block[1] = char(0x02);
        block[3] = char(0x1F);
        zoneRecord(red).storeStringAsBlock(block);
        const QByteArray text = zoneDataPackageRetrieve();
        QVERIFY(text.startsWith("FD 02 00 1F 00 "));
        // The CR sits at index 767, right after the red field.
        QCOMPARE(text.indexOf('\r'), 767);
        // No blank or line end follows the blue field.
        QVERIFY(!text.endsWith(' ') && !text.endsWith('\n'));
    }

    void roundTrip_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void roundTrip()
    {
        QFETCH(unsigned, seed);
        const QByteArray redBlock = seededBytes(256, seed * 2);
        const QByteArray blueBlock = seededBytes(256, seed * 2 + 1);
        zoneRecord(red).storeStringAsBlock(redBlock);
        zoneRecord(blue).storeStringAsBlock(blueBlock);
        // Red is flagged safe before writing so the check below can show that writing keeps the
        // flag.
        ZoneHVdataMarkAsSafe(red);
        const QByteArray text = zoneDataPackageRetrieve();
        QVERIFY(zoneDataRED->safeToSend()); // writing changes nothing

        // Both blocks are zeroed so that a successful read is visible.
        zoneRecord(red).storeStringAsBlock(QByteArray(256, '\0'));
        zoneRecord(blue).storeStringAsBlock(QByteArray(256, '\0'));
        const cZoneFileResult result = zoneDataPackageStore(text);

        QVERIFY(result.redTaken && result.blueTaken);
        QCOMPARE(zoneDataRED->stringOfBlock(), redBlock); // bytes 242..255 included
        QCOMPARE(zoneDataBLUE->stringOfBlock(), blueBlock);
        // Reading clears both flags with one report and writes no log line.
        QVERIFY(!zoneDataRED->safeToSend() && !zoneDataBLUE->safeToSend());
        QCOMPARE(m_window.notSafe, 1);
        QVERIFY(m_window.lines.empty());
    }

    // Separators and line ends that editors and other systems add.
    void toleratedLayouts_data()
    {
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<QByteArray>("ending");
        QTest::newRow("CR") << QByteArray("\r") << QByteArray();
        QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray();
        QTest::newRow("CR LF, ends with CR LF") << QByteArray("\r\n") << QByteArray("\r\n");
        QTest::newRow("CR, ends with LF") << QByteArray("\r") << QByteArray("\n");
        QTest::newRow("blanks around CR") << QByteArray("  \r ") << QByteArray(" ");
        // Anything after a second CR is not read.
        QTest::newRow("third field ignored") << QByteArray("\r") << QByteArray("\rnot a field at all");
    }
    void toleratedLayouts()
    {
        QFETCH(QByteArray, separator);
        QFETCH(QByteArray, ending);
        const QByteArray redBlock = seededBytes(256, 201);
        const QByteArray blueBlock = seededBytes(256, 202);
        const cZoneFileResult result = zoneDataPackageStore(field(redBlock) + separator + field(blueBlock) + ending);
        QVERIFY(result.redTaken && result.blueTaken);
        QCOMPARE(zoneDataRED->stringOfBlock(), redBlock);
        QCOMPARE(zoneDataBLUE->stringOfBlock(), blueBlock);
    }

    // Texts that must not be taken: the block of an invalid field stays as it
    // was, both records become untrusted and the log says why.
    void rejected_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("redTaken");
        QTest::addColumn<bool>("blueTaken");
        const QByteArray good = field(seededBytes(256, 301));
        const QByteArray good2 = field(seededBytes(256, 302));
        // 255 and 257 pairs: one short and one over.
        const QByteArray short255 = field(seededBytes(255, 303));
        const QByteArray long257 = field(seededBytes(257, 304));
        QByteArray nonHex = good;
        // Pair 10 starts at 3 * 10 = 30, so its first digit becomes a non-hex 'G'.
        nonHex[30] = 'G';
        QByteArray oneDigit = good;
        // The first piece "XX " becomes "A ": one digit.
        oneDigit.replace(0, 3, "A ");
        QByteArray threeDigits = good;
        // The first two digits become three: "0AB".
        threeDigits.replace(0, 2, "0AB");
        QByteArray doubleBlank = good;
        // The blank at index 2 is doubled.
        doubleBlank.replace(2, 1, "  ");
        QByteArray lfInside = good;
        lfInside[2] = '\n';
        // Two valid fields followed by 70 KiB of blanks make the text larger than the 64 KiB named
        // in the row.
        QByteArray oversize = good + '\r' + good2 + '\r' + QByteArray(70 * 1024, ' ');

        QTest::newRow("red 255 pairs") << short255 + '\r' + good2 << false << true;
        QTest::newRow("blue 257 pairs") << good + '\r' + long257 << true << false;
        QTest::newRow("non-hex piece") << nonHex + '\r' + good2 << false << true;
        QTest::newRow("one-digit piece") << good + '\r' + oneDigit << true << false;
        QTest::newRow("three-digit piece") << threeDigits + '\r' + good2 << false << true;
        QTest::newRow("two blanks in a row") << doubleBlank + '\r' + good2 << false << true;
        QTest::newRow("line feed inside a field") << lfInside + '\r' + good2 << false << true;
        // Without a CR the whole text is one red field with an LF inside, which fails, and blue is
        // missing.
        QTest::newRow("LF instead of CR") << good + '\n' + good2 << false << false;
        QTest::newRow("no blue field") << good << true << false;
        QTest::newRow("empty blue field") << good + '\r' << true << false;
        QTest::newRow("empty text") << QByteArray() << false << false;
        QTest::newRow("over 64 KiB") << oversize << false << false;
        // 767 NUL bytes, the length of a valid field, still fail as red.
        QTest::newRow("NUL bytes") << QByteArray(767, '\0') + '\r' + good2 << false << true;
    }
    void rejected()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, redTaken);
        QFETCH(bool, blueTaken);
        // Seeded and flagged first, so kept blocks and cleared flags can both be checked.
        loadKnownBlocks();

        const cZoneFileResult result = zoneDataPackageStore(text);

        QCOMPARE(result.redTaken, redTaken);
        QCOMPARE(result.blueTaken, blueTaken);
        if (!redTaken)
            QCOMPARE(zoneDataRED->stringOfBlock(), m_red);
        else
            QVERIFY(zoneDataRED->stringOfBlock() != m_red);
        if (!blueTaken)
            QCOMPARE(zoneDataBLUE->stringOfBlock(), m_blue);
        else
            QVERIFY(zoneDataBLUE->stringOfBlock() != m_blue);
        // Taken or not, both records end up untrusted, with exactly one not-safe report.
        QVERIFY(!zoneDataRED->safeToSend());
        QVERIFY(!zoneDataBLUE->safeToSend());
        QCOMPARE(m_window.notSafe, 1);
        // One forced line per field not taken (one for a refused file).
        const int expectedLines = text.size() > kZoneFileMaxBytes ? 1 : int(!redTaken) + int(!blueTaken);
        QCOMPARE(int(m_window.lines.size()), expectedLines);
        for (const auto &line : m_window.lines) {
            QVERIFY(line.force);
            QVERIFY(line.text.startsWith(QStringLiteral("Zone file")));
        }
    }

    void fieldReasons_data()
    {
        QTest::addColumn<QByteArray>("fieldText");
        QTest::addColumn<QString>("reason");
        QByteArray bad = field(QByteArray(256, '\x11'));
        // Pair 9 starts at 3 * 9 = 27; counted from 1, that is item 10.
        bad.replace(3 * 9, 2, "ZZ");
        // A field of blanks only counts as empty.
        QTest::newRow("empty") << QByteArray("  ") << QStringLiteral("the field is empty");
        QTest::newRow("count") << field(QByteArray(10, '\1')) << QStringLiteral("10 hex pairs instead of 256");
        QTest::newRow("too many") << field(QByteArray(300, '\1')) << QStringLiteral("more than 256 hex pairs");
        QTest::newRow("item") << bad << QStringLiteral("item 10 is not a two-digit hex number");
    }
    void fieldReasons()
    {
        QFETCH(QByteArray, fieldText);
        QFETCH(QString, reason);
        QByteArray block;
        QString why;
        QVERIFY(!parseZoneField(fieldText, block, why));
        QCOMPARE(why, reason);
    }

    // Generated inputs: mutated valid texts, random bytes and hex-like noise,
    // some over the size limit. Neither the reader nor the converter may
    // crash, and the records must keep their size and untrusted state.
    void generatedInputs()
    {
        // Counts log lines instead of keeping 100000 of them; the inherited notSafe count is still
        // checked.
        struct CountingWindow : RecordingWindow
        {
            int count = 0;
            void logText(const QString &, bool) override { ++count; }
        } counting;
        // Swapped in for this test and set back to m_window at its end.
        setWindow(&counting);

        // A fixed seed makes every run see the same inputs.
        std::mt19937 gen(20241013);
        // pick(n) gives a number from 0 to n - 1.
        auto pick = [&](int n) { return int(gen() % unsigned(n)); };
        const QByteArray valid = field(seededBytes(256, 401)) + '\r' + field(seededBytes(256, 402));
        // sizeof - 1 drops only the terminating NUL, so the explicit \x00 and \xFF can still be
        // picked.
        const char alphabet[] = "0123456789ABCDEFabcdefG \r\n\t\x00\xFF";
        constexpr int kInputs = 100000;
        int taken = 0;
        for (int i = 0; i < kInputs; ++i) {
            QByteArray input;
            // Cases 0 and 1 both mutate the valid text, so two picks in five do that.
            switch (pick(5)) {
            case 0:
            case 1: { // a valid text with a few mutations
                input = valid;
                const int edits = 1 + pick(4);
                for (int e = 0; e < edits; ++e) {
                    // at may equal the size, so an insert can land at the end; replacing skips
                    // that position.
                    const int at = pick(int(input.size()) + 1);
                    switch (pick(4)) {
                    case 0:
                        if (at < input.size())
                            input[at] = alphabet[pick(sizeof(alphabet) - 1)];
                        break;
                    case 1:
                        input.insert(at, alphabet[pick(sizeof(alphabet) - 1)]);
                        break;
                    case 2:
                        input.remove(at, 1 + pick(4));
                        break;
                    default:
                        input.truncate(at);
                        break;
                    }
                }
                break;
            }
            case 2: { // hex-like noise
                const int n = pick(1600);
                input.resize(n);
                for (auto &c : input)
                    c = alphabet[pick(sizeof(alphabet) - 1)];
                break;
            }
            case 3: { // raw bytes
                const int n = pick(400);
                input.resize(n);
                for (auto &c : input)
                    c = char(gen() & 0xFF);
                break;
            }
            default: // unchanged, or just over the limit now and then
                input = valid;
                // About one unchanged text in 500 gets kZoneFileMaxBytes blanks added, which takes
                // it past the limit.
                if (pick(500) == 0)
                    input += QByteArray(int(kZoneFileMaxBytes), ' ');
                break;
            }

            // The converter gives one byte per blank-separated piece, so n blanks in a non-empty
            // input give n + 1 bytes.
            const QByteArray bytes = binaryStringOfHexHumanReadableStr(input);
            if (!input.isEmpty() && bytes.size() != input.count(' ') + 1)
                QFAIL(qPrintable(QStringLiteral("byte count wrong for input %1").arg(i)));
            // Writing those bytes as hex and reading that back must give the same bytes, whatever
            // the input was.
            const QString hex = hexHumanReadableOfBinaryString(bytes);
            if (binaryStringOfHexHumanReadableStr(hex.toLatin1()) != bytes)
                QFAIL(qPrintable(QStringLiteral("hex round trip failed for input %1").arg(i)));

            // Red is flagged safe before each read so the check below can show that the read
            // clears it.
            zoneRecord(red).setSafeToSend(true);
            const cZoneFileResult result = zoneDataPackageStore(input);
            // Each input adds 0, 1 or 2 taken fields.
            taken += result.redTaken + result.blueTaken;
            if (zoneDataRED->stringOfBlock().size() != 256 || zoneDataBLUE->stringOfBlock().size() != 256
                || zoneDataRED->safeToSend() || zoneDataBLUE->safeToSend())
                QFAIL(qPrintable(QStringLiteral("record state wrong after input %1").arg(i)));
            // Whatever was taken must read back exactly.
            if (result.redTaken && !zoneDataPackageRetrieve().startsWith(input.left(input.indexOf('\r')).trimmed().toUpper()))
                QFAIL(qPrintable(QStringLiteral("red field not taken exactly for input %1").arg(i)));
        }
        QVERIFY(taken > kInputs / 10); // the loop reached the accepting paths too
        // Many inputs led to log lines, so the refusing paths ran too.
        QVERIFY(counting.count > kInputs / 10);
        // Exactly one not-safe report per input.
        QCOMPARE(counting.notSafe, kInputs);
        setWindow(&m_window);
    }
};

static RegisterLinkTest<TstZoneFile> registerZoneFile("TstZoneFile");
#include "tst_zonefile.moc"
