#pragma once
// Reading sound effects and music patterns from the TOML content files.
// Every error is a ContentError naming the file, the line and the key, e.g.
// "content/sfx.toml:12: key 'fireball.decay': expected a number".
#include <map>
#include <string>

#include <toml++/toml.h>

#include "platform/audio/Sequencer.h"
#include "platform/audio/Synth.h"
#include "platform/core/ContentError.h"

namespace platform {

// One effect table. context is the file name shown in errors, prefix goes before each key there
// ("fireball."). Only `wave` is required; unknown keys are errors.
SfxParams LoadSfx(const toml::table& table, const std::string& context, const std::string& prefix = "");
// Every top-level table of the file is an effect, keyed by its name.
std::map<std::string, SfxParams> LoadSfxLibrary(const toml::table& root, const std::string& context);

// One pattern table: bpm, steps_per_beat, swing, volume, steps and an array of [[tracks]].
Pattern LoadPattern(const toml::table& table, const std::string& context, const std::string& prefix = "");
// Every top-level table of the file is a pattern, keyed by its name.
std::map<std::string, Pattern> LoadMusicLibrary(const toml::table& root, const std::string& context);

// Parses a whole file; syntax errors become ContentErrors. context defaults to the path.
toml::table ParseContentFile(const std::string& path, const std::string& context = {});

}  // namespace platform
