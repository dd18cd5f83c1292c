#pragma once

#include "projector/link/linktypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <span>

// The bytes the projector link sends and recognises, the hex text in which
// they are kept and logged, and the command table.
namespace vornJVCcomms {

// Each byte as two upper-case hex digits, bytes separated by one blank
// ("21 89 01 50 57 31 0A"); empty input gives the empty text.
QString hexHumanReadableOfBinaryString(QByteArrayView s);

// The bytes that a hex text stands for: the text is cut at every single blank
// and each piece gives exactly one byte, so consecutive blanks or a blank at
// either end give a zero byte. A piece of one or two hex digits (either case)
// gives its value; any other piece (empty, non-hex, more digits) gives 0.
// The empty text gives no bytes.
QByteArray binaryStringOfHexHumanReadableStr(QByteArrayView s);

// Reads one piece of hex text as a byte: true and the value for one or two hex
// digits, false otherwise.
bool hexPieceValue(QByteArrayView piece, quint8 &value);

// The last four characters of "0000" followed by the upper-case hex digits of
// n (a negative n as its 64-bit two's complement): 0 -> "0000", -1 -> "FFFF",
// -15 -> "FFF1", 10 -> "000A".
QByteArray hex4CharOfNumeric(qint64 n);

// The password's bytes followed by ten zero bytes, cut to ten bytes.
QByteArray TenByteString(QByteArrayView s);

// The suffix appended to the password before hashing, unless a setting
// changes it.
inline constexpr char kDefaultShaSuffix[] = "QRMTZBX";

// The SHA-256 digest of password + suffix as 64 lower-case hex characters.
QByteArray sha256Form(QByteArrayView password, QByteArrayView suffix);

// The answer to the projector's greeting:
//   hashing off, empty password -> "PJREQ"
//   hashing off, a password     -> "PJREQ_" + the ten-byte form
//   hashing on (any password)   -> "PJREQ_" + sha256Form(password, suffix)
QByteArray passwordRequest(QByteArrayView password, bool useSHA256, QByteArrayView suffix);

// The verbose log line for a password request: names the form and its length,
// never the bytes ("<== PJREQ", "<== PJREQ_ and 10 bytes (not shown)").
QString passwordRequestLogLine(QByteArrayView request);

// Wire texts the exchange recognises.
namespace wire {
inline constexpr char kGreeting[] = "PJ_OK";      // 50 4A 5F 4F 4B
inline constexpr char kReady[] = "PJACK";         // 50 4A 41 43 4B
inline constexpr char kRefused[] = "PJNAK";       // 50 4A 4E 41 4B: the password request was refused
inline constexpr char kPasswordPrefix[] = "PJREQ";
inline constexpr char kNullAck[] = "06 89 01 00 00 0A";
inline constexpr char kAckPW[] = "06 89 01 50 57 0A";
inline constexpr char kAckPM[] = "06 89 01 50 4D 0A";
inline constexpr char kAckSU[] = "06 89 01 53 55 0A";
inline constexpr char kAckPR[] = "06 89 01 50 52 0A";
inline constexpr char kAckPB[] = "06 89 01 50 42 0A";
inline constexpr char kAckRC[] = "06 89 01 52 43 0A";
inline constexpr char kAckIN[] = "06 89 01 49 4E 0A";
inline constexpr int kZoneBlockSize = 256;
inline constexpr int kGammaBlockSize = 512;
} // namespace wire

// The command operations of the projector socket.
enum class Command {
    sendPowerON,
    sendPowerStandby,
    sendEshiftOFF,
    sendEshiftON,
    sendFocusNear,
    sendFocusFar,
    sendLensShiftUp,
    sendLensShiftDown,
    sendLensShiftLeft,
    sendLensShiftRight,
    sendLensZoomTele,
    sendLensZoomWide,
    sendHideToggle,
    sendirisAuto1,
    sendirisAuto2,
    sendirisManual,
    sendIrisSize,
    sendRemoteCodeA,
    sendRemoteCodeB,
    sendHexCommand,
    getPanelZonesREDthenBLUE,
    getPanelZonesBLUE,
    getGammaRedGreenBlue,
    getGammaGreenBlue,
    getGammaBlue,
    sendPanelZonesRED,
    sendPanelZonesBLUE,
};

// One row of the command table.
//  bytesHex: the command as hex text; for sendIrisSize the part before the
//    four-character parameter and its 0A, for sendHexCommand empty (the
//    caller's text is sent).
//  logText: the line written when the projector is ready; for sendIrisSize
//    the value follows it, for sendHexCommand the hex text.
struct cCommandRow
{
    Command command;
    const char *operation;
    const char *bytesHex;
    commState state;
    const char *replyHex;
    const char *logText;
    bool logAlways;
    const char *refusal;
    bool refusalAlways;
};

std::span<const cCommandRow> commandTable();
const cCommandRow &commandRow(Command command);

// The bytes of the iris aperture command for n (the caller checks -15..0).
QByteArray irisSizeCommandBytes(qint64 n);

} // namespace vornJVCcomms
