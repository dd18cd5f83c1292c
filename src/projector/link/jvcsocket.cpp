/*
 * Runs projector exchanges over TCP one at a time: each command opens a fresh connection, answers
 * the greeting with a password request, writes the stored command after the ready reply and
 * disconnects once the answer is handled. m_state tracks the exchange and decides how dispatchOne
 * reads m_input: a fixed-size data block in the waiting states, otherwise one line-feed-terminated
 * line matched by handleLine. Single-shot timers bound each exchange, chain multi-part reads and
 * resend zone panels edited while busy. m_exchange numbers connections so queued socket errors
 * from an earlier one are ignored.
 */
#include "projector/link/jvcsocket.h"

#include "platform/beep.h"
#include "projector/link/linkstate.h"

#include <QTcpSocket>

using vornJVCcomms::commState;
using vornJVCcomms::Command;
using vornJVCcomms::logText;
namespace wire = vornJVCcomms::wire;

namespace {
// Input outside the block states that runs this long without a line feed is
// not a projector reply.
constexpr qsizetype kMaxLineBytes = 1024;

// Turns hex text into raw bytes through the shared helper; the command bytes and every
// acknowledgement compared in handleLine are built this way.
QByteArray hexBytes(const char *hex)
{
    return vornJVCcomms::binaryStringOfHexHumanReadableStr(QByteArrayView(hex));
}

// True while a zone block has been handed to the socket and the projector's confirmation is still
// outstanding.
bool isUploadSent(commState s)
{
    return s == commState::redZonesSent || s == commState::blueZonesSent;
}

// States in which the projector's next message is the acknowledgement of a read.
bool isReadRequested(commState s)
{
    switch (s) {
    case commState::getRedZonesRequested:
    case commState::getBlueZonesRequested:
    case commState::getRedGammaRequested:
    case commState::getGreenGammaRequested:
    case commState::getBlueGammaRequested:
        return true;
    default:
        return false;
    }
}

// The block a state waits for: 256 for zones, 512 for gamma, 0 otherwise.
int awaitedBlockSize(commState s)
{
    switch (s) {
    case commState::awaitingRedZones:
    case commState::awaitingBlueZones:
        return wire::kZoneBlockSize;
    case commState::awaitingRedGamma:
    case commState::awaitingGreenGamma:
    case commState::awaitingBlueGamma:
        return wire::kGammaBlockSize;
    default:
        return 0;
    }
}
} // namespace

cVornJVCsocket::cVornJVCsocket(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::readyRead, this, &cVornJVCsocket::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &cVornJVCsocket::onBytesWritten);
    // Handled once the socket has returned from the call that reported it,
    // and only for the exchange during which it happened.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The error text is read now, while it still describes this error; by the time the queued
        // call runs the socket may report another.
        const QString detail = m_socket->errorString();
        // The exchange number is captured at report time, so onSocketError can tell a report from
        // a connection that has since been replaced.
        QMetaObject::invokeMethod(
            this, [this, error, detail, exchange = m_exchange] { onSocketError(error, detail, exchange); },
            Qt::QueuedConnection);
    });

    // Every timer fires once per start; each chain step and each watchdog period is started again
    // explicitly.
    for (QTimer *timer : {&m_watchdog, &m_getBlueZonesTimer, &m_getGreenGammaTimer, &m_getBlueGammaTimer,
                          &m_uploadWait, &m_reuploadTimer})
        timer->setSingleShot(true);
    // A zero interval makes the resend run once control is back in the event loop, after the
    // completion that started it has returned.
    m_reuploadTimer.setInterval(0);
    connect(&m_watchdog, &QTimer::timeout, this, &cVornJVCsocket::onWatchdog);
    // These three timers chain reads: blue zones after red, green gamma after red, blue gamma
    // after green, each on a connection of its own.
    connect(&m_getBlueZonesTimer, &QTimer::timeout, this, &cVornJVCsocket::getPanelZonesBLUE);
    connect(&m_getGreenGammaTimer, &QTimer::timeout, this, &cVornJVCsocket::getGammaGreenBlue);
    connect(&m_getBlueGammaTimer, &QTimer::timeout, this, &cVornJVCsocket::getGammaBlue);
    connect(&m_uploadWait, &QTimer::timeout, this, &cVornJVCsocket::onUploadWaitExpired);
    connect(&m_reuploadTimer, &QTimer::timeout, this, &cVornJVCsocket::reuploadChangedPanels);
}

cVornJVCsocket::~cVornJVCsocket()
{
    stopAllTimers();
    // Signals are cut before abort so the socket's reports during teardown never reach a
    // half-destroyed object.
    m_socket->disconnect(this);
    m_socket->abort();
}

void cVornJVCsocket::stopAllTimers()
{
    for (QTimer *timer : {&m_watchdog, &m_getBlueZonesTimer, &m_getGreenGammaTimer, &m_getBlueGammaTimer,
                          &m_uploadWait, &m_reuploadTimer})
        timer->stop();
}

// ---- command starts --------------------------------------------------------

bool cVornJVCsocket::commsBusy(const QString &s, bool force)
{
    // Only an idle link accepts a command; otherwise the caller drops it after a beep and the
    // row's refusal line, logged always or only when the row says so.
    if (m_state == commState::idle)
        return false;
    platform::beep();
    logText(s, force);
    return true;
}

