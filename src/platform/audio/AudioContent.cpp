/*
 * Turns TOML tables into sound-effect parameters and music patterns, checking types, ranges and
 * key names on the way. Library loaders walk the root's named tables and pass each to a loader,
 * which reads its keys through a Reader and finally rejects keys nobody asked for. Absent optional
 * keys keep the defaults of the target struct. The first problem throws a ContentError with
 * context, line and usually the full key, so a caller never gets a partly loaded library.
 */
#include "platform/audio/AudioContent.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

namespace platform {

namespace {

uint32_t LineOf(const toml::node& n) { return n.source().begin.line; }

// With a key the message reads like "sfx.toml:12: key 'laser.attack': expected a number"; an empty
// key leaves that part out.
[[noreturn]] void Fail(const std::string& context, uint32_t line, const std::string& key, const std::string& what) {
    if (key.empty()) throw ContentError(fmt::format("{}:{}: {}", context, line, what));
    throw ContentError(fmt::format("{}:{}: key '{}': {}", context, line, key, what));
}

// Reads keys of one table and remembers which were seen, so unknown (often misspelt) keys are reported.
class Reader {
public:
    // Table and context are held by reference and must outlive the reader; the prefix is copied,
    // so a temporary will do.
    Reader(const toml::table& t, const std::string& context, const std::string& prefix) : t_(t), context_(context), prefix_(prefix) {}

    // Records the key even when it is absent. Every supported key has to pass through here before
    // RejectUnknown, or a valid file would be refused.
    const toml::node* Find(const std::string& key) {
        known_.insert(key);
        return t_.get(key);
    }

    // A missing key has no node and so no line of its own; passing null reports the line of the
    // table instead.
    [[noreturn]] void FailAt(const toml::node* n, const std::string& key, const std::string& what) const {
        Fail(context_, n ? LineOf(*n) : LineOf(t_), prefix_ + key, what);
    }

    // Accepts integers as well as floats, and both limits are included. An absent key leaves the
    // output untouched, which is how defaults survive.
    void Number(const std::string& key, float& out, double min, double max) {
        const toml::node* n = Find(key);
        if (!n) return;
        if (!n->is_number()) FailAt(n, key, "expected a number");
        const double v = n->value<double>().value_or(0.0);
        // The finite test is needed because TOML allows nan, and nan would pass both comparisons.
        if (!std::isfinite(v) || v < min || v > max) FailAt(n, key, fmt::format("must be between {} and {}, found {}", min, max, v));
        out = static_cast<float>(v);
    }

    // Stricter than Number: 4.0 is refused here. The range is checked in 64 bits before narrowing,
    // so limits passed in must fit an int.
    void Integer(const std::string& key, int& out, int64_t min, int64_t max) {
        const toml::node* n = Find(key);
        if (!n) return;
        if (!n->is_integer()) FailAt(n, key, "expected an integer");
        const int64_t v = n->value<int64_t>().value_or(0);
        if (v < min || v > max) FailAt(n, key, fmt::format("must be between {} and {}, found {}", min, max, v));
        out = static_cast<int>(v);
    }

    // Returns whether the key was present; when it returns false the output keeps its old value.
    bool String(const std::string& key, std::string& out, bool required) {
        const toml::node* n = Find(key);
        if (!n) {
            if (required) FailAt(nullptr, key, "missing");
            return false;
        }
        if (!n->is_string()) FailAt(n, key, "expected a string");
        out = n->value<std::string>().value_or("");
        return true;
    }

    void WaveKey(const std::string& key, Wave& out, bool required) {
        std::string name;
        if (!String(key, name, required)) return;
        if (!ParseWave(name, out))
            FailAt(t_.get(key), key, fmt::format("unknown wave '{}' (square, saw, sine, noise, triangle)", name));
    }

