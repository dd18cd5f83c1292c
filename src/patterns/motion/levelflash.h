#pragma once

#include "patterns/motion/motionkeys.h"
#include "patterns/patternmaker.h"

#include <QColor>
#include <QString>

// What the black and white flash and the LCD pixel clean share: ten grey
// levels in tenths of full scale (starting at full white), the animation
// flag, the fill colour of the last draw and the motion keys, after which a
// grey last fill follows the new level.
class cLevelFlash : public cPatternMaker
{
public:
    // The grey of level n of 10: trunc(n / 10 x 255), 25 ... 255.
    static QColor levelColor(int ladjust, int ladjustMax);
    QColor colorFromLadjust() const { return levelColor(Ladjust, LadjustMax); }

    // The fill colour of the last draw; the level colour before the first.
    QColor priorColor() const { return priorColor_; }

    bool doKeydown(const QString &key) override;

    bool doAnimate = true; // the pattern wants animation; space toggles it

protected:
    cLevelFlash(motionkeys::Digits digits, const char *title);
    // "<title> " + level x 10 + "%".
    QString levelName() const;

    QColor priorColor_;

private:
    motionkeys::Digits digits_;
    const char *title_;
};