void cVornJVCsocket::startCommand(const vornJVCcomms::cCommandRow &row, const QByteArray &bytes, const QString &logLine)
{
    // The watchdog starts before connecting, so connecting, the password step and the reply
    // together are bounded by one watchdogMs period.
    m_watchdog.start(vornJVCcomms::linkTimings().watchdogMs);
    // The bytes, log line and state are kept until the ready reply; doPart2commandSend uses them
    // then.
    m_pt2SendcommandByteStr = bytes;
    m_pt2LogText = logLine;
    m_pt2LogAlways = row.logAlways;
    m_pt2State = row.state;
    connectToProjector();
}

void cVornJVCsocket::startRow(Command command)
{
    // The command's table row supplies its refusal text, hex bytes, log text and the state the
    // reply will be matched in.
    const auto &row = vornJVCcomms::commandRow(command);
    if (commsBusy(QString::fromLatin1(row.refusal), row.refusalAlways))
        return;
    startCommand(row, hexBytes(row.bytesHex), QString::fromLatin1(row.logText));
}

void cVornJVCsocket::sendPowerON() { startRow(Command::sendPowerON); }
void cVornJVCsocket::sendPowerStandby() { startRow(Command::sendPowerStandby); }
void cVornJVCsocket::sendEshiftOFF() { startRow(Command::sendEshiftOFF); }
void cVornJVCsocket::sendEshiftON() { startRow(Command::sendEshiftON); }
void cVornJVCsocket::sendFocusNear() { startRow(Command::sendFocusNear); }
void cVornJVCsocket::sendFocusFar() { startRow(Command::sendFocusFar); }
void cVornJVCsocket::sendLensShiftUp() { startRow(Command::sendLensShiftUp); }
void cVornJVCsocket::sendLensShiftDown() { startRow(Command::sendLensShiftDown); }
void cVornJVCsocket::sendLensShiftLeft() { startRow(Command::sendLensShiftLeft); }
void cVornJVCsocket::sendLensShiftRight() { startRow(Command::sendLensShiftRight); }
void cVornJVCsocket::sendLensZoomTele() { startRow(Command::sendLensZoomTele); }
void cVornJVCsocket::sendLensZoomWide() { startRow(Command::sendLensZoomWide); }
void cVornJVCsocket::sendHideToggle() { startRow(Command::sendHideToggle); }
void cVornJVCsocket::sendirisAuto1() { startRow(Command::sendirisAuto1); }
void cVornJVCsocket::sendirisAuto2() { startRow(Command::sendirisAuto2); }
void cVornJVCsocket::sendirisManual() { startRow(Command::sendirisManual); }
void cVornJVCsocket::sendRemoteCodeA() { startRow(Command::sendRemoteCodeA); }
void cVornJVCsocket::sendRemoteCodeB() { startRow(Command::sendRemoteCodeB); }
void cVornJVCsocket::getPanelZonesREDthenBLUE() { startRow(Command::getPanelZonesREDthenBLUE); }
void cVornJVCsocket::getPanelZonesBLUE() { startRow(Command::getPanelZonesBLUE); }
void cVornJVCsocket::getGammaRedGreenBlue() { startRow(Command::getGammaRedGreenBlue); }
void cVornJVCsocket::getGammaGreenBlue() { startRow(Command::getGammaGreenBlue); }
void cVornJVCsocket::getGammaBlue() { startRow(Command::getGammaBlue); }

void cVornJVCsocket::sendIrisSize(qint64 n)
{
    const auto &row = vornJVCcomms::commandRow(Command::sendIrisSize);
    if (commsBusy(QString::fromLatin1(row.refusal), row.refusalAlways))
        return;
    // Accepts -15 to 0 inclusive; the busy check comes first, so a busy link refuses even an
    // out-of-range size, and -16 only logs a message.
    if (n < -15 || n > 0) {
        logText(QStringLiteral("Iris size requested out of range"), true);
        return;
    }
    startCommand(row, vornJVCcomms::irisSizeCommandBytes(n), QString::fromLatin1(row.logText) + QString::number(n));
}

void cVornJVCsocket::sendHexCommand(const QString &hexText)
{
    const auto &row = vornJVCcomms::commandRow(Command::sendHexCommand);
    if (commsBusy(QString::fromLatin1(row.refusal), row.refusalAlways))
        return;
    // The hex text is converted as Latin-1 bytes, and the log line shows it exactly as typed.
    startCommand(row, vornJVCcomms::binaryStringOfHexHumanReadableStr(hexText.toLatin1()),
                 QString::fromLatin1(row.logText) + hexText);
}

void cVornJVCsocket::sendPanelZonesRED() { sendPanelZones(true); }
void cVornJVCsocket::sendPanelZonesBLUE() { sendPanelZones(false); }

