#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace platform {

class DrawContext;

// One line of text drawn once into a picture filled with its ground colour,
// so that a pattern that shows the same line on a plain ground frame after
// frame copies pixels instead of laying out glyphs anew (the toolkit keeps no
// glyph cache for large sizes). The picture has the drawing context's scale,
// and the text sits at a whole device pixel in it, so copying it gives the
// very pixels that drawing the text on the same ground would give. The
// ground around the glyphs reaches a tenth of the text size above the ascent
// and below the descent, and half the text size right (and left, unless the
// line is placed).
//
// Under a scale above 1 the toolkit's rendering of a large line depends on
// where across the device it starts, by up to a tenth of full scale along
// some glyph edges: a line that always stands at the same x is made placed,
// at that x, and the picture then reaches from the canvas's left edge.
class TextPicture
{
public:
    // An empty picture; draw() falls back to drawing the text.
    TextPicture() = default;

    // Renders `text` in `font` at `size` units for a context of scale `scale`,
    // in `ink` on `ground`. With x >= 0 the line is placed: its left end
    // stands x units from the picture's left edge, and it is to be drawn at
    // that same x.
    TextPicture(const QString &text, const QString &font, double size, double scale, const QColor &ink,
                const QColor &ground, int x = -1);

    // The advance width in units of `text` in `font` at `size` units, as a
    // context of scale `scale` measures it.
    static double measure(const QString &text, const QString &font, double size, double scale);

    // Whether the picture can stand in for drawing the text at that scale:
    // it was made, and the scale maps whole units to whole device pixels.
    bool usable() const { return !image_.isNull(); }

    // The text's advance width in units, as DrawContext::stringWidth gives it.
    double width() const { return width_; }

    // Draws the line with the left end of its baseline at (x, baseline), in units.
    void draw(DrawContext &g, int x, int baseline) const;

    // True when this picture was made for these inputs.
    bool matches(const QString &text, const QString &font, double size, double scale, const QColor &ink,
                 const QColor &ground) const;

private:
    QString text_;
    QString font_;
    double size_ = 0;
    double scale_ = 1;
    QColor ink_;
    QColor ground_;
    double width_ = 0;
    int left_ = 0;   // units from the picture's left edge to the text's start
    int ascent_ = 0; // units from the picture's top edge to the baseline
    QImage image_;
};

} // namespace platform
