/*
 * Converts between raw bytes and the spaced upper-case hex text used to keep and log them, builds
 * the password reply to the projector's greeting, and holds the command table. The reply is either
 * "PJREQ" alone, "PJREQ_" plus the password cut or padded to ten bytes, or "PJREQ_" plus a SHA-256
 * hex digest; its log line gives only a byte count. The table is a constexpr array whose row i
 * must describe Command value i, and a compile-time check enforces this so commandRow can index it
 * directly. The iris size command is built from its row's hex prefix, four hex characters of the
 * value and a line feed.
 */
#include "projector/link/messages.h"

#include <QCryptographicHash>

#include <array>

namespace vornJVCcomms {

namespace {
// Indexed by a nibble value 0..15 to give its upper-case digit.
constexpr char kUpperHex[] = "0123456789ABCDEF";

// Accepts either case; the -1 for anything else is what hexPieceValue checks to reject a piece.
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

QString hexHumanReadableOfBinaryString(QByteArrayView s)
{
    if (s.isEmpty())
        return QString();
    QString text;
    // Two digits per byte plus one blank between bytes, e.g. 3 bytes give 8 characters; the empty
    // check above keeps this from being -1.
    text.reserve(s.size() * 3 - 1);
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The unsigned cast keeps b >> 4 in 0..15 for bytes of 0x80 and above; a negative char
        // would shift to a negative index.
        const auto b = static_cast<unsigned char>(s[i]);
        if (i > 0)
            text += QLatin1Char(' ');
        text += QLatin1Char(kUpperHex[b >> 4]);
        text += QLatin1Char(kUpperHex[b & 0x0F]);
    }
    return text;
}

bool hexPieceValue(QByteArrayView piece, quint8 &value)
{
    // At most two digits, so v below can never exceed 255 and the narrowing cast keeps the full
    // value.
    if (piece.isEmpty() || piece.size() > 2)
        return false;
    int v = 0;
    for (char c : piece) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return false;
        // Digits are folded in from the left: "0A" gives 0*16 + 10 = 10, "FF" gives 15*16 + 15 =
        // 255.
        v = v * 16 + d;
    }
    value = static_cast<quint8>(v);
    return true;
}

QByteArray binaryStringOfHexHumanReadableStr(QByteArrayView s)
{
    QByteArray bytes;
    if (s.isEmpty())
        return bytes;
    // About three characters of text per byte, so this covers well-formed text without regrowth.
    bytes.reserve(s.size() / 3 + 1);
    qsizetype start = 0;
    while (true) {
        // Only a single blank separates pieces, so "21  89" gives an empty middle piece.
        qsizetype end = s.indexOf(' ', start);
        if (end < 0)
            end = s.size();
        quint8 value = 0;
        // A rejected piece still appends one byte, 0, so the output always has one byte more than
        // the text has blanks.
        if (!hexPieceValue(s.sliced(start, end - start), value))
            value = 0;
        bytes.append(static_cast<char>(value));
        // Tested after the append so the last piece, even the empty one after a trailing blank,
        // still yields its byte.
        if (end == s.size())
            break;
        start = end + 1;
    }
    return bytes;
}

QByteArray hex4CharOfNumeric(qint64 n)
{
    // Going through quint64 turns a negative n into its 16-digit two's complement, e.g. -15
    // becomes FFFFFFFFFFFFFFF1.
    const QByteArray digits = QByteArray::number(static_cast<quint64>(n), 16).toUpper();
    // Padding then keeping the last four: 10 gives "0000A", then "000A"; values above FFFF lose
    // their upper digits, e.g. 0x12345 gives "2345".
    return (QByteArray("0000") + digits).right(4);
}

QByteArray TenByteString(QByteArrayView s)
{
    // Keeps at most the first ten bytes of the password.
    QByteArray ten = s.first(qMin<qsizetype>(s.size(), 10)).toByteArray();
    // Fills with zero bytes up to ten: "abc" gets seven zeros; a ten-byte or longer input gets
    // none.
    ten.append(10 - ten.size(), '\0');
    return ten;
}

QByteArray sha256Form(QByteArrayView password, QByteArrayView suffix)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(password);
    hash.addData(suffix);
    return hash.result().toHex(); // lower case, 64 characters
}