void cVornJVCsocket::sendPanelZones(bool red)
{
    // Red and blue uploads share this path; only the table row and the record differ.
    const auto &row = vornJVCcomms::commandRow(red ? Command::sendPanelZonesRED : Command::sendPanelZonesBLUE);
    auto &record = red ? vornJVCcomms::zoneDataRED : vornJVCcomms::zoneDataBLUE;
    if (commsBusy(QString::fromLatin1(row.refusal), row.refusalAlways)) {
        // Not lost: the panel goes out once more when the link is free.
        if (record && record->safeToSend())
            record->setChangedSinceSent(true);
        return;
    }
    // A missing record or one whose safeToSend() is false is refused with a log line, so only data
    // the projector has supplied, or that has been vouched for, goes out.
    if (!record) {
        logText(red ? QStringLiteral("No red zone data to send") : QStringLiteral("No blue zone data to send"), true);
        return;
    }
    if (!record->safeToSend()) {
        logText(red ? QStringLiteral("Red zone data not safe to send") : QStringLiteral("Blue zone data not safe to send"),
                true);
        return;
    }
    startCommand(row, hexBytes(row.bytesHex), QString::fromLatin1(row.logText));
}

// ---- connection ----------------------------------------------------------

void cVornJVCsocket::connectToProjector()
{
    // Any previous connection and its buffered input are dropped first, so nothing from it can be
    // read as part of this exchange.
    DisconnectForcefully();
    logText(QStringLiteral("<== Connecting"), true);
    logText(QStringLiteral("to IP ") + vornJVCcomms::projectorAddress + QStringLiteral("   port ")
                + QString::number(vornJVCcomms::projectorPort),
            false);
    m_state = commState::connecting;
    // A new exchange number makes queued error reports from the old connection stale.
    ++m_exchange;
    // The address and password are captured for this exchange; blockFromProjectorInUse later
    // compares them with the current settings.
    m_exchangeAddress = vornJVCcomms::projectorAddress;
    m_exchangePassword = vornJVCcomms::projectorPassword;
    m_uploadWritten = false;
    m_uploadTimedOutLogged = false;
    // A refused address ends the exchange at once through the normal completion, so
    // exchangeCompleted is still emitted and no socket is opened.
    if (!vornJVCcomms::addressAllowed(vornJVCcomms::projectorAddress)) {
        logText(QStringLiteral("--> connection: the address ") + vornJVCcomms::projectorAddress
                    + QStringLiteral(" may not be dialled here"),
                true);
        taskMarkCompleteAndDisconnect();
        return;
    }
    const qint64 port = vornJVCcomms::projectorPort;
    // A port outside 1 to 65535 is passed on as 0 rather than truncated to 16 bits.
    m_socket->connectToHost(vornJVCcomms::projectorAddress, (port > 0 && port <= 65535) ? quint16(port) : 0);
}

void cVornJVCsocket::purge()
{
    // Discards both what has been collected and what the socket still holds unread.
    m_input.clear();
    if (m_socket->isOpen())
        m_socket->readAll();
}

void cVornJVCsocket::DisconnectForcefully()
{
    purge();
    // Input is purged before the abort so nothing from the old connection stays buffered for the
    // next one.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
}

bool cVornJVCsocket::writeSafe(const QByteArray &bytes)
{
    // Answers false when not connected or when the socket accepted fewer bytes than given,
    // including the -1 of a failed write; flush pushes the data out at once.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const qint64 written = m_socket->write(bytes);
    m_socket->flush();
    return written == bytes.size();
}

void cVornJVCsocket::sendPJREQ()
{
    const QByteArray request = vornJVCcomms::passwordRequest(vornJVCcomms::projectorPassword.toUtf8(),
                                                             vornJVCcomms::projectorUseSHA256,
                                                             vornJVCcomms::projectorShaSuffix.toUtf8());
    // The write result is ignored: if it fails, the socket error or the watchdog ends the
    // exchange.
    writeSafe(request);
    logText(vornJVCcomms::passwordRequestLogLine(request), false);
}

void cVornJVCsocket::doPart2commandSend()
{
    logText(m_pt2LogText, m_pt2LogAlways);
    // The state switches to the command's state before writing, so the reply is matched against
    // that command.
    m_state = m_pt2State;
    // An idle command state means nothing is stored to send, so the connection just closes with
    // the usual completion.
    if (m_state == commState::idle) {
        taskMarkCompleteAndDisconnect(); // no command pending
        return;
    }
    writeSafe(m_pt2SendcommandByteStr);
}

void cVornJVCsocket::taskMarkCompleteAndDisconnect()
{
    // The reset runs before exchangeCompleted is emitted, so a slot reacting to it finds the link
    // idle and may start a command at once.
    DisconnectForcefully();
    m_watchdog.stop();
    m_uploadWait.stop();
    m_state = commState::idle;
    m_pt2LogText.clear();
    m_pt2SendcommandByteStr.clear();
    m_pt2State = commState::idle;
    // Each completion schedules one check for panels changed while busy; chain timers are left
    // running, so a multi-part read carries on.
    m_reuploadTimer.start();
    emit exchangeCompleted();
}

void cVornJVCsocket::dropPendingReuploads()
{
    // Both records lose their changed flag, so a later completion will not resend either panel.
    m_reuploadTimer.stop();
    for (auto *record : {vornJVCcomms::zoneDataRED.get(), vornJVCcomms::zoneDataBLUE.get()})
        if (record)
            record->setChangedSinceSent(false);
}

