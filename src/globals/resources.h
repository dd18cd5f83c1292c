#pragma once

// The built-in pictures and sounds, each reached through an accessor that
// bears its name. A picture is looked up by that name among the
// application's resources on first use and kept for the rest of the run; a
// picture that is not found is looked for again at its next use. A sound
// gets a single load attempt per run. Every caller gets the same object.
// Missing resources come back as nullptr; callers skip the sound or draw
// without the picture.

#include <QImage>
#include <QString>

namespace platform { class Sound; }

const QImage *ornament256();
const QImage *superdark();
const QImage *lensarrowdown40();
const QImage *lensarrowUp40();
const QImage *shiftarrowup();
const QImage *shiftarrowdown();
const QImage *shiftarrowleft();
const QImage *shiftarrowright();
const QImage *zoomwideicon();
const QImage *zoomteleicon();
const QImage *arrowyellowup();
const QImage *arrowyellowdown();
const QImage *arrowyellowleft();
const QImage *arrowyellowright();
const QImage *arrowyellowleftup();
const QImage *arrowyellowleftdown();
const QImage *arrowyellowrightup();
const QImage *arrowyellowrightdown();
const QImage *iris32();

const platform::Sound *clickclick();
const platform::Sound *bloop();

namespace resources {

// The 19 picture names, in the order above.
extern const char *const kPictureNames[19];

// Where pictures ("<name>.png") and sounds are looked up: the application's
// built-in resources unless a test points elsewhere.
void setPictureFolder(const QString &folder);
void setSoundFolder(const QString &folder);
QString pictureFolder();
QString soundFolder();

// Forgets every loaded resource and every sound's load attempt (tests only).
void resetForTests();

// The accessor behind the named ones.
const QImage *picture(const char *name);

} // namespace resources
