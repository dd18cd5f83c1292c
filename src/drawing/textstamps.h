#pragma once

#include <QString>

namespace platform { class DrawContext; }

namespace appGlobals {

// Text that a pattern draws on every frame at the same place, over a flat
// ground: labels, captions, numbers.
//
// drawStringStamped draws s as g.drawString(s, x, y) does, pixel for pixel.
// When g is a direct picture (see directImage) and every pixel the text can
// reach holds one colour, the text is rendered once over that colour into a
// small picture, kept (per thread) for the frames that follow, and copied
// into the frame; otherwise, and for text whose rendering the small picture
// cannot match, it is drawn through g. A small picture is kept per text,
// font (name, size, boldness, italic, underline), colour, ground colour,
// fractional position and picture resolution.
void drawStringStamped(platform::DrawContext &g, const QString &s, double x, double y);

// g.stringWidth(s), remembered per text, font and device resolution.
double stampedStringWidth(platform::DrawContext &g, const QString &s);

// drawCenteredString through the two above: s centred on x, its baseline at y.
void drawCenteredStringStamped(platform::DrawContext &g, const QString &s, double x, double y);

// Forgets every kept picture and width of the calling thread.
void clearTextStamps();

} // namespace appGlobals