bool cVornJVCsocket::endEverythingUnderWay()
{
    // True when anything was running or pending: an exchange, a chain timer, a scheduled resend,
    // or a panel flagged as changed; for example an idle link with a changed red panel still gives
    // true.
    bool ended = m_state != commState::idle;
    for (QTimer *timer : {&m_getBlueZonesTimer, &m_getGreenGammaTimer, &m_getBlueGammaTimer, &m_reuploadTimer})
        ended = ended || timer->isActive();
    for (const auto *record : {vornJVCcomms::zoneDataRED.get(), vornJVCcomms::zoneDataBLUE.get()})
        ended = ended || (record && record->changedSinceSent());
    stopAllTimers();
    dropPendingReuploads();
    // A socket report still queued for this connection finds a newer one.
    ++m_exchange;
    DisconnectForcefully();
    // Unlike taskMarkCompleteAndDisconnect, this neither starts the resend timer nor emits
    // exchangeCompleted.
    m_state = commState::idle;
    m_pt2LogText.clear();
    m_pt2SendcommandByteStr.clear();
    m_pt2State = commState::idle;
    m_uploadWritten = false;
    m_uploadTimedOutLogged = false;
    return ended;
}

void cVornJVCsocket::endFailedExchange(const QString &why)
{
    // An upload whose block went out first gets its own line saying it was not confirmed, then the
    // reason.
    if (isUploadSent(m_state))
        logText(m_state == commState::redZonesSent ? QStringLiteral("<== Red zone data were not confirmed by the projector")
                                                   : QStringLiteral("<== Blue zone data were not confirmed by the projector"),
                true);
    logText(why, true);
    taskMarkCompleteAndDisconnect();
    // The projector has just refused or cannot be reached: a panel changed
    // meanwhile waits for the next exchange that gets through, instead of
    // being sent into the same refusal at once.
    m_reuploadTimer.stop();
}

QString cVornJVCsocket::projectorWhere()
{
    return vornJVCcomms::projectorAddress + QStringLiteral(" port ") + QString::number(vornJVCcomms::projectorPort);
}

void cVornJVCsocket::onSocketError(QAbstractSocket::SocketError error, const QString &detail, quint64 exchange)
{
    // A connection that fails, is refused or is closed by the projector can
    // never bring the reply: the exchange ends now, not when the watchdog
    // fires, and the log says what happened and where.
    if (exchange != m_exchange || m_state == commState::idle)
        return;
    // A reply that arrived together with the close may already have completed the exchange, in
    // which case no error is logged.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // What the projector wrote before it closed counts first: its reply
        // may have come with the close.
        processDataAvailable();
        if (m_state == commState::idle)
            return;
    }
    const QString where = projectorWhere();
    QString why;
    // Each common error gets a line naming what to check; the rest show the socket's own error
    // text.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        why = QStringLiteral("--> Connection refused by %1: nothing answers there. Check the IP address and that the "
                             "projector is on with its network control enabled.")
                  .arg(where);
        break;
    case QAbstractSocket::HostNotFoundError:
        why = QStringLiteral("--> The address %1 was not found. Check the IP address.").arg(vornJVCcomms::projectorAddress);
        break;
    case QAbstractSocket::NetworkError:
        why = QStringLiteral("--> %1 cannot be reached (%2). Check the IP address and the network.").arg(where, detail);
        break;
    case QAbstractSocket::RemoteHostClosedError:
        why = QStringLiteral("--> The projector at %1 closed the connection before the exchange ended.").arg(where);
        break;
    default:
        why = QStringLiteral("--> The connection to %1 failed (%2).").arg(where, detail);
        break;
    }
    endFailedExchange(why);
}

void cVornJVCsocket::reuploadChangedPanels()
{
    // Runs only on an idle link; a command started by the completion's own listeners takes
    // precedence.
    if (m_state != commState::idle)
        return;
    // Red is checked first and only one panel goes per call: with both changed, red is sent now
    // and blue when red's exchange completes and the timer runs again.
    for (bool red : {true, false}) {
        const auto &record = red ? vornJVCcomms::zoneDataRED : vornJVCcomms::zoneDataBLUE;
        if (record && record->changedSinceSent() && record->safeToSend()) {
            logText(red ? QStringLiteral("<== red zones changed while the link was busy; sending them again")
                        : QStringLiteral("<== blue zones changed while the link was busy; sending them again"),
                    false);
            // One more attempt only: should it fail too, the panel is not
            // sent again and again behind the user's back.
            record->setChangedSinceSent(false);
            sendPanelZones(red);
            return;
        }
    }
}

// ---- timers ----------------------------------------------------------------

void cVornJVCsocket::armTimer(QTimer &timer)
{
    // Every chain step waits chainMs from the link timings before it starts.
    timer.start(vornJVCcomms::linkTimings().chainMs);
}

