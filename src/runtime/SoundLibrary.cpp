/*
 * Keeps track of named sounds, volumes and playing handles for the whole process and passes the
 * resulting commands to a mixer backend. One shared State holds the groups, each owning a
 * consecutive range of a single channel array whose index is also the backend's channel number.
 * Playing picks a channel in the group and gives it a new handle; later calls find the channel by
 * searching for that handle. The volume sent to the mixer is computed from channel, group and
 * mute, so changing one of them means sending it again. Registrations last only as long as the
 * backend, so it has to be in place first.
 */
#include "runtime/SoundLibrary.h"

#include "runtime/Trace.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace velmora::rt {

namespace {

double clampUnit(double v) {
    if (!(v > 0.0)) return 0.0; // also NaN
    return v > 1.0 ? 1.0 : v;
}

// The group owns channels first to first + count - 1. Ranges cannot overlap, because addGroup
// places each new one after the last.
struct Group {
    std::string name;
    int first = 0;
    int count = 0;
    double volume = 1.0;
};

// A handle of -1 marks a free channel. A sound that ends by itself keeps its handle here until the
// channel is reused or cleared, so the handle alone does not prove that something is sounding.
struct Channel {
    int handle = -1;
    double volume = 0.0;
    std::uint64_t started = 0;
};

// Size and hash recognise a clip that is registered again; the bytes are not copied here. A
// non-null staticData additionally allows the comparison by address.
struct Registered {
    std::size_t size = 0;
    std::size_t hash = 0;
    const std::uint8_t* staticData = nullptr;
};

struct State {
    std::unique_ptr<SoundBackend> backend;
    std::vector<Group> groups;
    std::vector<Channel> channels;
    std::unordered_map<std::string, Registered> sounds;
    bool muted = false;
    int nextHandle = 0;
    std::uint64_t sequence = 0;

    State() { resetGroups(); }

    // With the default counts Music gets channel 0 and Sound gets channels 1 to 12.
    void resetGroups() {
        groups.clear();
        channels.clear();
        addGroup(SoundLibrary::musicGroup, SoundLibrary::musicChannels);
        addGroup(SoundLibrary::soundGroup, SoundLibrary::soundChannels);
    }

    void addGroup(const std::string& name, int count) {
        groups.push_back({name, static_cast<int>(channels.size()), count, 1.0});
        channels.resize(channels.size() + static_cast<std::size_t>(count));
        if (backend) backend->allocateChannels(static_cast<int>(channels.size()));
    }

    Group* findGroup(const std::string& name) {
        for (auto& g : groups)
            if (g.name == name) return &g;
        return nullptr;
    }

    const Group* groupOf(int channel) const {
        for (const auto& g : groups)
            if (channel >= g.first && channel < g.first + g.count) return &g;
        return nullptr;
    }

    // A channel at 0.5 in a group at 0.4 gives 0.2. Muting only changes this result, not the
    // stored volumes, so unmuting needs nothing restored.
    double effective(int channel) const {
        if (muted) return 0.0;
        const Group* g = groupOf(channel);
        return channels[static_cast<std::size_t>(channel)].volume * (g ? g->volume : 0.0);
    }

    // Channels without a handle are skipped, since play sets the volume itself when it takes one.
    void reapply(int first, int count) {
        if (!backend) return;
        for (int ch = first; ch < first + count; ++ch)
            if (channels[static_cast<std::size_t>(ch)].handle >= 0) backend->setVolume(ch, effective(ch));
    }

    void reapplyAll() { reapply(0, static_cast<int>(channels.size())); }

    int channelOf(int handle) const {
        if (handle < 0) return -1;
        for (std::size_t i = 0; i < channels.size(); ++i)
            if (channels[i].handle == handle) return static_cast<int>(i);
        return -1;
    }

    // Clearing the entry also retires the handle, so a caller still holding it cannot stop a later
    // sound on the same channel.
    void stopChannel(int ch) {
        if (backend) backend->halt(ch);
        channels[static_cast<std::size_t>(ch)] = Channel{};
    }

    void forgetPlaying() {
        for (auto& c : channels)
            c = Channel{};
    }
};

State& state() {
    static State s;
    return s;
}

} // namespace

bool SoundLibrary::init() {
    State& s = state();
    if (s.backend) return true;
    auto backend = detail::openSdlSoundBackend();
    if (!backend) return false;
    useBackend(std::move(backend));
    return true;
}

void SoundLibrary::useBackend(std::unique_ptr<SoundBackend> backend) {
    State& s = state();
    // The old mixer is destroyed before the new one is moved in. Groups, their volumes and the
    // mute flag carry over; playing handles and registrations do not.
    s.backend.reset();
    s.forgetPlaying();
    s.sounds.clear(); // the new mixer has decoded none of them
    s.backend = std::move(backend);
    if (s.backend) s.backend->allocateChannels(static_cast<int>(s.channels.size()));
}

void SoundLibrary::shutdown() {
    State& s = state();
    // Dropped before resetGroups, whose addGroup calls would otherwise resize the channels of a
    // mixer that is about to close.
    s.backend.reset();
    s.sounds.clear();
    s.muted = false;
    s.resetGroups();
}

bool SoundLibrary::isActive() {
    return state().backend != nullptr;
}

bool SoundLibrary::registerStaticSound(const std::string& name, const std::uint8_t* data, std::size_t size) {
    auto it = state().sounds.find(name);
    if (data && it != state().sounds.end() && it->second.staticData == data && it->second.size == size)
        return true;
    if (!registerSound(name, data, size)) return false;
    state().sounds[name].staticData = data;
    return true;
}

