#pragma once

// The one table of pattern identifiers: for each identifier its singleton,
// the arguments its draw receives, whether the window animates it, where its
// title comes from, whether it takes keys and which Pattern menu item selects
// it. The dispatch, the key map, the menu handlers and the tests all read it;
// adding a pattern touches this table and the pattern's own files.

#include "globals/patname.h"

#include <QString>
#include <span>

class cPatternMaker;
namespace platform { class DrawContext; }

namespace patternregistry {

// The frame-timer fraction a pattern receives.
enum class Fraction { none, reversingSine, ramp, rampLong, rampVeryLong };

// What a draw of the pattern asks of the frame timer.
enum class Animation {
    staysFalse, // the pattern is still
    on,         // the pattern animates
    doAnimate,  // the pattern's own doAnimate flag decides
};

// What the window knows when it draws.
struct DrawInputs
{
    double fraction = 0.0;     // the row's fraction, read after ShouldDoAction is set
    double scaleX = 1.0;       // the drawing context's horizontal scale
    bool mouseIsWithin = false;
    double mouseX = 0; // the pointer on the canvas, in units with their fractions
    double mouseY = 0;
};

struct Entry
{
    appGlobals::patName id;
    const char *member;      // the identifier's name, e.g. "crossRamp0to255"
    const char *singleton;   // the appGlobals global that draws it, e.g. "patHorizXrampRanged"
    const char *arguments;   // the draw arguments after g, as the table of identifiers writes them
    Fraction fraction;
    Animation animation;
    bool titleTakesId;       // name(p) with the identifier instead of name
    bool takesKeys;          // the pattern's doKeydown is offered the window's keys
    const char *menuItem;    // the Pattern menu item that selects it, or nullptr

    cPatternMaker *(*pattern)();
    void (*draw)(platform::DrawContext &g, const DrawInputs &in);
    QString (*title)(appGlobals::patName p);
    bool (*doAnimate)();     // for Animation::doAnimate
};

// Every identifier from 0 to 35, in order.
std::span<const Entry> table();
// The row of an identifier, or nullptr for a value without one.
const Entry *find(std::int64_t id);
// The row selected by a Pattern menu item, or nullptr.
const Entry *findByMenuItem(const QString &itemName);

} // namespace patternregistry