void cVornJVCsocket::onWatchdog()
{
    // For an upload the watchdog tells apart a block never fully written from one written but
    // unconfirmed, and skips the timeout line already logged by onUploadWaitExpired.
    if (isUploadSent(m_state)) {
        const bool red = m_state == commState::redZonesSent;
        if (!m_uploadWritten) {
            if (!m_uploadTimedOutLogged)
                logText(red ? QStringLiteral("<== Send of red zone to projector timed out")
                            : QStringLiteral("<== Send of blue zone to projector timed out"),
                        true);
        } else {
            logText(red ? QStringLiteral("<== Red zone data were not confirmed by the projector")
                        : QStringLiteral("<== Blue zone data were not confirmed by the projector"),
                    true);
        }
    }
    // The resend timer started by the completion is left running here, so a panel changed
    // meanwhile is tried again after a timeout.
    taskMarkCompleteAndDisconnect();
    logText(QStringLiteral("Communication timed out."), true);
}

void cVornJVCsocket::onUploadWaitExpired()
{
    // Only logs, once per upload; the exchange keeps waiting until the watchdog or a reply ends
    // it.
    if (!isUploadSent(m_state) || m_uploadWritten)
        return;
    m_uploadTimedOutLogged = true;
    logText(m_state == commState::redZonesSent ? QStringLiteral("<== Send of red zone to projector timed out")
                                               : QStringLiteral("<== Send of blue zone to projector timed out"),
            true);
}

void cVornJVCsocket::onBytesWritten()
{
    // The block counts as written only once the socket's write buffer is empty, and only the first
    // time within an upload.
    if (!isUploadSent(m_state) || m_uploadWritten || m_socket->bytesToWrite() > 0)
        return;
    m_uploadWritten = true;
    m_uploadWait.stop();
    logText(m_state == commState::redZonesSent
                ? QStringLiteral("<== red zone block written, waiting for the projector's confirmation")
                : QStringLiteral("<== blue zone block written, waiting for the projector's confirmation"),
            false);
}

// ---- input -------------------------------------------------------------------

void cVornJVCsocket::onReadyRead()
{
    processDataAvailable();
}

void cVornJVCsocket::processDataAvailable()
{
    // Input arriving with no exchange running is discarded rather than kept for the next one.
    if (m_state == commState::idle) {
        purge(); // no exchange runs: nothing is expected
        return;
    }
    // Everything readable is appended first, then messages are taken from the head until one has
    // to wait.
    if (m_socket->isOpen())
        m_input += m_socket->readAll();
    // Qt signals new data only, so everything already buffered is handled now.
    while (!m_input.isEmpty() && dispatchOne()) {
    }
}

// Handles the message at the head of the input; false when it must wait for more.
bool cVornJVCsocket::dispatchOne()
{
    // An earlier message in the same loop may have ended the exchange; whatever input follows is
    // then discarded.
    if (m_state == commState::idle) {
        purge();
        return false;
    }

    // A block is taken once all its bytes are buffered, whatever bytes it holds.
    if (const int blockSize = awaitedBlockSize(m_state)) {
        // A block that has not fully arrived stays buffered; the loop stops until more bytes come.
        if (m_input.size() < blockSize)
            return false;
        if (blockSize == wire::kZoneBlockSize)
            receiveZoneBlock();
        else
            receiveGammaBlock();
        return true;
    }

    // The projector refuses the password request at once: nothing more will
    // come on this connection, so the exchange ends now. The line names the
    // cause, never the password.
    if (m_state == commState::pjreqSent && m_input.startsWith(wire::kRefused)) {
        // Strips the marker by its length without the terminating null; returning false stops the
        // loop, which has nothing left to read anyway.
        m_input.remove(0, qsizetype(sizeof wire::kRefused - 1));
        endFailedExchange(QStringLiteral("--> PJNAK: the projector at %1 refused the password. Check the password "
                                         "and the SHA box.")
                              .arg(projectorWhere()));
        return false;
    }

    // The greeting opens a connection and the ready reply answers the
    // password request; anywhere else they are stray and ignored, so that a
    // command is never written twice.
    if (m_input.startsWith(wire::kGreeting) && m_state != commState::connecting) {
        m_input.remove(0, qsizetype(sizeof wire::kGreeting - 1));
        logText(QStringLiteral("--> stray PJ_OK ignored"), false);
        return true;
    }
    if (m_input.startsWith(wire::kReady) && m_state != commState::pjreqSent) {
        m_input.remove(0, qsizetype(sizeof wire::kReady - 1));
        logText(QStringLiteral("--> stray PJACK ignored"), false);
        return true;
    }
    if (m_input.startsWith(wire::kGreeting)) {
        m_input.remove(0, qsizetype(sizeof wire::kGreeting - 1));
        logText(QStringLiteral("--> PJ_OK "), false);
        // The state moves on before the request is written, so the ready reply is accepted from
        // here on.
        m_state = commState::pjreqSent;
        sendPJREQ();
        logText(QStringLiteral("<== PJREQ"), false);
        return true;
    }
    if (m_input.startsWith(wire::kReady)) {
        m_input.remove(0, qsizetype(sizeof wire::kReady - 1));
        logText(QStringLiteral("--> PJACK (Projector Ready) "), false);
        // The ready reply triggers the stored command; the reply to it is then matched in the
        // command's state.
        doPart2commandSend();
        return true;
    }

    // A block where none is expected stays buffered and is reported; while a
    // read waits for its acknowledgement the line rule below comes first.
    if (!isReadRequested(m_state)
        && (m_input.size() == wire::kZoneBlockSize || m_input.size() == wire::kGammaBlockSize)) {
        // A buffer of exactly 256 or 512 bytes outside a block state is logged in hex and left
        // buffered; the loop stops until more input arrives.
        logText(QStringLiteral("Projector sent %1 bytes of unexpected data").arg(m_input.size()), true);
        logText(vornJVCcomms::hexHumanReadableOfBinaryString(m_input), false);
        return false;
    }

    const qsizetype lineEnd = m_input.indexOf('\n');
    if (lineEnd < 0) {
        // Over 1024 bytes without a line feed the input is treated as unrecognized and the
        // exchange ends.
        if (m_input.size() > kMaxLineBytes) {
            // A copy is passed because unrecognized ends the exchange, which clears m_input while
            // the line is still in use.
            const QByteArray line = m_input;
            unrecognized(line);
            return false;
        }
        return false;
    }
    // The line keeps its line feed and is compared whole against the acknowledgement bytes.
    const QByteArray line = m_input.left(lineEnd + 1);
    m_input.remove(0, lineEnd + 1);
    handleLine(line);
    return true;
}

