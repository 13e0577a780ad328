/*
 * Turns a line-based text recipe into mono 16-bit samples. loadRecipe passes a file's text to
 * parseRecipe, which stops at the first problem with a RecipeError and otherwise answers a Recipe
 * of plain data. render mixes voices and scored notes into one buffer of doubles through
 * renderVoice, then adds the echo, trims or centres the result and scales it to the peak; toPcm16,
 * encodeWav and analyse work on what comes out. Music uses a buffer of fixed length in which
 * positions wrap, so tails that pass the end sound at the start of the loop. render relies on
 * parseRecipe's checks, so a Recipe filled in by hand has to meet them too.
 */
#pragma once

// The sound synthesizer: recipe parser, renderer, WAV writer and level statistics.
// Header-only so the tests can compile it without the tool.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::soundgen {

// A line of 0 stands for the whole file and is left out of the text: "a.txt:12: message" against
// "a.txt: message".
class RecipeError : public std::runtime_error {
  public:
    RecipeError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message),
          _file(file), _line(line) {}
    const std::string& file() const { return _file; }
    int line() const { return _line; }

  private:
    std::string _file;
    int _line;
};

// Partials has no name in the "wave" setting; a "partials" line selects it.
enum class Wave { Sine, Square, Triangle, Saw, White, Pink, Pluck, Partials };
enum class FilterType { LowPass, HighPass, BandPass, LowPass1, HighPass1 };

// A value that moves exponentially from `from` to `to` in `over` seconds, then holds.
struct Sweep {
    double from = 440.0;
    double to = 440.0;
    double over = 0.0;
    // A time of 0 or equal ends mean a fixed value, which lets the renderer skip the work per
    // sample.
    bool moves() const { return over > 0.0 && to != from; }
    double at(double t) const {
        if (!moves()) return t >= over ? to : from;
        double x = std::clamp(t / over, 0.0, 1.0);
        // Equal times give equal ratios, as the ear expects of pitch. Halfway from 400 to 100 the
        // value is 400 x 0.25^0.5 = 200. Both ends must be greater than 0, which the parser
        // ensures.
        return from * std::pow(to / from, x);
    }
};

struct Filter {
    FilterType type = FilterType::LowPass;
    Sweep cutoff;
    // The default gives a flat response with no bump at the cutoff. The first-order types do not
    // use it.
    double q = 0.7071;
};

// ratio multiplies the voice's frequency and need not be whole. A negative amp turns the partial
// upside down, and the renderer divides by the sum of absolute amps.
struct Partial {
    double ratio = 1.0;
    double amp = 1.0;
    double decay = 0.0; // seconds to 1/e; 0 = follows the envelope only
};

// adsr decides which fields count: attack, decay, sustain and release when true, attack and tau
// when false. Times are in seconds.
struct Envelope {
    bool adsr = true;
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.005;
    double tau = 0.1; // exponential decay
};

// Serves both voices and instruments. An instrument leaves pitch and at untouched, because its
// notes bring their own.
struct VoiceSpec {
    std::string name;
    int line = 0;
    Wave wave = Wave::Sine;
    Sweep pitch;
    bool hasPitch = false;
    std::vector<Partial> partials;
    int unison = 1;
    double detuneCents = 0.0;
    Envelope env;
    bool hasEnv = false;
    std::vector<Filter> filters;
    double gain = 1.0;
    double at = 0.0;
    // Negative means not given.
    double length = -1.0;
    std::uint32_t seed = 1;
};

struct Note {
    // Counted from the start of the part, not of the sound.
    double beat = 0.0;
    double beats = 0.0;
    std::vector<double> freqs; // empty = rest
    double velocity = 1.0;
};

struct Part {
    std::string instrument;
    int line = 0;
    std::vector<Note> notes;
    // The running total of the notes so far, and so the start of the next one.
    double beats = 0.0;
};

struct Echo {
    double delay = 0.0;
    double feedback = 0.0;
    double mix = 0.0;
    bool on = false;
};

struct Recipe {
    std::string id;
    std::string file;
    bool music = false;
    int rate = 44100;
    double peakDb = -6.0;
    // Negative means not given; in the same way a tempo or a bar count of 0 is unset.
    double length = -1.0;
    double tempo = 0.0;
    int meter = 4;
    int bars = 0;
    Echo echo;
    std::vector<VoiceSpec> voices;
    std::map<std::string, VoiceSpec> instruments;
    std::vector<Part> parts;

    // Needs a tempo above 0, which parseRecipe demands for parts and for music. At 120 a beat
    // lasts 0.5 s.
    double secondsPerBeat() const { return 60.0 / tempo; }
    bool loops() const { return music; }
};

// No sound, voice or loop may last longer than this.
inline constexpr double kMaxSeconds = 300.0;

namespace detail {

// Splits at white space, which includes the carriage return of Windows line ends. "A4:1 G#4:1 #
// low" gives two words, because a '#' ends the line only where a word would start.
inline std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i < line.size() && line[i] == '#') break; // a comment starts a word; G#4 is a note
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
            ++j;
        // Blanks at the end of the line leave i and j equal, and no empty word is added.
        if (j > i) out.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

inline bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Turns words into checked values; failures carry the file and line it was made with.
class LineParser {
  public:
    LineParser(const std::string& file, int line) : _file(file), _line(line) {}

    [[noreturn]] void fail(const std::string& message) const { throw RecipeError(_file, _line, message); }

