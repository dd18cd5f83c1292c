// The socket exchange against the fake projector on 127.0.0.1.
#include "linktestsupport.h"

#include "fakeprojector.h"
#include "platform/beep.h"
#include "projector/link/jvcsocket.h"
#include "projector/link/linkstate.h"
#include "projector/link/messages.h"
#include "projector/link/zoneedits.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <functional>

using namespace vornJVCcomms;
using Fault = FakeProjector::Fault;

// Registers the fault enum with Qt's meta-type system so that faults_data can use it as a column
// type and faults can read it back with QFETCH.
Q_DECLARE_METATYPE(FakeProjector::Fault)

namespace {
QByteArray hex(const char *text)
{
    // Turns text made of two-digit hex pairs separated by spaces into the raw bytes it spells. The
    // tables can then state the expected wire bytes in a readable form, and they are compared byte
    // for byte with what the fake projector received.
    return binaryStringOfHexHumanReadableStr(QByteArrayView(text));
}

// A zone block with a line feed early on and values in every byte.
QByteArray zoneBlock(unsigned seed)
{
    // seededBytes(256, seed) fills the 256 bytes from the seed. Different seeds give the red, blue
    // and former blocks of a test distinct contents, so a swapped or stale block fails the
    // comparisons.
    QByteArray block = seededBytes(256, seed);
    // A 0x0A this early means a reader that stops at the first line feed would cut the block to
    // five bytes. The split, one-write and partial-block fault rows rely on this.
    block[5] = '\n';
    // Forcing byte 0 to 1 means no seed can yield an all-zero block. zoneReadOutcomes shows that
    // an all-zero zone block is refused and leaves the panel untrusted.
    block[0] = 1;
    return block;
}

// One row per command that takes a single exchange. start fires the command, wire holds the bytes
// expected after PJREQ, logLine and ackLine are checked in the window log, and the two iris fields
// give the expected iris counters afterwards.
struct SimpleCase
{
    const char *name;
    // The command to run. Most rows bind a member function directly; the rows with an argument, or
    // with no socket call, wrap it in a lambda.
    std::function<void(cVornJVCsocket &)> start;
    QByteArray wire;
    const char *logLine;
    // Passed as the second argument of m_window.hasLine when logLine is checked. It is false only
    // for the two power rows, whose ack lines are still checked with true.
    bool logAlways;
    const char *ackLine;
    // Expected values of m_window.irisManual and m_window.irisAuto once the exchange completes.
    // Only the iris mode rows expect 1; every other row expects both to stay at 0.
    int irisManual;
    int irisAuto;
};

const std::vector<SimpleCase> &simpleCases()
{
    // Built once, on the first call, and shared by simpleCommands_data and simpleCommands, so a
    // data row needs to carry only an index into it. The iris size rows stay within -15 to 0,
    // while irisSizeOutOfRange shows -16 and 1 being refused. The two "iris key" rows ignore the
    // socket argument and call the free function sendIrisModeForKey, which produces the same wire
    // bytes as sendirisManual and sendirisAuto2.
    static const std::vector<SimpleCase> cases{
        {"power on", &cVornJVCsocket::sendPowerON, hex("21 89 01 50 57 31 0A"), "<== Turn Power On", false,
         "--> Projector ACK Power ON", 0, 0},
        {"power standby", &cVornJVCsocket::sendPowerStandby, hex("21 89 01 50 57 30 0A"), "<==  Power Standby", false,
         "--> Projector ACK Power Standby.", 0, 0},
        {"e-shift off", &cVornJVCsocket::sendEshiftOFF, hex("21 89 01 50 4D 55 53 30 0A"), "<== Turn E-Shift OFF", true,
         "--> projector ACK e-shift OFF", 0, 0},
        {"e-shift on", &cVornJVCsocket::sendEshiftON, hex("21 89 01 50 4D 55 53 31 0A"), "<== Turn E-Shift On", true,
         "--> projector ACK e-shift ON", 0, 0},
        {"focus near", &cVornJVCsocket::sendFocusNear, hex("21 89 01 49 4E 31 4E 0A"), "<== focus near", true,
         "--> projector ACK focus near", 0, 0},
        {"focus far", &cVornJVCsocket::sendFocusFar, hex("21 89 01 49 4E 31 46 0A"), "<== focus far", true,
         "--> projector ACK focus far", 0, 0},
        {"lens shift up", &cVornJVCsocket::sendLensShiftUp, hex("21 89 01 49 4E 31 55 0A"), "<== lens shift up", true,
         "--> projector ACK lens shift up", 0, 0},
        {"lens shift down", &cVornJVCsocket::sendLensShiftDown, hex("21 89 01 49 4E 31 44 0A"), "<== lens shift down",
         true, "--> projector ACK lens shift down", 0, 0},
        {"lens shift left", &cVornJVCsocket::sendLensShiftLeft, hex("21 89 01 49 4E 31 4C 0A"), "<== lens shift left",
         true, "--> projector ACK lens shift left", 0, 0},
        {"lens shift right", &cVornJVCsocket::sendLensShiftRight, hex("21 89 01 49 4E 31 52 0A"),
         "<== lens shift right", true, "--> projector ACK lens shift right", 0, 0},
        {"zoom tele", &cVornJVCsocket::sendLensZoomTele, hex("21 89 01 49 4E 31 54 0A"), "<== lens zoom tele", true,
         "--> projector ACK lens zoom tele", 0, 0},
        {"zoom wide", &cVornJVCsocket::sendLensZoomWide, hex("21 89 01 49 4E 31 57 0A"), "<== lens zoom wide", true,
         "--> projector ACK lens zoom wide", 0, 0},
        {"hide toggle", &cVornJVCsocket::sendHideToggle, hex("21 89 01 52 43 37 33 31 44 0A"), "<== Hide Toggle", true,
         "Projector --> ACK toggle hide", 0, 0},
        {"iris auto 1", &cVornJVCsocket::sendirisAuto1, hex("21 89 01 50 4D 44 49 31 0A"), "<== Iris Auto 1", true,
         "--> Projector ACK Iris Auto 1", 0, 1},
        {"iris auto 2", &cVornJVCsocket::sendirisAuto2, hex("21 89 01 50 4D 44 49 32 0A"), "<== Iris Auto 2", true,
         "--> Projector ACK Iris Auto 2", 0, 1},
        {"iris manual", &cVornJVCsocket::sendirisManual, hex("21 89 01 50 4D 44 49 30 0A"), "<== Iris Manual", true,
         "--> Projector ACK Iris Manual", 1, 0},
        {"iris size -7", [](cVornJVCsocket &s) { s.sendIrisSize(-7); }, hex("21 89 01 50 4D 4C 41 46 46 46 39 0A"),
         "<== Iris Size -7", true, "--> Projector ACK Iris Size", 0, 0},
        {"iris size 0", [](cVornJVCsocket &s) { s.sendIrisSize(0); }, hex("21 89 01 50 4D 4C 41 30 30 30 30 0A"),
         "<== Iris Size 0", true, "--> Projector ACK Iris Size", 0, 0},
        {"iris size -15", [](cVornJVCsocket &s) { s.sendIrisSize(-15); }, hex("21 89 01 50 4D 4C 41 46 46 46 31 0A"),
         "<== Iris Size -15", true, "--> Projector ACK Iris Size", 0, 0},
        {"remote code A", &cVornJVCsocket::sendRemoteCodeA, hex("21 89 01 53 55 52 43 30 0A"), "<== Remote Code A",
         true, "Projector --> ACK remote code A", 0, 0},
        {"remote code B", &cVornJVCsocket::sendRemoteCodeB, hex("21 89 01 53 55 52 43 31 0A"), "<== Remote Code B",
         true, "Projector --> ACK remote code B", 0, 0},
        {"hex command", [](cVornJVCsocket &s) { s.sendHexCommand(QStringLiteral("21 89 01 49 4E 31 55 0A")); },
         hex("21 89 01 49 4E 31 55 0A"), "<== sending command 21 89 01 49 4E 31 55 0A", true,
         "--> projector acknowledged command", 0, 0},
        {"iris key 0", [](cVornJVCsocket &) { sendIrisModeForKey(0); }, hex("21 89 01 50 4D 44 49 30 0A"),
         "<== Iris Manual", true, "--> Projector ACK Iris Manual", 1, 0},
        {"iris key 2", [](cVornJVCsocket &) { sendIrisModeForKey(2); }, hex("21 89 01 50 4D 44 49 32 0A"),
         "<== Iris Auto 2", true, "--> Projector ACK Iris Auto 2", 0, 1},
    };
    // Returns a reference to the static vector, so the rows keep the same address across calls and
    // the const SimpleCase reference in simpleCommands stays valid.
    return cases;
}
} // namespace

