/*
 * Converts the preferences store's typed values to and from text: strings escaped for XML, leading
 * numbers read leniently, whole-number text for integer and double values, pictures as Base64 RGB
 * text, and list boxes as TAB and CR text. A private scanner, scanNumber, finds where the leading
 * number ends. readLeadingNumber, readLeadingInteger and the decoder's "&#N;" groups all use it,
 * so they agree on what counts as a number. saturatedInteger clamps every conversion from double
 * to integer to the 64-bit range. StringToPicture reads back the layout that PictureToString
 * writes, and newPictureSafely supplies the 32-bit picture it fills.
 */
#include "prefs/prefvalues.h"

#include "platform/numeric.h"
#include "prefs/preflistbox.h"

#include <QByteArray>
#include <cmath>
#include <limits>

namespace prefs {

namespace {

// The bounds of qint64. kTwoTo63 is 2^63 as an exact double; kMaxInt converted to double rounds up
// to that same value, so the comparisons below use kTwoTo63 instead.
constexpr qint64 kMaxInt = std::numeric_limits<qint64>::max();
constexpr qint64 kMinInt = std::numeric_limits<qint64>::min();
constexpr double kTwoTo63 = 9223372036854775808.0;

// Cuts toward zero and clamps. NaN gives 0, anything at or above 2^63 gives the maximum, and
// anything below -2^63 gives the minimum; -2^63 itself casts exactly. Example: 1e19 gives kMaxInt,
// and -3.7 gives -3.
qint64 saturatedInteger(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= kTwoTo63)
        return kMaxInt;
    if (x < -kTwoTo63)
        return kMinInt;
    return static_cast<qint64>(x);
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The extent of the leading number: [begin, end) with begin after the
// blanks; end == begin when there is none. Also tells whether an exponent
// belongs to it.
struct NumberSpan
{
    qsizetype begin = 0;
    qsizetype end = 0;
    bool hasExponent = false;
};

NumberSpan scanNumber(QStringView text)
{
    NumberSpan span;
    qsizetype i = 0;
    // Only spaces and tabs count as leading blanks; any other character here ends the scan.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    span.begin = i;
    // A sign with no digits after it makes no number, because digits stays 0.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    // The point belongs to the number only when a digit stands on either side of it: "5." and ".5"
    // are numbers, a lone "." is not.
    if (i < text.size() && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            ++digits;
        }
        if (digits > 0)
            i = j;
    }
    if (digits == 0) {
        span.end = span.begin;
        return span;
    }
    // An exponent is taken only when a digit follows the e and its optional sign, so "3e+" ends
    // before the e and reads as 3.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
            span.hasExponent = true;
        }
    }
    span.end = i;
    return span;
}

// Trims first, then turns inner TAB, CR and LF into blanks so that a cell cannot break
// listBoxText's row and cell separators.
QString cleanCell(const QString &text)
{
    QString cell = text.trimmed();
    for (QChar &c : cell) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return cell;
}

} // namespace

QString safeXMLStringEncode(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Code points, not UTF-16 units; a lone surrogate stands for itself.
        char32_t code = text[i].unicode();
        // A high surrogate followed by a low one is joined and written as one group: U+1F600
        // becomes "&#128512;", not two surrogate groups.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // 34, 60, 62 and 38 are " < > &; 127 is kept as it is. Escaping "&" means the decoder can
        // never mistake literal text for a group. Example: "é" becomes "&#233;".
        if (code < 32 || code > 127 || code == 34 || code == 60 || code == 62 || code == 38) {
            out += QStringLiteral("&#");
            out += QString::number(static_cast<uint>(code));
            out += u';';
        } else {
            out += QChar(static_cast<char16_t>(code));
        }
    }
    return out;
}

