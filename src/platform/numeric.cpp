/*
 * Rounds doubles the program's one way and formats them through digit masks. formatMask reads the
 * mask's two parts to learn how many digits to round to, which of them must show and whether to
 * group thousands. It builds the digit string from that, then walks the mask again to place
 * literals, the sign and the digits.
 */
#include "platform/numeric.h"


namespace platform {

std::int64_t even(double x)
{
    std::int64_t n = Round(x);
    // Example: 3.5 rounds to 4 and stays; 2.5 rounds to 3, then steps to 2; -2.5 rounds to -3,
    // then to -2.
    if (n % 2 != 0)
        n += (n > 0) ? -1 : 1;
    return n;
}

QString formatMask(double value, const QString &mask)
{
    // Split the mask into its integer and fraction parts at the first '.'.
    const qsizetype dot = mask.indexOf(QLatin1Char('.'));
    const QString intMask = dot < 0 ? mask : mask.left(dot);
    const QString fracMask = dot < 0 ? QString() : mask.mid(dot + 1);

    int fracDigits = 0;
    // Holds the position of the last '0', so only '#' digits after it can be dropped. Example:
    // ".0#" gives 2 digits, 1 kept, so 0.5 shows ".5" and 0.25 ".25".
    int fracZeros = 0; // digits always shown after the point
    for (qsizetype i = 0; i < fracMask.size(); ++i) {
        const QChar c = fracMask.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++fracDigits;
            if (c == QLatin1Char('0'))
                fracZeros = fracDigits;
        }
    }
    int intZeros = 0;
    bool thousands = false;
    for (const QChar c : intMask) {
        if (c == QLatin1Char('0')) ++intZeros;
        else if (c == QLatin1Char(',')) thousands = true;
    }

    const bool negative = value < 0;
    const double scale = std::pow(10.0, fracDigits);
    // Round half away from zero at the mask's last digit.
    const double scaled = std::round(std::fabs(value) * scale);
    const auto whole = static_cast<std::uint64_t>(std::floor(scaled / scale));
    const auto frac = static_cast<std::uint64_t>(scaled - static_cast<double>(whole) * scale + 0.5);

    // A zero whole part gives no digits unless the mask has '0's before the point; those pad on
    // the left, so 7 with "000" gives "007".
    QString intDigits = whole == 0 ? QString() : QString::number(whole);
    while (intDigits.size() < intZeros)
        intDigits.prepend(QLatin1Char('0'));
    // Commas go every three digits from the right: 1234567 becomes 1,234,567.
    if (thousands && intDigits.size() > 3) {
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, QLatin1Char(','));
    }

    QString fracDigitsText;
    if (fracDigits > 0) {
        fracDigitsText = QString::number(frac).rightJustified(fracDigits, QLatin1Char('0'));
        // Optional ('#') trailing digits disappear when they are zero.
        while (fracDigitsText.size() > fracZeros && fracDigitsText.endsWith(QLatin1Char('0')))
            fracDigitsText.chop(1);
    }

    QString number = intDigits;
    if (!fracDigitsText.isEmpty())
        number += QLatin1Char('.') + fracDigitsText;
    if (number.isEmpty())
        number = QStringLiteral("0");

    // A value that rounds to zero gets no sign, so -0.04 with "#.0" shows ".0" rather than "-.0".
    const bool isZero = whole == 0 && frac == 0;
    QString result;
    // Literal characters before the first digit placeholder stay in front,
    // the sign goes where the mask puts it ('+' or '-'), or in front.
    bool signPlaced = false;
    bool numberPlaced = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            if (negative && !isZero)
                result += QLatin1Char('-');
            else if (c == QLatin1Char('+') && !isZero)
                result += QLatin1Char('+');
            signPlaced = true;
        } else if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.')
                   || c == QLatin1Char(',')) {
            // All placeholders together print the number once, at the first of them; later ones
            // add nothing, so "#,##0" prints the whole value where its first '#' stands.
            if (!numberPlaced) {
                if (!signPlaced && negative && !isZero)
                    result += QLatin1Char('-');
                result += number;
                numberPlaced = true;
            }
        } else {
            result += c;
        }
    }
    if (!numberPlaced) {
        if (!signPlaced && negative && !isZero)
            result += QLatin1Char('-');
        result += number;
    }
    return result;
}

} // namespace platform