    double number(std::string_view text, std::string_view what) const {
        double value = 0.0;
        const char* end = text.data() + text.size();
        // The whole word must be used up, so "3x" fails, and the decimal point does not depend on
        // the locale. from_chars also accepts "inf" and "nan", hence the test for a finite value.
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end || !std::isfinite(value))
            fail("expected a number for " + std::string(what) + ", got \"" + std::string(text) + "\"");
        return value;
    }

    double positive(std::string_view text, std::string_view what) const {
        double v = number(text, what);
        if (v <= 0.0) fail(std::string(what) + " must be greater than 0");
        return v;
    }

    // "0.05", "0.05s" or "50ms".
    double seconds(std::string_view text, std::string_view what) const {
        // "ms" is tried before "s" because "50ms" ends with both. It gives 50 / 1000 = 0.05.
        double v;
        if (endsWith(text, "ms"))
            v = number(text.substr(0, text.size() - 2), what) / 1000.0;
        else if (endsWith(text, "s"))
            v = number(text.substr(0, text.size() - 1), what);
        else
            v = number(text, what);
        if (v < 0.0) fail(std::string(what) + " must not be negative");
        if (v > kMaxSeconds)
            fail(std::string(what) + " must be at most " + std::to_string(int(kMaxSeconds)) + " s");
        return v;
    }

    // "-6dB" or "-6" in decibels.
    double decibels(std::string_view text, std::string_view what) const {
        if (endsWith(text, "dB")) text = text.substr(0, text.size() - 2);
        return number(text, what);
    }

    // "0.5" linear or "-6dB".
    double gain(std::string_view text) const {
        // "-6dB" becomes 10^(-6/20), about 0.5. Without the suffix the number is linear, so a bare
        // "-6" is refused here although "peak" reads it as decibels.
        if (endsWith(text, "dB"))
            return std::pow(10.0, number(text.substr(0, text.size() - 2), "gain") / 20.0);
        double v = number(text, "gain");
        if (v < 0.0) fail("gain must not be negative");
        return v;
    }

    // A frequency in Hz or a note name such as "A4", "C#5", "Bb2".
    double frequency(std::string_view text) const {
        // A leading letter decides for a note name; everything else is read as hertz.
        if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))) return note(text);
        if (endsWith(text, "Hz")) text = text.substr(0, text.size() - 2);
        return positive(text, "frequency");
    }

    double note(std::string_view text) const {
        // Semitones above C, indexed from the letter A. Octaves change at C, which is why A and B
        // hold the highest numbers.
        static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        if (text.empty()) fail("empty note");
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (letter < 'A' || letter > 'G') fail("bad note name \"" + std::string(text) + "\"");
        int semi = semis[letter - 'A'];
        std::size_t i = 1;
        if (i < text.size() && text[i] == '#') {
            ++semi;
            ++i;
        } else if (i < text.size() && text[i] == 'b') {
            // May drop to -1, which correctly lands in the octave below: Cb4 gives 60 - 1 = 59,
            // the same as B3.
            --semi;
            ++i;
        }
        int octave = 0;
        auto rest = text.substr(i);
        auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), octave);
        if (rest.empty() || ec != std::errc() || ptr != rest.data() + rest.size() || octave < 0 || octave > 9)
            fail("bad note name \"" + std::string(text) + "\" (expected e.g. A4, C#5, Bb2)");
        // A4 gives 12 x 5 + 9 = 69 and so 440 Hz; twelve steps more double the frequency.
        int midi = 12 * (octave + 1) + semi;
        return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    }

  private:
    // A reference, so the string passed in must outlive the parser. parseRecipe makes a new parser
    // for each line from its own argument.
    const std::string& _file;
    int _line;
};

