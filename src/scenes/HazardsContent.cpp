/*
 * Turns the hazards tables into a HazardsContent, checking the values while it copies them. Load
 * and Parse differ only in where the text comes from; both end in From, which hands one sub-table
 * to each reader. A reader refuses unknown keys before it takes its fields, so a misspelt key is
 * reported as such. The book reader also goes to disk, since it opens the record of each listed
 * book.
 */
#include "scenes/HazardsContent.h"
#include <algorithm>
#include <filesystem>
#include <map>
#include <fmt/format.h>
#include "meta/SpellBookRecord.h"
#include "platform/core/Content.h"

namespace hexfall {

namespace {

using platform::Bounds;
using platform::ContentTable;

const Bounds kSeconds = Bounds::Above(0, 3600);
const Bounds kSpriteSize = Bounds::Above(0, 50);
// Negative values have to pass: the banner hangs from the top centre of its canvas, and its
// default offset is {0, -360}.
const Bounds kCanvas = Bounds::Between(-10000, 10000);  // control canvas units

// The flower template takes the front of idleFrames as its first sprite, which is undefined on an
// empty vector, so an empty list must stop here.
std::vector<std::string> Frames(const ContentTable& t, const std::string& key) {
    if (t.Strings(key).empty()) t.Fail(key, "needs at least one sprite");
    return t.Assets(key);
}

HazardsContent::Flower ReadFlower(const ContentTable& f) {
    HazardsContent::Flower s;
    f.RefuseUnknownKeys({"attack_interval", "trigger_radius", "attack_clip_length", "sprite_size", "idle_frames", "attack_frames"},
                        "a field of the flower");
    s.attackSpeed = f.Float("attack_interval", kSeconds);
    s.triggerRadius = f.Float("trigger_radius", Bounds::Above(0, 100));
    // The attack clip is laid out from this length: at 0.6 the swell peaks at 0.48 and StopAnim
    // fires at 0.6.
    s.attackClipLength = f.Float("attack_clip_length", kSeconds);
    s.spriteSize = f.Vector2("sprite_size", s.spriteSize, kSpriteSize);
    s.idleFrames = Frames(f, "idle_frames");
    s.attackFrames = Frames(f, "attack_frames");
    return s;
}

HazardsContent::Projectile ReadProjectile(const ContentTable& p) {
    HazardsContent::Projectile s;
    p.RefuseUnknownKeys({"projectile_speed", "projectile_damage", "projectile_duration", "radius", "sprite", "sprite_size"},
                        "a field of the flower's projectile");
    s.speed = p.Float("projectile_speed", Bounds::Above(0, 100));
    s.damage = p.Float("projectile_damage", Bounds::Between(0, 1e6));
    s.duration = p.Float("projectile_duration", kSeconds);
    s.radius = p.Float("radius", Bounds::Above(0, 10));
    s.sprite = p.Asset("sprite");
    s.spriteSize = p.Vector2("sprite_size", s.spriteSize, kSpriteSize);
    return s;
}

HazardsContent::Waves ReadWaves(const ContentTable& w) {
    HazardsContent::Waves s;
    w.RefuseUnknownKeys({"spawn_interval", "min_distance", "max_distance", "pool_size", "wave_multiplier", "banner",
                         "banner_size", "banner_offset", "font_size"},
                        "a field of the waves");
    s.spawnRate = w.Float("spawn_interval", kSeconds);
    s.minDistance = w.Float("min_distance", Bounds::Above(0, 1000));
    s.maxDistance = w.Float("max_distance", Bounds::Above(0, 1000));
    // Needs both distances read first. Equal values pass, so 11 and 11 is accepted while 14 and 11
    // is refused.
    if (s.maxDistance < s.minDistance) w.Fail("max_distance", "must not be below min_distance");
    s.poolNumber = w.Int("pool_size", 1, 1000);
    // A wave brings multiplier x its number of each tier.
    s.multiplier = w.Int("wave_multiplier", 0, 100);
    s.banner = w.Asset("banner");
    s.bannerSize = w.Vector2("banner_size", s.bannerSize, Bounds::Above(0, 10000));
    s.bannerOffset = w.Vector2("banner_offset", s.bannerOffset, kCanvas);
    s.fontSize = w.Float("font_size", Bounds::Above(0, 1000));
    return s;
}

HazardsContent::Books ReadBooks(const ContentTable& t) {
    HazardsContent::Books s;
    t.RefuseUnknownKeys({"books", "owned_spell_book"}, "a field of the spell books");
    s.names = t.Strings("books");
    std::map<int, std::string> ids;  // the save keeps a book by its id, so two books may not share one
    for (const std::string& name : s.names) {
        // Without this check a repeated name would collide with its own id further down and be
        // reported as an id clash.
        if (std::count(s.names.begin(), s.names.end(), name) > 1) t.Fail("books", "\"" + name + "\" is listed twice");
        // Must come before the name is joined into a path below.
        if (!SpellBookRecord::IsSafeAssetName(name)) t.Fail("books", "\"" + name + "\" is not a plain file name");
        std::error_code ec;
        std::string relative = SpellBookRecord::kResourceFolder + name + ".toml";
        // The error_code overload returns false where the other would throw, so a path that can't
        // be examined gets the same message.
        if (!std::filesystem::is_regular_file(platform::ContentPath(relative), ec)) t.Fail("books", "no book record content/" + relative);
        // A broken record names its own file and line.
        auto book = SpellBookRecord::Load(name);
        // emplace leaves a taken id as it was and returns the earlier entry, so other->second is
        // the name of the book that came first.
        auto [other, fresh] = ids.emplace(book->SpellBookID, name);
        // The record is loaded again as a table so that the error points at its id key, not at the
        // books list.
        if (!fresh)
            platform::ContentFile::Load(relative).root().Fail(
                "id", fmt::format("{} is the id of \"{}\" already", book->SpellBookID, other->second));
    }
    s.owned = t.String("owned_spell_book", "");
    // An empty name skips the check. With no books listed, a name that isn't empty is refused.
    if (!s.owned.empty() && std::find(s.names.begin(), s.names.end(), s.owned) == s.names.end())
        t.Fail("owned_spell_book", "\"" + s.owned + "\" is not one of books");
    return s;
}

}  // namespace

HazardsContent HazardsContent::Load(const std::string& relativePath) { return From(platform::ContentFile::Load(relativePath)); }

// The books named in the text still need their record files on disk.
HazardsContent HazardsContent::Parse(const std::string& text, const std::string& fileName) {
    return From(platform::ContentFile::Parse(text, fileName));
}

HazardsContent HazardsContent::From(const platform::ContentFile& file) {
    HazardsContent c;
    auto root = file.root();
    root.RefuseUnknownKeys({"flower", "projectile", "waves", "spell_book"}, "a table of hazards.toml");
    c.flower = ReadFlower(root.Table("flower"));
    c.projectile = ReadProjectile(root.Table("projectile"));
    // Read whatever the run mode, so a bad wave value also stops a run without waves.
    c.waves = ReadWaves(root.Table("waves"));
    c.books = ReadBooks(root.Table("spell_book"));
    return c;
}

}  // namespace hexfall
