#pragma once

#include "patterns/sharpness/fractalpattern.h"

// The fractal web: fourteen lopsided, bushy random trees over the dot-focus
// grid, in fourteen colour schemes. While the projector control window is
// visible it renders without the HiDPI detail.
class cFractalWeb : public cFractalPattern
{
public:
    std::array<Tree, 14> trees(int W, int H) const override;

protected:
    QString prefix() const override { return QStringLiteral("Fractal Web - "); }
    bool bushyTrees() const override { return true; }
    bool dropsHiDPI() const override;
};
