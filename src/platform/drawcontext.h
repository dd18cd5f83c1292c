#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

namespace platform {

// A new 32-bit picture (no alpha channel) of w x h pixels, filled with
// `fill`. A picture that cannot be allocated comes back null (isNull()).
QImage newPicture(int w, int h, QColor fill = Qt::black);

// Direct row access on a 32-bit picture.
inline QRgb *pictureRow(QImage &p, int y) { return reinterpret_cast<QRgb *>(p.scanLine(y)); }
inline const QRgb *pictureRow(const QImage &p, int y) { return reinterpret_cast<const QRgb *>(p.constScanLine(y)); }

// Draws a 32-bit picture without alpha (RGB32) at its own size with its
// top-left at (x, y) through `painter`, when the painter's transform is a
// whole device scale k >= 2 (a device pixel ratio of 2) and a move by whole
// device pixels onto a 32-bit picture, and (x, y) lands on a whole device
// pixel: each picture pixel becomes the k x k block of device pixels that the
// painter's nearest-pixel scaling gives, written row by row, within the
// target and the paint's region. It returns false, drawing nothing, where
// the painter would do more than copy (clip, opacity, smoothing, another
// composition) or the picture or target is of another kind. A frame composed
// at one pixel per unit goes to a display at scale 2 this way several times
// faster than through the painter's own scaling, with the same pixels.
bool drawScaledByWholePixels(QPainter &painter, const QImage &pict, double x, double y);

// The drawing context every pattern and primitive draws through. It works
// on a widget's paint event (over the widget's QPainter) and on an
// off-screen QImage alike, and keeps the toolkit's conventions:
//  - units: one unit is one pixel at scale 1; width() and height() are in units;
//  - outlines lie inside their rectangle; a line's pen hangs right and down;
//    a line drawn with a 1 x 1 pen covers both end points;
//  - axis-aligned lines and outlines are drawn as filled rectangles;
//  - shapes are not antialiased (setAntialias may turn it on for lines);
//  - text sizes are in units; size 0 is the default text size;
//  - the state (colour, pen, font) stays as the last call left it.
class DrawContext
{
public:
    // Over a painter that is already active, e.g. in a widget's paintEvent.
    // width and height are in units; scale is the device pixel ratio.
    DrawContext(QPainter &painter, int width, int height, double scale = 1.0);
    // Over an off-screen picture: opens its own painter, closed with the context.
    explicit DrawContext(QImage &picture);
    ~DrawContext();

    DrawContext(const DrawContext &) = delete;
    DrawContext &operator=(const DrawContext &) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    double scaleX() const { return scale_; }
    double scaleY() const { return scale_; }

    // The picture under the context when it draws on one at scale 1 and the
    // painter has no transform, clip or opacity in force, for kernels that
    // write scanlines directly; otherwise null.
    QImage *image() const;
    QPainter &painter() { return *painter_; }

    // Colour and pen.
    void setColor(const QColor &c);
    QColor color() const { return color_; }
    void setPenSize(double w, double h) { penWidth_ = w; penHeight_ = h; }
    void setPenWidth(double w) { penWidth_ = w; }
    void setPenHeight(double h) { penHeight_ = h; }
    double penWidth() const { return penWidth_; }
    double penHeight() const { return penHeight_; }
    // Transparency in percent: 0 opaque (the default), 100 invisible.
    void setTransparency(double percent);
    double transparency() const { return transparency_; }
    void setAntialias(bool on) { antialias_ = on; }
    bool antialias() const { return antialias_; }

    // Text. A font name ending in " BOLD" (any case) selects bold as well.
    void setTextFont(const QString &name);
    QString textFont() const { return fontName_; }
    void setTextSize(double units);
    double textSize() const { return textSize_; }
    void setBold(bool on);
    bool bold() const { return bold_; }
    void setItalic(bool on);
    void setUnderline(bool on);
    bool underline() const { return underline_; }
    // The font text is drawn in, from all the settings above.
    const QFont &font() const { return font_; }
    // Takes over every text setting of `other` (name, size, boldness by
    // name or setting, italic, underline).
    void setTextStyleOf(const DrawContext &other);
    static constexpr double kDefaultTextSize = 12.0;

    // Shapes. Coordinates and sizes are in units.
    void fillRect(double x, double y, double w, double h);
    void drawRect(double x, double y, double w, double h);
    void drawLine(double x1, double y1, double x2, double y2);
    void fillOval(double x, double y, double w, double h);
    void drawOval(double x, double y, double w, double h);
    void fillRoundRect(double x, double y, double w, double h, double arcW, double arcH);
    void drawRoundRect(double x, double y, double w, double h, double arcW, double arcH);

    // Text: (x, y) is the left end of the baseline.
    void drawString(const QString &s, double x, double y);
    double stringWidth(const QString &s) const;
    double textAscent() const;
    double textHeight() const;

    // Pictures: at their own size (one picture pixel per unit) or a source
    // rectangle scaled into a destination rectangle. With areaAverage the
    // reduction averages the area (soft edges, thin lines kept).
    void drawPicture(const QImage &pict, double x, double y);
    void drawPicture(const QImage &pict, double dx, double dy, double dw, double dh,
                     double sx, double sy, double sw, double sh, bool areaAverage = false);

private:
    void applyFont();
    QColor effectiveColor() const;
    void prepareShape();

    std::unique_ptr<QPainter> ownPainter_;
    QPainter *painter_ = nullptr;
    QImage *directImage_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;

    QColor color_ = Qt::black;
    double penWidth_ = 1.0;
    double penHeight_ = 1.0;
    double transparency_ = 0.0;
    bool antialias_ = false;

    QString fontName_ = QStringLiteral("Arial");
    double textSize_ = 0.0;
    bool bold_ = false;
    bool nameBold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    QFont font_;
};

} // namespace platform
