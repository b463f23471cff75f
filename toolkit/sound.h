#pragma once

#include <QByteArrayView>

#include <memory>

namespace toolkit {

// Plays one in-memory RIFF WAVE clip at a time on the default audio device, through SDL's
// audio queue: the sound goes on in SDL's audio thread while the window works. SDL itself
// is loaded by the first play. Every failure (no SDL library, no device, a clip SDL cannot
// read) is silence; nothing is reported.
class SoundPlayer
{
public:
    SoundPlayer();   // cheap: loads no library and touches no audio device
    ~SoundPlayer();  // stops playback, closes the device, quits SDL's audio if it started it

    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    // Returns at once; plays from the clip's first sample, cutting off what was playing.
    // The clip is read once and remembered by its address and size, so pass bytes that do
    // not change while the player lives, such as a resource.
    void play(QByteArrayView wav);
    void stop();              // silences at once; nothing if idle
    bool isPlaying() const;   // whether samples are still waiting to be played

private:
    struct Library;  // SDL's functions; defined in sound.cpp, so that SDL's types stay out of here
    struct Clip;

    struct Format {
        int rate = 0;
        quint16 encoding = 0;
        quint8 channels = 0;
        bool operator==(const Format &) const = default;
    };

    const Clip *parsed(QByteArrayView wav);
    bool openDevice(const Format &format);
    void closeDevice();

    const Library *m_sdl = nullptr; // set by the first play that finds SDL
    std::unique_ptr<Clip> m_clip;   // the last clip asked for, readable or not
    bool m_audioStarted = false;    // this player initialised SDL's audio subsystem
    quint32 m_device = 0;           // the open SDL_AudioDeviceID, 0 when closed
    Format m_deviceFormat;          // what the open device was asked to play
};

} // namespace toolkit
