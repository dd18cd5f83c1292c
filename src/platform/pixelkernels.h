#pragma once

// Shared machinery of the per-pixel signal kernels (zone plates, sweeps,
// wedges, alternate-line blocks): direct access to a picture's pixels, the
// logarithmic sweep law and a row splitter for worker threads.

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <vector>

class QPainter;
namespace platform { class DrawContext; }

namespace pixelkernels {

// The pixels of a 32-bit picture, taken once on the calling thread so that
// worker threads can write rows without touching the QImage itself.
struct PixelSurface
{
    uchar *bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;

    QRgb *row(int y) const { return reinterpret_cast<QRgb *>(bits + y * stride); }
    bool contains(qint64 x, qint64 y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Whether pictures of format `f` hold the 32-bit pixels the kernels write:
// RGB32, ARGB32 or ARGB32 premultiplied, where an opaque 0xffRRGGBB means
// the same colour.
inline bool isDirectFormat(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// The pixels of `img` when it is a non-empty picture of a direct format.
bool pixelSurface(QImage *img, PixelSurface &out);

// The pixels of the picture `g` draws on, when it is a 32-bit picture at
// scale 1 whose data is not shared (writing a shared picture's pixels would
// detach them from the painter's).
bool contextPixels(platform::DrawContext &g, PixelSurface &out);

// The pixels under `g` when a filled rectangle of an opaque colour on `g`
// is exactly a write of that colour into those pixels: a 32-bit picture at
// scale 1, no transform, no clipping, full opacity, plain source-over
// composition and no transparency set on the context.
bool plainFillSurface(platform::DrawContext &g, PixelSurface &out);

// Writes n pixels of one colour: a long run with AVX2 stores on 32-byte
// boundaries where the processor has them, the rest with SSE instructions.
// A loop of these row writers that follows painting starts with
// platform::clearUpperVectorState() (the paint methods below do). The one
// fill and copy of rows for every pattern's row writers.
void fillPixels(QRgb *dst, qsizetype n, QRgb colour);

// Copies a block of w x h 32-bit pixels: `src` and `dst` point at the first
// pixel of the block in their pictures, which must not overlap. A block too
// large for the cache is written with streaming stores, which do not read
// the destination lines before writing them (an ordinary copy reads the
// source, reads the destination and writes it back; a fill only the last
// two), and may be split into row bands over copyThreads() threads; a
// smaller one is copied row by row through the cache.
void copyPixelBlock(uchar *dst, qsizetype dstStride, const uchar *src, qsizetype srcStride, int w, int h);

// How many threads copyPixelBlock uses for a block larger than the cache,
// and a way to change it (0 restores the default; for the benchmark).
int copyThreads();
void setCopyThreads(int threads);

// The pixels a painter writes when an opaque fill or picture on it is a
// plain write: a 32-bit raster picture (an off-screen picture or a
// window's backing store) whose data is not shared, a transform that only
// scales evenly and moves, no clipping but the one rectangle the toolkit
// sets for a window, full opacity, source-over or source composition.
struct RasterTarget
{
    QImage *image = nullptr;
    double scale = 1, dx = 0, dy = 0; // device = scale x units + (dx, dy)
    QRect clip;                       // in device pixels, inside the picture
};
bool rasterTarget(QPainter &painter, RasterTarget &out);

// Whether the pixel memory of `a` and `b` overlaps (one picture, or one
// made over the other's pixels): a copy from one into the other would read
// pixels it has already written.
bool sharesPixels(const QImage &a, const QImage &b);

// Lays `picture` on the painter's device exactly as
// painter.drawImage(target, picture, picture.rect()) would, by copying its
// pixels, when that draw puts each picture pixel unchanged on one device
// pixel: an RGB32 picture; a raster device that is an RGB32 or ARGB32
// (premultiplied) picture or a window's backing store; a transform that
// only scales evenly and moves, and takes `target` to whole device pixels
// of the picture's own size; no clipping but the one rectangle the toolkit
// sets for a window; full opacity; source-over or source composition (a
// smoothing hint changes nothing on a one-to-one mapping); a picture whose
// pixels are not the device's. Parts of the picture off the device are left out. Returns false, having drawn nothing, in every other case.
bool copyPictureToDevice(QPainter &painter, const QImage &picture, const QRectF &target);
// Copies an RGB32 `picture` onto the painter's raster device one picture
// pixel per device pixel, whatever the painter's scale, with its top-left
// at device pixel `at`; only its part inside `within` (device pixels) and
// the device's clip is written. The same conditions as copyPictureToDevice
// but for the transform; returns false, having drawn nothing, otherwise.
bool copyPictureToDevicePixels(QPainter &painter, const QImage &picture, QPoint at, const QRect &within);

// Lays an RGB32 `picture` over the device pixels that the rectangle
// `target` (units) covers, coveredPixels() of its device rectangle, as the
// painter's nearest-pixel scaling lays it (each device pixel takes the
// picture pixel its centre falls on, by the painter's own fixed-point
// steps), except at the edges: the painter leaves out a device pixel whose
// centre lies on or past the picture's bottom or right edge, though a fill
// of the same rectangle and a widget's paint region cover it (a canvas of
// 375 units from 33.25 at 1.75 ends half way through device row 689); here
// such a pixel takes the picture's last row or column. Only where an edge
// of the target lies inside a device pixel (elsewhere the painter covers
// the same pixels), with no smoothing hint and on the devices
// copyPictureToDevice writes, within the device's clip; returns false,
// having drawn nothing, in every other case.
bool scalePictureOverCoveredPixels(QPainter &painter, const QImage &picture, const QRectF &target);

// The device pixels that a paint over the rectangle `device` (a rectangle
// in units, times the device pixel ratio and moved to its place on the
// device) covers: the toolkit clips a widget's paint to its rectangle with
// each edge rounded to the nearest device pixel, an exact half upward. At a
// ratio of 1.5 a canvas at 19 units from the top of its window, 581 units
// high, covers the rows 29 to 899 of the window's 900.
QRect coveredPixels(const QRectF &device);

// The device pixels covered by a w x h unit area at the painter's origin,
// when its transform only scales evenly and moves; an empty rectangle
// otherwise.
QRect paintedPixels(const QPainter &painter, double w, double h);

// How many pictures copyPictureToDevice has copied in this process (tests
// check that a path takes the copy).
qint64 pictureCopies();

// Copies n pixels from src to dst (not overlapping). For the rows of a
// frame written from one composed row: plain vector loads and stores,
// which keep up with a fill where the library's copy of a row this long
// does not.
void copyPixels(QRgb *dst, const QRgb *src, qsizetype n);

// A 32-bit picture kept as runs of one colour along each row: a fraction of
// the picture's size for grounds that are mostly flat (thin lines on one
// colour), and laid down again by writing its pixels without reading a
// picture of the frame's size.
class RunRows
{
public:
    RunRows() = default;
    // The runs of a 32-bit picture (empty for a null or other picture).
    explicit RunRows(const QImage &picture);

    bool isNull() const { return width_ <= 0 || height_ <= 0; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Writes the part x0 <= x < x1, y0 <= y < y1 of the picture to the same
    // place in `out`, clipped to both.
    void paint(const PixelSurface &out, int x0, int y0, int x1, int y1) const;
    // Writes columns x0 <= x < x1 of row y (within the picture) to row[x].
    void paintRow(QRgb *row, int y, int x0, int x1) const;
    // Whether row y holds the same pixels as row y - 1.
    bool sameAsAbove(int y) const { return y > 0 && same_[static_cast<std::size_t>(y)]; }

private:
    struct Run
    {
        int end; // the run covers the columns from the previous run's end to here
        QRgb colour;
    };
    std::vector<Run> runs_;
    std::vector<std::size_t> rowStart_; // height + 1 entries
    std::vector<bool> same_;            // row equal to the one above
    int width_ = 0;
    int height_ = 0;
};

// An opaque 32-bit picture kept packed, so that laying it down again reads
// less memory than the frame it writes: 16 bits a pixel (five a channel)
// when every channel lies in 0..31 (dark pictures), else 24 bits a pixel.
class PackedPicture
{
public:
    // Packs `picture`; false (and empty) unless every pixel is opaque.
    bool pack(const QImage &picture);
    bool isNull() const { return width_ <= 0 || height_ <= 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bytesPerPixel() const { return bytes_; }
    void clear() { *this = PackedPicture(); }
    // Writes the first n pixels of row y (n <= width) as 32-bit pixels.
    void unpackRow(int y, QRgb *dst, int n) const;
    // Writes the pixels x0 <= x < x1 of row y to dst[x0 .. x1), clipped to
    // the row.
    void unpackSpan(int y, QRgb *dst, int x0, int x1) const;
    // Writes the first `rows` rows and `columns` columns to the same place
    // in `out`, clipped to both.
    void unpackRows(const PixelSurface &out, int rows, int columns) const;

private:
    // Writes n pixels of row y from column x0 on to dst[0 .. n).
    void unpackFrom(int y, int x0, QRgb *dst, int n) const;
    std::vector<uchar> data_; // rows of width x bytes_, then padding
    int width_ = 0;
    int height_ = 0;
    int bytes_ = 0;
};

// Runs fn(0) .. fn(tasks - 1), split over the global thread pool and the
// calling thread, and returns when all have finished. Tasks must write
// disjoint memory. With one task, or when threads would not pay, fn runs
// on the caller alone. maxThreads > 0 caps the threads, the caller's
// included (memory-bound jobs gain nothing from more than a few).
void runParallel(int tasks, const std::function<void(int)> &fn, int maxThreads = 0);

// How many row bands a job of `pixels` pixel evaluations is worth splitting
// into (1 for small jobs).
int bandsFor(qint64 pixels, int rows);

// The phase law shared by the zone plates and the frequency sweeps: the
// local frequency runs geometrically from f1 = 1 / period1 at position 0 to
// f2 = 1 / period2 at position L, and A(x) is the sine's phase in radians.
struct ChirpLaw
{
    double f1, f2, L;
    double lnf1, lnf2;
    double twoPiL;
    double lnDiff;
    bool equal;

    ChirpLaw(double period1, double period2, double length);

    double A(double x) const
    {
        if (!equal) {
            const double e = std::exp((x * lnf2 - x * lnf1 + L * lnf1) / L);
            return twoPiL * (f1 - e) / lnDiff;
        }
        return -std::numbers::pi * x * (-2 * f1 * L - x * f2 + x * f1) / L;
    }

    // The offset t0 for `phase`: -1 puts the sine's minimum at the anchor
    // position K, -2 starts it at 0, any other value shifts the -1 case.
    double offset(double phase, double K) const;
};

} // namespace pixelkernels