QString safeXMLStringDecode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= n || text[i + 1] != u'#') {
            // "&" with the character after it, if any, copied as they are.
            out += text.mid(i, 2);
            // Skipping two characters copies an "&" that follows an "&" without examining it, so
            // "&&#65;" stays as written.
            i += 2;
            continue;
        }
        const qsizetype semicolon = text.indexOf(u';', i + 2);
        if (semicolon < 0) {
            // No ";" anywhere in the rest: nothing more can be a group, so
            // the rest is copied as it is, in one step (looking for a ";"
            // again after every "&#" would take quadratic time).
            out += QStringView(text).mid(i);
            break;
        }
        // An empty group is copied through, and reading resumes after its ";".
        if (semicolon == i + 2) {
            out += QStringLiteral("&#;");
            i += 3;
            continue;
        }
        const QStringView digits = QStringView(text).mid(i + 2, semicolon - i - 2);
        // Read leniently like every other number here ("+65" is 65); a group
        // that does not begin with a number is no character code.
        const NumberSpan span = scanNumber(digits);
        // Only the group's leading number counts, so "&#65x;" gives "A". A code in the surrogate
        // range gives back a lone surrogate, which matches how the encoder writes one.
        const qint64 code = span.end > span.begin ? readLeadingInteger(digits) : -1;
        if (code < 0 || code > 0x10FFFF) {
            // Not a character code: the group stays as written.
            out += text.mid(i, semicolon - i + 1);
        } else {
            // Built from QChar, never through a UTF-32 decoder: that would
            // drop U+FEFF as a byte-order mark.
            const char32_t c32 = static_cast<char32_t>(code);
            if (QChar::requiresSurrogates(c32)) {
                out += QChar(QChar::highSurrogate(c32));
                out += QChar(QChar::lowSurrogate(c32));
            } else {
                out += QChar(static_cast<char16_t>(c32));
            }
        }
        i = semicolon + 1;
    }
    return out;
}

double readLeadingNumber(QStringView text)
{
    const NumberSpan span = scanNumber(text);
    if (span.end == span.begin)
        return 0.0;
    bool ok = false;
    const double value = text.mid(span.begin, span.end - span.begin).toDouble(&ok);
    return ok || std::isinf(value) ? value : 0.0;
}

qint64 readLeadingInteger(QStringView text)
{
    const NumberSpan span = scanNumber(text);
    if (span.end == span.begin)
        return 0;
    // With an exponent the value goes through double: "1.5e3" gives 1500 and "9e99" saturates to
    // the maximum, with only a double's precision.
    if (span.hasExponent)
        return saturatedInteger(readLeadingNumber(text));
    qsizetype i = span.begin;
    bool negative = false;
    if (text[i] == u'-' || text[i] == u'+')
        negative = text[i++] == u'-';
    // Accumulate as a negative number so that the minimum fits too.
    qint64 value = 0;
    bool saturated = false;
    // The loop stops at a ".", which drops the fraction, so "-7.9" gives -7.
    for (; i < span.end && isDigit(text[i]); ++i) {
        const int d = text[i].unicode() - u'0';
        // This stops before value * 10 - d could pass kMinInt, and division toward zero makes the
        // test exact. With d = 8 the limit is -922337203685477580, and ten times that minus 8 is
        // exactly kMinInt.
        if (value < (kMinInt + d) / 10) {
            saturated = true;
            break;
        }
        value = value * 10 - d;
    }
    if (saturated)
        return negative ? kMinInt : kMaxInt;
    if (negative)
        return value;
    // A positive reading of 2^63 builds up to kMinInt, which has no positive negation, so
    // "9223372036854775808" gives kMaxInt.
    return value == kMinInt ? kMaxInt : -value;
}

// std::round rounds half away from zero: 2.5 gives "3" and -2.5 gives "-3". Infinities saturate,
// so 1e300 gives "9223372036854775807".
QString wholeNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("0");
    return QString::number(saturatedInteger(std::round(value)));
}

// Keeps five decimals as a fixed-point integer: 1.234567 becomes about 123456.7, which rounds to
// "123457".
QString doubleValueText(double value)
{
    return wholeNumberText(value * 100000.0);
}

// The size limit is checked before any memory is asked for. A failed allocation shows up as a null
// picture or as an exception; both paths return a null QImage.
QImage newPictureSafely(int width, int height, int depth)
{
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return QImage();
    QImage::Format format;
    switch (depth) {
    case 32: format = QImage::Format_RGB32; break;
    case 24: format = QImage::Format_RGB888; break;
    case 16: format = QImage::Format_RGB16; break;
    case 8: format = QImage::Format_Grayscale8; break;
    case 1: format = QImage::Format_Mono; break;
    default: return QImage();
    }
    try {
        QImage picture(width, height, format);
        if (picture.isNull())
            return QImage();
        picture.fill(Qt::white);
        return picture;
    } catch (...) {
        return QImage();
    }
}

