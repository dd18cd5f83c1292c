#pragma once

#include "patterns/patternmaker.h"

// The resolution chart.
// Placeholder until the pattern itself is built: it keeps the pattern's
// variants, keys and its two caches (canvas size and device size) and fills
// the canvas with a grey that identifies it.
class cResolution : public cPatternMaker
{
public:
    cResolution() : cPatternMaker(14, 1) {}

    using cPatternMaker::draw;
    void draw(platform::DrawContext &g, bool hiDPI);
    bool doKeydown(const QString &key) override;
    QString name(qint64 p) const;
    QString name() const override { return name(0); }
    // Drops both cached charts; the next draw renders again.
    void clearCache() { cached_ = cachedHiDPI_ = false; }
    bool hasCachedPicture(bool hiDPI) const { return hiDPI ? cachedHiDPI_ : cached_; }
    void setColorForAlignment(int) {}

private:
    bool cached_ = false;
    bool cachedHiDPI_ = false;
};
