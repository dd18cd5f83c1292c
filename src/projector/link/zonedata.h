#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One panel's zone alignment block (256 bytes) or one colour's gamma table
// (512 bytes), with the flag that says whether the block may be uploaded.
//
// Zone block layout: the 121 points of the 11 x 11 grid, row by row from the
// top, each row from the left; point (x, y) holds H at byte (x + 11*y)*2 and V
// at the byte after it, both signed 8-bit. Bytes 242..255 belong to no point
// and travel untouched with the block.
//
// The block always holds exactly its size in bytes.
template <int Size>
class cDataRecordBase
{
public:
    static constexpr int kSize = Size;

    cDataRecordBase() : m_block(Size, '\0') {}

    // Takes the first Size bytes of s as the new block. A shorter s is refused
    // (the block keeps its size and contents) and false is returned.
    // safeToSend does not change.
    bool storeStringAsBlock(QByteArrayView s)
    {
        if (s.size() < Size)
            return false;
        m_block = s.first(Size).toByteArray();
        m_changedSinceSent = false;
        return true;
    }

    // All bytes of the block, in order.
    const QByteArray &stringOfBlock() const { return m_block; }

    bool safeToSend() const { return m_safeToSend; }
    // Marking a record not safe also forgets a pending re-upload.
    void setSafeToSend(bool safe)
    {
        m_safeToSend = safe;
        if (!safe)
            m_changedSinceSent = false;
    }

    // Byte access, bounds-checked: outside the block reads 0 and writes nothing.
    qint8 byteAt(int offset) const
    {
        return (offset >= 0 && offset < Size) ? static_cast<qint8>(m_block.at(offset)) : 0;
    }
    void setByteAt(int offset, qint8 value)
    {
        if (offset >= 0 && offset < Size)
            m_block[offset] = static_cast<char>(value);
    }

    // Set when an upload of this panel had to be refused because the link was
    // busy; the link then uploads the panel once more when it is free again.
    bool changedSinceSent() const { return m_changedSinceSent; }
    void setChangedSinceSent(bool changed) { m_changedSinceSent = changed; }

protected:
    QByteArray m_block;
    bool m_safeToSend = false;
    bool m_changedSinceSent = false;
};

class cZoneDataRecord : public cDataRecordBase<256>
{
public:
    static constexpr int kGrid = 11;          // points per row and per column
    static constexpr int kPointBytes = 242;   // bytes 0..241 hold the points
    static constexpr int kLimit = 31;         // the system writes only -31..31

    static bool validPoint(qint64 x, qint64 y) { return x >= 0 && x < kGrid && y >= 0 && y < kGrid; }
    static int offsetOf(int x, int y) { return (x + kGrid * y) * 2; }

    // H and V of point (x, y), unclamped; (0, 0) outside the grid.
    void point(int x, int y, qint8 &h, qint8 &v) const;
    // Writes h and v, each clamped to -31..31; outside the grid nothing happens.
    void setPoint(int x, int y, int h, int v);

    // Every byte as a signed decimal, each followed by one blank.
    QString decimalString() const;
};

class cGammaDataRecord : public cDataRecordBase<512>
{
public:
    // Every 16-bit little-endian entry as an unsigned decimal, each followed by one blank.
    QString decimalString() const;
};

namespace vornJVCcomms {

// True when s has at least 242 bytes and bytes 0..241 are all zero; bytes from
// 242 on are not looked at.
bool allZoneBytesAreZero(QByteArrayView s);

// Holds a value to the range the projector accepts, -31..31.
int clampZoneValue(qint64 value);

} // namespace vornJVCcomms
