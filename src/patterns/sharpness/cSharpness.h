#pragma once

#include "patterns/sharpness/chartframe.h"

// The sharpness chart (patterns 18 and 19): a central zone plate from 5 to
// 2.5 pixels per cycle, corner plates, a luma sweep band above the centre
// and Cb and Cr sweep bands below it, raised-cosine pulse columns and rows,
// and every-other-line strips, on the frame's caches.
class cSharpness : public cChartFrame
{
public:
    QString name(qint64 p) const;
    QString name() const override { return name(0); }

protected:
    void paintChart(charts::Chart &c, bool hiDPI) override;
};