// How an exchange ends: it completes, the watchdog ends it, or it ends at
// once because the projector refused or the connection failed. The rows
// marked "mended" waited for the watchdog before and ended with nothing but
// "Communication timed out.".
enum End { Completes, TimesOut, FailsAtOnce };

// Every slot talks to the same FakeProjector on localhost. init resets the timings, points
// projectorAddress and projectorPort at the fake, installs the beep counter and calls initialize;
// cleanup undoes this in reverse. The checks read three things: m_window for log lines and events,
// the fake's Record for what crossed the wire, and the global zone and gamma objects.
class TstSocket : public LinkTestCase
{
    Q_OBJECT
    std::unique_ptr<FakeProjector> m_fake;
    // Counts the beeps passed to the sink that init installs. The tests expect one beep per
    // command refused as busy and none otherwise.
    int m_beeps = 0;

    // Dereferences the global VornJVCsocket without a check. It is valid only between initialize()
    // in init and destruct(); after destructStopsEverything calls destruct, the pointer is null
    // and link() must not be used.
    cVornJVCsocket &link() { return *VornJVCsocket; }

    // Forced lines in order, other lines between them allowed.
    bool hasInOrder(const QStringList &wanted) const
    {
        // Greedy subsequence match over forced lines only. For wanted {A, B} and lines (forced A,
        // unforced B, forced C, forced B), at goes 0→1 at A, skips the unforced B and C, and
        // reaches 2 at the last B, so the result is true. A text repeated in wanted needs as many
        // forced occurrences.
        int at = 0;
        for (const auto &l : m_window.lines)
            if (at < wanted.size() && l.force && l.text == wanted[at])
                ++at;
        return at == wanted.size();
    }
    QString dump() const
    {
        // Marks forced lines with "! " and the rest with two spaces. Used as the failure message
        // of QVERIFY2, it shows the whole log and which lines were forced.
        QStringList out;
        for (const auto &l : m_window.lines)
            out << (l.force ? QStringLiteral("! ") : QStringLiteral("  ")) + l.text;
        return out.join('\n');
    }
    // 400 ms keeps the timing-out fault rows fast yet stays well below the 1200 ms slowMs that
    // faults sets, so a SlowReply answer always arrives after the watchdog has fired.
    void useShortWatchdog() { linkTimings().watchdogMs = 400; }

    quint16 closedPort()
    {
        // Port 0 asks the system for a free port. Closing the server at once releases it, so a
        // connection to that port is normally refused, as long as nothing else takes the port in
        // the meantime.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const quint16 port = server.serverPort();
        server.close();
        return port;
    }

    void setTrustedZones(const QByteArray &redBlock, const QByteArray &blueBlock)
    {
        // Stores the blocks as the red and blue records and marks both as safe. Uploads need both
        // steps, as uploadRefusals shows: a missing record and an unmarked record are each refused
        // without a connection.
        zoneRecord(red).storeStringAsBlock(redBlock);
        zoneRecord(blue).storeStringAsBlock(blueBlock);
        ZoneHVdataMarkAsSafe(red);
        ZoneHVdataMarkAsSafe(blue);
    }

private slots:
    // One fake serves the whole run, so its port stays fixed. Its script and record are reset in
    // init instead.
    void initTestCase() { m_fake = std::make_unique<FakeProjector>(); }
    void cleanupTestCase() { m_fake.reset(); }

    void init()
    {
        LinkTestCase::init();
        // Starts from the default timings, then overrides the two that the tests depend on. Tests
        // that change a timing affect only their own run.
        linkTimings() = cLinkTimings{};
        linkTimings().watchdogMs = 3000; // wide margin for slow sanitizer builds
        // chainMs is the gap before a chained read, such as the blue read after the red block.
        // Tests that need a window between the two raise it to 150–300 ms.
        linkTimings().chainMs = 50;
        // An empty Script makes the fake behave normally. clearRecord zeroes the connection and
        // byte counts that every test compares with exact numbers.
        m_fake->setScript(FakeProjector::Script());
        m_fake->clearRecord();
        projectorAddress = QStringLiteral("127.0.0.1");
        projectorPort = m_fake->port();
        m_beeps = 0;
        // The lambda captures this, so cleanup must replace it with an empty sink before the test
        // object could go away.
        platform::setBeepSink([this] { ++m_beeps; });
        // Creates the socket that link() dereferences, after the address, port and timings it will
        // use have been set.
        initialize();
    }
    void cleanup()
    {
        // Runs before the base cleanup. Calling it when the socket is already gone does nothing,
        // as destructStopsEverything checks.
        destruct();
        LinkTestCase::cleanup();
        platform::setBeepSink({});
        // Resets the timings again so that a test that returns early leaves no shortened watchdog
        // behind for the next one.
        linkTimings() = cLinkTimings{};
    }

    // ---- normal road -------------------------------------------------------

    void simpleCommands_data()
    {
        QTest::addColumn<int>("index");
        // One row per case, named by the case so failures report the command. The row carries only
        // the index into simpleCases().
        for (int i = 0; i < int(simpleCases().size()); ++i)
            QTest::newRow(simpleCases()[i].name) << i;
    }
    void simpleCommands()
    {
        QFETCH(int, index);
        const SimpleCase &c = simpleCases()[index];
        // The spy is created before the command starts, so a completion that arrives quickly is
        // still counted.
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        c.start(link());
        // The command is asynchronous: it leaves the idle state before any reply, and the reply
        // can only be handled once QTRY lets the event loop run.
        QVERIFY(link().state() != commState::idle);
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);

