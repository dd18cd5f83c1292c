#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

// A sound file that the program can play. Opening checks that the file
// exists and carries a RIFF/WAVE header; anything else is "no sound".
class Sound
{
public:
    static std::shared_ptr<Sound> open(const QString &path);

    QString path() const { return path_; }
    void play() const;

private:
    explicit Sound(QString path) : path_(std::move(path)) {}
    QString path_;
};

// Where played sounds go. The default plays them on the audio device (and
// is silent when there is none); tests install their own to record them.
using SoundSink = std::function<void(const Sound &)>;
SoundSink setSoundSink(SoundSink sink);

} // namespace platform
