/*
 * Fills the whole canvas with the colour of variant Ladjust and titles it. Variants 1 to 8 take
 * their table colours; any other index gives grey 191, which matches the ninth entry.
 */
#include "patterns/levels/cField.h"

#include "platform/color.h"
#include "platform/drawcontext.h"

namespace {
struct FieldVariant
{
    int r, g, b;
    const char *name;
};
constexpr FieldVariant kVariants[9] = {
    {255, 255, 255, "White"}, {255, 255, 0, "Yellow"}, {255, 0, 255, "Magenta"},
    {0, 255, 255, "Cyan"},    {255, 0, 0, "Red"},      {0, 255, 0, "Green"},
    {0, 0, 255, "Blue"},      {0, 0, 0, "Black"},      {191, 191, 191, "50% Luminance Gray"},
};
} // namespace

QColor cField::colorAdjustLfield(int index)
{
    // Index 9 falls through together with every out-of-range value; its table colour is the same
    // grey.
    if (index >= 1 && index <= 8) {
        const FieldVariant &v = kVariants[index - 1];
        return platform::rgb(v.r, v.g, v.b);
    }
    return platform::rgb(191, 191, 191);
}

void cField::draw(platform::DrawContext &g)
{
    if (g.width() <= 0 || g.height() <= 0)
        return;
    g.setColor(colorAdjustLfield(Ladjust));
    g.fillRect(0, 0, g.width(), g.height());
}

QString cField::name() const
{
    if (Ladjust < 1 || Ladjust > 9)
        return QString();
    return QStringLiteral("Field - ") + QString::fromLatin1(kVariants[Ladjust - 1].name);
}
