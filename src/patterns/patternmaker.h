#pragma once

#include <QString>

namespace platform { class DrawContext; }

// What a pattern may ask of the window that shows it. The pattern window
// implements it and is registered with cPatternMaker::setWindow() while it
// exists.
class cPatternWindowLink
{
public:
    virtual ~cPatternWindowLink() = default;
    // Renders the current pattern and offers to save it (the window's Save As).
    virtual void renderAndSavePattern() = 0;
};

// The base of every test pattern. Each pattern class has exactly one
// instance (a program-wide singleton) that lives for the whole run, so its
// variant `Ladjust` is remembered while other patterns are shown.
//
// The pattern window calls the concrete class's own draw (which may take
// further arguments), doKeydown and name. The base's draw does nothing.
class cPatternMaker
{
public:
    cPatternMaker(int ladjustMax, int ladjust) : LadjustMax(ladjustMax), Ladjust(ladjust) {}
    virtual ~cPatternMaker() = default;

    cPatternMaker(const cPatternMaker &) = delete;
    cPatternMaker &operator=(const cPatternMaker &) = delete;

    // The number of variants and the current one (1 .. LadjustMax).
    int LadjustMax;
    int Ladjust;

    virtual void draw(platform::DrawContext &g) { (void)g; }

    // Offered every key typed while the pattern is current, as a one-character
    // text (arrows are the characters 28 left, 29 right, 30 up, 31 down).
    // True: the pattern used the key and must be repainted.
    virtual bool doKeydown(const QString &key) { return standardVariantKeys(key); }

    // The window title for the pattern as it was last drawn.
    virtual QString name() const { return QString(); }

    // Up steps the variant up with wrap to 1, Down steps it down with wrap to
    // LadjustMax; every other key is left to the window.
    bool standardVariantKeys(const QString &key);

    // The window that shows the patterns (nullptr while there is none).
    static void setWindow(cPatternWindowLink *window);
    static cPatternWindowLink *window();
};

namespace patternkeys {
inline const QString kLeft = QString(QChar(28));
inline const QString kRight = QString(QChar(29));
inline const QString kUp = QString(QChar(30));
inline const QString kDown = QString(QChar(31));
inline const QString kEscape = QString(QChar(27));
inline const QString kReturn = QString(QChar(13));
} // namespace patternkeys