    // Call this after the last read, since it compares the table with the keys looked up so far.
    void RejectUnknown() const {
        for (const auto& [k, v] : t_)
            if (!known_.count(std::string(k.str()))) FailAt(&v, std::string(k.str()), "unknown key");
    }

private:
    const toml::table& t_;
    const std::string& context_;
    std::string prefix_;
    std::set<std::string> known_;
};

// Appends one step for each token separated by whitespace. An array of strings is joined in order,
// so long parts can be split over lines without changing the result. On return there is at least
// one step, which LoadPattern relies on when it divides by the count.
void ReadSteps(const toml::node* notes, Reader& r, VoiceKind kind, std::vector<Step>& out) {
    if (!notes) r.FailAt(nullptr, "notes", "missing");
    std::vector<const toml::node*> lines;
    if (notes->is_string()) lines.push_back(notes);
    else if (const toml::array* a = notes->as_array()) {
        for (const toml::node& e : *a) {
            if (!e.is_string()) r.FailAt(&e, "notes", "expected a string of steps or an array of them");
            lines.push_back(&e);
        }
    } else {
        r.FailAt(notes, "notes", "expected a string of steps or an array of them");
    }
    for (const toml::node* line : lines) {
        std::istringstream in(line->value<std::string>().value_or(""));
        std::string tok;
        while (in >> tok) {
            Step s;
            if (tok == "-") {
                s.kind = Step::Kind::Rest;
            } else if (kind == VoiceKind::Synth) {
                if (tok == "~") {
                    s.kind = Step::Kind::Hold;
                } else if (ParseNoteName(tok, s.note)) {
                    s.kind = Step::Kind::Note;
                } else {
                    // The step number runs on across the strings: after "C4 -", a bad first token
                    // in the next string is step 3.
                    r.FailAt(line, "notes", fmt::format("bad note '{}' at step {} (use C4, D#5, Bb3, '-' rest, '~' hold)", tok, out.size() + 1));
                }
            } else if (tok == "x" || tok == "X") {
                s.kind = Step::Kind::Note;
                // A plain hit gets 0.7 so that the accent stands out at full velocity.
                s.velocity = tok == "X" ? 1.0f : 0.7f;
            } else {
                r.FailAt(line, "notes", fmt::format("bad hit '{}' at step {} (use x, X accent, '-' rest)", tok, out.size() + 1));
            }
            out.push_back(s);
        }
    }
    if (out.empty()) r.FailAt(notes, "notes", "no steps");
}

// The kind is read early because it decides which other keys exist. A drum track with "wave" fails
// as an unknown key, and "decay" goes up to 5 for a synth but only 2 for a drum.
Track LoadTrack(const toml::table& t, const std::string& context, const std::string& prefix) {
    Reader r(t, context, prefix);
    Track track;
    r.String("name", track.name, true);
    std::string kind = "synth";
    // The parser runs only if the key is present; otherwise the track keeps its default kind.
    if (r.String("kind", kind, false) && !ParseVoiceKind(kind, track.kind))
        r.FailAt(t.get("kind"), "kind", fmt::format("unknown kind '{}' (synth, kick, snare, hat)", kind));
    r.Number("volume", track.volume, 0, 2);
    r.Number("pan", track.pan, -1, 1);
    r.Number("echo", track.echo, 0, 0.9);
    r.Integer("echo_steps", track.echoSteps, 1, 64);
    if (track.kind == VoiceKind::Synth) {
        Instrument& in = track.instrument;
        r.WaveKey("wave", in.wave, true);
        r.Number("attack", in.attack, 0, 5);
        r.Number("decay", in.decay, 0, 5);
        r.Number("sustain", in.sustain, 0, 1);
        r.Number("release", in.release, 0, 5);
        r.Number("duty", in.duty, 0.05, 0.95);
        r.Number("detune", in.detune, -100, 100);
        r.Number("vibrato_depth", in.vibratoDepth, 0, 2);
        r.Number("vibrato_speed", in.vibratoSpeed, 0, 20);
        r.Number("lowpass", in.lowPass, 0, 20000);
        r.Number("resonance", in.resonance, 0, 0.95);
        r.Number("filter_env", in.filterEnv, 0, 8);
        r.Number("gate", in.gate, 0.05, 1);
    } else {
        r.Number("decay", track.drum.decay, 0, 2);
        r.Number("tone", track.drum.tone, 0, 16000);
    }
    ReadSteps(r.Find("notes"), r, track.kind, track.steps);
    r.RejectUnknown();
    return track;
}

// Loads each top-level table under its own name. The result is ordered by name, not by position in
// the file, and a top-level value that is not a table is an error.
template <typename T>
std::map<std::string, T> LoadEach(const toml::table& root, const std::string& context,
                                  const std::function<T(const toml::table&, const std::string&, const std::string&)>& load) {
    std::map<std::string, T> out;
    for (const auto& [k, v] : root) {
        const toml::table* t = v.as_table();
        if (!t) Fail(context, LineOf(v), std::string(k.str()), "expected a table");
        // The name and a dot become the prefix, so an error inside "laser" names "laser.attack".
        out.emplace(std::string(k.str()), load(*t, context, std::string(k.str()) + "."));
    }
    return out;
}

}  // namespace

SfxParams LoadSfx(const toml::table& table, const std::string& context, const std::string& prefix) {
    Reader r(table, context, prefix);
    SfxParams p;
    r.WaveKey("wave", p.wave, true);
    r.Number("attack", p.attack, 0, 5);
    r.Number("sustain", p.sustain, 0, 5);
    r.Number("punch", p.punch, 0, 4);
    r.Number("decay", p.decay, 0, 5);
    r.Number("frequency", p.baseFreq, 20, 20000);
    r.Number("frequency_limit", p.freqLimit, 0, 20000);
    r.Number("slide", p.freqSlide, -50, 50);
    r.Number("delta_slide", p.deltaSlide, -500, 500);
    r.Number("vibrato_depth", p.vibratoDepth, 0, 1);
    r.Number("vibrato_speed", p.vibratoSpeed, 0, 100);
    r.Number("duty", p.duty, 0, 1);
    r.Number("duty_sweep", p.dutySweep, -50, 50);
    r.Number("arp_mult", p.arpMult, 0.0625, 16);
    r.Number("arp_time", p.arpTime, 0, 5);
    r.Number("lowpass", p.lowPass, 0, 22050);
    r.Number("lowpass_sweep", p.lowPassSweep, -50, 50);
    r.Number("lowpass_resonance", p.lowPassResonance, 0, 0.95);
    r.Number("highpass", p.highPass, 0, 22050);
    r.Number("highpass_sweep", p.highPassSweep, -50, 50);
    r.Number("repeat", p.repeat, 0, 5);
    r.Number("phaser_offset", p.phaserOffset, -0.02, 0.02);
    r.Number("phaser_sweep", p.phaserSweep, -1, 1);
    r.Number("volume", p.volume, 0, 1);
    r.RejectUnknown();
    // Each part may be zero, but not all together. The sum includes defaults for absent keys;
    // 0.002 + 0.003 + 0.004 gives 0.009 and is refused.
    if (p.attack + p.sustain + p.decay < 0.01f)
        Fail(context, LineOf(table), "", "attack + sustain + decay must be at least 0.01 seconds");
    return p;
}

std::map<std::string, SfxParams> LoadSfxLibrary(const toml::table& root, const std::string& context) {
    return LoadEach<SfxParams>(root, context, LoadSfx);
}

Pattern LoadPattern(const toml::table& table, const std::string& context, const std::string& prefix) {
    Reader r(table, context, prefix);
    Pattern p;
    // Number accepts an absent key silently, so this required one is looked up first.
    if (!r.Find("bpm")) r.FailAt(nullptr, "bpm", "missing");
    r.Number("bpm", p.bpm, 30, 300);
    r.Integer("steps_per_beat", p.stepsPerBeat, 1, 16);
    r.Number("swing", p.swing, 0, 0.45);
    r.Number("volume", p.volume, 0, 1);
    // Zero means that no length was given; the key itself cannot be zero because its range starts
    // at 1.
    int steps = 0;
    r.Integer("steps", steps, 1, 4096);

    const toml::node* tracks = r.Find("tracks");
    if (!tracks) r.FailAt(nullptr, "tracks", "missing");
    const toml::array* arr = tracks->as_array();
    if (!arr || arr->empty()) r.FailAt(tracks, "tracks", "expected an array of tables ([[tracks]])");
    for (const toml::node& n : *arr) {
        const toml::table* t = n.as_table();
        if (!t) r.FailAt(&n, "tracks", "expected an array of tables ([[tracks]])");
        // The track's index goes into the prefix, counted from 0, so errors name keys such as
        // "theme.tracks[2].pan".
        p.tracks.push_back(LoadTrack(*t, context, fmt::format("{}tracks[{}].", prefix, p.tracks.size())));
    }
    int longest = 0;
    for (const Track& t : p.tracks) longest = std::max(longest, static_cast<int>(t.steps.size()));
    // Without an explicit length the longest track sets it. Tracks of 16 and 32 steps give 32.
    p.steps = steps ? steps : longest;
    for (size_t i = 0; i < p.tracks.size(); ++i) {
        const int len = static_cast<int>(p.tracks[i].steps.size());
        // A shorter track must repeat a whole number of times within the pattern: with 32 steps,
        // 16 fits twice, but 24 leaves 8 over and fails. An explicit length below a track's own
        // fails as well.
        if (p.steps % len != 0) {
            const toml::table& t = *(*arr)[i].as_table();
            Fail(context, LineOf(*t.get("notes")), fmt::format("{}tracks[{}].notes", prefix, i),
                 fmt::format("track '{}' has {} steps, which does not divide the pattern's {}", p.tracks[i].name, len, p.steps));
        }
    }
    // Exactly 120 seconds still passes, such as 960 steps of 0.125 seconds. The table's line is
    // reported because the length may come from the tracks rather than a "steps" key.
    if (p.steps * StepSeconds(p) > 120.0) r.FailAt(nullptr, "steps", "the loop is longer than two minutes");
    r.RejectUnknown();
    return p;
}

std::map<std::string, Pattern> LoadMusicLibrary(const toml::table& root, const std::string& context) {
    return LoadEach<Pattern>(root, context, LoadPattern);
}

// Errors carry the context if one is given, otherwise the path. Both branches turn a parse failure
// into the same ContentError, so callers handle one error type however the TOML library is
// configured.
toml::table ParseContentFile(const std::string& path, const std::string& context) {
    const std::string& name = context.empty() ? path : context;
#if TOML_EXCEPTIONS
    try {
        return toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        Fail(name, e.source().begin.line, "", std::string(e.description()));
    }
#else
    toml::parse_result result = toml::parse_file(path);
    if (!result) Fail(name, result.error().source().begin.line, "", std::string(result.error().description()));
    // Moved out of the result to avoid copying the whole table.
    return std::move(result).table();
#endif
}

}  // namespace platform