// Applies one line to v; t must hold at least one word. A repeated setting replaces the earlier
// one, except "filter", which adds to the chain in recipe order. "wave" and "partials" set the
// same field, so the later of them wins.
inline void parseVoiceLine(const LineParser& p, const std::vector<std::string>& t, VoiceSpec& v,
                           bool instrument) {
    const std::string& key = t[0];
    // A minimum only, for settings with optional words; exactly also refuses extra ones.
    auto need = [&](std::size_t n) {
        if (t.size() < n + 1) p.fail("\"" + key + "\" needs " + std::to_string(n) + " value(s)");
    };
    auto exactly = [&](std::size_t n) {
        need(n);
        if (t.size() > n + 1) p.fail("too many values for \"" + key + "\"");
    };
    if (key == "wave") {
        exactly(1);
        static const std::map<std::string, Wave> waves = {
            {"sine", Wave::Sine},  {"square", Wave::Square}, {"triangle", Wave::Triangle},
            {"saw", Wave::Saw},    {"white", Wave::White},   {"pink", Wave::Pink},
            {"pluck", Wave::Pluck}};
        auto it = waves.find(t[1]);
        if (it == waves.end())
            p.fail("unknown wave \"" + t[1] + "\" (sine, square, triangle, saw, white, pink, pluck)");
        v.wave = it->second;
    } else if (key == "pitch") {
        if (instrument) p.fail("an instrument takes its pitch from the notes");
        need(1);
        // Equal ends mean a steady pitch until the optional sweep below changes them.
        v.pitch.from = v.pitch.to = p.frequency(t[1]);
        v.pitch.over = 0.0;
        if (t.size() > 2) {
            // The sweep form has exactly six words, as in "pitch 400 to 100 over 0.5".
            if (t.size() != 6 || t[2] != "to" || t[4] != "over")
                p.fail("expected \"pitch <from> to <to> over <seconds>\"");
            v.pitch.to = p.frequency(t[3]);
            v.pitch.over = p.seconds(t[5], "sweep time");
        }
        v.hasPitch = true;
    } else if (key == "partials") {
        need(1);
        v.wave = Wave::Partials;
        v.partials.clear();
        for (std::size_t i = 1; i < t.size(); ++i) {
            Partial part;
            // "2:0.5:0.3" means ratio 2, amplitude 0.5 and a decay of 0.3 s. Parts left out keep
            // their defaults, since a search without a hit makes substr take the rest of the word.
            std::string_view s = t[i];
            auto c1 = s.find(':');
            part.ratio = p.positive(s.substr(0, c1), "partial ratio");
            if (c1 != std::string_view::npos) {
                auto rest = s.substr(c1 + 1);
                auto c2 = rest.find(':');
                part.amp = p.number(rest.substr(0, c2), "partial amplitude");
                if (c2 != std::string_view::npos)
                    part.decay = p.seconds(rest.substr(c2 + 1), "partial decay");
            }
            v.partials.push_back(part);
        }
    } else if (key == "unison") {
        exactly(2);
        double n = p.positive(t[1], "unison count");
        // Being positive and whole, the count is at least 1, which the renderer needs because it
        // divides by it.
        if (n != std::floor(n) || n > 16) p.fail("unison count must be a whole number from 1 to 16");
        v.unison = static_cast<int>(n);
        v.detuneCents = p.number(t[2], "detune cents");
    } else if (key == "env") {
        need(1);
        if (t[1] == "adsr") {
            exactly(5);
            v.env.adsr = true;
            v.env.attack = p.seconds(t[2], "attack");
            v.env.decay = p.seconds(t[3], "decay");
            v.env.sustain = p.number(t[4], "sustain");
            if (v.env.sustain < 0.0 || v.env.sustain > 1.0) p.fail("sustain must be from 0 to 1");
            v.env.release = p.seconds(t[5], "release");
        } else if (t[1] == "decay") {
            exactly(3);
            v.env.adsr = false;
            v.env.attack = p.seconds(t[2], "attack");
            v.env.tau = p.seconds(t[3], "decay time");
            // Zero passes seconds() but would be a divisor in envelopeAt.
            if (v.env.tau <= 0.0) p.fail("decay time must be greater than 0");
        } else {
            p.fail("unknown envelope \"" + t[1] + "\" (adsr, decay)");
        }
        v.hasEnv = true;
    } else if (key == "filter") {
        need(2);
        static const std::map<std::string, FilterType> types = {{"lowpass", FilterType::LowPass},
                                                                {"highpass", FilterType::HighPass},
                                                                {"bandpass", FilterType::BandPass},
                                                                {"lowpass1", FilterType::LowPass1},
                                                                {"highpass1", FilterType::HighPass1}};
        auto it = types.find(t[1]);
        if (it == types.end())
            p.fail("unknown filter \"" + t[1] + "\" (lowpass, highpass, bandpass, lowpass1, highpass1)");
        Filter f;
        f.type = it->second;
        f.cutoff.from = f.cutoff.to = p.frequency(t[2]);
        // i walks over the optional pieces in their fixed order, the sweep first and then q, as in
        // "filter lowpass 4000 to 500 over 0.2 q 2". Whatever is left when it stops is an error.
        std::size_t i = 3;
        if (i < t.size() && t[i] == "to") {
            // The length is tested first, so the words after "to" are read only when they exist.
            if (i + 3 >= t.size() || t[i + 2] != "over") p.fail("expected \"to <hz> over <seconds>\"");
            f.cutoff.to = p.frequency(t[i + 1]);
            f.cutoff.over = p.seconds(t[i + 3], "sweep time");
            i += 4;
        }
        if (i < t.size() && t[i] == "q") {
            if (i + 1 >= t.size()) p.fail("\"q\" needs a value");
            f.q = p.positive(t[i + 1], "q");
            i += 2;
        }
        if (i != t.size()) p.fail("unexpected \"" + t[i] + "\" in filter");
        v.filters.push_back(f);
    } else if (key == "gain") {
        exactly(1);
        v.gain = p.gain(t[1]);
    } else if (key == "at" && !instrument) {
        exactly(1);
        v.at = p.seconds(t[1], "start time");
    } else if (key == "length") {
        exactly(1);
        v.length = p.seconds(t[1], "length");
        if (v.length <= 0.0) p.fail("length must be greater than 0");
    } else if (key == "seed") {
        exactly(1);
        double s = p.number(t[1], "seed");
        // The upper limit is the largest value that fits the 32-bit seed, so the cast loses
        // nothing.
        if (s < 0 || s != std::floor(s) || s > 4294967295.0) p.fail("seed must be a whole number");
        v.seed = static_cast<std::uint32_t>(s);
    } else {
        p.fail("unknown " + std::string(instrument ? "instrument" : "voice") + " setting \"" + key + "\"");
    }
}

// "A3+C4+E4:4@0.8", "r:2", "C5:0.5".
inline void parseScoreToken(const LineParser& p, const std::string& tok, Part& part) {
    auto colon = tok.find(':');
    if (colon == std::string::npos) p.fail("score token \"" + tok + "\" needs a length in beats, e.g. A4:1");
    // Views into tok, so nothing is copied until the numbers and notes are read.
    std::string_view pitches = std::string_view(tok).substr(0, colon);
    std::string_view rest = std::string_view(tok).substr(colon + 1);
    Note n;
    auto at = rest.find('@');
    n.beats = p.positive(rest.substr(0, at), "note length");
    if (at != std::string_view::npos) {
        n.velocity = p.number(rest.substr(at + 1), "velocity");
        if (n.velocity < 0.0 || n.velocity > 1.0) p.fail("velocity must be from 0 to 1");
    }
    if (pitches != "r") {
        while (true) {
            auto plus = pitches.find('+');
            n.freqs.push_back(p.note(pitches.substr(0, plus)));
            if (plus == std::string_view::npos) break;
            pitches = pitches.substr(plus + 1);
        }
    }
    // Rests are stored too and move the total on. "A4:1 r:2 C5:0.5" starts its notes at 0, 1 and 3
    // and leaves the total at 3.5.
    n.beat = part.beats;
    part.beats += n.beats;
    part.notes.push_back(std::move(n));
}

// Makes sure a voice has an end. An adsr envelope holds until its length is over, and a voice
// without an envelope is cut there, while a decay envelope dies away alone. Instruments pass
// because their notes supply both pitch and length.
inline void validateVoice(const std::string& file, const VoiceSpec& v, bool instrument) {
    auto fail = [&](const std::string& m) { throw RecipeError(file, v.line, m); };
    bool noise = v.wave == Wave::White || v.wave == Wave::Pink;
    if (!instrument && !noise && !v.hasPitch) fail("voice \"" + v.name + "\" needs a pitch");
    if (!instrument && v.hasEnv && v.env.adsr && v.length < 0.0)
        fail("voice \"" + v.name + "\" with an adsr envelope needs a length");
    if (!instrument && !v.hasEnv && v.length < 0.0)
        fail("voice \"" + v.name + "\" needs an envelope or a length");
}

} // namespace detail

