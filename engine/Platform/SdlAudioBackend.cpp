// Backend file: sound through SDL_mixer.
#include "engine/Platform/SdlAudioBackend.h"

#include "engine/Audio/MasterLimiter.h"
#include "engine/Core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Mirefold::Engine {
namespace {

constexpr int Channels = 48;

/// Runs jobs one after another on a thread of its own, started with the first job. Jobs still
/// waiting when it is destroyed are dropped; the running one finishes first.
class Worker {
public:
    ~Worker() {
        {
            const std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        if (_thread.joinable()) _thread.join();
    }

    void Post(std::function<void()> job) {
        {
            const std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
            if (!_thread.joinable()) _thread = std::thread([this] { Loop(); });
        }
        _wake.notify_one();
    }

private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
                if (_stop) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            job();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stop = false;
    std::thread _thread;
};

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend() : _owner(Channels, 0) {
        Mix_AllocateChannels(Channels);
        Uint16 format = 0;
        Mix_QuerySpec(&_frequency, &format, &_channels);
        _supported = format == AUDIO_S16SYS && _channels >= 1 && _frequency > 0;
        if (!_supported) {
            Log::Error("The sound device's format is not 16-bit; the game runs without sound");
            return;
        }
        // Clips are mixed with headroom (`Fill`); the limiter takes the sum back to full level on
        // the device's thread and keeps its peaks under full scale.
        _limiter = std::make_unique<MasterLimiter>(_frequency, _channels, 1.0f / MasterLimiter::MixHeadroom);
        Mix_SetPostMix(&SdlAudioBackend::Limit, _limiter.get());
    }

    ~SdlAudioBackend() override {
        Mix_SetPostMix(nullptr, nullptr);  // waits for a mix in progress
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : _chunks)
            if (chunk->chunk) Mix_FreeChunk(chunk->chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override {
        if (!clip || clip->GetFrameCount() == 0 || !_supported) return 0;
        const std::shared_ptr<Chunk> chunk = Convert(clip);
        const VoiceId id = _next++;
        if (!chunk->ready.load(std::memory_order_acquire)) {
            // Heard once its samples are made (`Update`); until then it counts as playing.
            _pending.push_back({id, chunk, volume, loop});
            return id;
        }
        return Start(id, *chunk, volume, loop) ? id : 0;
    }

    void Prepare(const AudioClipPtr& clip) override {
        if (clip && clip->GetFrameCount() > 0 && _supported) Convert(clip);
    }

    void SetVolume(VoiceId voice, float volume) override {
        if (Pending* pending = FindPending(voice)) {
            pending->volume = volume;
        } else if (const int ch = ChannelOf(voice); ch >= 0) {
            Mix_Volume(ch, ToMixVolume(volume));
        }
    }

    void Stop(VoiceId voice) override {
        if (std::erase_if(_pending, [voice](const Pending& p) { return p.id == voice; }) > 0) return;
        if (const int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
    }

    bool IsPlaying(VoiceId voice) const override {
        return voice != 0 && (FindPending(voice) != nullptr || ChannelOf(voice) >= 0);
    }

    void Update(double) override {
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (!it->chunk->ready.load(std::memory_order_acquire)) {
                ++it;
                continue;
            }
            Start(it->id, *it->chunk, it->volume, it->loop);  // every channel busy: the sound is dropped
            it = _pending.erase(it);
        }
        // Release the converted copies of clips nothing else holds and no channel plays.
        for (auto it = _chunks.begin(); it != _chunks.end();) {
            Chunk& c = *it->second;
            if (c.clip.use_count() == 1 && c.ready.load(std::memory_order_acquire) &&
                !IsChunkPlaying(c.chunk)) {
                if (c.chunk) Mix_FreeChunk(c.chunk);
                it = _chunks.erase(it);
            } else {
                ++it;
            }
        }
    }

    const char* GetName() const override { return "sdl_mixer"; }

private:
    /// A clip in the device's format. The worker fills `pcm` and then sets `ready`; everything else
    /// belongs to the frame thread.
    struct Chunk {
        AudioClipPtr clip;
        std::vector<Sint16> pcm;  // interleaved device samples; the chunk points into it
        std::atomic<bool> ready{false};
        Mix_Chunk* chunk = nullptr;
    };
    struct Pending {
        VoiceId id = 0;
        std::shared_ptr<Chunk> chunk;
        float volume = 0;
        bool loop = false;
    };

    static void Limit(void* limiter, Uint8* stream, int length) {
        static_cast<MasterLimiter*>(limiter)->Process(
            std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                    static_cast<std::size_t>(length) / sizeof(std::int16_t)));
    }

