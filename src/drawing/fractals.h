#pragma once

#include <functional>
#include <memory>
#include <vector>


namespace platform { class DrawContext; }

namespace appGlobals {

// Random trees of thin lines in the context's current colour, every branch
// forking in two; the pen falls from 0.4 + depth / 10 (0.2 + depth / 10
// with hiDPI) at the trunk. Each call takes three numbers r1, r2, r3 from
// the fractal random source, in that order and before anything else, and
// bends its branch at the midpoint by 0.4 (r3 - 0.5) radians. angle is in
// radians from +x towards +y (y grows downwards: 1.5 pi points up).
//
// drawFractalTree: children turned -0.21 pi and +0.21 pi, lengths
// (0.83 + 0.06 r1) and (0.83 + 0.06 r2) times the parent's.
// drawFractalBushyTree: children turned -0.2 pi and +0.35 pi, lengths
// (0.75 + 0.12 r1) and (0.91 + 0.12 r2) times; a branch whose end lies more
// than 50 units outside the context is dropped with its subtree.
// A call with depth <= 0 sets the pen and draws nothing.
void drawFractalTree(platform::DrawContext &g, double depth, double length, double angle, double x, double y,
                     bool hiDPI);
void drawFractalBushyTree(platform::DrawContext &g, double depth, double length, double angle, double x,
                          double y, bool hiDPI);

// Where the trees take their random numbers: the program-wide uniform
// source unless replaced (tests); an empty function restores it.
void setFractalRandomSource(std::function<double()> source);

namespace fractal {

// One straight piece of a branch and the pen it is drawn with.
struct Segment
{
    double x1, y1, x2, y2;
    double pen;
};

// What a tree draws, in drawing order, without drawing it: the segments,
// the pen size the context is left with (penSet false when no call reached
// its pen step) and the number of calls, each of which took three random
// numbers. The trees draw exactly this: the trigonometry runs first, away
// from the painter, which keeps it fast.
struct Trace
{
    std::vector<Segment> segments;
    double lastPen = 0;
    bool penSet = false;
    long long calls = 0;
};

Trace traceFractalTree(double depth, double length, double angle, double x, double y, bool hiDPI);
// The bushy tree drops branches ending more than 50 units outside a
// surface of width x height units.
Trace traceFractalBushyTree(double depth, double length, double angle, double x, double y, bool hiDPI, int width,
                            int height);

// One call of drawFractalTree (bushy false) or drawFractalBushyTree.
struct TreeCall
{
    bool bushy;
    double depth, length, angle, x, y;
    bool hiDPI;
};

// Trees drawn exactly as the calls in `trees` would draw them one after
// another into the context, pen left as the last call leaves it. The
// branches are worked out on a worker thread from construction on, in the
// order of the calls, so the random numbers are taken in the same order
// (nothing else may take fractal random numbers until draw() returns);
// draw() paints them as they come. Into a 32-bit RGB picture, with a plain
// opaque colour and no transform or clip, the painting runs on several
// threads, each on its own band of rows: each band paints, on a copy of the
// picture's size, every segment that may reach its rows, in an order that
// keeps every pair whose order can show, and takes back its own rows; the
// pixels are those of one painter. The band copies (their pages written:
// about one picture) and the room of the traces are kept for the next
// forest of the same size, as new pages cost more than the painting.
class Forest
{
public:
    // The context is the one draw() will paint into (its size bounds the
    // bushy trees); its state when draw() is called decides how the
    // segments are painted.
    Forest(platform::DrawContext &g, std::vector<TreeCall> trees);
    ~Forest();
    Forest(const Forest &) = delete;
    Forest &operator=(const Forest &) = delete;
    // Once.
    void draw(platform::DrawContext &g);

private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// For tests and benchmarks: the number of bands a Forest paints in (1: one
// band, on this thread); 0 restores the choice by core count.
void setForestBands(int bands);

// Gives back the band copies, traces and plans kept for the next forest (a
// picture's worth of pages and more): for when no forest is to be drawn soon.
void releaseKeptMemory();

} // namespace fractal
} // namespace appGlobals
