#include "runtime/SoundLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace velmora::rt {

namespace {

class SdlSoundBackend final : public SoundBackend {
public:
    ~SdlSoundBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _chunks) Mix_FreeChunk(chunk);
        _chunks.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void allocateChannels(int count) override { Mix_AllocateChannels(count); }

    bool loadSound(const std::string& name, const std::uint8_t* data, std::size_t size) override {
        if (size > static_cast<std::size_t>(INT_MAX)) return false;
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw) return false;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) {
            std::fprintf(stderr, "SoundLibrary: %s: %s\n", name.c_str(), Mix_GetError());
            return false;
        }
        auto it = _chunks.find(name);
        if (it != _chunks.end()) {
            Mix_FreeChunk(it->second); // halts the channels still playing it
            it->second = chunk;
        } else {
            _chunks.emplace(name, chunk);
        }
        return true;
    }

    bool playOn(int channel, const std::string& name, bool loop) override {
        auto it = _chunks.find(name);
        if (it == _chunks.end()) return false;
        return Mix_PlayChannel(channel, it->second, loop ? -1 : 0) == channel;
    }

    void setVolume(int channel, double volume) override {
        Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }

    void halt(int channel) override { Mix_HaltChannel(channel); }

    bool isPlaying(int channel) const override { return Mix_Playing(channel) != 0; }

private:
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
};

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

namespace detail {

std::unique_ptr<SoundBackend> openSdlSoundBackend() {
    if (openDevice()) return std::make_unique<SdlSoundBackend>();
    const std::string firstError = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = openDevice();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened) {
        std::fprintf(stderr, "SoundLibrary: no audio device (%s); playing to the dummy driver\n",
                     firstError.c_str());
        return std::make_unique<SdlSoundBackend>();
    }
    std::fprintf(stderr, "SoundLibrary: no audio device (%s, then %s); running silently\n", firstError.c_str(),
                 SDL_GetError());
    return nullptr;
}

} // namespace detail

} // namespace velmora::rt
