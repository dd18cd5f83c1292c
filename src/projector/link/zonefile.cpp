/*
 * Writes both zone records as one text, red hex field, carriage return, blue hex field, and reads
 * such a text back. Storing splits the text at its first two carriage returns and checks each
 * field with parseZoneField. Only a fully valid field replaces its record's block, and every
 * refusal is logged. Afterwards both records are marked not safe to send and the window is
 * notified once, whatever was taken.
 */
#include "projector/link/zonefile.h"

#include "projector/link/linkstate.h"
#include "projector/link/messages.h"

namespace vornJVCcomms {

namespace {
// The separator between the red and blue fields.
constexpr char kCR = '\r';

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Trims only the ends; blanks inside still separate pieces.
QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isSpace(s[begin]))
        ++begin;
    while (end > begin && isSpace(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// present is false when the text had no carriage return, i.e. no blue field; taken stays false on
// every refusal.
void takeField(const char *colour, QByteArrayView field, bool present, cZoneDataRecord &record, bool &taken)
{
    if (!present) {
        logText(QStringLiteral("Zone file: no %1 zone data in the file; the %1 zones stay as they were.")
                    .arg(QLatin1String(colour)),
                true);
        return;
    }
    QByteArray block;
    QString why;
    if (!parseZoneField(field, block, why)) {
        logText(QStringLiteral("Zone file: the %1 zone data were not taken (%2); the %1 zones stay as they were.")
                    .arg(QLatin1String(colour), why),
                true);
        return;
    }
    // The parsed block is exactly 256 bytes, so storeStringAsBlock accepts it and also clears the
    // record's pending re-upload flag.
    taken = record.storeStringAsBlock(block);
}
} // namespace

QByteArray zoneDataPackageRetrieve()
{
    makeBothZoneRecords();
    // 256 bytes give 767 characters, so the whole text is 767 + 1 + 767 = 1535.
    QByteArray text = hexHumanReadableOfBinaryString(zoneDataRED->stringOfBlock()).toLatin1();
    text += kCR;
    text += hexHumanReadableOfBinaryString(zoneDataBLUE->stringOfBlock()).toLatin1();
    return text;
}

bool parseZoneField(QByteArrayView field, QByteArray &block, QString &why)
{
    // One pair per byte of the 256-byte zone block.
    constexpr int kPairs = cZoneDataRecord::kSize;
    const QByteArrayView text = trimmed(field);
    if (text.isEmpty()) {
        why = QStringLiteral("the field is empty");
        return false;
    }
    block.clear();
    block.reserve(kPairs);
    qsizetype start = 0;
    int piece = 0;
    while (true) {
        qsizetype end = text.indexOf(' ', start);
        if (end < 0)
            end = text.size();
        // Counted before the pair is checked, so a 257th piece fails as "more than 256" whatever
        // it contains.
        ++piece;
        if (piece > kPairs) {
            why = QStringLiteral("more than %1 hex pairs").arg(kPairs);
            return false;
        }
        const QByteArrayView pair = text.sliced(start, end - start);
        quint8 value = 0;
        // Exactly two characters are required because hexPieceValue alone also accepts one digit;
        // the empty piece from a double blank fails here too.
        if (pair.size() != 2 || !hexPieceValue(pair, value)) {
            why = QStringLiteral("item %1 is not a two-digit hex number").arg(piece);
            return false;
        }
        block.append(static_cast<char>(value));
        if (end == text.size())
            break;
        start = end + 1;
    }
    // Fewer than 256 pieces.
    if (piece != kPairs) {
        why = QStringLiteral("%1 hex pairs instead of %2").arg(piece).arg(kPairs);
        return false;
    }
    return true;
}

cZoneFileResult zoneDataPackageStore(QByteArrayView s)
{
    makeBothZoneRecords();
    cZoneFileResult result;
    // Checked before any splitting, so an oversized text changes no block but still reaches the
    // not-safe marking below.
    if (s.size() > kZoneFileMaxBytes) {
        logText(QStringLiteral("Zone file refused: it is larger than 64 KiB; the zones stay as they were."), true);
    } else {
        const qsizetype firstCR = s.indexOf(kCR);
        // Without a carriage return the whole text is the red field and blue counts as absent.
        const QByteArrayView redField = firstCR < 0 ? s : s.first(firstCR);
        QByteArrayView blueField;
        if (firstCR >= 0) {
            const QByteArrayView rest = s.sliced(firstCR + 1);
            const qsizetype secondCR = rest.indexOf(kCR);
            // Anything after a second carriage return is ignored.
            blueField = secondCR < 0 ? rest : rest.first(secondCR);
        }
        takeField("red", redField, true, *zoneDataRED, result.redTaken);
        takeField("blue", blueField, firstCR >= 0, *zoneDataBLUE, result.blueTaken);
    }
    // Runs on every path, including a refused file; setSafeToSend(false) also clears any pending
    // re-upload.
    zoneDataRED->setSafeToSend(false);
    zoneDataBLUE->setSafeToSend(false);
    raiseEventZoneDataNotSafeToSend();
    return result;
}

} // namespace vornJVCcomms