// Reads line by line with one block open at most: outside a block a line is a recipe setting,
// inside it goes to that block until "end". Checks that need the whole recipe wait until after the
// loop, so an instrument may be defined below the part that plays it.
inline Recipe parseRecipe(std::string_view text, const std::string& file, const std::string& id) {
    using namespace detail;
    Recipe r;
    r.id = id;
    r.file = file;
    bool rateSet = false, peakSet = false, kindSeen = false;
    enum class Block { None, Voice, Instrument, Part } block = Block::None;
    VoiceSpec voice;
    Part part;
    int blockLine = 0;
    int lineNo = 0;
    std::size_t pos = 0;
    // The last line sets pos to one past the size, which ends the loop even when the text has no
    // final newline.
    while (pos <= text.size()) {
        auto nl = text.find('\n', pos);
        std::string_view raw =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        auto t = tokenize(raw);
        if (t.empty()) continue;
        LineParser p(file, lineNo);
        const std::string& key = t[0];
        if (block != Block::None) {
            if (key == "end") {
                if (t.size() != 1) p.fail("unexpected text after \"end\"");
                if (block == Block::Voice) {
                    // Checked at "end" because the settings of a block may come in any order.
                    validateVoice(file, voice, false);
                    r.voices.push_back(voice);
                } else if (block == Block::Instrument) {
                    validateVoice(file, voice, true);
                    r.instruments[voice.name] = voice;
                } else {
                    if (part.notes.empty()) throw RecipeError(file, part.line, "part has no notes");
                    r.parts.push_back(part);
                }
                block = Block::None;
            } else if (block == Block::Part) {
                for (const auto& tok : t)
                    parseScoreToken(p, tok, part);
            } else {
                parseVoiceLine(p, t, voice, block == Block::Instrument);
            }
            continue;
        }
        auto exactly = [&](std::size_t n) {
            if (t.size() != n + 1) p.fail("\"" + key + "\" takes " + std::to_string(n) + " value(s)");
        };
        if (key == "kind") {
            exactly(1);
            if (kindSeen || !r.voices.empty() || !r.parts.empty()) p.fail("\"kind\" must come first, once");
            if (t[1] == "music")
                r.music = true;
            else if (t[1] != "effect")
                p.fail("unknown kind \"" + t[1] + "\" (effect, music)");
            kindSeen = true;
        } else if (key == "rate") {
            exactly(1);
            double v = p.number(t[1], "rate");
            // Comparing doubles exactly is sound here because whole numbers of this size are
            // stored exactly.
            if (v != 8000 && v != 11025 && v != 16000 && v != 22050 && v != 32000 && v != 44100 && v != 48000)
                p.fail("unsupported sample rate " + t[1]);
            r.rate = static_cast<int>(v);
            rateSet = true;
        } else if (key == "peak") {
            exactly(1);
            r.peakDb = p.decibels(t[1], "peak");
            if (r.peakDb > -0.1 || r.peakDb < -40.0) p.fail("peak must be from -40dB to -0.1dB");
            peakSet = true;
        } else if (key == "length") {
            exactly(1);
            r.length = p.seconds(t[1], "length");
            if (r.length <= 0.0) p.fail("length must be greater than 0");
        } else if (key == "echo") {
            exactly(3);
            r.echo.delay = p.seconds(t[1], "echo delay");
            r.echo.feedback = p.number(t[2], "echo feedback");
            r.echo.mix = p.number(t[3], "echo mix");
            if (r.echo.delay <= 0.0) p.fail("echo delay must be greater than 0");
            // Below 1 the echoes die away, and applyEcho divides by the logarithm of this value,
            // which would be 0 at 1.
            if (r.echo.feedback < 0.0 || r.echo.feedback >= 0.95)
                p.fail("echo feedback must be from 0 to 0.95");
            if (r.echo.mix < 0.0 || r.echo.mix > 1.0) p.fail("echo mix must be from 0 to 1");
            r.echo.on = true;
        } else if (key == "tempo") {
            exactly(1);
            r.tempo = p.positive(t[1], "tempo");
        } else if (key == "meter") {
            exactly(1);
            double m = p.positive(t[1], "meter");
            if (m != std::floor(m) || m > 16) p.fail("meter must be a whole number of beats per bar");
            r.meter = static_cast<int>(m);
        } else if (key == "bars") {
            exactly(1);
            double b = p.positive(t[1], "bars");
            if (b != std::floor(b) || b > 1000) p.fail("bars must be a whole number");
            r.bars = static_cast<int>(b);
        } else if (key == "voice" || key == "instrument") {
            exactly(1);
            voice = VoiceSpec{};
            voice.name = t[1];
            voice.line = lineNo;
            // Gives each block a different default seed, wrapping at 32 bits; a "seed" line inside
            // the block overrides it. The number depends on how many blocks came before, so
            // inserting one changes the noise of those that follow.
            voice.seed = static_cast<std::uint32_t>(r.voices.size() + r.instruments.size() + 1) * 2654435761u;
            block = key == "voice" ? Block::Voice : Block::Instrument;
            if (block == Block::Instrument && r.instruments.count(voice.name))
                p.fail("instrument \"" + t[1] + "\" defined twice");
            blockLine = lineNo;
        } else if (key == "part") {
            exactly(1);
            part = Part{};
            part.instrument = t[1];
            part.line = lineNo;
            block = Block::Part;
            blockLine = lineNo;
        } else if (key == "end") {
            p.fail("\"end\" without a block");
        } else {
            p.fail("unknown setting \"" + key + "\"");
        }
    }
    // Reports where the open block began, which is more help than the end of the file.
    if (block != Block::None) throw RecipeError(file, blockLine, "block is not closed with \"end\"");
    if (!kindSeen) throw RecipeError(file, 0, "missing \"kind effect\" or \"kind music\"");
    // Defaults are filled in only now because they depend on the kind, and an explicit value must
    // win.
    if (!rateSet) r.rate = r.music ? 22050 : 44100;
    if (!peakSet) r.peakDb = r.music ? -12.0 : -6.0;
    if (r.voices.empty() && r.parts.empty()) throw RecipeError(file, 0, "no voices and no parts");
    // After this loop the renderer can look up instruments and divide by the tempo without further
    // checks.
    for (const auto& pt : r.parts) {
        if (!r.instruments.count(pt.instrument))
            throw RecipeError(file, pt.line, "unknown instrument \"" + pt.instrument + "\"");
        if (r.tempo <= 0.0) throw RecipeError(file, pt.line, "a part needs a \"tempo\"");
        if (pt.beats * r.secondsPerBeat() > kMaxSeconds)
            throw RecipeError(file, pt.line,
                              "part lasts longer than " + std::to_string(int(kMaxSeconds)) + " s");
    }
    if (r.music) {
        if (r.tempo <= 0.0 || r.bars <= 0) throw RecipeError(file, 0, "music needs \"tempo\" and \"bars\"");
        if (r.length >= 0.0) throw RecipeError(file, 0, "music takes its length from tempo and bars");
        double loopBeats = static_cast<double>(r.bars) * r.meter;
        if (loopBeats * r.secondsPerBeat() > kMaxSeconds)
            throw RecipeError(file, 0,
                              "the loop lasts longer than " + std::to_string(int(kMaxSeconds)) + " s");
        for (const auto& pt : r.parts) {
            // The part must fit the loop a whole number of times, at least once. In a loop of 32
            // beats a part of 8 plays 4 times, while one of 5 would need 6.4 and is refused. The
            // tolerance allows for beats such as 0.1 that doubles cannot hold exactly.
            double reps = loopBeats / pt.beats;
            if (std::abs(reps - std::round(reps)) > 1e-9 || reps < 1.0 - 1e-9)
                throw RecipeError(file, pt.line,
                                  "part lasts " + std::to_string(pt.beats) +
                                      " beats, which does not divide the loop's " +
                                      std::to_string(loopBeats));
        }
    }
    return r;
}

