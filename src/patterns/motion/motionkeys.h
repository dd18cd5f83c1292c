#pragma once

#include <QString>

class cPatternMaker;

// The key handling shared by the four motion patterns (streak test, crawl,
// black and white flash, LCD pixel clean). Keys are tested in this order:
//  - Up and Down step the variant, wrapping at 1 and LadjustMax;
//  - space toggles the pattern's doAnimate;
//  - "0", "1", "2" send the projector's iris modes manual, auto 1 and auto 2
//    (only while the projector socket exists; a busy link beeps itself), or
//    beep where the pattern has no iris keys;
//  - "3" to "9" beep.
// Every other key is not taken and goes on to the window.
namespace motionkeys {

enum class Digits {
    iris, // "0", "1", "2" are the iris commands
    beep, // every digit beeps
};

enum class Result {
    notTaken,
    taken,
    stepped, // taken, and the variant changed by Up or Down
};

Result handle(cPatternMaker &pattern, bool &doAnimate, const QString &key, Digits digits);

inline bool taken(Result r) { return r != Result::notTaken; }

} // namespace motionkeys
