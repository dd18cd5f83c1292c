#pragma once

#include <QTimer>
#include <cstdint>

// The frame counters of the animation clock, without the timer, so that
// tests drive them tick by tick. Three cycles of 22, 211 and 301 ticks
// advance together, but only while ShouldDoAction is true.
class FrameCounters
{
public:
    FrameCounters();

    // The animation request: counters advance (and the canvas repaints) only while true.
    bool ShouldDoAction = false;

    void advanceFrame();
    void zero();

    // counter / (maximum + 1): 0, 1/22, ..., 21/22 and the like; never 1.
    double animationRampFraction() const;
    double animationRampLongFraction() const;
    double animationRampVeryLongFraction() const;
    // (1 + sin(2 pi counter / (maximum + 1))) / 2 over the short cycle.
    double animationReversingSineFraction() const;

    std::int64_t frameCounter() const { return frameCounter_; }
    int frameCounterLong() const { return frameCounterLong_; }
    int frameCounterVeryLong() const { return frameCounterVeryLong_; }
    int frameMax() const { return frameMax_; }
    int frameMaxLong() const { return frameMaxLong_; }
    int frameMaxVeryLong() const { return frameMaxVeryLong_; }

private:
    std::int64_t frameCounter_ = 0;
    int frameMax_ = 0;
    int frameCounterLong_ = 0;
    int frameMaxLong_ = 0;
    int frameCounterVeryLong_ = 0;
    int frameMaxVeryLong_ = 0;
};

// The pattern window's animation clock: a repeating 33 ms timer that, on
// every tick, advances the counters and repaints the pattern window's canvas
// at once, both only while the pattern drawn last asked for animation.
class cFrameTimer : public QTimer, public FrameCounters
{
    Q_OBJECT
public:
    cFrameTimer();

    // One tick: advance, then repaint while animation is requested.
    void Event_Action();
};