inline Recipe loadRecipe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError(path, 0, "cannot read the file");
    std::stringstream ss;
    ss << in.rdbuf();
    // With no separator in the path, npos + 1 wraps to 0 and the whole path is the name. The id
    // stops at the first dot, so "a/door.open.txt" gives "door".
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    std::string id = name.substr(0, name.find('.'));
    return parseRecipe(ss.str(), path, id);
}

// ---- rendering ----

namespace detail {

// A small shift-and-xor generator, so the same seed gives the same samples on each run. A state of
// 0 would stay 0 for good, hence the replacement value.
struct Rng {
    std::uint32_t s;
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    double next() { // [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<double>(s) / 2147483648.0 - 1.0;
    }
};

// Rounds off the jump of a square or saw wave over one sample on either side, which reduces harsh
// aliasing. t is the phase from 0 to 1 and dt the phase step per sample. The correction runs from
// 0 up to 1 just before the jump and from -1 back to 0 after it.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// One filter's coefficients and memory for a single rendered note. update changes the coefficients
// and leaves the memory alone, so a moving cutoff does not restart the filter.
class FilterState {
  public:
    FilterState(const Filter& f, int rate) : _f(f), _rate(rate) { update(0.0); }

    void update(double t) {
        // The cutoff must stay below half the sample rate for the formulas to hold. At 22050 the
        // ceiling is 9922.5 Hz.
        double fc = std::clamp(_f.cutoff.at(t), 10.0, 0.45 * _rate);
        if (_f.type == FilterType::LowPass1 || _f.type == FilterType::HighPass1) {
            // The share of the distance to the input that the output covers per sample; it needs
            // neither q nor the other coefficients.
            _a = 1.0 - std::exp(-2.0 * std::numbers::pi * fc / _rate);
            return;
        }
        double w = 2.0 * std::numbers::pi * fc / _rate;
        // A larger q makes alpha smaller and the resonance sharper; q must not be 0.
        double cw = std::cos(w), alpha = std::sin(w) / (2.0 * _f.q);
        double b0, b1, b2;
        switch (_f.type) {
        case FilterType::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = b0;
            break;
        case FilterType::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = b0;
            break;
        default:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break; // band-pass, 0 dB peak
        }
        // Dividing by a0 once here saves a division for each sample in process.
        double a0 = 1 + alpha;
        _b0 = b0 / a0;
        _b1 = b1 / a0;
        _b2 = b2 / a0;
        _a1 = -2 * cw / a0;
        _a2 = (1 - alpha) / a0;
    }

    bool moves() const { return _f.cutoff.moves(); }

    double process(double x) {
        switch (_f.type) {
        case FilterType::LowPass1:
            // The first-order types keep their low-passed value in _y1. The high-pass is the input
            // minus that value.
            _y1 += _a * (x - _y1);
            return _y1;
        case FilterType::HighPass1:
            _y1 += _a * (x - _y1);
            return x - _y1;
        default: {
            double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
            // The older value has to move along before the newer one is overwritten.
            _x2 = _x1;
            _x1 = x;
            _y2 = _y1;
            _y1 = y;
            return y;
        }
        }
    }

