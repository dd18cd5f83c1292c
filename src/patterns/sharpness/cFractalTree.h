#pragma once

#include "patterns/sharpness/fractalpattern.h"

// The fractal tree: fourteen evenly forking random trees over the dot-focus
// grid, in fourteen colour schemes.
class cFractalTree : public cFractalPattern
{
public:
    std::array<Tree, 14> trees(int W, int H) const override;

protected:
    QString prefix() const override { return QStringLiteral("Fractal Tree - "); }
    bool bushyTrees() const override { return false; }
};