bool SoundLibrary::registerSound(const std::string& name, const std::uint8_t* data, std::size_t size) {
    State& s = state();
    if (name.empty() || !data || size == 0) {
        Trace::warning("sound", "sound \"", name, "\" has no name or no data; not registered");
        return false;
    }
    const Registered reg{
        size, std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size))};
    // Several sound sets register the same clip under the same name; decoding it again would
    // cut it off wherever it is playing.
    auto it = s.sounds.find(name);
    if (it != s.sounds.end() && it->second.size == reg.size && it->second.hash == reg.hash) return true;
    // Without a backend the name is recorded undecoded: hasSound then reports it, while play still
    // returns -1.
    if (s.backend && !s.backend->loadSound(name, data, size)) {
        Trace::warning("sound", "sound \"", name, "\" could not be decoded; not registered");
        return false;
    }
    // Replacing the entry resets staticData, so new bytes under an old name end the address
    // shortcut until registerStaticSound sets it again.
    s.sounds[name] = reg;
    return true;
}

bool SoundLibrary::registerSound(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return registerSound(name, bytes.data(), bytes.size());
}

bool SoundLibrary::hasSound(const std::string& name) {
    return state().sounds.count(name) != 0;
}

bool SoundLibrary::defineGroup(const std::string& name, int channelCount) {
    State& s = state();
    // Tested before the count, so an existing group succeeds whatever channelCount says.
    if (s.findGroup(name)) return true;
    if (name.empty() || channelCount <= 0 || channelCount > 256) {
        Trace::warning("sound", "group \"", name, "\" with ", channelCount, " channels refused");
        return false;
    }
    s.addGroup(name, channelCount);
    return true;
}

bool SoundLibrary::hasGroup(const std::string& name) {
    return state().findGroup(name) != nullptr;
}

void SoundLibrary::setGroupVolume(const std::string& name, double volume) {
    State& s = state();
    Group* g = s.findGroup(name);
    if (!g) {
        Trace::warning("sound", "no group \"", name, "\"");
        return;
    }
    g->volume = clampUnit(volume);
    s.reapply(g->first, g->count);
}

double SoundLibrary::groupVolume(const std::string& name) {
    const Group* g = state().findGroup(name);
    return g ? g->volume : 0.0;
}

int SoundLibrary::play(const std::string& name, const std::string& group, double volume, bool loop) {
    State& s = state();
    const Group* g = s.findGroup(group);
    if (!g) {
        Trace::warning("sound", "no group \"", group, "\" to play \"", name, "\" in");
        return -1;
    }
    if (!s.sounds.count(name)) {
        Trace::warning("sound", "no sound \"", name, "\"");
        return -1;
    }
    // Comes after the lookups, so that a wrong group or sound name is logged even when there is no
    // mixer.
    if (!s.backend) return -1;

    int chosen = -1;
    for (int ch = g->first; ch < g->first + g->count && chosen < 0; ++ch) {
        const Channel& c = s.channels[static_cast<std::size_t>(ch)];
        if (c.handle < 0 || !s.backend->isPlaying(ch)) chosen = ch;
    }
    // All channels are busy, so the one with the lowest start number is taken over. Music has a
    // single channel, where a new track therefore replaces the current one.
    if (chosen < 0) {
        chosen = g->first;
        for (int ch = g->first; ch < g->first + g->count; ++ch)
            if (s.channels[static_cast<std::size_t>(ch)].started <
                s.channels[static_cast<std::size_t>(chosen)].started)
                chosen = ch;
    }
    s.stopChannel(chosen);

    Channel& c = s.channels[static_cast<std::size_t>(chosen)];
    c.volume = clampUnit(volume);
    // Set before playOn, so the sound does not begin at the level left by the channel's previous
    // one.
    s.backend->setVolume(chosen, s.effective(chosen));
    if (!s.backend->playOn(chosen, name, loop)) {
        c = Channel{};
        Trace::warning("sound", "sound \"", name, "\" could not be played");
        return -1;
    }
    // Restarts at 0 before the increment could overflow; handles stay non-negative, which keeps -1
    // free to mean failure.
    if (s.nextHandle == std::numeric_limits<int>::max()) s.nextHandle = 0;
    c.handle = s.nextHandle++;
    c.started = ++s.sequence;
    return c.handle;
}

bool SoundLibrary::isPlaying(int handle) {
    State& s = state();
    const int ch = s.channelOf(handle);
    return ch >= 0 && s.backend && s.backend->isPlaying(ch);
}

void SoundLibrary::stop(int handle) {
    State& s = state();
    const int ch = s.channelOf(handle);
    if (ch >= 0) s.stopChannel(ch);
}

void SoundLibrary::stopGroup(const std::string& group) {
    State& s = state();
    const Group* g = s.findGroup(group);
    if (!g) return;
    for (int ch = g->first; ch < g->first + g->count; ++ch)
        if (s.channels[static_cast<std::size_t>(ch)].handle >= 0) s.stopChannel(ch);
}

void SoundLibrary::stopAll() {
    State& s = state();
    for (std::size_t ch = 0; ch < s.channels.size(); ++ch)
        if (s.channels[ch].handle >= 0) s.stopChannel(static_cast<int>(ch));
}

void SoundLibrary::mute() {
    State& s = state();
    // Sounds keep running at volume 0, so after unmute they are heard from wherever they have got
    // to.
    s.muted = true;
    s.reapplyAll();
}

void SoundLibrary::unmute() {
    State& s = state();
    s.muted = false;
    s.reapplyAll();
}

bool SoundLibrary::isMuted() {
    return state().muted;
}

} // namespace velmora::rt
