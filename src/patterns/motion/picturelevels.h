#pragma once

// The measuring tool's mathematics, free of widgets: from a picture to its
// average picture level (mean luma), its average display levels under the
// powers 2.2 and 2.4 and the BT.1886 curve, its luma and gamma 2.2
// luminance histograms with their peaks, and its first and last image rows
// (the letterbox rows outside them are dark).
//
// Per pixel, with R, G, B the 8-bit codes:
//   Y' = 0.2126 * (R/255) + 0.7152 * (G/255) + 0.0722 * (B/255), summed in that order;
//   luma counter round(255 * Y'), luminance counter round(255 * Y'^2.2), halves up.
// The averages are means of Y', Y'^2.2, Y'^2.4 and L(Y') over every pixel,
// letterbox rows included, L being the BT.1886 (annex 1) light output
// normalised to peak white: black lift 0.0183, knee 0.35, exponent 2.6
// above the knee and 3.0 below it. The alpha byte never enters a figure.

#include <QImage>
#include <cstdint>
#include <vector>

namespace picturelevels {

struct Measurement
{
    double peakLuma = 0;        // largest luma counter
    double peakLuminance = 0;   // largest luminance counter
    double gamma22 = 0;         // mean of Y'^2.2
    double gamma24 = 0;         // mean of Y'^2.4
    double eotf1886 = 0;        // mean of the BT.1886 light output
    double apl = 0;             // mean of Y'
    std::vector<double> histogramLuma;      // 256 counters
    std::vector<double> histogramLuminance; // 256 counters
    std::int64_t firstImageRow = 0;
    std::int64_t lastImageRow = 0;
};

// A channel above this code marks a row as image rather than letterbox.
constexpr int kDarkCode = 4;

// Measures `picture` into `out`. A null picture or one 0 wide or 0 high
// leaves `out` as it was and returns false. Rows are split over worker
// threads when `parallel` is true; the partial sums are combined in row
// order, so the results do not depend on the number of threads.
bool measure(const QImage &picture, Measurement &out, bool parallel = true);

// The first and last image rows of a picture H rows high, from a test of
// whether row j holds a pixel with a channel above kDarkCode: the first is
// searched only from row 0 down to trunc(H/3), the last only from row H - 1
// up to trunc(2H/3); a search that finds nothing ends at its limit.
template <typename RowHasImage>
void imageRows(std::int64_t H, RowHasImage rowHasImage, std::int64_t &first, std::int64_t &last)
{
    const std::int64_t upper = H / 3;
    const std::int64_t lower = (2 * H) / 3;
    first = upper;
    for (std::int64_t j = 0; j <= upper; ++j)
        if (rowHasImage(j)) {
            first = j;
            break;
        }
    last = lower;
    for (std::int64_t j = H - 1; j >= lower; --j)
        if (rowHasImage(j)) {
            last = j;
            break;
        }
}

// The crop factor: all rows over the rows from the first to the last image
// row, the pixel counts formed as 64-bit integers.
double cropFactor(std::int64_t width, std::int64_t height, std::int64_t firstImageRow, std::int64_t lastImageRow);

// What the measurement computes for one pixel of codes r, g, b: the very
// code the picture pass runs, for tests that check every colour.
struct PixelFigures
{
    double luma, gamma22, gamma24, eotf1886;
    int lumaCode, luminanceCode;
};
PixelFigures pixelFigures(int r, int g, int b);

} // namespace picturelevels
