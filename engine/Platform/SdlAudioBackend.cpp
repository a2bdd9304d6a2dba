// Backend file: sound through SDL_mixer.
#include "engine/Platform/SdlAudioBackend.h"

#include "engine/Core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace Mirefold::Engine {
namespace {

constexpr int Channels = 48;

class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(bool dummy) : _dummy(dummy), _owner(Channels, 0) {
        Mix_AllocateChannels(Channels);
    }

    ~SdlAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override {
        if (!clip || clip->samples.empty()) return 0;
        Mix_Chunk* chunk = GetChunk(clip);
        if (!chunk) return 0;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= Channels) return 0;  // every channel busy: the sound is dropped
        Mix_Volume(channel, ToMixVolume(volume));
        const VoiceId id = _next++;
        _owner[static_cast<std::size_t>(channel)] = id;
        return id;
    }

    void SetVolume(VoiceId voice, float volume) override {
        if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
    }

    void Stop(VoiceId voice) override {
        if (const int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
    }

    bool IsPlaying(VoiceId voice) const override { return ChannelOf(voice) >= 0; }

    void Update(double) override {
        // Release the converted copies of clips nothing else holds and no channel plays.
        for (auto it = _chunks.begin(); it != _chunks.end();) {
            if (it->second.clip.use_count() == 1 && !IsChunkPlaying(it->second.chunk)) {
                Mix_FreeChunk(it->second.chunk);
                it = _chunks.erase(it);
            } else {
                ++it;
            }
        }
    }

    const char* GetName() const override { return _dummy ? "sdl_mixer (dummy driver)" : "sdl_mixer"; }

private:
    struct Chunk {
        AudioClipPtr clip;
        std::vector<Sint16> pcm;  // interleaved device samples; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    static int ToMixVolume(float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    int ChannelOf(VoiceId voice) const {
        if (voice == 0) return -1;
        for (int ch = 0; ch < Channels; ++ch)
            if (_owner[static_cast<std::size_t>(ch)] == voice) return Mix_Playing(ch) ? ch : -1;
        return -1;
    }

    bool IsChunkPlaying(Mix_Chunk* chunk) const {
        for (int ch = 0; ch < Channels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
        return false;
    }

    Mix_Chunk* GetChunk(const AudioClipPtr& clip) {
        if (auto it = _chunks.find(clip.get()); it != _chunks.end()) return it->second.chunk;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        if (format != AUDIO_S16SYS || channels < 1) return nullptr;
        Chunk c;
        c.clip = clip;
        // Resample by nearest neighbour when the device runs at another rate (rare: we ask for 44.1 kHz).
        const double ratio = static_cast<double>(clip->sampleRate) / frequency;
        const std::size_t frames = static_cast<std::size_t>(clip->samples.size() / ratio);
        c.pcm.resize(frames * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < frames; ++i) {
            const float s =
                clip->samples[std::min(clip->samples.size() - 1, static_cast<std::size_t>(i * ratio))];
            const Sint16 v = static_cast<Sint16>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            for (int ch = 0; ch < channels; ++ch)
                c.pcm[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)] = v;
        }
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                    static_cast<Uint32>(c.pcm.size() * sizeof(Sint16)));
        if (!c.chunk) return nullptr;
        Mix_Chunk* chunk = c.chunk;
        _chunks.emplace(clip.get(), std::move(c));
        return chunk;
    }

    bool _dummy;
    std::vector<VoiceId> _owner;  // the voice each channel plays now
    std::map<const AudioClip*, Chunk> _chunks;
    VoiceId _next = 1;
};

/// Sends the process's stderr to nowhere while it lives: ALSA's library writes its own lines
/// there when there is no sound card, and the game says it once in its log instead.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        std::fflush(stderr);
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

bool OpenDevice() {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
    if (OpenDevice()) return std::make_unique<SdlAudioBackend>(false);
    const std::string reason = Mix_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (OpenDevice()) {
        Log::Error("No sound device (" + reason + "); the game runs without sound");
        return std::make_unique<SdlAudioBackend>(true);
    }
    Log::Error("Cannot open any sound device (" + reason + "); the game runs without sound");
    return nullptr;
}

}  // namespace Mirefold::Engine
