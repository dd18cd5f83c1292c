#pragma once

#include <QImage>
#include <QString>
#include <QStringView>
#include <cstdint>

class cPrefListBox;

// The text forms of the preferences store's typed values.
namespace prefs {

// Largest settings file the store reads; anything bigger is not parsed.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
// Largest width or height of a stored picture.
constexpr int kMaxPictureSide = 16384;
// Most rows a stored list gives back (plus its heading line).
constexpr int kMaxListRows = 1000;

// Markers that stand for a ticked and an unticked check-box cell.
inline constexpr char16_t kCheckBoxTrue[] = u"check*b*xTrue";
inline constexpr char16_t kCheckBoxFalse[] = u"check*b*xFalse";

// Escapes every character outside 32..127, and " < > &, as "&#N;" with the
// code point in decimal. The result holds only characters 32..127.
QString safeXMLStringEncode(const QString &text);
// Turns "&#N;" groups back into characters; everything else is copied as it
// is. Decoding an escaped text gives back exactly the text that was escaped.
QString safeXMLStringDecode(const QString &text);

// Lenient number reading: the leading decimal number of the text (blanks,
// sign, digits, fraction, exponent); 0 when the text does not begin with one.
double readLeadingNumber(QStringView text);
// The same number with its fraction cut off toward zero, saturated to the
// 64-bit range; an integer part without exponent is read exactly.
qint64 readLeadingInteger(QStringView text);

// The whole-number text of an "integer" or "double" value ("-0" mask):
// rounded half away from zero, saturated to the 64-bit range, NaN as 0.
QString wholeNumberText(double value);
QString doubleValueText(double value); // value × 100000, as above

// A picture of that size and depth (32, 24, 16, 8 or 1 bits), filled white;
// a null picture when a side is not in 1..16384, the depth is unknown or
// the memory cannot be had.
QImage newPictureSafely(int width, int height, int depth);
// "W CR H CR RGB CR" and the pixels' red, green, blue bytes, in Base64.
// Transparent pixels are laid over white. A null picture, or one with a side
// outside 1..16384, gives the empty text.
QString PictureToString(const QImage &picture);
// The picture back from that text; a null picture when a side is not in
// 1..16384 or the text holds fewer than W × H × 3 pixel bytes.
QImage StringToPicture(const QString &text);

// Removes, from the control itself, every row whose first cell is blank.
void removeRowsWithoutName(cPrefListBox &list);
// The list's text: an optional heading line ending in CR, then the rows
// joined by CR, cells joined by TAB, check boxes as their markers. Cells are
// trimmed, and a TAB or line break inside a cell becomes a blank so that the
// layout of rows and cells cannot break.
QString listBoxText(const cPrefListBox &list);
// The text cut after its first maxLines lines (lines separated by CR).
QString firstLines(const QString &text, int maxLines);

} // namespace prefs