void cVornJVCsocket::unrecognized(const QByteArray &line)
{
    logText(QStringLiteral("Unrecognized response from projector"), true);
    // The hex dump is framed by carriage returns before the exchange ends.
    logText(QLatin1Char('\r') + vornJVCcomms::hexHumanReadableOfBinaryString(line) + QLatin1Char('\r'), false);
    taskMarkCompleteAndDisconnect();
}

void cVornJVCsocket::handleLine(const QByteArray &line)
{
    auto complete = [this](const char *text) {
        logText(QString::fromLatin1(text), true);
        taskMarkCompleteAndDisconnect();
    };
    // The state is read once, so branches that change m_state still compare against the state the
    // line arrived in.
    const commState s = m_state;

    if (line == hexBytes(wire::kNullAck)) {
        complete("Unexpected null response from projector.");
    } else if (line == hexBytes(wire::kAckPW)) {
        if (s == commState::powerOn)
            complete("--> Projector ACK Power ON");
        else if (s == commState::powerStandby)
            complete("--> Projector ACK Power Standby.");
        else
            complete("--> Unexpected power related ACK from projector");
    } else if (line == hexBytes(wire::kAckPM)) {
        // The iris, e-shift and gamma-read acknowledgements are the same bytes; only the state
        // tells them apart.
        switch (s) {
        case commState::irisAuto1:
            logText(QStringLiteral("--> Projector ACK Iris Auto 1"), true);
            // Iris mode changes also raise an event besides ending the exchange.
            vornJVCcomms::raiseEventProjectorIrisAuto();
            taskMarkCompleteAndDisconnect();
            break;
        case commState::irisAuto2:
            logText(QStringLiteral("--> Projector ACK Iris Auto 2"), true);
            vornJVCcomms::raiseEventProjectorIrisAuto();
            taskMarkCompleteAndDisconnect();
            break;
        case commState::irisManual:
            logText(QStringLiteral("--> Projector ACK Iris Manual"), true);
            vornJVCcomms::raiseEventProjectorIrisManual();
            taskMarkCompleteAndDisconnect();
            break;
        case commState::irisSize:
            complete("--> Projector ACK Iris Size");
            break;
        case commState::eshiftOn:
            complete("--> projector ACK e-shift ON");
            break;
        case commState::eshiftOff:
            complete("--> projector ACK e-shift OFF");
            break;
        case commState::getRedGammaRequested:
            logText(QStringLiteral("--> projector ACK red gamma request"), true);
            // A gamma read goes on after its acknowledgement: the state now makes dispatchOne wait
            // for a 512-byte block, and the exchange stays open.
            m_state = commState::awaitingRedGamma;
            break;
        case commState::getGreenGammaRequested:
            logText(QStringLiteral("--> projector ACK green gamma request"), true);
            m_state = commState::awaitingGreenGamma;
            break;
        case commState::getBlueGammaRequested:
            logText(QStringLiteral("--> projector ACK blue gamma request"), true);
            m_state = commState::awaitingBlueGamma;
            break;
        default:
            complete("--> Unexpected iris related ACK from projector");
            break;
        }
    } else if (line == hexBytes(wire::kAckSU)) {
        if (s == commState::remoteCodeA) {
            complete("Projector --> ACK remote code A");
        } else if (s == commState::remoteCodeB) {
            complete("Projector --> ACK remote code B");
        } else {
            logText(QStringLiteral("Projector --> Unexpected remote code ACK from projector"), true);
            logText(vornJVCcomms::hexHumanReadableOfBinaryString(line), false);
            taskMarkCompleteAndDisconnect();
        }
    } else if (line == hexBytes(wire::kAckPR)) {
        // One acknowledgement serves three steps: ready to receive an upload, upload received, and
        // read request accepted; for example sendRedZonesRequested plus this line uploads the
        // block, and the same line in redZonesSent confirms it.
        if (s == commState::sendRedZonesRequested)
            uploadBlock(true);
        else if (s == commState::redZonesSent)
            confirmUpload(true);
        else if (s == commState::getRedZonesRequested)
            m_state = commState::awaitingRedZones;
        else
            complete("Error during red zone exchange");
    } else if (line == hexBytes(wire::kAckPB)) {
        if (s == commState::sendBlueZonesRequested)
            uploadBlock(false);
        else if (s == commState::blueZonesSent)
            confirmUpload(false);
        else if (s == commState::getBlueZonesRequested)
            m_state = commState::awaitingBlueZones;
        else
            complete("Error during blue zone exchange");
    } else if (line == hexBytes(wire::kAckRC)) {
        if (s == commState::hideToggle)
            complete("Projector --> ACK toggle hide");
        else
            complete("Projector --> Unexpected hide acknowlegement from projector");
    } else if (line == hexBytes(wire::kAckIN)) {
        switch (s) {
        case commState::focusNear: complete("--> projector ACK focus near"); break;
        case commState::focusFar: complete("--> projector ACK focus far"); break;
        case commState::lensShiftUp: complete("--> projector ACK lens shift up"); break;
        case commState::lensShiftDown: complete("--> projector ACK lens shift down"); break;
        case commState::lensShiftLeft: complete("--> projector ACK lens shift left"); break;
        case commState::lensShiftRight: complete("--> projector ACK lens shift right"); break;
        case commState::lensZoomTele: complete("--> projector ACK lens zoom tele"); break;
        case commState::lensZoomWide: complete("--> projector ACK lens zoom wide"); break;
        case commState::hexCommand: complete("--> projector acknowledged command"); break;
        default: complete("--> Unexpected command acknowlegement from projector"); break;
        }
    } else {
        unrecognized(line);
    }
}

