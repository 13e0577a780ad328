/*
 * Plays the game's sounds through SDL_mixer behind the SoundBackend interface. Short sounds are
 * decoded into chunks and play on mixer channels; long ones keep their encoded bytes and go
 * through the mixer's single music stream. That stream is made to pass for a channel: playOn
 * remembers the channel number it was given, and volume, halt and playing queries for that number
 * reach the music too. openSdlSoundBackend opens the device before it builds the backend, whose
 * destructor closes it.
 */
#include "runtime/SoundLibrary.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace velmora::rt {

namespace {

class SdlSoundBackend final : public SoundBackend {
  public:
    ~SdlSoundBackend() override {
        // Playback ends before its data is freed. The music has to go here, since it reads from
        // the bytes in _streams until it is released.
        Mix_HaltChannel(-1);
        stopMusic();
        for (auto& [name, chunk] : _chunks)
            Mix_FreeChunk(chunk);
        _chunks.clear();
        // Undoes openDevice in reverse order.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void allocateChannels(int count) override { Mix_AllocateChannels(count); }

    bool loadSound(const std::string& name, const std::uint8_t* data, std::size_t size) override {
        if (size > static_cast<std::size_t>(INT_MAX)) return false;
        if (size >= STREAM_BYTES) {
            // Long sounds (the music) are decoded as they play, not whole at registration.
            if (_musicName == name) stopMusic();
            // The music reads straight from these bytes and assign may move them, hence the stop
            // above.
            _streams[name].assign(data, data + size);
            return true;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw) return false;
        // The 1 hands rw to the mixer, which closes it even when decoding fails.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) {
            Trace::warning("sound", name, ": ", Mix_GetError());
            return false;
        }
        // Reached only with a decoded replacement, so a failed load leaves the chunk already held
        // under this name in place.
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
        if (auto stream = _streams.find(name); stream != _streams.end()) {
            // There is one music stream: a second long sound ends the first, even one started for
            // another channel.
            stopMusic();
            SDL_RWops* rw =
                SDL_RWFromConstMem(stream->second.data(), static_cast<int>(stream->second.size()));
            _music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
            // Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel below counts repeats, so 0
            // is once.
            if (!_music || Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
                Trace::warning("sound", name, ": ", Mix_GetError());
                stopMusic();
                return false;
            }
            _musicName = name;
            _musicChannel = channel;
            // Music has a volume of its own; the one last set for the channel is carried over to
            // it.
            Mix_VolumeMusic(_channelVolume.count(channel) ? _channelVolume[channel] : MIX_MAX_VOLUME);
            return true;
        }
        if (channel == _musicChannel) stopMusic();
        auto it = _chunks.find(name);
        if (it == _chunks.end()) return false;
        return Mix_PlayChannel(channel, it->second, loop ? -1 : 0) == channel;
    }

    void setVolume(int channel, double volume) override {
        // Scales to the mixer's units: 0.5 gives 64 of 128.
        const int v = static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
        _channelVolume[channel] = v;
        Mix_Volume(channel, v);
        if (channel == _musicChannel) Mix_VolumeMusic(v);
    }

    void halt(int channel) override {
        Mix_HaltChannel(channel);
        if (channel == _musicChannel) stopMusic();
    }

    bool isPlaying(int channel) const override {
        if (channel == _musicChannel) return Mix_PlayingMusic() != 0;
        return Mix_Playing(channel) != 0;
    }

  private:
    static constexpr std::size_t STREAM_BYTES = 512 * 1024;

    // Also runs with nothing loaded, as after a failed start; then it just clears the name and
    // channel.
    void stopMusic() {
        if (_music) {
            Mix_HaltMusic();
            Mix_FreeMusic(_music);
        }
        _music = nullptr;
        _musicName.clear();
        _musicChannel = -1;
    }

    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    // The bytes of long sounds, kept for the stream that plays them.
    std::unordered_map<std::string, std::vector<std::uint8_t>> _streams;
    std::unordered_map<int, int> _channelVolume;
    Mix_Music* _music = nullptr;
    std::string _musicName;
    int _musicChannel = -1;
};

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Shutting the subsystem down again lets the next attempt choose its driver anew.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

namespace detail {

std::unique_ptr<SoundBackend> openSdlSoundBackend() {
    // Without sound hardware ALSA has nothing to open and only fills the terminal with its complaints:
    // then only the sound servers are asked, unless the user named a driver.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    // With an error code given, exists answers false on failure instead of throwing.
    std::error_code ec;
    const bool servers = (!chosen || !*chosen) && !std::filesystem::exists("/dev/snd", ec);
    if (servers) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    const bool found = openDevice();
    if (servers) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (found) return std::make_unique<SdlSoundBackend>();
    // Override priority beats a driver named in the environment as well, which an ordinary hint
    // would not.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = openDevice();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opened) {
        Trace::warning("sound", "no audio device; the game runs silent");
        return std::make_unique<SdlSoundBackend>();
    }
    Trace::warning("sound", "no audio device, not even the dummy one (", SDL_GetError(),
                   "); running silently");
    return nullptr;
}

} // namespace detail

} // namespace velmora::rt