QByteArray passwordRequest(QByteArrayView password, bool useSHA256, QByteArrayView suffix)
{
    QByteArray request(wire::kPasswordPrefix);
    // With hashing on even an empty password is hashed together with the suffix, so the reply
    // always has the underscore and 64 characters.
    if (useSHA256)
        return request + '_' + sha256Form(password, suffix);
    if (password.isEmpty())
        return request;
    return request + '_' + TenByteString(password);
}

QString passwordRequestLogLine(QByteArrayView request)
{
    // sizeof counts the terminating NUL, hence the -1 to get the prefix length.
    const qsizetype prefix = qsizetype(sizeof(wire::kPasswordPrefix)) - 1;
    // Only the bare prefix, i.e. the empty-password form.
    if (request.size() <= prefix)
        return QStringLiteral("<== PJREQ");
    // Subtracts the prefix and its underscore: a ten-byte reply of 16 bytes logs "10 bytes".
    return QStringLiteral("<== PJREQ_ and %1 bytes (not shown)").arg(request.size() - prefix - 1);
}

namespace {
using S = commState;
using C = Command;
// Each row gives the operation name, the command as hex text, the state to enter, the expected
// reply, the log line with its always-log flag, and the busy refusal text with its own flag.
constexpr std::array<cCommandRow, 27> kTable{{
    {C::sendPowerON, "sendPowerON", "21 89 01 50 57 31 0A", S::powerOn, wire::kAckPW, "<== Turn Power On", false, "BUSY", false},
    {C::sendPowerStandby, "sendPowerStandby", "21 89 01 50 57 30 0A", S::powerStandby, wire::kAckPW, "<==  Power Standby", false, "BUSY", false},
    {C::sendEshiftOFF, "sendEshiftOFF", "21 89 01 50 4D 55 53 30 0A", S::eshiftOff, wire::kAckPM, "<== Turn E-Shift OFF", true, "BUSY", false},
    {C::sendEshiftON, "sendEshiftON", "21 89 01 50 4D 55 53 31 0A", S::eshiftOn, wire::kAckPM, "<== Turn E-Shift On", true, "BUSY", false},
    {C::sendFocusNear, "sendFocusNear", "21 89 01 49 4E 31 4E 0A", S::focusNear, wire::kAckIN, "<== focus near", true, "BUSY", false},
    {C::sendFocusFar, "sendFocusFar", "21 89 01 49 4E 31 46 0A", S::focusFar, wire::kAckIN, "<== focus far", true, "BUSY", false},
    {C::sendLensShiftUp, "sendLensShiftUp", "21 89 01 49 4E 31 55 0A", S::lensShiftUp, wire::kAckIN, "<== lens shift up", true, "BUSY", false},
    {C::sendLensShiftDown, "sendLensShiftDown", "21 89 01 49 4E 31 44 0A", S::lensShiftDown, wire::kAckIN, "<== lens shift down", true, "BUSY", false},
    {C::sendLensShiftLeft, "sendLensShiftLeft", "21 89 01 49 4E 31 4C 0A", S::lensShiftLeft, wire::kAckIN, "<== lens shift left", true, "BUSY", false},
    {C::sendLensShiftRight, "sendLensShiftRight", "21 89 01 49 4E 31 52 0A", S::lensShiftRight, wire::kAckIN, "<== lens shift right", true, "BUSY", false},
    {C::sendLensZoomTele, "sendLensZoomTele", "21 89 01 49 4E 31 54 0A", S::lensZoomTele, wire::kAckIN, "<== lens zoom tele", true, "BUSY", false},
    {C::sendLensZoomWide, "sendLensZoomWide", "21 89 01 49 4E 31 57 0A", S::lensZoomWide, wire::kAckIN, "<== lens zoom wide", true, "BUSY", false},
    {C::sendHideToggle, "sendHideToggle", "21 89 01 52 43 37 33 31 44 0A", S::hideToggle, wire::kAckRC, "<== Hide Toggle", true, "BUSY", false},
    {C::sendirisAuto1, "sendirisAuto1", "21 89 01 50 4D 44 49 31 0A", S::irisAuto1, wire::kAckPM, "<== Iris Auto 1", true, "BUSY", false},
    {C::sendirisAuto2, "sendirisAuto2", "21 89 01 50 4D 44 49 32 0A", S::irisAuto2, wire::kAckPM, "<== Iris Auto 2", true, "BUSY", false},
    {C::sendirisManual, "sendirisManual", "21 89 01 50 4D 44 49 30 0A", S::irisManual, wire::kAckPM, "<== Iris Manual", true, "BUSY", false},
    {C::sendIrisSize, "sendIrisSize", "21 89 01 50 4D 4C 41", S::irisSize, wire::kAckPM, "<== Iris Size ", true, "BUSY", false},
    {C::sendRemoteCodeA, "sendRemoteCodeA", "21 89 01 53 55 52 43 30 0A", S::remoteCodeA, wire::kAckSU, "<== Remote Code A", true, "BUSY", false},
    {C::sendRemoteCodeB, "sendRemoteCodeB", "21 89 01 53 55 52 43 31 0A", S::remoteCodeB, wire::kAckSU, "<== Remote Code B", true, "BUSY", false},
    {C::sendHexCommand, "sendHexCommand", "", S::hexCommand, wire::kAckIN, "<== sending command ", true, "BUSY", false},
    {C::getPanelZonesREDthenBLUE, "getPanelZonesREDthenBLUE", "3F 89 01 50 52 0A", S::getRedZonesRequested, wire::kAckPR,
     "<== requested red zones from projector", false, "BUSY, get red, then blue panel skipped", true},
    {C::getPanelZonesBLUE, "getPanelZonesBLUE", "3F 89 01 50 42 0A", S::getBlueZonesRequested, wire::kAckPB,
     "<== requested blue zones from projector", false, "BUSY, get blue panel skipped", true},
    {C::getGammaRedGreenBlue, "getGammaRedGreenBlue", "3F 89 01 50 4D 44 52 0A", S::getRedGammaRequested, wire::kAckPM,
     "<== requested red gamma from projector", false, "BUSY, get red, green, blue gamma skipped", true},
    {C::getGammaGreenBlue, "getGammaGreenBlue", "3F 89 01 50 4D 44 47 0A", S::getGreenGammaRequested, wire::kAckPM,
     "<== requested green gamma from projector", false, "BUSY, get green, blue gamma skipped", true},
    {C::getGammaBlue, "getGammaBlue", "3F 89 01 50 4D 44 42 0A", S::getBlueGammaRequested, wire::kAckPM,
     "<== requested blue gamma from projector", false, "BUSY, get blue gamma skipped", true},
    {C::sendPanelZonesRED, "sendPanelZonesRED", "21 89 01 50 52 0A", S::sendRedZonesRequested, wire::kAckPR,
     "<== Asked projector to receive red panel zones", false, "BUSY, send red panel skipped", true},
    {C::sendPanelZonesBLUE, "sendPanelZonesBLUE", "21 89 01 50 42 0A", S::sendBlueZonesRequested, wire::kAckPB,
     "<== Asked projector to receive blue panel zones", false, "BUSY, send blue panel skipped", true},
}};

// Checked at compile time: any row out of step with the enumeration fails the build, including the
// value-initialised rows left if there were fewer than 27 initialisers.
constexpr bool tableInCommandOrder()
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (static_cast<std::size_t>(kTable[i].command) != i)
            return false;
    return true;
}
static_assert(tableInCommandOrder(), "command table rows must follow the Command enumeration");
} // namespace

// A view over the whole static table, valid for the life of the program.
std::span<const cCommandRow> commandTable()
{
    return kTable;
}

const cCommandRow &commandRow(Command command)
{
    // Indexes without a range check, relying on the ordering check above; command must be one of
    // the enumerators.
    return kTable[static_cast<std::size_t>(command)];
}

QByteArray irisSizeCommandBytes(qint64 n)
{
    // The row's hex has no closing line feed, so the result is the prefix bytes, four ASCII hex
    // characters of n and '\n'; n = -15 gives the prefix, "FFF1", '\n'.
    return binaryStringOfHexHumanReadableStr(QByteArrayView(commandRow(Command::sendIrisSize).bytesHex))
           + hex4CharOfNumeric(n) + '\n';
}

} // namespace vornJVCcomms