QString PictureToString(const QImage &picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0
        || picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide)
        return QString();
    const int w = picture.width();
    const int h = picture.height();
    // Converting to ARGB32 gives every source format one layout to read; if the conversion fails,
    // the result is the empty text.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return QString();

    // A 2×1 picture starts "2\r1\rRGB\r" and is followed by 6 pixel bytes.
    QByteArray bytes = QByteArray::number(w) + '\r' + QByteArray::number(h) + "\rRGB\r";
    const qsizetype header = bytes.size();
    // Both sides are at most 16384, so this is at most 805306368 bytes, computed in qsizetype.
    bytes.resize(header + qsizetype(w) * h * 3);
    char *out = bytes.data() + header;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            // An opaque pixel is copied as it is. Otherwise each channel rounds to nearest: red 0
            // at alpha 128 gives (0 + 255*127 + 127)/255 = 127.
            const int a = qAlpha(p);
            // Laid over a white picture, as drawing it into one would.
            auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            *out++ = static_cast<char>(a == 255 ? qRed(p) : over(qRed(p)));
            *out++ = static_cast<char>(a == 255 ? qGreen(p) : over(qGreen(p)));
            *out++ = static_cast<char>(a == 255 ? qBlue(p) : over(qBlue(p)));
        }
    }
    // Base64 output is plain ASCII, so reading it as Latin-1 is exact.
    return QString::fromLatin1(bytes.toBase64());
}

QImage StringToPicture(const QString &text)
{
    if (text.isEmpty())
        return QImage();
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    // The three CRs end the width, height and format fields; the format text is not examined.
    const qsizetype cr1 = bytes.indexOf('\r');
    const qsizetype cr2 = cr1 < 0 ? -1 : bytes.indexOf('\r', cr1 + 1);
    const qsizetype cr3 = cr2 < 0 ? -1 : bytes.indexOf('\r', cr2 + 1);
    if (cr3 < 0)
        return QImage();
    const qint64 w = readLeadingInteger(QString::fromLatin1(bytes.left(cr1)));
    const qint64 h = readLeadingInteger(QString::fromLatin1(bytes.mid(cr1 + 1, cr2 - cr1 - 1)));
    // Sides are read leniently, so junk after a field's digits is ignored. They are checked
    // against the same limit the writer uses.
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide)
        return QImage();
    const qsizetype start = cr3 + 1;
    // w * h * 3 fits in 64 bits because of the side limit. Bytes after the pixels are ignored.
    if (bytes.size() - start < w * h * 3)
        return QImage();
    QImage picture = newPictureSafely(static_cast<int>(w), static_cast<int>(h), 32);
    if (picture.isNull())
        return QImage();
    const uchar *in = reinterpret_cast<const uchar *>(bytes.constData()) + start;
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < w; ++x, in += 3)
            line[x] = qRgb(in[0], in[1], in[2]);
    }
    return picture;
}

// Walks from the last row down, so that removing a row never shifts a row still to be visited.
void removeRowsWithoutName(cPrefListBox &list)
{
    for (int row = list.rowCount() - 1; row >= 0; --row) {
        if (list.cellText(row, 0).trimmed().isEmpty())
            list.removeRow(row);
    }
}

// Every row gets columnCount cells. Rows are joined by CR with none after the last, so a heading
// with no rows is the heading and one CR.
QString listBoxText(const cPrefListBox &list)
{
    QString text;
    const int columns = list.columnCount();
    if (list.hasHeading()) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += u'\t';
            text += cleanCell(list.heading(c));
        }
        text += u'\r';
    }
    const int rows = list.rowCount();
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            text += u'\r';
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += u'\t';
            if (list.isCheckBoxCell(r, c))
                text += list.cellChecked(r, c) ? QStringView(kCheckBoxTrue) : QStringView(kCheckBoxFalse);
            else
                text += cleanCell(list.cellText(r, c));
        }
    }
    return text;
}

// Each pass looks for the next CR after the previous one. With fewer than maxLines CRs the whole
// text comes back; "a\rb\rc" with maxLines 2 gives "a\rb".
QString firstLines(const QString &text, int maxLines)
{
    qsizetype pos = -1;
    for (int line = 0; line < maxLines; ++line) {
        pos = text.indexOf(u'\r', pos + 1);
        if (pos < 0)
            return text;
    }
    return text.left(pos);
}

} // namespace prefs
