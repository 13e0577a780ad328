#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::rt {

// What the sound library needs from a mixer. Channels are numbered 0..count-1.
class SoundBackend {
  public:
    virtual ~SoundBackend() = default;
    virtual void allocateChannels(int count) = 0;
    // Decodes the bytes and keeps them under the name, replacing an earlier sound of that name.
    virtual bool loadSound(const std::string& name, const std::uint8_t* data, std::size_t size) = 0;
    virtual bool playOn(int channel, const std::string& name, bool loop) = 0;
    virtual void setVolume(int channel, double volume) = 0; // 0..1
    virtual void halt(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;
};

// The process-wide sound library: named sounds, groups of mixer channels with a master volume each,
// and a global mute. Without an audio device every call still keeps the volumes, but nothing plays.
class SoundLibrary {
  public:
    static constexpr const char* musicGroup = "Music";
    static constexpr const char* soundGroup = "Sound";
    static constexpr int musicChannels = 1;
    static constexpr int soundChannels = 12;

    // Opens the audio device (falling back to SDL's dummy driver, then to silence). True when a
    // mixer is running. Call before registering sounds.
    static bool init();
    // Replaces the mixer (tests pass a fake; nullptr makes the library silent). Stops what plays.
    static void useBackend(std::unique_ptr<SoundBackend> backend);
    // Closes the device, forgets sounds and playing channels, and restores the default groups.
    static void shutdown();
    static bool isActive();

    static bool registerSound(const std::string& name, const std::uint8_t* data, std::size_t size);
    static bool registerSound(const std::string& name, const std::vector<std::uint8_t>& bytes);
    // For clips in the program's own read-only data: the same address and size is the same clip, so
    // registering it again (every room build does) costs no hashing.
    static bool registerStaticSound(const std::string& name, const std::uint8_t* data, std::size_t size);
    static bool hasSound(const std::string& name);

    // A group owns channelCount channels. Defining an existing group again changes nothing.
    static bool defineGroup(const std::string& name, int channelCount);
    static bool hasGroup(const std::string& name);
    static void setGroupVolume(const std::string& name, double volume);
    // 0 for an unknown group.
    static double groupVolume(const std::string& name);

    // Plays on a free channel of the group (its oldest one when all are busy); -1 on failure.
    static int play(const std::string& name, const std::string& group, double volume = 1.0,
                    bool loop = false);
    static bool isPlaying(int handle);
    static void stop(int handle);
    static void stopGroup(const std::string& group);
    static void stopAll();

    static void mute();
    static void unmute();
    static bool isMuted();
};

namespace detail {
// The SDL_mixer backend; nullptr when no device (not even the dummy one) can be opened.
std::unique_ptr<SoundBackend> openSdlSoundBackend();
} // namespace detail

} // namespace velmora::rt
