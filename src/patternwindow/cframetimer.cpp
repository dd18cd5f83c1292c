/*
 * Advances three frame counters that wrap at different lengths and turns them into animation
 * fractions. Each timer tick advances them and repaints the main window's canvas, but only while
 * ShouldDoAction is set.
 */
#include "patternwindow/cframetimer.h"

#include "globals/appglobals.h"
#include "patternwindow/cwindmain.h"

#include <cmath>

FrameCounters::FrameCounters() : frameMax_(21), frameMaxLong_(210), frameMaxVeryLong_(300) {}

void FrameCounters::advanceFrame()
{
    if (!ShouldDoAction)
        return;
    // Each counter runs from 0 to its maximum inclusive, so the short cycle is 22 ticks: at 21,
    // the next tick gives 0.
    if (++frameCounter_ > frameMax_)
        frameCounter_ = 0;
    if (++frameCounterLong_ > frameMaxLong_)
        frameCounterLong_ = 0;
    if (++frameCounterVeryLong_ > frameMaxVeryLong_)
        frameCounterVeryLong_ = 0;
}

void FrameCounters::zero()
{
    frameCounter_ = 0;
    frameCounterLong_ = 0;
    frameCounterVeryLong_ = 0;
}

double FrameCounters::animationRampFraction() const
{
    return double(frameCounter_) / double(frameMax_ + 1);
}

double FrameCounters::animationRampLongFraction() const
{
    return double(frameCounterLong_) / double(frameMaxLong_ + 1);
}

double FrameCounters::animationRampVeryLongFraction() const
{
    return double(frameCounterVeryLong_) / double(frameMaxVeryLong_ + 1);
}

double FrameCounters::animationReversingSineFraction() const
{
    const double pi = 2.0 * std::asin(1.0);
    // pi comes from 2 asin(1). Counter 0 gives 0.5, and counter 11, half of the 22-tick cycle,
    // gives 0.5 again.
    return (1.0 + std::sin(2.0 * pi * double(frameCounter_) / double(frameMax_ + 1))) / 2.0;
}

cFrameTimer::cFrameTimer()
{
    setTimerType(Qt::PreciseTimer);
    connect(this, &QTimer::timeout, this, &cFrameTimer::Event_Action);
}

void cFrameTimer::Event_Action()
{
    advanceFrame();
    if (ShouldDoAction && appGlobals::winMain)
        appGlobals::winMain->repaintCanvasNow();
}