// ---- uploads -------------------------------------------------------------------

void cVornJVCsocket::uploadBlock(bool red)
{
    logText(red ? QStringLiteral("--> Projector ready to receive red zone data")
                : QStringLiteral("--> Projector ready to receive blue zone data"),
            false);
    cZoneDataRecord &record = vornJVCcomms::zoneRecord(red ? vornJVCcomms::red : vornJVCcomms::blue);
    // Checked again because the record may have been marked unusable since the command started;
    // the exchange then ends without a block.
    if (!record.safeToSend()) {
        taskMarkCompleteAndDisconnect();
        return;
    }
    const QByteArray block = record.stringOfBlock();
    record.setChangedSinceSent(false); // this block carries every edit made so far
    m_state = red ? commState::redZonesSent : commState::blueZonesSent;
    m_uploadWritten = false;
    m_uploadTimedOutLogged = false;
    purge(); // leftover input must not be taken for the confirmation
    // The upload wait starts before the write, so a write stuck in the socket buffer is reported
    // after uploadWaitMs.
    m_uploadWait.start(vornJVCcomms::linkTimings().uploadWaitMs);
    if (!writeSafe(block)) {
        logText(red ? QStringLiteral("<== Send of red zone to projector failed: the connection was lost")
                    : QStringLiteral("<== Send of blue zone to projector failed: the connection was lost"),
                true);
        taskMarkCompleteAndDisconnect();
        return;
    }
    // Called directly because the flush may already have emptied the write buffer.
    onBytesWritten();
}

void cVornJVCsocket::confirmUpload(bool red)
{
    // Only the projector's confirmation proves that the block arrived.
    logText(red ? QStringLiteral("<== Red zone data sent to projector") : QStringLiteral("<== Blue zone data sent to projector"),
            true);
    logText(red ? QStringLiteral("--> Projector confirmed red zone data receipt ")
                : QStringLiteral("--> Projector confirmed blue zone data receipt "),
            true);
    taskMarkCompleteAndDisconnect();
}

// ---- block receipts --------------------------------------------------------------

void cVornJVCsocket::receiveZoneBlock()
{
    const bool red = m_state == commState::awaitingRedZones;
    // The block leaves the input before the projector check, so a dropped block is not read again.
    const QByteArray block = m_input.left(wire::kZoneBlockSize);
    m_input.remove(0, wire::kZoneBlockSize);
    if (!blockFromProjectorInUse(red ? QStringLiteral("Red zone data") : QStringLiteral("Blue zone data")))
        return;
    cZoneDataRecord &record = vornJVCcomms::zoneRecord(red ? vornJVCcomms::red : vornJVCcomms::blue);
    // An all-zero block is not stored; the record is marked not to be sent and an event reports
    // it.
    if (vornJVCcomms::allZoneBytesAreZero(block)) {
        record.setSafeToSend(false);
        logText(red ? QStringLiteral("Caution: Projector sent all ZERO red zone data. The red data will be ignored.")
                    : QStringLiteral("Caution: Projector sent all ZERO blue zone data. The blue data will be ignored."),
                true);
        vornJVCcomms::raiseEventZoneDataNotSafeToSend();
    } else {
        record.storeStringAsBlock(block);
        record.setSafeToSend(true);
        logText(red ? QStringLiteral("Projector sent red zone data") : QStringLiteral("Projector sent blue zone data"),
                true);
        // After blue is stored, the pair is vouched for only when red is also usable.
        if (!red) {
            if (vornJVCcomms::zoneRecord(vornJVCcomms::red).safeToSend())
                vornJVCcomms::raiseEventZoneDataVouched();
            else
                vornJVCcomms::raiseEventZoneDataNotSafeToSend();
        }
    }
    logText(vornJVCcomms::hexHumanReadableOfBinaryString(block), false);
    // Red arms the blue read even when red was all zeros; the blue read starts chainMs later on a
    // new connection.
    if (red)
        armTimer(m_getBlueZonesTimer);
    taskMarkCompleteAndDisconnect();
}

