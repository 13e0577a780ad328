#pragma once
#include "runtime/SoundLibrary.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmora::test {

// What the recording mixer was told; outlives the mixer, which the sound library owns.
struct MixerLog {
    int channels = 0;
    int loads = 0;
    std::set<std::string> sounds;
    std::vector<std::string> names; // every sound asked to play, in order
    std::map<int, double> volume;
    std::map<int, std::string> playing; // what each channel plays until halted
    std::map<int, bool> looping;

    int count(const std::string& name) const {
        int n = 0;
        for (const auto& s : names)
            n += s == name;
        return n;
    }
};

// A mixer that plays nothing and records everything. Bytes starting 0xFF stand for an undecodable clip.
class RecordingMixer final : public rt::SoundBackend {
  public:
    explicit RecordingMixer(std::shared_ptr<MixerLog> log) : _log(std::move(log)) {}
    void allocateChannels(int count) override { _log->channels = count; }
    bool loadSound(const std::string& name, const std::uint8_t* data, std::size_t size) override {
        if (size > 0 && data[0] == 0xFF) return false;
        ++_log->loads;
        _log->sounds.insert(name);
        return true;
    }
    bool playOn(int channel, const std::string& name, bool loop) override {
        _log->names.push_back(name);
        _log->playing[channel] = name;
        _log->looping[channel] = loop;
        return true;
    }
    void setVolume(int channel, double volume) override { _log->volume[channel] = volume; }
    void halt(int channel) override { _log->playing.erase(channel); }
    bool isPlaying(int channel) const override { return _log->playing.count(channel) != 0; }

  private:
    std::shared_ptr<MixerLog> _log;
};

// Puts a recording mixer into the sound library; its log.
inline std::shared_ptr<MixerLog> useRecordingMixer() {
    auto log = std::make_shared<MixerLog>();
    rt::SoundLibrary::useBackend(std::make_unique<RecordingMixer>(log));
    return log;
}

} // namespace velmora::test