  private:
    Filter _f;
    int _rate;
    double _a = 0, _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Level at t seconds after the start, where gate is the moment the note is let go. The exponential
// form does not look at gate.
inline double envelopeAt(const Envelope& e, double t, double gate) {
    if (!e.adsr) {
        // With an attack of 0 the test is false from the start, so the division is not reached;
        // the decay step below is guarded in the same way.
        if (t < e.attack) return t / e.attack;
        return std::exp(-(t - e.attack) / e.tau);
    }
    auto held = [&](double u) {
        if (u < e.attack) return u / e.attack;
        // With attack 0.01, decay 0.1 and sustain 0.5, the level at 0.06 s is 1 - 0.5 x 0.05 / 0.1
        // = 0.75.
        if (u < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (u - e.attack) / e.decay;
        return e.sustain;
    };
    if (t < gate) return held(t);
    if (e.release <= 0.0) return 0.0;
    // The release falls from the level reached at the gate, not from the sustain level, so a note
    // let go during its attack does not jump. With attack 0.01 and a gate of 0.005 it starts from
    // 0.5.
    return std::max(0.0, held(gate) * (1.0 - (t - gate) / e.release));
}

// Mixes one voice into `out` starting at sample `start`; wraps around when `loop` > 0.
inline void renderVoice(const VoiceSpec& v, const Sweep& pitch, double gate, double gain, std::int64_t start,
                        int rate, std::uint32_t seed, std::vector<double>& out, std::size_t loop) {
    const Envelope& e = v.env;
    // Seconds until the voice is silent. A decay envelope without a length runs for 6.9 time
    // constants, by when it has fallen to about 0.001.
    double sounding;
    if (!v.hasEnv)
        sounding = gate;
    else if (e.adsr)
        sounding = gate + e.release;
    else
        sounding = v.length > 0.0 ? v.length : e.attack + 6.9 * e.tau;
    // For an instrument, length caps the notes: with a length of 0.5 and a release of 0.1, a note
    // held for 2 s ends at 0.6.
    if (v.length > 0.0) sounding = std::min(sounding, v.length + (e.adsr ? e.release : 0.0));
    const double fade = 0.003;
    // The extra 20 ms carry no new sound but give the filters time to ring out.
    std::size_t count = static_cast<std::size_t>(std::ceil((sounding + 0.02) * rate));
    // An effect's buffer grows to hold the voice; a loop keeps its size and wraps instead.
    if (loop == 0 && out.size() < start + count) out.resize(start + count, 0.0);

    // Made afresh for each call, so overlapping notes do not disturb each other's filters.
    std::vector<FilterState> filters;
    for (const auto& f : v.filters)
        filters.emplace_back(f, rate);
    bool filtersMove =
        std::any_of(filters.begin(), filters.end(), [](const FilterState& f) { return f.moves(); });

    Rng rng(seed);
    // Noise has no pitch to detune, so it gets a single copy.
    int copies = (v.wave == Wave::White || v.wave == Wave::Pink) ? 1 : v.unison;
    std::vector<double> detune(copies, 1.0), phase(copies, 0.0);
    for (int c = 0; c < copies; ++c) {
        // detuneCents is the spread between the outermost copies. Three copies at 12 cents lie at
        // -6, 0 and +6.
        if (copies > 1) detune[c] = std::pow(2.0, v.detuneCents * (c / double(copies - 1) - 0.5) / 1200.0);
        // Random start phases keep the copies from beginning in step; a single copy starts at
        // phase 0.
        phase[c] = copies > 1 ? (rng.next() + 1.0) / 2.0 : 0.0;
    }
    std::vector<std::vector<double>> partialPhase(copies, std::vector<double>(v.partials.size(), 0.0));
    // Used to keep the sum of partials within -1 to 1. If the amplitudes are all 0, the 1 set
    // below avoids dividing by zero.
    double partialSum = 0.0;
    for (const auto& p : v.partials)
        partialSum += std::abs(p.amp);
    if (partialSum <= 0.0) partialSum = 1.0;

    // Karplus-Strong strings, one per copy.
    std::vector<std::vector<double>> strings;
    std::vector<std::size_t> stringPos(copies, 0);
    if (v.wave == Wave::Pluck) {
        for (int c = 0; c < copies; ++c) {
            // The loop of samples is one period long, less half a sample for the delay that
            // averaging neighbours adds. A4 at 44100 gives 100.2 - 0.5, rounded to 100. It is
            // filled with noise, which acts as the pluck.
            double period = rate / (pitch.from * detune[c]) - 0.5;
            std::vector<double> s(static_cast<std::size_t>(std::max(2.0, std::round(period))));
            for (auto& x : s)
                x = rng.next();
            strings.push_back(std::move(s));
        }
    }
    double b0 = 0, b1 = 0, b2 = 0;

    const double dt = 1.0 / rate;
    double freq = pitch.from;
    for (std::size_t i = 0; i < count; ++i) {
        double t = i * dt;
        if (pitch.moves()) freq = pitch.at(t);
        double x = 0.0;
        switch (v.wave) {
        case Wave::White:
            x = rng.next();
            break;
        case Wave::Pink: {
            double w = rng.next();
            // Three smoothed copies of the same white noise, each following at its own speed, add
            // up to a spectrum that falls off towards high frequencies roughly as pink noise does.
            b0 = 0.99765 * b0 + w * 0.0990460;
            b1 = 0.96300 * b1 + w * 0.2965164;
            b2 = 0.57000 * b2 + w * 1.0526913;
            x = (b0 + b1 + b2 + w * 0.1848) * 0.25;
            break;
        }
        default:
            for (int c = 0; c < copies; ++c) {
                // The part of a period covered in one sample: 441 Hz at 44100 gives 0.01.
                double inc = freq * detune[c] * dt;
                double ph = phase[c];
                switch (v.wave) {
                case Wave::Sine:
                    x += std::sin(2.0 * std::numbers::pi * ph);
                    break;
                case Wave::Square:
                    // A square jumps twice per period, up at phase 0 and down at 0.5, so the
                    // second correction is shifted by half a period and subtracted.
                    x +=
                        (ph < 0.5 ? 1.0 : -1.0) + polyBlep(ph, inc) - polyBlep(std::fmod(ph + 0.5, 1.0), inc);
                    break;
                case Wave::Triangle:
                    // Runs from -1 at phase 0 to 1 at 0.5 and back. It has no jumps, so it needs
                    // no correction.
                    x += 1.0 - 4.0 * std::abs(ph - 0.5);
                    break;
                case Wave::Saw:
                    x += 2.0 * ph - 1.0 - polyBlep(ph, inc);
                    break;
                case Wave::Pluck: {
                    auto& s = strings[c];
                    std::size_t k = stringPos[c], k1 = (k + 1) % s.size();
                    double y = s[k];
                    // Each pass replaces a sample by the mean of itself and its neighbour,
                    // slightly reduced. High frequencies therefore fade first, as on a real
                    // string.
                    s[k] = 0.5 * (s[k] + s[k1]) * 0.998;
                    stringPos[c] = k1;
                    x += y;
                    break;
                }
                case Wave::Partials: {
                    double sum = 0.0;
                    for (std::size_t k = 0; k < v.partials.size(); ++k) {
                        const auto& p = v.partials[k];
                        // A partial's own decay works on top of the envelope, which is applied
                        // further down.
                        double a = p.amp * (p.decay > 0.0 ? std::exp(-t / p.decay) : 1.0);
                        sum += a * std::sin(2.0 * std::numbers::pi * partialPhase[c][k]);
                        // Each partial keeps its own phase. Multiplying the shared phase by a
                        // ratio that is not whole would jump whenever that phase wraps.
                        partialPhase[c][k] = std::fmod(partialPhase[c][k] + inc * p.ratio, 1.0);
                    }
                    x += sum / partialSum;
                    break;
                }
                default:
                    break;
                }
                phase[c] = std::fmod(ph + inc, 1.0);
            }
            // The mean of the copies keeps the level in range however many there are.
            x /= copies;
        }
        double env = v.hasEnv ? envelopeAt(e, t, gate) : (t < gate ? 1.0 : 0.0);
        // The last 3 ms before the end are faded linearly, so a sound that is cut off does not
        // click.
        if (t > sounding)
            env = 0.0;
        else if (t > sounding - fade)
            env *= (sounding - t) / fade;
        // The same at the start, but only where the attack is shorter than the fade or there is no
        // envelope.
        if (t < fade && (!v.hasEnv || e.attack < fade)) env *= t / fade;
        x *= env;
        // New coefficients need sines and cosines, so a moving cutoff is refreshed on one sample
        // in 16, about every 0.36 ms at 44100.
        if (filtersMove && (i & 15) == 0)
            for (auto& f : filters)
                f.update(t);
        // The filters run after the envelope, in recipe order, so their ringing is not cut off
        // with it.
        for (auto& f : filters)
            x = f.process(x);
        std::int64_t idx = start + static_cast<std::int64_t>(i);
        if (loop > 0) {
            // In a loop of 1000 samples, sample 25 of a note that starts at 990 lands at 15. A
            // voice longer than the loop wraps more than once and adds to itself. The remainder of
            // a negative number is negative in C++, hence the correction.
            idx %= static_cast<std::int64_t>(loop);
            if (idx < 0) idx += static_cast<std::int64_t>(loop);
        }
        // gain carries the velocity of a note and v.gain the level set in the recipe.
        out[static_cast<std::size_t>(idx)] += x * gain * v.gain;
    }
}

// Builds the echoes in a buffer of their own and adds them to the dry sound scaled by mix, so mix
// does not affect how fast they fade.
inline void applyEcho(const Echo& echo, int rate, std::vector<double>& buf, bool loop) {
    auto d = static_cast<std::size_t>(std::llround(echo.delay * rate));
    // A delay that rounds to no samples at all would also be a zero divisor further down.
    if (d == 0 || buf.empty()) return;
    if (!loop) {
        // The number of echoes until they fall below 0.001 of the first. Feedback 0.5 gives 9.97,
        // rounded up to 10. Without feedback there is one echo, and the logarithm of 0 is avoided.
        std::size_t repeats =
            echo.feedback > 0.0
                ? static_cast<std::size_t>(std::ceil(std::log(0.001) / std::log(echo.feedback)))
                : 1;
        // Strong feedback could ring on for very long, so the added tail stops at 4 seconds.
        std::size_t tail = std::min(d * repeats, static_cast<std::size_t>(4 * rate));
        buf.resize(buf.size() + tail, 0.0);
        std::vector<double> wet(buf.size(), 0.0);
        // Must run forwards, because wet[n - d] has to be finished before it is fed back.
        for (std::size_t n = d; n < buf.size(); ++n)
            wet[n] = buf[n - d] + echo.feedback * wet[n - d];
        for (std::size_t n = 0; n < buf.size(); ++n)
            buf[n] += echo.mix * wet[n];
        return;
    }
    // Periodic steady state: iterate the feedback around the loop until it has died away.
    std::size_t n = buf.size();
    std::vector<double> wet(n, 0.0);
    // Echoes that fit into one turn of the loop; the more there are, the fewer turns are needed.
    // With 8 per turn and feedback 0.5, 16.6 / 8 rounds up to 3, plus the basic 2 makes 5 passes.
    double echoesPerPass = static_cast<double>(n) / d;
    int passes = 2;
    if (echo.feedback > 0.0)
        passes += static_cast<int>(
            std::ceil(std::log(1e-5) / std::log(echo.feedback) / std::max(1.0, echoesPerPass)));
    passes = std::min(passes, 60);
    for (int p = 0; p < passes; ++p)
        for (std::size_t i = 0; i < n; ++i) {
            // The sample d places earlier, counted around the loop. Adding n first keeps the
            // unsigned subtraction from going below 0, and d % n covers a delay longer than the
            // loop.
            std::size_t j = (i + n - d % n) % n;
            wet[i] = buf[j] + echo.feedback * wet[j];
        }
    for (std::size_t i = 0; i < n; ++i)
        buf[i] += echo.mix * wet[i];
}

} // namespace detail

// Length of the loop in samples (music), so that notes fall on whole samples.
inline std::size_t loopSamples(const Recipe& r) {
    // 8 bars of 4 beats at tempo 120 and a rate of 22050 give 32 x 0.5 x 22050 = 352800 samples.
    return static_cast<std::size_t>(std::llround(r.bars * r.meter * r.secondsPerBeat() * r.rate));
}

// Renders and normalises to the recipe's peak; values in [-1, 1].
inline std::vector<double> render(const Recipe& r) {
    using namespace detail;
    // 0 tells renderVoice that this is an effect, whose buffer starts empty and grows.
    std::size_t loop = r.loops() ? loopSamples(r) : 0;
    std::vector<double> buf(loop, 0.0);
    std::uint32_t seed = 0x1234567u;
    // Steps a fixed sequence, so repeated notes get different noise while the whole render stays
    // repeatable. Adding a voice or note changes the seeds of those rendered after it.
    auto nextSeed = [&](std::uint32_t base) { return base ^ (seed = seed * 1664525u + 1013904223u); };

    for (const auto& v : r.voices) {
        // A voice without a length can only have a decay envelope, which ignores the gate.
        double gate = v.length > 0.0 ? v.length : 0.0;
        renderVoice(v, v.pitch, gate, 1.0, std::llround(v.at * r.rate), r.rate, nextSeed(v.seed), buf, loop);
    }
    for (const auto& part : r.parts) {
        const VoiceSpec& inst = r.instruments.at(part.instrument);
        // The parser has made sure that this is a whole number within its tolerance, so rounding
        // only removes the error of the division. An effect plays its parts once.
        int reps = r.loops() ? static_cast<int>(std::llround(r.bars * r.meter / part.beats)) : 1;
        for (int rep = 0; rep < reps; ++rep)
            for (const auto& n : part.notes)
                for (double f : n.freqs) {
                    double beat = rep * part.beats + n.beat;
                    Sweep pitch{f, f, 0.0};
                    // Worked out from the beat each time instead of adding up rounded lengths, so
                    // errors do not build up over the loop.
                    std::int64_t start = std::llround(beat * r.secondsPerBeat() * r.rate);
                    renderVoice(inst, pitch, n.beats * r.secondsPerBeat(), n.velocity, start, r.rate,
                                nextSeed(inst.seed), buf, loop);
                }
    }
    if (r.echo.on) applyEcho(r.echo, r.rate, buf, r.loops());

    if (r.loops()) {
        // Takes out a constant offset, which would otherwise use up part of the range that the
        // peak is measured against.
        double mean = 0.0;
        for (double x : buf)
            mean += x;
        mean /= static_cast<double>(buf.size());
        for (double& x : buf)
            x -= mean;
    } else if (r.length > 0.0) {
        // The length of an effect is exact: a shorter sound is padded with silence and a longer
        // one is cut.
        auto n = static_cast<std::size_t>(std::llround(r.length * r.rate));
        bool cut = n < buf.size();
        buf.resize(n, 0.0);
        if (cut) {
            // 20 ms, which is 882 samples at 44100. i = 0 is the last sample and becomes 0, so the
            // cut ends in silence.
            std::size_t fade = std::min<std::size_t>(n, r.rate / 50);
            for (std::size_t i = 0; i < fade; ++i)
                buf[n - 1 - i] *= static_cast<double>(i) / fade;
        }
    }

    double peak = 0.0;
    for (double x : buf)
        peak = std::max(peak, std::abs(x));
    // Stops before the division below, which would blow up a buffer of zeros.
    if (peak <= 1e-12) throw RecipeError(r.file, 0, "the sound renders as silence");
    // Applied last, after echo and trimming, so that the finished sound has the peak the recipe
    // asks for. -6 dB means a highest value of about 0.5.
    double scale = std::pow(10.0, r.peakDb / 20.0) / peak;
    for (double& x : buf)
        x *= scale;
    return buf;
}

// Scaled and clamped to the same limit on both sides, so -32768 does not occur.
inline std::vector<std::int16_t> toPcm16(const std::vector<double>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] =
            static_cast<std::int16_t>(std::clamp<long>(std::lround(samples[i] * 32767.0), -32767, 32767));
    return out;
}

// Writes a header of 44 bytes followed by the samples. Numbers are split by shifting, low byte
// first as the format wants, so the result does not depend on the machine's byte order.
inline std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm, int rate) {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(v & 0xff);
        out.push_back(v >> 8);
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(s[i]));
    };
    auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    tag("RIFF");
    // The size counts what follows this field: the 44 header bytes less the first 8, plus the
    // samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    // Sixteen bytes of format follow: plain PCM, one channel, the rate, bytes per second, bytes
    // per sample frame and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (auto s : pcm)
        u16(static_cast<std::uint16_t>(s));
    return out;
}