void cVornJVCsocket::receiveGammaBlock()
{
    const commState s = m_state;
    const QByteArray block = m_input.left(wire::kGammaBlockSize);
    m_input.remove(0, wire::kGammaBlockSize);
    // The state picks the record, log line and next chain timer: red leads to green, green to
    // blue, and blue ends the chain.
    std::unique_ptr<cGammaDataRecord> *slot = nullptr;
    QString line;
    QTimer *next = nullptr;
    if (s == commState::awaitingRedGamma) {
        slot = &vornJVCcomms::gammaDataRed;
        line = QStringLiteral("Projector sent red gamma data");
        next = &m_getGreenGammaTimer;
    } else if (s == commState::awaitingGreenGamma) {
        slot = &vornJVCcomms::gammaDataGreen;
        line = QStringLiteral("Projector sent green gamma data");
        next = &m_getBlueGammaTimer;
    } else {
        slot = &vornJVCcomms::gammaDataBlue;
        line = QStringLiteral("Projector sent blue gamma data");
    }
    if (!blockFromProjectorInUse(s == commState::awaitingRedGamma     ? QStringLiteral("Red gamma data")
                                 : s == commState::awaitingGreenGamma ? QStringLiteral("Green gamma data")
                                                                      : QStringLiteral("Blue gamma data")))
        return;
    // gammaRecord is given the slot itself, not its record, so it gets the chance to fill an empty
    // slot.
    cGammaDataRecord &record = vornJVCcomms::gammaRecord(*slot);
    record.storeStringAsBlock(block);
    record.setSafeToSend(true);
    logText(line, true);
    logText(vornJVCcomms::hexHumanReadableOfBinaryString(block), false);
    if (next)
        armTimer(*next);
    taskMarkCompleteAndDisconnect();
}

bool cVornJVCsocket::blockFromProjectorInUse(const QString &what)
{
    const QString &address = vornJVCcomms::projectorAddress;
    // The block is kept only if the address and password in use still match those captured when
    // the exchange began.
    if (m_exchangeAddress == address && m_exchangePassword == vornJVCcomms::projectorPassword)
        return true;
    // Never the password itself, only that it changed.
    logText(m_exchangeAddress != address
                ? QStringLiteral("%1 from %2 dropped: the projector in use is now the one at %3.")
                      .arg(what, m_exchangeAddress, address)
                : QStringLiteral("%1 from %2 dropped: the password of the projector in use changed while they "
                                 "were read.")
                      .arg(what, m_exchangeAddress),
            true);
    // Nothing further is read from, or sent again to, the address in use on
    // behalf of the projector that is no longer in use.
    taskMarkCompleteAndDisconnect();
    // A false answer also stops the chain, because callers return before arming the next read
    // timer.
    dropPendingReuploads();
    return false;
}

// ---- module ------------------------------------------------------------------------

namespace vornJVCcomms {

// The single link instance, created by initialize and destroyed by destruct; the helpers below do
// nothing without it.
std::unique_ptr<cVornJVCsocket> VornJVCsocket;

cLinkTimings &linkTimings()
{
    // Function-static, so the timings exist from first use on whatever calls them first.
    static cLinkTimings timings;
    return timings;
}

namespace {
AddressGuard &addressGuard()
{
    static AddressGuard guard;
    return guard;
}
} // namespace

AddressGuard setAddressGuard(AddressGuard guard)
{
    // The old guard is handed back, so a caller can restore it later.
    AddressGuard previous = std::move(addressGuard());
    addressGuard() = std::move(guard);
    return previous;
}

bool addressAllowed(const QString &address)
{
    const AddressGuard &guard = addressGuard();
    // An empty guard allows every address.
    return !guard || guard(address);
}

void initialize()
{
    // Replaces any existing instance, whose destructor then aborts its connection.
    VornJVCsocket = std::make_unique<cVornJVCsocket>();
}

void destruct()
{
    if (!VornJVCsocket)
        return;
    // Timers are stopped before the reset so none can fire during teardown.
    VornJVCsocket->stopAllTimers();
    VornJVCsocket.reset();
}

void vornJVCsendZoneData(int c)
{
    if (!VornJVCsocket)
        return;
    // isRed decides the channel; anything else is sent as blue.
    if (isRed(c))
        VornJVCsocket->sendPanelZonesRED();
    else
        VornJVCsocket->sendPanelZonesBLUE();
}

bool sendIrisModeForKey(int digit)
{
    // Accepts digits 0 to 2 (manual, auto 1, auto 2) and answers true for them even when no link
    // exists or the link is busy and refuses.
    if (digit < 0 || digit > 2)
        return false;
    if (VornJVCsocket) {
        if (digit == 0)
            VornJVCsocket->sendirisManual();
        else if (digit == 1)
            VornJVCsocket->sendirisAuto1();
        else
            VornJVCsocket->sendirisAuto2();
    }
    return true;
}

} // namespace vornJVCcomms