    static int ToMixVolume(float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    Pending* FindPending(VoiceId voice) {
        const auto it = std::find_if(_pending.begin(), _pending.end(),
                                     [voice](const Pending& p) { return p.id == voice; });
        return it == _pending.end() ? nullptr : &*it;
    }
    const Pending* FindPending(VoiceId voice) const {
        return const_cast<SdlAudioBackend*>(this)->FindPending(voice);
    }

    int ChannelOf(VoiceId voice) const {
        if (voice == 0) return -1;
        for (int ch = 0; ch < Channels; ++ch)
            if (_owner[static_cast<std::size_t>(ch)] == voice) return Mix_Playing(ch) ? ch : -1;
        return -1;
    }

    bool IsChunkPlaying(Mix_Chunk* chunk) const {
        if (!chunk) return false;
        for (int ch = 0; ch < Channels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
        return false;
    }

    /// The device copy of `clip`, made on the worker (synthesising the clip first if need be).
    std::shared_ptr<Chunk> Convert(const AudioClipPtr& clip) {
        if (auto it = _chunks.find(clip.get()); it != _chunks.end()) return it->second;
        auto chunk = std::make_shared<Chunk>();
        chunk->clip = clip;
        _chunks.emplace(clip.get(), chunk);
        _worker.Post(
            [chunk, frequency = _frequency, channels = _channels] { Fill(*chunk, frequency, channels); });
        return chunk;
    }

    static void Fill(Chunk& c, int frequency, int channels) {
        const std::vector<float>& samples = c.clip->GetSamples();
        // Resample by nearest neighbour when the device runs at another rate (rare: we ask for 44.1 kHz).
        const double ratio = static_cast<double>(c.clip->sampleRate) / frequency;
        const std::size_t frames = static_cast<std::size_t>(static_cast<double>(samples.size()) / ratio);
        const auto width = static_cast<std::size_t>(channels);
        c.pcm.resize(frames * width);
        for (std::size_t i = 0; i < frames; ++i) {
            const float s = samples[std::min(samples.size() - 1,
                                             static_cast<std::size_t>(static_cast<double>(i) * ratio))];
            // At the mix's headroom: a clip that itself peaks past full scale keeps its shape too.
            const float mixed = std::clamp(s * MasterLimiter::MixHeadroom, -1.0f, 1.0f);
            const Sint16 v = static_cast<Sint16>(std::lround(mixed * 32767.0f));
            std::fill_n(c.pcm.begin() + static_cast<std::ptrdiff_t>(i * width), width, v);
        }
        c.ready.store(true, std::memory_order_release);
    }

    bool Start(VoiceId id, Chunk& c, float volume, bool loop) {
        if (c.pcm.empty()) return false;
        if (!c.chunk) {
            c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                        static_cast<Uint32>(c.pcm.size() * sizeof(Sint16)));
            if (!c.chunk) return false;
        }
        const int channel = Mix_PlayChannel(-1, c.chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= Channels) return false;  // every channel busy: the sound is dropped
        Mix_Volume(channel, ToMixVolume(volume));
        _owner[static_cast<std::size_t>(channel)] = id;
        return true;
    }

    std::vector<VoiceId> _owner;  // the voice each channel plays now
    std::map<const AudioClip*, std::shared_ptr<Chunk>> _chunks;
    std::vector<Pending> _pending;  // started, waiting for their samples
    VoiceId _next = 1;
    int _frequency = 0;
    int _channels = 0;
    bool _supported = false;
    std::unique_ptr<MasterLimiter> _limiter;  // the device's thread uses it until the destructor
    Worker _worker;                           // last: it stops before the chunks it fills go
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

bool IsDummyDriver() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::strcmp(driver, "dummy") == 0;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
    std::string problem;
    bool dummy = false;
    {
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = SDL_GetError();
        } else if (IsDummyDriver()) {
            // Asked before opening the device: closing it waits for the driver's thread to wake.
            dummy = true;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            problem = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (dummy) {
        // It plays nothing: the recorder keeps the same timing without making a single sample.
        Log::Info("SDL's dummy sound driver plays nothing; the game runs without sound");
        return nullptr;
    }
    if (!problem.empty()) {
        Log::Error("No sound device (" + problem + "); the game runs without sound");
        return nullptr;
    }
    return std::make_unique<SdlAudioBackend>();
}

}  // namespace Mirefold::Engine
