/*
 * Opens sound files after checking their WAV header and plays them either through a sink that
 * tests install or, by default, through one cached QSoundEffect per path. The sink lives in a
 * function-local static that play and setSoundSink share.
 */
#include "platform/sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace platform {
namespace {

SoundSink &currentSink()
{
    static SoundSink sink;
    return sink;
}

QUrl urlOf(const QString &path)
{
    // Qt resource paths (":/...") become "qrc:/..." URLs; any other path is taken as a local file.
    if (path.startsWith(QLatin1String(":/")))
        return QUrl(QLatin1String("qrc") + path);
    return QUrl::fromLocalFile(path);
}

void playOnDevice(const Sound &sound)
{
    // Without an application object nothing is played, since each effect is parented to it.
    if (!QCoreApplication::instance())
        return;
    // One effect per file, made on first use and kept for the run.
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[sound.path()];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(urlOf(sound.path()));
    }
    effect->play();
}

} // namespace

std::shared_ptr<Sound> Sound::open(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray head = f.read(12);
    // Only the 12 header bytes are checked: "RIFF" at 0..3 and "WAVE" at 8..11.
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return nullptr;
    return std::shared_ptr<Sound>(new Sound(path));
}

void Sound::play() const
{
    if (const auto &sink = currentSink())
        sink(*this);
    else
        playOnDevice(*this);
}

SoundSink setSoundSink(SoundSink sink)
{
    // The old sink is returned so that a test can put it back.
    SoundSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace platform
