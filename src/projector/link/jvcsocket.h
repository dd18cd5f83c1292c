#pragma once

#include "projector/link/linktypes.h"
#include "projector/link/messages.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpSocket;

// The projector link's TCP client. Each command runs one exchange of its own:
// connect, answer the greeting with the password request, write the command
// when the projector is ready, take the acknowledgement (and the block that
// follows a read, or write the block of an upload and take its confirmation),
// then disconnect and return to idle. A command that arrives while an
// exchange runs is refused with a beep and not queued. A projector that
// refuses the password ("PJNAK"), a connection that is refused or fails, and
// a projector that closes the connection end the exchange at once with a
// forced log line naming the cause; a watchdog ends any other exchange that
// has not finished within its period.
class cVornJVCsocket : public QObject
{
    Q_OBJECT

public:
    explicit cVornJVCsocket(QObject *parent = nullptr);
    ~cVornJVCsocket() override;

    vornJVCcomms::commState state() const { return m_state; }

    // Remote-control commands.
    void sendPowerON();
    void sendPowerStandby();
    void sendEshiftOFF();
    void sendEshiftON();
    void sendFocusNear();
    void sendFocusFar();
    void sendLensShiftUp();
    void sendLensShiftDown();
    void sendLensShiftLeft();
    void sendLensShiftRight();
    void sendLensZoomTele();
    void sendLensZoomWide();
    void sendHideToggle();
    void sendirisAuto1();
    void sendirisAuto2();
    void sendirisManual();
    // Iris aperture n, accepted from -15 to 0.
    void sendIrisSize(qint64 n);
    void sendRemoteCodeA();
    void sendRemoteCodeB();
    // Any command given as hex text ("21 89 01 49 4E 31 55 0A").
    void sendHexCommand(const QString &hexText);

    // Reads: red zones, then blue zones two seconds after the red block; the
    // three gamma tables the same way.
    void getPanelZonesREDthenBLUE();
    void getPanelZonesBLUE();
    void getGammaRedGreenBlue();
    void getGammaGreenBlue();
    void getGammaBlue();

    // Uploads of a panel's zone block; refused when the record is missing or
    // not safe to send.
    void sendPanelZonesRED();
    void sendPanelZonesBLUE();

    // The busy rule: while an exchange runs, beeps, logs s with force and
    // answers true.
    bool commsBusy(const QString &s, bool force);

    // Ends the exchange: closes the connection, stops the watchdog, idle.
    void taskMarkCompleteAndDisconnect();
    // Closes the connection at once, dropping buffered input.
    void DisconnectForcefully();

    // Stops every timer of the link (watchdog, chained reads, upload wait).
    void stopAllTimers();

    // Ends at once whatever runs or waits to run with the projector in use:
    // the exchange under way (the connection is dropped without a word to
    // the projector), the reads that would follow it, and an upload or
    // re-upload still to come. Logs nothing. Answers whether there was
    // anything to end.
    bool endEverythingUnderWay();

signals:
    // After every completed exchange (for observers such as tests).
    void exchangeCompleted();

private:
    void startCommand(const vornJVCcomms::cCommandRow &row, const QByteArray &bytes, const QString &logLine);
    void startRow(vornJVCcomms::Command command);
    void sendPanelZones(bool red);
    void connectToProjector();
    bool writeSafe(const QByteArray &bytes);
    void sendPJREQ();
    void doPart2commandSend();
    void onReadyRead();
    void processDataAvailable();
    bool dispatchOne();
    void handleLine(const QByteArray &line);
    void unrecognized(const QByteArray &line);
    void uploadBlock(bool red);
    void confirmUpload(bool red);
    void receiveZoneBlock();
    void receiveGammaBlock();
    // A block is taken only from the projector that is still the one in use:
    // the exchange was started for the address and password that are
    // current now. Otherwise the block is dropped, with a forced line that
    // says why and what ("Red zone data"), and the read chain ends with it.
    bool blockFromProjectorInUse(const QString &what);
    // No panel goes out again on its own: the re-upload timer stops and
    // both records forget their changes since they were last sent.
    void dropPendingReuploads();
    void armTimer(QTimer &timer);
    void onWatchdog();
    void onUploadWaitExpired();
    void onBytesWritten();
    void reuploadChangedPanels();
    void purge();
    // Ends the exchange at once with a forced line that says why; used when
    // the projector refused the password or the connection failed.
    void endFailedExchange(const QString &why);
    void onSocketError(QAbstractSocket::SocketError error, const QString &detail, quint64 exchange);
    // "127.0.0.1 port 20554": where the exchange dials.
    static QString projectorWhere();

    QTcpSocket *m_socket = nullptr;
    quint64 m_exchange = 0; // counts the connections made, so a late socket report finds its own
    // The projector the exchange was started for.
    QString m_exchangeAddress;
    QString m_exchangePassword;
    QByteArray m_input;
    vornJVCcomms::commState m_state = vornJVCcomms::commState::idle;

    // The pending command: written when the projector reports ready.
    QByteArray m_pt2SendcommandByteStr;
    QString m_pt2LogText;
    bool m_pt2LogAlways = false;
    vornJVCcomms::commState m_pt2State = vornJVCcomms::commState::idle;

    // Upload bookkeeping.
    bool m_uploadWritten = false;
    bool m_uploadTimedOutLogged = false;

    QTimer m_watchdog;            // the communication watchdog
    QTimer m_getBlueZonesTimer;   // blue zones after the red block
    QTimer m_getGreenGammaTimer;  // green gamma after the red table
    QTimer m_getBlueGammaTimer;   // blue gamma after the green table
    QTimer m_uploadWait;          // how long an upload's block may take to leave
    QTimer m_reuploadTimer;       // re-uploads a panel changed while busy, after completion
};

namespace vornJVCcomms {

// Timer periods of the link. The defaults are the program's; tests shorten
// them. Each is read when its timer is armed.
struct cLinkTimings
{
    int watchdogMs = 2500;
    int chainMs = 2000;
    int uploadWaitMs = 20000;
};
cLinkTimings &linkTimings();

// Which addresses an exchange may dial. The program dials whatever address it
// is given; test programs install a guard that allows only the loopback
// address, so that no test ever reaches a projector on the network. An
// exchange whose address the guard refuses ends at once with a log line.
using AddressGuard = std::function<bool(const QString &address)>;
// Installs a guard and returns the previous one; an empty guard allows every address.
AddressGuard setAddressGuard(AddressGuard guard);
bool addressAllowed(const QString &address);

// The one projector socket; made by initialize(), dropped by destruct().
extern std::unique_ptr<cVornJVCsocket> VornJVCsocket;

void initialize();
// Stops every timer of the link and drops the socket; does nothing without one.
void destruct();

// Uploads the zone data of colour c (red for 0, blue otherwise).
void vornJVCsendZoneData(int c);

// The iris keys of the motion patterns: 0 manual, 1 auto 1, 2 auto 2. Sends
// only while the socket exists; answers whether the digit is an iris key.
bool sendIrisModeForKey(int digit);

} // namespace vornJVCcomms
