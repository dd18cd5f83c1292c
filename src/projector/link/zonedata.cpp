/*
 * Implements the grid point access and decimal dumps of the zone and gamma records, plus a check
 * for an all-zero zone payload and the clamp to -31..31. Reads return the stored signed bytes as
 * they are, while writes go through the clamp.
 */
#include "projector/link/zonedata.h"

#include <algorithm>

void cZoneDataRecord::point(int x, int y, qint8 &h, qint8 &v) const
{
    // Outside the 11 x 11 grid both outputs are set to zero, so callers never get stale values.
    if (!validPoint(x, y)) {
        h = 0;
        v = 0;
        return;
    }
    const int offset = offsetOf(x, y);
    h = byteAt(offset);
    v = byteAt(offset + 1);
}

void cZoneDataRecord::setPoint(int x, int y, int h, int v)
{
    if (!validPoint(x, y))
        return;
    const int offset = offsetOf(x, y);
    // Clamped before narrowing, so 200 is stored as 31 rather than wrapping.
    setByteAt(offset, static_cast<qint8>(vornJVCcomms::clampZoneValue(h)));
    setByteAt(offset + 1, static_cast<qint8>(vornJVCcomms::clampZoneValue(v)));
}

QString cZoneDataRecord::decimalString() const
{
    QString text;
    text.reserve(kSize * 4);
    for (int i = 0; i < kSize; ++i) {
        // byteAt is signed, so a stored 0xFF is written as -1.
        text += QString::number(byteAt(i));
        text += QLatin1Char(' ');
    }
    return text;
}

QString cGammaDataRecord::decimalString() const
{
    QString text;
    text.reserve(kSize * 3);
    // Pairs bytes as low then high: 512 bytes give 256 entries, and bytes 0x34 0x12 give 4660.
    for (int i = 0; i + 1 < kSize; i += 2) {
        const unsigned low = static_cast<unsigned char>(m_block.at(i));
        const unsigned high = static_cast<unsigned char>(m_block.at(i + 1));
        text += QString::number(low | (high << 8));
        text += QLatin1Char(' ');
    }
    return text;
}

namespace vornJVCcomms {

bool allZoneBytesAreZero(QByteArrayView s)
{
    // Input too short to hold every point counts as not all zero.
    if (s.size() < cZoneDataRecord::kPointBytes)
        return false;
    return std::all_of(s.begin(), s.begin() + cZoneDataRecord::kPointBytes, [](char b) { return b == 0; });
}

int clampZoneValue(qint64 value)
{
    // Clamping in 64 bits keeps large values from wrapping before they are held to the range.
    return static_cast<int>(std::clamp<qint64>(value, -cZoneDataRecord::kLimit, cZoneDataRecord::kLimit));
}

} // namespace vornJVCcomms