// Levels are in decibels relative to full scale, with -200 standing for silence.
struct Stats {
    double seconds = 0.0;
    double peakDb = -200.0;
    double rmsDb = -200.0;
    std::size_t clipped = 0;
    // Loop seam: the step from the last sample to the first, against the largest step inside the sound,
    // and the levels of the first and last 50 ms.
    double seamStep = 0.0;
    double maxStep = 0.0;
    double headRmsDb = -200.0;
    double tailRmsDb = -200.0;
    // The loop counts as smooth when the jump at its seam is no larger than one found inside the
    // sound and the two ends differ by less than 6 dB.
    bool seamOk() const { return seamStep <= maxStep && std::abs(headRmsDb - tailRmsDb) < 6.0; }
};

inline Stats analyse(const std::vector<std::int16_t>& pcm, int rate) {
    Stats s;
    // Empty input keeps the defaults and does not reach front() and back() below.
    if (pcm.empty()) return s;
    auto db = [](double v) { return v > 0.0 ? 20.0 * std::log10(v) : -200.0; };
    auto rms = [&](std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i)
            sum += (pcm[i] / 32768.0) * (pcm[i] / 32768.0);
        return to > from ? std::sqrt(sum / (to - from)) : 0.0;
    };
    s.seconds = static_cast<double>(pcm.size()) / rate;
    int peak = 0;
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        int a = std::abs(static_cast<int>(pcm[i]));
        peak = std::max(peak, a);
        // Counts samples at full scale. A sound normalised below that should show 0.
        if (a >= 32767) ++s.clipped;
        if (i > 0) s.maxStep = std::max(s.maxStep, std::abs(pcm[i] - pcm[i - 1]) / 32768.0);
    }
    s.peakDb = db(peak / 32768.0);
    s.rmsDb = db(rms(0, pcm.size()));
    s.seamStep = std::abs(pcm.front() - pcm.back()) / 32768.0;
    // A 50 ms window, 2205 samples at 44100. For a shorter sound both windows cover all of it, so
    // head and tail come out equal.
    std::size_t w = std::min(pcm.size(), static_cast<std::size_t>(rate / 20));
    s.headRmsDb = db(rms(0, w));
    s.tailRmsDb = db(rms(pcm.size() - w, pcm.size()));
    return s;
}

} // namespace velmora::soundgen
