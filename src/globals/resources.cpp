/*
 * Caches the built-in pictures and sounds in one function-local store keyed by file name. picture
 * loads "<name>.png" on first request and leaves the slot empty when that fails, so the next
 * request tries again. sound marks its slot loaded before trying, so each sound is attempted once
 * until resetForTests clears the store.
 */
#include "globals/resources.h"

#include "platform/sound.h"

#include <QDir>
#include <map>
#include <memory>
#include <string>

namespace resources {
namespace {

struct Store
{
    QString pictureFolder = QStringLiteral(":/pictures");
    QString soundFolder = QStringLiteral(":/sounds");
    std::map<std::string, std::unique_ptr<QImage>> pictures;
    struct SoundSlot
    {
        bool loaded = false;
        // Owns the opened sound, so the raw pointer that sound returns stays valid while the slot
        // exists.
        std::shared_ptr<platform::Sound> permaSound;
    };
    std::map<std::string, SoundSlot> sounds;
};

Store &store()
{
    static Store s;
    return s;
}

const platform::Sound *sound(const char *fileName)
{
    // operator[] creates a default slot, not yet loaded, on the first request for a name.
    Store::SoundSlot &slot = store().sounds[fileName];
    if (slot.loaded)
        return slot.permaSound.get();
    // Set before the folder check, so a missing folder or a failed open is remembered and not
    // retried.
    slot.loaded = true;
    const QDir folder(store().soundFolder);
    if (!folder.exists())
        return nullptr;
    slot.permaSound = platform::Sound::open(folder.filePath(QString::fromLatin1(fileName)));
    return slot.permaSound.get();
}

} // namespace

const char *const kPictureNames[19] = {
    "ornament256",     "superdark",       "lensarrowdown40",  "lensarrowUp40",      "shiftarrowup",
    "shiftarrowdown",  "shiftarrowleft",  "shiftarrowright",  "zoomwideicon",       "zoomteleicon",
    "arrowyellowup",   "arrowyellowdown", "arrowyellowleft",  "arrowyellowright",   "arrowyellowleftup",
    "arrowyellowleftdown", "arrowyellowrightup", "arrowyellowrightdown", "iris32",
};

void setPictureFolder(const QString &folder) { store().pictureFolder = folder; }
void setSoundFolder(const QString &folder) { store().soundFolder = folder; }
QString pictureFolder() { return store().pictureFolder; }
QString soundFolder() { return store().soundFolder; }

// Clearing destroys the owned images and sounds, so every pointer handed out earlier stops
// pointing at a live object.
void resetForTests()
{
    store().pictures.clear();
    store().sounds.clear();
}

const QImage *picture(const char *name)
{
    // A reference into the map: a failed load leaves an empty entry behind, which the !pic test
    // retries on the next call.
    std::unique_ptr<QImage> &pic = store().pictures[name];
    if (!pic) {
        // The name is used exactly as given, letter case included.
        QImage loaded(QDir(store().pictureFolder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        if (!loaded.isNull())
            pic = std::make_unique<QImage>(std::move(loaded));
    }
    return pic.get();
}

} // namespace resources

// Defines one global accessor per picture, whose C++ name is stringized into the resource name.
#define TESSIVAR_PICTURE(name) \
    const QImage *name() { return resources::picture(#name); }

TESSIVAR_PICTURE(ornament256)
TESSIVAR_PICTURE(superdark)
TESSIVAR_PICTURE(lensarrowdown40)
TESSIVAR_PICTURE(lensarrowUp40)
TESSIVAR_PICTURE(shiftarrowup)
TESSIVAR_PICTURE(shiftarrowdown)
TESSIVAR_PICTURE(shiftarrowleft)
TESSIVAR_PICTURE(shiftarrowright)
TESSIVAR_PICTURE(zoomwideicon)
TESSIVAR_PICTURE(zoomteleicon)
TESSIVAR_PICTURE(arrowyellowup)
TESSIVAR_PICTURE(arrowyellowdown)
TESSIVAR_PICTURE(arrowyellowleft)
TESSIVAR_PICTURE(arrowyellowright)
TESSIVAR_PICTURE(arrowyellowleftup)
TESSIVAR_PICTURE(arrowyellowleftdown)
TESSIVAR_PICTURE(arrowyellowrightup)
TESSIVAR_PICTURE(arrowyellowrightdown)
TESSIVAR_PICTURE(iris32)

#undef TESSIVAR_PICTURE

const platform::Sound *clickclick() { return resources::sound("clickclick.wav"); }
const platform::Sound *bloop() { return resources::sound("bloop.wav"); }
