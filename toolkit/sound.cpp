#include "toolkit/sound.h"

#include <SDL.h>

#include <dlfcn.h>

#include <optional>
#include <type_traits>

namespace toolkit {

// SDL is loaded by the first play, not with the program: some thirty libraries come with
// it (X11 and Wayland helpers, PulseAudio, ALSA, audio codecs), none of which the window's
// first frame needs, and loading them at start cost a tenth of the start-up time and
// about 2.5 MB of memory; the first play pays for it instead, once. Once loaded, SDL
// stays: it and its sound-server clients keep threads and handlers of their own and are
// not made to be unloaded.
struct SoundPlayer::Library {
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_RWFromConstMem) RWFromConstMem;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_ClearQueuedAudio) ClearQueuedAudio;
    decltype(&SDL_QueueAudio) QueueAudio;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_GetQueuedAudioSize) GetQueuedAudioSize;

    // The process's one copy of SDL's functions, or nullptr without a usable libSDL2.
    static const Library *load()
    {
        static const std::optional<Library> library = []() -> std::optional<Library> {
            void *handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!handle)
                return std::nullopt;
            bool complete = true;
            const auto resolve = [&](auto &function, const char *name) {
                using Function = std::remove_reference_t<decltype(function)>;
                function = reinterpret_cast<Function>(dlsym(handle, name));
                complete = complete && function;
            };
            Library l{};
            resolve(l.SetHint, "SDL_SetHint");
            resolve(l.InitSubSystem, "SDL_InitSubSystem");
            resolve(l.QuitSubSystem, "SDL_QuitSubSystem");
            resolve(l.RWFromConstMem, "SDL_RWFromConstMem");
            resolve(l.LoadWAV_RW, "SDL_LoadWAV_RW");
            resolve(l.FreeWAV, "SDL_FreeWAV");
            resolve(l.OpenAudioDevice, "SDL_OpenAudioDevice");
            resolve(l.CloseAudioDevice, "SDL_CloseAudioDevice");
            resolve(l.ClearQueuedAudio, "SDL_ClearQueuedAudio");
            resolve(l.QueueAudio, "SDL_QueueAudio");
            resolve(l.PauseAudioDevice, "SDL_PauseAudioDevice");
            resolve(l.GetQueuedAudioSize, "SDL_GetQueuedAudioSize");
            if (!complete)
                return std::nullopt;
            return l;
        }();
        return library ? &*library : nullptr;
    }
};

// One clip as SDL's WAVE loader read it: the samples in their own format, which the device
// is opened with. A clip SDL could not read keeps its key with no samples, so that asking
// again for the same bytes does not read them again.
struct SoundPlayer::Clip {
    const Library &sdl;
    const char *data = nullptr;
    qsizetype size = 0;
    Uint8 *samples = nullptr;
    Uint32 length = 0;
    Format format;

    Clip(const Library &library, QByteArrayView wav) : sdl(library), data(wav.data()), size(wav.size())
    {
        SDL_AudioSpec spec{};
        SDL_RWops *source = sdl.RWFromConstMem(wav.data(), int(wav.size()));
        if (source && sdl.LoadWAV_RW(source, 1, &spec, &samples, &length))
            format = {spec.freq, spec.format, spec.channels};
        else
            samples = nullptr;
    }
    ~Clip() { sdl.FreeWAV(samples); }
    Clip(const Clip &) = delete;
    Clip &operator=(const Clip &) = delete;
};

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer()
{
    closeDevice();
    if (m_audioStarted)
        m_sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::play(QByteArrayView wav)
{
    if (!m_sdl && !(m_sdl = Library::load()))
        return;
    const Clip *clip = parsed(wav);
    if (!clip || !openDevice(clip->format)) {
        stop();
        return;
    }
    m_sdl->ClearQueuedAudio(m_device);
    if (m_sdl->QueueAudio(m_device, clip->samples, clip->length) != 0) {
        stop();
        return;
    }
    m_sdl->PauseAudioDevice(m_device, 0);
}

// Closing, not pausing: a paused SDL device goes on feeding silence to the sound server,
// and an open stream keeps the server's output awake for nothing.
void SoundPlayer::stop()
{
    closeDevice();
}

bool SoundPlayer::isPlaying() const
{
    return m_device != 0 && m_sdl->GetQueuedAudioSize(m_device) > 0;
}

const SoundPlayer::Clip *SoundPlayer::parsed(QByteArrayView wav)
{
    if (!m_clip || m_clip->data != wav.data() || m_clip->size != wav.size()) {
        m_clip.reset();  // the old samples go before the new ones are read
        if (wav.size() > SDL_MAX_SINT32)
            return nullptr;
        m_clip = std::make_unique<Clip>(*m_sdl, wav);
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
        m_sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (m_sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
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
    m_device = m_sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0)
        return false;
    m_deviceFormat = format;
    return true;
}

void SoundPlayer::closeDevice()
{
    if (m_device == 0)
        return;
    m_sdl->CloseAudioDevice(m_device);
    m_device = 0;
}

} // namespace toolkit
