#pragma once

#include "patterns/sharpness/chartframe.h"

// The resolution chart (patterns 20 and 21): a central zone plate from 10
// to 2.5 pixels per cycle, four converging-line wedges around it marked in
// pixels per cycle and TV lines (for 21 counted in device pixels), corner
// plates, pulse columns, every-other-line strips and vertical Cb, Cr and
// luma sweeps, on the frame's caches.
class cResolution : public cChartFrame
{
public:
    QString name(qint64 p) const;
    QString name() const override { return name(0); }

protected:
    void paintChart(charts::Chart &c, bool hiDPI) override;
};