        QCOMPARE(link().state(), commState::idle);
        const FakeProjector::Record rec = m_fake->record();
        QCOMPARE(rec.connections, 1);
        // received.value(0) gives an empty array if nothing arrived, so a missing exchange fails
        // the comparison instead of indexing out of range. The expected bytes are the PJREQ
        // request followed directly by the row's wire bytes.
        QCOMPARE(rec.received.value(0), QByteArray("PJREQ") + c.wire); // byte for byte
        QVERIFY2(m_window.hasLine(QString::fromLatin1(c.logLine), c.logAlways), qPrintable(dump()));
        QVERIFY2(m_window.hasLine(QString::fromLatin1(c.ackLine), true), qPrintable(dump()));
        QCOMPARE(m_window.irisManual, c.irisManual);
        QCOMPARE(m_window.irisAuto, c.irisAuto);
        QCOMPARE(m_beeps, 0);
        // A completed exchange must log no timeout line, which would show a watchdog that went on
        // firing.
        QCOMPARE(m_window.countLines(QStringLiteral("Communication timed out.")), 0);
    }

    void oneExchangeLogsInOrder()
    {
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendLensShiftUp();
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        // The full sequence from connect to acknowledgement, including the greeting, the doubled
        // PJREQ line and the ready reply, compared with shown(true).
        const QStringList expected{
            QStringLiteral("<== Connecting"),
            QStringLiteral("to IP 127.0.0.1   port %1").arg(m_fake->port()),
            QStringLiteral("--> PJ_OK "),
            QStringLiteral("<== PJREQ"),
            QStringLiteral("<== PJREQ"),
            QStringLiteral("--> PJACK (Projector Ready) "),
            QStringLiteral("<== lens shift up"),
            QStringLiteral("--> projector ACK lens shift up"),
        };
        QCOMPARE(m_window.shown(true), expected);
        // shown(false) gives the shorter list: only the connecting line, the command and its
        // acknowledgement.
        QCOMPARE(m_window.shown(false),
                 (QStringList{QStringLiteral("<== Connecting"), QStringLiteral("<== lens shift up"),
                              QStringLiteral("--> projector ACK lens shift up")}));
    }

    // A finished exchange leaves no watchdog behind; the next one counts its own.
    void completedCommandNeverTimesOut()
    {
        // A 600 ms watchdog, followed by 900 ms of waiting after the second completion, gives any
        // watchdog left over from either exchange time to fire and log a line.
        linkTimings().watchdogMs = 600;
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendFocusNear();
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        link().sendFocusFar();
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 2, 5000);
        QTest::qWait(900);
        QCOMPARE(m_window.countLines(QStringLiteral("Communication timed out.")), 0);
        // Two connections: each exchange opens its own connection and none is reused.
        QCOMPARE(m_fake->record().connections, 2);
    }

    void connectAndGet()
    {
        FakeProjector::Script script;
        script.redZones = zoneBlock(1);
        script.blueZones = zoneBlock(2);
        m_fake->setScript(script);
        link().getPanelZonesREDthenBLUE();
        // The pair of reads ends with a single vouched or notSafe event, so the wait watches the
        // sum instead of a fixed line.
        QTRY_VERIFY_WITH_TIMEOUT(m_window.vouched + m_window.notSafe > 0, 5000);

        QVERIFY2(hasInOrder({QStringLiteral("Projector sent red zone data"), QStringLiteral("Projector sent blue zone data")}),
                 qPrintable(dump()));
        // Exactly one vouched event for both blocks together, not one per colour.
        QCOMPARE(m_window.events, QStringList{QStringLiteral("vouched")});
        QCOMPARE(zoneDataRED->stringOfBlock(), script.redZones);
        QCOMPARE(zoneDataBLUE->stringOfBlock(), script.blueZones);
        QVERIFY(zoneDataRED->safeToSend() && zoneDataBLUE->safeToSend());
        const FakeProjector::Record rec = m_fake->record();
        // One connection per colour, in the order red then blue. Each connection carries one read
        // command.
        QCOMPARE(rec.connections, 2);
        QCOMPARE(rec.commands, (QList<QByteArray>{hex("3F 89 01 50 52 0A"), hex("3F 89 01 50 42 0A")}));
        QVERIFY(m_window.hasLine(QStringLiteral("<== requested red zones from projector"), false));
        // The received red block also appears as a hex dump among the lines that hasLine checks
        // with false.
        QVERIFY(m_window.hasLine(hexHumanReadableOfBinaryString(script.redZones), false));
    }

    void zoneReadOutcomes_data()
    {
        QTest::addColumn<QByteArray>("redBlock");
        QTest::addColumn<QByteArray>("blueBlock");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("redSafe");
        QTest::addColumn<bool>("blueSafe");
        // All 256 bytes start at zero.
        QByteArray zeroPoints(256, '\0');
        for (int i = 242; i < 256; ++i)
            zeroPoints[i] = char(i); // the spare bytes do not count
        const QString redZero = QStringLiteral("Caution: Projector sent all ZERO red zone data. The red data will be ignored.");
        const QString blueZero = QStringLiteral("Caution: Projector sent all ZERO blue zone data. The blue data will be ignored.");
        // With red refused, the blue read still takes place and logs its line. The row expects two
        // notSafe events, while the reverse case below expects one.
        QTest::newRow("all-zero red, good blue")
            << zeroPoints << zoneBlock(3) << QStringList{redZero, QStringLiteral("Projector sent blue zone data")}
            << QStringList{QStringLiteral("notSafe"), QStringLiteral("notSafe")} << false << true;
        QTest::newRow("good red, all-zero blue")
            << zoneBlock(4) << QByteArray(256, '\0') << QStringList{QStringLiteral("Projector sent red zone data"), blueZero}
            << QStringList{QStringLiteral("notSafe")} << true << false;
    }
    void zoneReadOutcomes()
    {
        QFETCH(QByteArray, redBlock);
        QFETCH(QByteArray, blueBlock);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, events);
        QFETCH(bool, redSafe);
        QFETCH(bool, blueSafe);
        // Former trusted blocks, from seeds 90 and 91, that a refused block must leave in place.
        const QByteArray formerRed = zoneBlock(90);
        const QByteArray formerBlue = zoneBlock(91);
        setTrustedZones(formerRed, formerBlue);
        FakeProjector::Script script;
        script.redZones = redBlock;
        script.blueZones = blueBlock;
        m_fake->setScript(script);
        link().getPanelZonesREDthenBLUE();
        // The number of events differs between rows, so the wait needs the second connection, the
        // idle state and the row's event count together.
        QTRY_VERIFY_WITH_TIMEOUT(m_fake->record().connections == 2 && link().state() == commState::idle
                                     && m_window.events.size() == events.size(),
                                 5000);
        QVERIFY2(hasInOrder(lines), qPrintable(dump()));
        QCOMPARE(m_window.events, events);
        QCOMPARE(zoneDataRED->safeToSend(), redSafe);
        QCOMPARE(zoneDataBLUE->safeToSend(), blueSafe);
        // An all-zero block keeps the former one.
        QCOMPARE(zoneDataRED->stringOfBlock(), redSafe ? redBlock : formerRed);
        // A good block replaces the former one and is trusted; an all-zero block leaves the former
        // block stored and marked not safe.
        QCOMPARE(zoneDataBLUE->stringOfBlock(), blueSafe ? blueBlock : formerBlue);
    }

    void gammaReadChainsThreeTimes()
    {
        FakeProjector::Script script;
        for (int i = 0; i < 3; ++i)
            script.gamma[i] = seededBytes(512, 50 + i);
        // The filled green table becomes 512 zero bytes. The checks below show it stored and
        // trusted, unlike an all-zero zone block.
        script.gamma[1].fill('\0'); // an all-zero table is stored like any other
        m_fake->setScript(script);
        link().getGammaRedGreenBlue();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.hasLine(QStringLiteral("Projector sent blue gamma data"), true), 5000);
        // Each of the three reads is acknowledged before its table arrives, and the reads follow
        // one another in the order red, green, blue.
        QVERIFY(hasInOrder({QStringLiteral("--> projector ACK red gamma request"), QStringLiteral("Projector sent red gamma data"),
                            QStringLiteral("--> projector ACK green gamma request"),
                            QStringLiteral("Projector sent green gamma data"),
                            QStringLiteral("--> projector ACK blue gamma request"),
                            QStringLiteral("Projector sent blue gamma data")}));
        QCOMPARE(gammaDataRed->stringOfBlock(), script.gamma[0]);
        QCOMPARE(gammaDataGreen->stringOfBlock(), script.gamma[1]);
        QCOMPARE(gammaDataBlue->stringOfBlock(), script.gamma[2]);
        QVERIFY(gammaDataRed->safeToSend() && gammaDataGreen->safeToSend() && gammaDataBlue->safeToSend());
        QCOMPARE(m_fake->record().commands,
                 (QList<QByteArray>{hex("3F 89 01 50 4D 44 52 0A"), hex("3F 89 01 50 4D 44 47 0A"),
                                    hex("3F 89 01 50 4D 44 42 0A")}));
        // The blue data line can be logged before the state returns to idle, so idle is awaited
        // separately.
        QTRY_COMPARE_WITH_TIMEOUT(link().state(), commState::idle, 5000);
    }

    void uploadRedThenBlue()
    {
        const QByteArray redBlock = zoneBlock(60);
        const QByteArray blueBlock = zoneBlock(61);
        setTrustedZones(redBlock, blueBlock);
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        // Each upload waits for the previous one to complete; starting both at once would hit the
        // busy rule.
        vornJVCsendZoneData(red);
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        vornJVCsendZoneData(blue);
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 2, 5000);

        const FakeProjector::Record rec = m_fake->record();
        QCOMPARE(rec.uploadedBlocks, (QList<QByteArray>{redBlock, blueBlock}));
        // The upload is a single exchange: the request, the send command and the 256 raw block
        // bytes, all in one connection.
        QCOMPARE(rec.received.value(0), QByteArray("PJREQ") + hex("21 89 01 50 52 0A") + redBlock);
        QCOMPARE(rec.received.value(1), QByteArray("PJREQ") + hex("21 89 01 50 42 0A") + blueBlock);
        QVERIFY2(hasInOrder({QStringLiteral("<== Red zone data sent to projector"),
                             QStringLiteral("--> Projector confirmed red zone data receipt "),
                             QStringLiteral("<== Blue zone data sent to projector"),
                             QStringLiteral("--> Projector confirmed blue zone data receipt ")}),
                 qPrintable(dump()));
        // The request line for the upload is among the lines that hasLine checks with false,
        // alongside the forced lines above.
        QVERIFY(m_window.hasLine(QStringLiteral("<== Asked projector to receive red panel zones"), false));
        QVERIFY(zoneDataRED->safeToSend() && zoneDataBLUE->safeToSend());
    }

    void uploadRefusals_data()
    {
        QTest::addColumn<bool>("makeRecord");
        QTest::addColumn<QString>("line");
        QTest::newRow("no record") << false << QStringLiteral("No red zone data to send");
        QTest::newRow("not safe") << true << QStringLiteral("Red zone data not safe to send");
    }
    void uploadRefusals()
    {
        QFETCH(bool, makeRecord);
        QFETCH(QString, line);
        // zoneRecord(red) creates the record without storing a block or marking it safe, which
        // yields the "not safe" refusal. Without the call, no record exists.
        if (makeRecord)
            zoneRecord(red);
        link().sendPanelZonesRED();
        // The refusal is synchronous: the link is idle as soon as the call returns.
        QCOMPARE(link().state(), commState::idle);
        QVERIFY(m_window.hasLine(line, true));
        // 50 ms gives a wrongly opened connection time to reach the fake before the count is
        // checked.
        QTest::qWait(50);
        QCOMPARE(m_fake->record().connections, 0);
    }

    // ---- busy rule, range check, password, re-upload -----------------------

    void secondCommandWhileBusy()
    {
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendLensShiftUp();
        // Refused synchronously with a beep while the lens exchange runs. getPanelZonesREDthenBLUE
        // below adds a second beep and its own forced line.
        link().sendLensShiftDown();
        QCOMPARE(m_beeps, 1);
        QVERIFY(m_window.hasLine(QStringLiteral("BUSY"), false));
        link().getPanelZonesREDthenBLUE();
        QCOMPARE(m_beeps, 2);
        QVERIFY(m_window.hasLine(QStringLiteral("BUSY, get red, then blue panel skipped"), true));
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        // The extra 100 ms shows that neither refused command was queued and sent later.
        QTest::qWait(100);
        const FakeProjector::Record rec = m_fake->record();
        QCOMPARE(rec.connections, 1);
        // Only the first command reached the fake.
        QCOMPARE(rec.commands, QList<QByteArray>{hex("21 89 01 49 4E 31 55 0A")});
        QVERIFY(m_window.hasLine(QStringLiteral("--> projector ACK lens shift up"), true));
    }

    void irisSizeOutOfRange_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::newRow("-16") << qint64(-16);
        QTest::newRow("1") << qint64(1);
    }
    void irisSizeOutOfRange()
    {
        QFETCH(qint64, n);
        // 100 ms, followed by a 300 ms wait, would let any armed watchdog fire three times over.
        linkTimings().watchdogMs = 100;
        // -16 and 1 lie just outside the -15 to 0 range that simpleCases sends successfully.
        link().sendIrisSize(n);
        QVERIFY(m_window.hasLine(QStringLiteral("Iris size requested out of range"), true));
        QCOMPARE(link().state(), commState::idle);
        QTest::qWait(300);
        QCOMPARE(m_window.countLines(QStringLiteral("Communication timed out.")), 0); // no watchdog was armed
        QCOMPARE(m_fake->record().connections, 0);
    }

    void passwordForms_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sha");
        QTest::newRow("plain") << QStringLiteral("s3cr#t") << false;
        QTest::newRow("hashed") << QStringLiteral("s3cr#t") << true;
    }
    void passwordForms()
    {
        QFETCH(QString, password);
        QFETCH(bool, sha);
        FakeProjector::Script script;
        // The fake accepts only this request, so the plain and SHA forms of the same password are
        // each proved on the wire.
        script.expectedRequest = passwordRequest(password.toUtf8(), sha, kDefaultShaSuffix);
        m_fake->setScript(script);
        projectorPassword = password;
        projectorUseSHA256 = sha;
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendPowerON();
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        QVERIFY2(m_window.hasLine(QStringLiteral("--> Projector ACK Power ON"), true), qPrintable(dump()));
        QCOMPARE(m_fake->record().requests, QList<QByteArray>{script.expectedRequest});

        // Not in any line, verbose or not, in any form.
        const QByteArray sent = script.expectedRequest.mid(6);
        // sent is the request from byte 6 on. No line may show the password, its hex form, the
        // first 8 sent bytes as Latin-1 text or the first 4 sent bytes in hex.
        for (const auto &l : m_window.lines) {
            QVERIFY(!l.text.contains(password));
            QVERIFY(!l.text.contains(QString::fromLatin1(sent.left(8))));
            QVERIFY(!l.text.contains(hexHumanReadableOfBinaryString(password.toUtf8())));
            QVERIFY(!l.text.contains(hexHumanReadableOfBinaryString(sent.left(4))));
        }
        // The request is still logged, in the form produced by passwordRequestLogLine, among the
        // lines that hasLine checks with false.
        QVERIFY(m_window.hasLine(passwordRequestLogLine(script.expectedRequest), false));
    }

    // The password is read when the greeting arrives, not when the command starts.
    void passwordReadAtGreeting()
    {
        FakeProjector::Script script;
        script.expectedRequest = passwordRequest("late", false, kDefaultShaSuffix);
        m_fake->setScript(script);
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendPowerStandby();
        // The password is set after the command has started. No reply can be handled before this
        // line, because the event loop has not run since sendPowerStandby.
        projectorPassword = QStringLiteral("late");
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        QVERIFY(m_window.hasLine(QStringLiteral("--> Projector ACK Power Standby."), true));
    }

    // A nudge whose upload meets a busy link goes out when the link is free.
    void changedWhileBusyIsUploadedAgain()
    {
        // Trusted blocks, so that an upload is allowed once the link is free.
        setTrustedZones(zoneBlock(70), zoneBlock(71));
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendLensShiftLeft();
        // Changes the stored red panel while the lens exchange runs, so the panel is changed since
        // it was last sent.
        ZoneDataHVmodifyZoneAtXYstored(red, 2, -3, 4, 4);
        vornJVCsendZoneData(red);
        // The upload meets the busy link and is refused with one beep. The expected two
        // completions are the lens exchange and the upload that follows it.
        QCOMPARE(m_beeps, 1);
        QVERIFY(m_window.hasLine(QStringLiteral("BUSY, send red panel skipped"), true));
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 2, 5000);

        const FakeProjector::Record rec = m_fake->record();
        // Exactly one upload, carrying the modified block as it is now stored.
        QCOMPARE(rec.uploadedBlocks, QList<QByteArray>{zoneDataRED->stringOfBlock()});
        QVERIFY(m_window.hasLine(QStringLiteral("--> Projector confirmed red zone data receipt "), true));
        QVERIFY(!zoneDataRED->changedSinceSent());
        QTest::qWait(100);
        // The 100 ms wait shows the upload is not repeated: one connection for the lens exchange
        // and one for the upload.
        QCOMPARE(m_fake->record().connections, 2); // once, not again and again
    }

    // An untrusted panel is not sent again behind the user's back.
    void untrustedPanelIsNotUploadedAgain()
    {
        // Stored but never marked safe, so the panel is untrusted.
        zoneRecord(red).storeStringAsBlock(zoneBlock(72));
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendLensShiftRight();
        ZoneDataHVmodifyZoneAtXYstored(red, 1, 0, 0, 0);
        vornJVCsendZoneData(red);
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        // Marking the panel safe after the lens exchange has ended does not start the upload that
        // was refused earlier.
        ZoneHVdataMarkAsSafe(red);
        QTest::qWait(100);
        QCOMPARE(m_fake->record().connections, 1);
        QVERIFY(m_fake->record().uploadedBlocks.isEmpty());
    }

    // A changed panel goes out once more, not over and over while the
    // projector does not answer.
    void reuploadIsTriedOnlyOnce()
    {
        setTrustedZones(zoneBlock(73), zoneBlock(74));
        // 150 ms watchdog against a fake that accepts and then stays silent, so each exchange ends
        // by timing out.
        linkTimings().watchdogMs = 150;
        FakeProjector::Script silent;
        silent.fault = Fault::SilentAfterAccept;
        m_fake->setScript(silent);
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendLensShiftUp();
        ZoneDataHVmodifyZoneAtXYstored(red, 1, 0, 2, 2);
        vornJVCsendZoneData(red);
        // The upload meets the busy lens exchange and beeps once. It is then tried once on its
        // own, after the lens exchange times out.
        QCOMPARE(m_beeps, 1);
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= 2, 5000);
        // 600 ms is four watchdog periods; any further attempt would raise the completion count
        // above 2.
        QTest::qWait(600);
        QVERIFY2(completed.count() == 2, qPrintable(dump()));
        QCOMPARE(m_window.countLines(QStringLiteral("<== Connecting")), 2);
        // Two connect lines and two timeout lines: one of each for the lens exchange and one of
        // each for the single re-upload attempt.
        QCOMPARE(m_window.countLines(QStringLiteral("Communication timed out.")), 2);
        QCOMPARE(link().state(), commState::idle);
        QVERIFY(zoneDataRED->safeToSend()); // the data stay trusted; the user can upload again
    }

    // The chained blue read meets a running command: refused and not retried.
    void blueReadRefusedWhileBusy()
    {
        FakeProjector::Script script;
        script.redZones = zoneBlock(85);
        script.blueZones = zoneBlock(86);
        m_fake->setScript(script);
        // 200 ms between the red block and the chained blue read leaves time to start the lens
        // exchange.
        linkTimings().chainMs = 200;
        link().getPanelZonesREDthenBLUE();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.hasLine(QStringLiteral("Projector sent red zone data"), true), 5000);
        script.fault = Fault::SlowReply;
        script.slowMs = 600;
        // A 600 ms slow reply keeps the lens exchange running when the chained blue read comes
        // due.
        m_fake->setScript(script);
        link().sendLensShiftUp();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.hasLine(QStringLiteral("--> projector ACK lens shift up"), true), 5000);
        QVERIFY2(m_window.hasLine(QStringLiteral("BUSY, get blue panel skipped"), true), qPrintable(dump()));
        QCOMPARE(m_beeps, 1);
        QTest::qWait(300);
        // Two connections, one for the red read and one for the lens exchange; the blue read was
        // never opened.
        QCOMPARE(m_fake->record().connections, 2);
        // The pair of reads never finished, so no vouched or notSafe event was raised.
        QVERIFY(m_window.events.isEmpty()); // neither vouched nor not safe
    }

    void destructStopsEverything()
    {
        FakeProjector::Script script;
        script.redZones = zoneBlock(80);
        script.blueZones = zoneBlock(81);
        m_fake->setScript(script);
        // 150 ms leaves time to call destruct between the red block and the blue read.
        linkTimings().chainMs = 150;
        link().getPanelZonesREDthenBLUE();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.hasLine(QStringLiteral("Projector sent red zone data"), true), 5000);
        destruct();
        QVERIFY(!VornJVCsocket);
        destruct(); // without a socket: nothing
        QTest::qWait(300);
        // Only the red read connected; the pending chained blue read died with the socket.
        QCOMPARE(m_fake->record().connections, 1);
        // The return value says whether the key maps to an iris mode: 5 does not and 1 does, even
        // with no socket to send it.
        QVERIFY(!sendIrisModeForKey(5));
        QVERIFY(sendIrisModeForKey(1)); // an iris key, though no socket sends it
    }

    // A block is taken only from the projector still in use: the address or
    // the password that the exchange was started for changed while the
    // block was on its way (the projector holds the rest of it). The block
    // is dropped with a line that says why, nothing is stored or trusted and
    // nothing further is read. Mended: the block was stored and trusted and
    // the chained read went on to the new address.
    void blockFromAnotherProjectorIsDropped_data()
    {
        // The rows use the column names "zones" or "gamma" for read, and "address" or "password"
        // for change.
        QTest::addColumn<QString>("read");      // "zones" or "gamma"
        QTest::addColumn<QByteArray>("held");   // the letters of the reference whose block is held
        QTest::addColumn<QString>("change");    // "address" or "password"
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("connections");
        const QString byAddress = QStringLiteral("%1 from 127.0.0.1 dropped: the projector in use is now the one at localhost.");
        const QString byPassword =
            QStringLiteral("%1 from 127.0.0.1 dropped: the password of the projector in use changed while they were read.");
        QTest::newRow("red zones, address changed") << "zones" << QByteArray("PR") << "address"
                                                    << byAddress.arg(QStringLiteral("Red zone data")) << 1;
        QTest::newRow("red zones, password changed") << "zones" << QByteArray("PR") << "password"
                                                     << byPassword.arg(QStringLiteral("Red zone data")) << 1;
        QTest::newRow("blue zones, address changed") << "zones" << QByteArray("PB") << "address"
                                                     << byAddress.arg(QStringLiteral("Blue zone data")) << 2;
        QTest::newRow("red gamma, password changed") << "gamma" << QByteArray("PMDR") << "password"
                                                     << byPassword.arg(QStringLiteral("Red gamma data")) << 1;
        QTest::newRow("green gamma, address changed") << "gamma" << QByteArray("PMDG") << "address"
                                                      << byAddress.arg(QStringLiteral("Green gamma data")) << 2;
    }
    void blockFromAnotherProjectorIsDropped()
    {
        QFETCH(QString, read);
        QFETCH(QByteArray, held);
        QFETCH(QString, change);
        QFETCH(QString, line);
        QFETCH(int, connections);
        FakeProjector::Script script;
        script.fault = Fault::BlockHeld;
        // The fake holds the block whose command letters match faultLetters for slowMs (300 ms),
        // which leaves time to change the address or password mid-block.
        script.faultLetters = held;
        script.slowMs = 300;
        script.redZones = zoneBlock(40);
        script.blueZones = zoneBlock(41);
        for (int i = 0; i < 3; ++i)
            script.gamma[i] = seededBytes(512, 42 + i);
        m_fake->setScript(script);
        const bool zones = read == QLatin1String("zones");
        if (zones)
            link().getPanelZonesREDthenBLUE();
        else
            link().getGammaRedGreenBlue();
        // Maps the held letters to the state in which the socket waits for that block. For
        // example, "PB" gives awaitingBlueZones, after the red block of the same chain was taken.
        const commState waiting = held == "PR"     ? commState::awaitingRedZones
                                  : held == "PB"   ? commState::awaitingBlueZones
                                  : held == "PMDR" ? commState::awaitingRedGamma
                                                   : commState::awaitingGreenGamma;
        // The change is made only once the held block is being awaited.
        QTRY_VERIFY_WITH_TIMEOUT(link().state() == waiting, 5000);
        // The earlier block of the chain, if any, was taken as usual.
        const bool earlierTaken = connections == 2;
        // earlierTaken is true exactly when the row expects two connections, so the first block of
        // the chain was stored. For "PB" and "PMDG" the red object exists; for "PR" and "PMDR" it
        // does not.
        QCOMPARE(zones ? bool(zoneDataRED) : bool(gammaDataRed), earlierTaken);
        // Clears the log so that the drop line's count of 1 covers only what follows the change.
        m_window.clear();
        if (change == QLatin1String("address"))
            projectorAddress = QStringLiteral("localhost"); // never dialled: only compared
        else
            projectorPassword = QStringLiteral("zebra-7");
        // The drop ends the exchange without waiting for the watchdog; the timeout count below
        // stays at 0.
        QTRY_VERIFY_WITH_TIMEOUT(link().state() == commState::idle, 5000);
        QVERIFY2(m_window.hasLine(line, true), qPrintable(dump()));
        QCOMPARE(m_window.countLines(line), 1);
        QVERIFY(!dump().contains(QStringLiteral("zebra"))); // never the password
        // The wait runs past the chain period, so a chained read would have opened another
        // connection.
        QTest::qWait(300); // past the chain's period: no further read
        QCOMPARE(m_fake->record().connections, connections);
        QVERIFY(m_window.events.isEmpty()); // neither vouched nor not safe
        if (zones) {
            QCOMPARE(bool(zoneDataBLUE), false);
            // A red zone block taken before the change stays stored and trusted; only the held
            // block is dropped.
            if (earlierTaken)
                QVERIFY(zoneDataRED->safeToSend()); // the red block came from the projector in use
            else
                QVERIFY(!zoneDataRED);
        } else {
            QVERIFY(!gammaDataBlue);
            // Neither the held table nor any later one was stored.
            QCOMPARE(bool(gammaDataGreen), false);
        }
        QCOMPARE(m_window.countLines(QStringLiteral("Communication timed out.")), 0);
        QCOMPARE(m_beeps, 0);
    }

    // Everything under way with one projector ends at once and quietly; an
    // idle link with nothing to follow has nothing to end.
    void endEverythingUnderWay_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("idle") << "idle";
        QTest::newRow("waiting for the greeting") << "greeting";
        QTest::newRow("between the red block and the blue read") << "chain";
        QTest::newRow("a re-upload to come") << "reupload";
    }
    void endEverythingUnderWay()
    {
        QFETCH(QString, moment);
        FakeProjector::Script script;
        script.redZones = zoneBlock(45);
        script.blueZones = zoneBlock(46);
        // The fake holds its greeting for 300 ms, which gives a moment when the connection is open
        // but no exchange has begun.
        if (moment == QLatin1String("greeting")) {
            script.fault = Fault::GreetingDelayed;
            script.slowMs = 300;
        }
        m_fake->setScript(script);
        // 300 ms chain gap for the "chain" row; the 500 ms wait below lies beyond it.
        linkTimings().chainMs = 300;
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        if (moment == QLatin1String("greeting")) {
            link().getPanelZonesREDthenBLUE();
            // Waits until the fake has accepted the connection, so the end comes while the
            // greeting is held.
            QTRY_VERIFY_WITH_TIMEOUT(m_fake->record().connections == 1, 5000);
        } else if (moment == QLatin1String("chain")) {
            link().getPanelZonesREDthenBLUE();
            // The first completion is the red read; the blue read is still to come.
            QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        }
        bool answer = false;
        FakeProjector::Record before;
        if (moment == QLatin1String("reupload")) {
            setTrustedZones(zoneBlock(47), zoneBlock(48));
            link().sendLensShiftUp();
            vornJVCsendZoneData(red); // refused as busy: marked to go out once the link is free
            QVERIFY(zoneDataRED->changedSinceSent());
            // Right as the lens exchange completes, before the re-upload starts.
            const auto once = std::make_shared<QMetaObject::Connection>();
            *once = connect(&link(), &cVornJVCsocket::exchangeCompleted, this, [&, once] {
                // The handler runs only once, inside the exchangeCompleted emission of the lens
                // exchange, before the pending upload starts. The shared_ptr lets the lambda reach
                // its own connection to disconnect it, and the reference captures stay valid
                // because the QTRY below keeps this frame alive.
                disconnect(*once);
                before = m_fake->record();
                m_window.clear();
                answer = link().endEverythingUnderWay();
            });
            QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        } else {
            // Takes the record before ending, so any later connection or received byte shows up in
            // the comparison after the wait.
            before = m_fake->record();
            m_window.clear();
            answer = link().endEverythingUnderWay();
        }
        // Returns true when anything was under way or pending; it returns false only for the idle
        // row.
        QCOMPARE(answer, moment != QLatin1String("idle"));
        QCOMPARE(link().state(), commState::idle);
        // endEverythingUnderWay itself logs nothing.
        QVERIFY(m_window.lines.empty()); // the caller says why
        if (zoneDataRED)
            QVERIFY(!zoneDataRED->changedSinceSent());
        // 500 ms exceeds both the 300 ms held greeting and the 300 ms chain gap, so anything
        // pending would have reached the fake by now.
        QTest::qWait(500); // past the held greeting and the chain's period
        const FakeProjector::Record after = m_fake->record();
        QCOMPARE(after.connections, before.connections);
        QCOMPARE(after.received, before.received);
        QVERIFY(m_window.lines.empty());
        QVERIFY(m_window.events.isEmpty());
        // A second call finds nothing to end.
        QCOMPARE(link().endEverythingUnderWay(), false);
    }

    // ---- faults ------------------------------------------------------------------

    void faults_data()
    {
        // end is stored as an int, while fault is registered above with Q_DECLARE_METATYPE.
        QTest::addColumn<FakeProjector::Fault>("fault");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("lines"); // "<where>" stands for the address and port dialled
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<int>("connections");
        QTest::addColumn<int>("end");

        const QString timedOut = QStringLiteral("Communication timed out.");
        const QString connecting = QStringLiteral("<== Connecting");
        const QString lensAck = QStringLiteral("--> projector ACK lens shift up");
        const QString redSent = QStringLiteral("<== Red zone data sent to projector");
        const QString redConfirmed = QStringLiteral("--> Projector confirmed red zone data receipt ");
        const QString redGot = QStringLiteral("Projector sent red zone data");
        const QString blueGot = QStringLiteral("Projector sent blue zone data");
        const QString unrecognized = QStringLiteral("Unrecognized response from projector");
        // <where> is replaced in faults by the address and the port actually dialled, which for
        // the "refused" operation is the closed port.
        const QString closed = QStringLiteral("--> The projector at <where> closed the connection before the exchange ended.");

        // The refused row expects no connection at the fake, because the port dialled is the
        // closed one.
        QTest::newRow("refused connection (mended)")
            << Fault::None << "refused"
            << QStringList{connecting, QStringLiteral("--> Connection refused by <where>: nothing answers there. Check the IP "
                                                      "address and that the projector is on with its network control "
                                                      "enabled.")}
            << QStringList{lensAck, timedOut} << 0 << int(FailsAtOnce);
        QTest::newRow("closed at once (mended)") << Fault::CloseAtOnce << "lens" << QStringList{connecting, closed}
                                        << QStringList{lensAck, timedOut} << 1 << int(FailsAtOnce);
        QTest::newRow("silent after accept") << Fault::SilentAfterAccept << "lens" << QStringList{connecting, timedOut}
                                             << QStringList{lensAck} << 1 << int(TimesOut);
        QTest::newRow("no ready reply") << Fault::NoReady << "lens" << QStringList{timedOut} << QStringList{lensAck} << 1
                                        << int(TimesOut);
        QTest::newRow("wrong password: PJNAK (mended)")
            << Fault::None << "wrong password"
            << QStringList{QStringLiteral("--> PJNAK: the projector at <where> refused the password. Check the password "
                                          "and the SHA box.")}
            << QStringList{lensAck, timedOut} << 1 << int(FailsAtOnce);
        QTest::newRow("wrong password, the projector silent") << Fault::None << "wrong password, silent"
                                                              << QStringList{timedOut} << QStringList{lensAck} << 1
                                                              << int(TimesOut);
        QTest::newRow("wrong acknowledgement")
            << Fault::WrongAck << "lens" << QStringList{QStringLiteral("--> Unexpected power related ACK from projector")}
            << QStringList{lensAck, timedOut} << 1 << int(Completes);
        QTest::newRow("null acknowledgement")
            << Fault::NullAck << "lens" << QStringList{QStringLiteral("Unexpected null response from projector.")}
            << QStringList{lensAck, timedOut} << 1 << int(Completes);
        QTest::newRow("garbage line") << Fault::Garbage << "lens" << QStringList{unrecognized}
                                      << QStringList{lensAck, timedOut} << 1 << int(Completes);
        QTest::newRow("long line without 0A") << Fault::LongLine << "lens" << QStringList{unrecognized}
                                              << QStringList{lensAck, timedOut} << 1 << int(Completes);
        // Rows with the "get" operation that complete expect two connections: the red read and the
        // chained blue read.
        QTest::newRow("block in pieces, 0A in the first") << Fault::SplitBlock << "get" << QStringList{redGot, blueGot}
                                                          << QStringList{unrecognized, timedOut} << 2 << int(Completes);
        QTest::newRow("acknowledgement and block in one write")
            << Fault::AckAndBlockOneWrite << "get" << QStringList{redGot, blueGot}
            << QStringList{unrecognized, timedOut, QStringLiteral("Projector sent 256 bytes of unexpected data")} << 2
            << int(Completes);
        QTest::newRow("acknowledgement with the first 250 block bytes")
            << Fault::AckWithPartialBlock << "get" << QStringList{redGot, blueGot}
            << QStringList{unrecognized, timedOut, QStringLiteral("Projector sent 256 bytes of unexpected data")} << 2
            << int(Completes);
        QTest::newRow("block where an acknowledgement belongs")
            << Fault::UnexpectedBlock << "lens"
            << QStringList{QStringLiteral("Projector sent 256 bytes of unexpected data"), timedOut}
            << QStringList{lensAck, unrecognized} << 1 << int(TimesOut);
        QTest::newRow("block followed by extra bytes") << Fault::ExtraAfterBlock << "get" << QStringList{redGot, blueGot}
                                                       << QStringList{unrecognized, timedOut} << 2 << int(Completes);
        // A disconnect mid-block fails at once; no red data line is logged and no blue read
        // follows.
        QTest::newRow("disconnect mid-block (mended)") << Fault::DisconnectMidBlock << "get" << QStringList{closed}
                                              << QStringList{redGot, blueGot, timedOut} << 1 << int(FailsAtOnce);
        QTest::newRow("upload without confirmation")
            << Fault::NoConfirmation << "upload"
            << QStringList{QStringLiteral("<== Red zone data were not confirmed by the projector"), timedOut}
            << QStringList{redSent, redConfirmed} << 1 << int(TimesOut);
        QTest::newRow("peer closes before the block (mended)")
            << Fault::CloseBeforeBlock << "upload"
            << QStringList{QStringLiteral("<== Red zone data were not confirmed by the projector"), closed}
            << QStringList{redSent, redConfirmed, timedOut} << 1 << int(FailsAtOnce);
        // Extra lines behind the acknowledgement must not start a second request; faults checks
        // that requests has size 1 for this fault.
        QTest::newRow("stray greeting and ready behind the acknowledgement")
            << Fault::StrayAfterAck << "lens" << QStringList{lensAck} << QStringList{timedOut} << 1 << int(Completes);
        QTest::newRow("slow peer crosses the watchdog") << Fault::SlowReply << "lens" << QStringList{timedOut}
                                                        << QStringList{lensAck} << 1 << int(TimesOut);
    }
    void faults()
    {
        QFETCH(FakeProjector::Fault, fault);
        QFETCH(QString, operation);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        QFETCH(int, connections);
        QFETCH(int, end);
        const bool timesOut = end == TimesOut;

        // Only rows that time out shorten the watchdog. The rest keep 3000 ms, against which the
        // 1500 ms bound for failures that end at once is measured.
        if (timesOut)
            useShortWatchdog();
        FakeProjector::Script script;
        script.fault = fault;
        // 1200 ms, used by the SlowReply row, lies beyond the 400 ms short watchdog.
        script.slowMs = 1200;
        script.redZones = zoneBlock(10);
        script.blueZones = zoneBlock(11);
        m_fake->setScript(script);
        const QByteArray trustedRed = zoneBlock(12);
        if (operation == QLatin1String("refused"))
            projectorPort = closedPort();
        if (operation.startsWith(QLatin1String("wrong password"))) {
            // The fake expects this password, while the socket is given a different one below.
            script.expectedRequest = passwordRequest("the right one", false, kDefaultShaSuffix);
            if (operation.endsWith(QLatin1String("silent")))
                script.wrongPassword = FakeProjector::WrongPassword::Silent;
            // The script is set again so the fake gets the expected request and the silent setting
            // added above.
            m_fake->setScript(script);
            projectorPassword = QStringLiteral("not the one");
        }
        if (operation == QLatin1String("upload")) {
            // A trusted red block for the upload rows; the checks below show it survives the
            // failure unchanged and still trusted.
            zoneRecord(red).storeStringAsBlock(trustedRed);
            ZoneHVdataMarkAsSafe(red);
        }
        for (QString &line : lines)
            line.replace(QStringLiteral("<where>"), QStringLiteral("127.0.0.1 port %1").arg(projectorPort));

        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        QElapsedTimer clock;
        clock.start();
        if (operation == QLatin1String("get"))
            link().getPanelZonesREDthenBLUE();
        else if (operation == QLatin1String("upload"))
            link().sendPanelZonesRED();
        else
            link().sendLensShiftUp();
        // Two completions only when the "get" operation completes, for red and blue. For example,
        // a "get" row that fails at once expects one.
        const int exchanges = operation == QLatin1String("get") && end == Completes ? 2 : 1;
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() >= exchanges, 5000);
        if (end == FailsAtOnce) // well before the watchdog's 3000 ms
            QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        // 150 ms for anything that should not happen, such as a chained read or a second
        // connection.
        QTest::qWait(150); // nothing further may follow: no chained read, no second connection
        QVERIFY2(hasInOrder(lines), qPrintable(dump()));
        for (const QString &line : absent)
            QVERIFY2(m_window.countLines(line) == 0, qPrintable(line + QStringLiteral("\n") + dump()));
        QCOMPARE(link().state(), commState::idle);
        QCOMPARE(m_fake->record().connections, connections);
        // Exactly one timeout line for rows that time out, and none for the others.
        QCOMPARE(m_window.countLines(QStringLiteral("Communication timed out.")), timesOut ? 1 : 0);
        QCOMPARE(m_beeps, 0);
        // The wrong password must not appear in any line.
        QVERIFY(!m_window.shown(true).join(u'\n').contains(QStringLiteral("not the one"))); // never the password

        if (operation == QLatin1String("get")) {
            if (end != Completes) {
                // The zone object is created only when a block is taken.
                QVERIFY(!zoneDataRED); // nothing arrived, nothing made
            } else {
                QCOMPARE(zoneDataRED->stringOfBlock(), script.redZones);
                QCOMPARE(zoneDataBLUE->stringOfBlock(), script.blueZones);
                QCOMPARE(m_window.events, QStringList{QStringLiteral("vouched")});
            }
        }
        if (operation == QLatin1String("upload")) {
            QVERIFY(zoneDataRED->safeToSend());
            // A failed upload leaves the stored block and its trust untouched.
            QCOMPARE(zoneDataRED->stringOfBlock(), trustedRed);
        }
        if (fault == Fault::StrayAfterAck)
            QCOMPARE(m_fake->record().requests.size(), 1);
        if (fault == Fault::SilentAfterAccept)
            QCOMPARE(m_fake->record().received.value(0), QByteArray());
        if (operation.startsWith(QLatin1String("wrong password"))) {
            // The fake refused one request, and the socket sent no command after that.
            QCOMPARE(m_fake->record().refusedRequests, 1);
            QVERIFY(m_fake->record().commands.isEmpty()); // nothing is sent after the refusal
        }

        // The link recovers: the next command goes through on a new connection.
        m_fake->setScript(FakeProjector::Script());
        projectorPort = m_fake->port();
        projectorPassword.clear();
        linkTimings().watchdogMs = 3000;
        const int before = int(completed.count());
        link().sendLensShiftDown();
        // The next command completes over a new connection, counted from the completions seen so
        // far.
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == before + 1, 5000);
        QVERIFY2(m_window.hasLine(QStringLiteral("--> projector ACK lens shift down"), true), qPrintable(dump()));
    }

    // A panel nudged while an exchange that then fails was under way is not
    // sent straight into the same failure: it waits for the next exchange.
    void noReuploadAfterAFailure_data()
    {
        // false means the fake refuses the password; true means the port is closed.
        QTest::addColumn<bool>("refusedConnection"); // otherwise the password is refused
        QTest::newRow("PJNAK") << false;
        QTest::newRow("connection refused") << true;
    }
    void noReuploadAfterAFailure()
    {
        QFETCH(bool, refusedConnection);
        FakeProjector::Script script;
        script.expectedRequest = passwordRequest("the right one", false, kDefaultShaSuffix);
        m_fake->setScript(script);
        projectorPassword = QStringLiteral("not the one");
        if (refusedConnection)
            projectorPort = closedPort();
        setTrustedZones(zoneBlock(13), zoneBlock(14));
        QSignalSpy completed(&link(), &cVornJVCsocket::exchangeCompleted);
        link().sendPanelZonesRED();
        // The second call meets the busy first upload, so the panel is marked changed instead of
        // being sent.
        link().sendPanelZonesRED(); // busy: the panel is marked changed
        QVERIFY(zoneDataRED->changedSinceSent());
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 1, 5000);
        // 200 ms during which a re-upload straight after the failure would have shown up as
        // another connection or a second connect line.
        QTest::qWait(200);
        // A refused connection never reaches the fake; a refused password reaches it once.
        QCOMPARE(m_fake->record().connections, refusedConnection ? 0 : 1);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(m_window.countLines(QStringLiteral("<== Connecting")), 1);
        // The change goes out with the next exchange that gets through.
        m_fake->setScript(FakeProjector::Script());
        projectorPort = m_fake->port();
        projectorPassword.clear();
        link().sendLensShiftDown();
        // Three completions: the failed upload, the lens exchange and the postponed upload that
        // follows it.
        QTRY_VERIFY_WITH_TIMEOUT(completed.count() == 3, 5000);
        // Exactly one upload reached the fake, carrying the red block as it is now stored.
        QCOMPARE(m_fake->record().uploadedBlocks, QList<QByteArray>{zoneDataRED->stringOfBlock()});
    }
};

// Built at static initialization, naming the class TstSocket to RegisterLinkTest; the moc include
// below supplies the Q_OBJECT code for this file.
static RegisterLinkTest<TstSocket> registerSocket("TstSocket");
#include "tst_socket.moc"
