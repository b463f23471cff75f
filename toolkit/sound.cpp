#include "toolkit/sound.h"

#include <SDL.h>

namespace toolkit {

// One clip as SDL's WAVE loader read it: the samples in their own format, which the device
// is opened with. A clip SDL could not read keeps its key with no samples, so that asking
// again for the same bytes does not read them again.
struct SoundPlayer::Clip {
    const char *data = nullptr;
    qsizetype size = 0;
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    Format format;

    explicit Clip(QByteArrayView wav) : data(wav.data()), size(wav.size())
    {
        SDL_AudioSpec spec{};
        SDL_RWops *source = SDL_RWFromConstMem(wav.data(), int(wav.size()));
        if (source && SDL_LoadWAV_RW(source, 1, &spec, &samples, &length))
            format = {spec.freq, spec.format, spec.channels};
        else
            samples = nullptr;
    }
    ~Clip() { SDL_FreeWAV(samples); }
    Clip(const Clip &) = delete;
    Clip &operator=(const Clip &) = delete;
};

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer()
{
    closeDevice();
    if (m_audioStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::play(QByteArrayView wav)
{
    const Clip *clip = parsed(wav);
    if (!clip || !openDevice(clip->format)) {
        stop();
        return;
    }
    SDL_ClearQueuedAudio(m_device);
    if (SDL_QueueAudio(m_device, clip->samples, clip->length) != 0) {
        stop();
        return;
    }
    SDL_PauseAudioDevice(m_device, 0);
}

// Closing, not pausing: a paused SDL device goes on feeding silence to the sound server,
// and an open stream keeps the server's output awake for nothing.
void SoundPlayer::stop()
{
    closeDevice();
}

bool SoundPlayer::isPlaying() const
{
    return m_device != 0 && SDL_GetQueuedAudioSize(m_device) > 0;
}

const SoundPlayer::Clip *SoundPlayer::parsed(QByteArrayView wav)
{
    if (!m_clip || m_clip->data != wav.data() || m_clip->size != wav.size()) {
        m_clip.reset();  // the old samples go before the new ones are read
        if (wav.size() > SDL_MAX_SINT32)
            return nullptr;
        m_clip = std::make_unique<Clip>(wav);
    }
    return m_clip->samples ? m_clip.get() : nullptr;
}

bool SoundPlayer::openDevice(const Format &format)
{
    if (m_device != 0 && m_deviceFormat == format)
        return true;
    closeDevice();
    if (!m_audioStarted) {
        // The audio subsystem brings SDL's event subsystem with it, which would otherwise
        // take over SIGINT and SIGTERM and leave Ctrl+C unable to end the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;  // no usable driver now; the next play tries again
        m_audioStarted = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = format.encoding;
    wanted.channels = format.channels;
    wanted.samples = 1024;  // about 23 ms at 44.1 kHz: what plays on after stop() or a restart
    // No callback: SDL plays what SDL_QueueAudio hands it, so its thread shares nothing of ours.
    // Asking for no "obtained" format lets SDL convert to whatever the hardware takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0)
        return false;
    m_deviceFormat = format;
    return true;
}

void SoundPlayer::closeDevice()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

} // namespace toolkit
