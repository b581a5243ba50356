/*
 * Turns the spell template content into engine templates, one for each entry, and sorts them into
 * base and unique spells. ReadEntries checks the whole file first, so nothing is built from a file
 * that fails. Each entry names a behaviour, which picks a row of kFamilies and with it the
 * function that assembles sprites, colliders, clips and the spell component. These functions run
 * again for each copy of a template, so they work from the stored entry and record, not from the
 * content table.
 */
#include "scenes/SpellTemplates.h"
#include <set>
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "spells/SpellRecord.h"
#include "spells/behaviours/BlackHole.h"
#include "spells/behaviours/Blizzard.h"
#include "spells/behaviours/ChainLightning.h"
#include "spells/behaviours/ChainLightningChild.h"
#include "spells/behaviours/DarkHand.h"
#include "spells/behaviours/EarthQuake.h"
#include "spells/behaviours/EarthShield.h"
#include "spells/behaviours/EarthStomp.h"
#include "spells/behaviours/Fireball.h"
#include "spells/behaviours/FireOrbit.h"
#include "spells/behaviours/IceBomb.h"
#include "spells/behaviours/IceLance.h"
#include "spells/behaviours/Icicles.h"
#include "spells/behaviours/Laser.h"
#include "spells/behaviours/LightningShield.h"
#include "spells/behaviours/Meteor.h"
#include "spells/behaviours/MeteorChild.h"
#include "spells/behaviours/SolarAura.h"
#include "spells/behaviours/SparkChild.h"
#include "spells/behaviours/Tornado.h"

namespace hexfall {

using namespace platform;

namespace {

// What one [[template]] entry says.
struct TemplateEntry {
    std::string name, record, behaviour, sprite;
    std::vector<std::string> frames;
    float frameTime = 0.1f;
    Vec2 size{1, 1};
    std::string collider;  // "circle", "box" or ""
    // Used by a circle collider, and by the black hole for the width of its particle ring.
    float radius = 0.5f;
    // Read only when the collider is "box".
    Vec2 box{1, 1};
    int sorting = 20;
    Color tint = Color::White();
    float spin = 0;        // degrees per second of the sprite child (swirls)
    // The family's own keys, read when the template is made: copies are built long after
    // the content file is gone.
    std::map<std::string, float> numbers;
    // Sprite keys, from kFamilySprites.
    std::map<std::string, std::string> texts;
    // Sizes, from kFamilySizes.
    std::map<std::string, Vec2> vectors;
    // Only keys present in the file are stored, so each default lives with the builder that asks.
    // The same key can have different ones: end_time falls back to 1.3 for the ice bomb and 0.6
    // for the earth stomp.
    float Number(const std::string& k, float fallback) const {
        auto it = numbers.find(k);
        return it == numbers.end() ? fallback : it->second;
    }
    // Passing through float loses nothing here: the whole-number keys are limited to 1 to 64.
    int Whole(const std::string& k, int fallback) const { return int(Number(k, float(fallback))); }
    std::string Text(const std::string& k) const {
        auto it = texts.find(k);
        return it == texts.end() ? std::string() : it->second;
    }
    Vec2 Vector(const std::string& k, Vec2 fallback) const {
        auto it = vectors.find(k);
        return it == vectors.end() ? fallback : it->second;
    }
};

SpriteRenderer* AddSprite(SceneObject& o, const std::string& sprite, Vec2 size, int sorting, Color tint) {
    auto* sr = o.AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sortingOrder = sorting;
    sr->color = tint;
    return sr;
}

// With an empty collider nothing is added. ReadEntry refuses every other word, so no third case is
// needed.
void AddTrigger(SceneObject& o, const TemplateEntry& s) {
    if (s.collider == "circle") {
        auto* c = o.AddComponent<CircleCollider2D>();
        c->isTrigger = true;
        c->radius = s.radius;
    } else if (s.collider == "box") {
        auto* c = o.AddComponent<BoxCollider2D>();
        c->isTrigger = true;
        c->size = s.box;
    }
}

// Each frame gets the same time: 4 frames at 0.1 make a clip of 0.4 seconds.
AnimationClip LoopClip(const std::string& name, const std::vector<std::string>& frames, float frameTime) {
    AnimationClip clip;
    clip.name = name;
    clip.frames = frames;
    clip.length = frameTime * float(frames.size());
    clip.loop = true;
    return clip;
}

void AddLoopAnimation(SceneObject& o, const TemplateEntry& s) {
    // One frame gives nothing to cycle through, so the object keeps its still sprite.
    if (s.frames.size() < 2) return;
    auto* anim = o.AddComponent<Animator>();
    anim->AddClip(LoopClip("loop", s.frames, s.frameTime));
}

// A slow turn for swirls and areas, as a looping rotation track.
void AddSpin(SceneObject& o, float degreesPerSecond) {
    // Also keeps the division below from meeting a zero.
    if (degreesPerSecond == 0) return;
    auto* anim = o.AddComponent<Animator>();
    AnimationClip clip;
    clip.name = "spin";
    // One clip is one full turn: 90 degrees per second takes 4 seconds. The sign only decides
    // whether the track ends at 360 or -360.
    clip.length = 360.0f / std::abs(degreesPerSecond);
    clip.rotation = {{0, 0}, {clip.length, degreesPerSecond > 0 ? 360.0f : -360.0f}};
    anim->AddClip(std::move(clip));
}

// Keeps the pointer to the record, not a copy, so the records must outlive the templates and the
// spells made from them.
template <class T>
T* AddSpell(SceneObject& o, const SpellRecord* record) {
    auto* b = o.AddComponent<T>();
    b->spell = record;
    return b;
}

// Everything sits on the root: sprite, optional frame loop, trigger and behaviour. The engine
// parameter is unused but gives the function the signature that Family::build wants.
template <class T>
void BuildProjectile(Engine&, SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddSprite(root, s.sprite, s.size, s.sorting, s.tint);
    AddLoopAnimation(root, s);
    AddTrigger(root, s);
    AddSpell<T>(root, record);
}

// The root holds the trigger and the Meteor behaviour and stays where it is; only the child rock
// moves. The impact look is a second child, so it can be switched on and off apart from the rock.
void BuildMeteor(Engine& e, SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddTrigger(root, s);
    AddSpell<Meteor>(root, record);
    float fall = s.Number("fall_time", 0.55f);
    SceneObject* rock = e.CreateObject("Fall", &root);
    // Five above the entry's order, so the rock is drawn over the impact, which has a fixed order
    // of 5, unless the entry's sorting is 0 or less.
    AddSprite(*rock, s.sprite, s.size, s.sorting + 5, s.tint);
    auto* child = rock->AddComponent<MeteorChild>();
    auto* anim = rock->AddComponent<Animator>();
    AnimationClip clip;
    clip.name = "fall";
    clip.loop = false;
    clip.length = fall;
    // Starts 10 right and 16 up of the root and ends on it, so the rock lands where the meteor was
    // placed, whatever the fall time.
    clip.localPosition = {{0, {10, 16, 0}}, {fall, {0, 0, 0}}};
    // The puddle comes with the last key, at the moment of landing. The captured pointer is this
    // copy's own component, as the builder runs anew for each copy.
    clip.events.push_back({fall, "SpawnPuddle", [child] { child->SpawnPuddle(); }});
    anim->AddClip(std::move(clip));
    SceneObject* impact = e.CreateObject("Impact", &root);
    AddSprite(*impact, s.Text("impact_sprite"), s.Vector("impact_size", {4, 4}), 5, Color::White());
    auto* fade = impact->AddComponent<Animator>();
    AnimationClip glow;
    glow.name = "burn";
    glow.loop = false;
    glow.length = 0.6f;
    glow.localScale = {{0, {0.6f, 0.6f, 1}}, {0.15f, {1.05f, 1.05f, 1}}, {0.6f, {1, 1, 1}}};
    fade->AddClip(std::move(glow));
    auto* sparks = impact->AddComponent<ParticleSystem>();
    // A single burst of 24: with a rate of 0 nothing is emitted after it.
    sparks->burstCount = 24;
    sparks->emissionRate = 0;
    sparks->duration = 0.1f;
    sparks->speedMin = 2;
    sparks->speedMax = 6;
    sparks->colorStart = {1, 0.8f, 0.3f, 1};
    sparks->colorEnd = {1, 0.3f, 0.1f, 0};
    // Built inactive, so the glow and the sparks are not seen while the rock is still falling.
    impact->SetActive(false);
}

// The root carries the storm's trigger and behaviour; the icicles are children that fall one by
// one and report to it through their parent pointer.
void BuildBlizzard(Engine& e, SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddTrigger(root, s);
    auto* blizzard = AddSpell<Blizzard>(root, record);
    SceneObject* holder = e.CreateObject("Icicles", &root);
    int count = s.Whole("icicles", 8);
    std::string icicleSprite = s.Text("icicle_sprite");
    for (int i = 0; i < count; ++i) {
        SceneObject* icicle = e.CreateObject("Icicle", holder);
        // The angle belongs to the clip below: a move of 2.4 left and 6.5 down points at about
        // -110 degrees. Change one and the other must follow, or the icicles fly sideways.
        icicle->SetLocalRotation(-110.0f);  // the art points along +x: along the fall below
        AddSprite(*icicle, icicleSprite, {0.75f, 0.38f}, s.sorting + 5, Color::White());
        auto* drop = icicle->AddComponent<Icicles>();
        drop->parent = blizzard;
        auto* anim = icicle->AddComponent<Animator>();
        AnimationClip clip;
        clip.name = "fall";
        clip.loop = false;
        // Keys are offsets from where the icicle stands. Absolute keys would pull every icicle to
        // the same line of fall and undo its own starting place.
        clip.relative = true;
        clip.length = 0.45f;
        // Icicles start 0.6..4.2 right and 5.5..7.5 up: this fall lands them within 1.8 of the
        // centre, inside the storm.
        clip.localPosition = {{0, {0, 0, 0}}, {0.45f, {-2.4f, -6.5f, 0}}};
        // Fires on the last key, so the icicle is handed back to its own component exactly when it
        // lands.
        clip.events.push_back({0.45f, "Deactivate", [drop] { drop->Deactivate(); }});
        anim->AddClip(std::move(clip));
    }
    SceneObject* swirl = e.CreateObject("Swirl", &root);
    // A fixed order of 4 keeps the swirl low, whatever the entry's sorting; that value goes to the
    // icicles.
    AddSprite(*swirl, s.sprite, s.size, 4, s.tint);
}

// One clip runs the whole bomb. With the defaults it swells until 0.45, shrinks until 0.855, snaps
// to full size at 0.9 as the damage starts, then grows and fades until 1.3, when the bomb is
// switched off.
void BuildIceBomb(SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddTrigger(root, s);
    auto* bomb = AddSpell<IceBomb>(root, record);
    AddSprite(root, s.sprite, s.size, s.sorting, s.tint);
    auto* anim = root.AddComponent<Animator>();
    // Both defaults are repeated in ReadEntry, which checks that the end comes after the blast.
    // Change them in both places, or an entry that leaves one out is checked against the wrong
    // time.
    float blast = s.Number("blast_time", 0.9f);
    float end = s.Number("end_time", 1.3f);
    std::string blastSprite = s.Text("blast_sprite");
    AnimationClip clip;
    clip.name = "fuse";
    clip.loop = false;
    clip.length = end;
    // The bomb pulses on its fuse, then the blast frame covers the area.
    clip.frames = {s.sprite, s.sprite, s.sprite, blastSprite, blastSprite};
    clip.localScale = {{0, {0.8f, 0.8f, 1}}, {blast * 0.5f, {1.0f, 1.0f, 1}}, {blast * 0.95f, {0.85f, 0.85f, 1}}, {blast, {1, 1, 1}}, {end, {1.1f, 1.1f, 1}}};
    clip.alpha = {{0, 1}, {blast, 1}, {end, 0}};
    // Damage hangs on this event, not on the picture: moving the blast key without it would part
    // the two.
    clip.events.push_back({blast, "StartDamageOnImpact", [bomb] { bomb->StartDamageOnImpact(); }});
    clip.events.push_back({end, "SetDeactive", [bomb] { bomb->SetDeactive(); }});
    anim->AddClip(std::move(clip));
}

// The clip also ends the spell: its last event calls SetDeactive. The sprite stays opaque for 70
// percent of the time, 0.42 of the default 0.6 seconds, then fades out.
void BuildEarthStomp(SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddTrigger(root, s);
    auto* stomp = AddSpell<EarthStomp>(root, record);
    // A fixed order of 6; the entry's sorting is not used for this family.
    AddSprite(root, s.sprite, s.size, 6, s.tint);
    auto* anim = root.AddComponent<Animator>();
    float end = s.Number("end_time", 0.6f);
    AnimationClip clip;
    clip.name = "stomp";
    clip.loop = false;
    clip.length = end;
    clip.relative = true;
    clip.localScale = {{0, {0.5f, 0.5f, 1}}, {0.12f, {1.1f, 1.1f, 1}}, {end, {1, 1, 1}}};
    clip.alpha = {{0, 1}, {end * 0.7f, 1}, {end, 0}};
    clip.events.push_back({end, "SetDeactive", [stomp] { stomp->SetDeactive(); }});
    anim->AddClip(std::move(clip));
}

// A spinning sprite goes on a child, so that the root, with its trigger and behaviour, does not
// turn with it. Without spin the child is not needed and the sprite sits on the root.
template <class T>
void BuildAura(Engine& e, SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddTrigger(root, s);
    AddSpell<T>(root, record);
    if (s.spin != 0) {
        SceneObject* look = e.CreateObject("Look", &root);
        AddSprite(*look, s.sprite, s.size, s.sorting, s.tint);
        AddSpin(*look, s.spin);
    } else {
        AddSprite(root, s.sprite, s.size, s.sorting, s.tint);
    }
}

// Besides the shield itself this makes a second template, for the sparks, and gives it to the
// behaviour along with their number and duration.
void BuildLightningShield(Engine& e, SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddTrigger(root, s);
    auto* shield = AddSpell<LightningShield>(root, record);
    SceneObject* look = e.CreateObject("Look", &root);
    AddSprite(*look, s.sprite, s.size, s.sorting, s.tint);
    AddSpin(*look, s.spin);
    shield->lightningSparkMaxCount = s.Whole("spark_count", 5);
    shield->sparkDuration = s.Number("spark_duration", 0.3f);
    std::string sparkSprite = s.Text("spark_sprite");
    Vec2 sparkSize = s.Vector("spark_size", {1, 1});
    // The spark's sprite and size are captured by value, because sparks can be built after this
    // function has returned and its locals are gone.
    shield->sparkTemplate = e.CreateTemplate(
        "LightningSpark",
        [sparkSprite, sparkSize](SceneObject& spark) {
            AddSprite(spark, sparkSprite, sparkSize, 40, Color::White());
            spark.AddComponent<SparkChild>();
            auto* anim = spark.AddComponent<Animator>();
            AnimationClip flash;
            flash.name = "flash";
            flash.loop = false;
            // The flash has its own fixed 0.3 seconds; spark_duration goes to the shield alone and
            // does not stretch this clip.
            flash.length = 0.3f;
            flash.localScale = {{0, {0.6f, 1.3f, 1}}, {0.08f, {1.1f, 1.0f, 1}}, {0.3f, {0.8f, 0.8f, 1}}};
            flash.alpha = {{0, 1}, {0.2f, 1}, {0.3f, 0}};
            anim->AddClip(std::move(flash));
        },
        false);
}

// Returns the behaviour so that a caller can set fields of its own family, as BuildLaser does.
template <class T>
T* BuildOrbit(SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddSprite(root, s.sprite, s.size, s.sorting, s.tint);
    AddLoopAnimation(root, s);
    AddTrigger(root, s);
    return AddSpell<T>(root, record);
}

void BuildLaser(Engine&, SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    BuildOrbit<Laser>(root, s, record)->orbitRotateSpeed = s.Number("rotate_speed", 1.2f);
}

// The root gets neither sprite nor trigger, so the entry's collider keys have no effect in this
// family. The sprite is repeated on each segment, and the number of segments is fixed when the
// copy is built.
void BuildChain(Engine& e, SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddSpell<ChainLightning>(root, record);
    int segments = s.Whole("segments", 5);
    for (int i = 0; i < segments; ++i) {
        SceneObject* seg = e.CreateObject("Segment", &root);
        seg->AddComponent<ChainLightningChild>();
        // The bolt art is 6 units long; centred 3 units along the segment so it starts at the segment.
        SceneObject* look = e.CreateObject("Bolt", seg);
        // The offset is on a child of the segment, so turning the segment swings the bolt around
        // its start and not around its middle.
        look->SetLocalPosition({3, 0, 0});
        AddSprite(*look, s.sprite, s.size, s.sorting, s.tint);
    }
}

void BuildTornado(SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddTrigger(root, s);
    AddSpell<Tornado>(root, record);
    AddSprite(root, s.sprite, s.size, s.sorting, s.tint);
    AddLoopAnimation(root, s);
}

// Two particle systems are handed to the behaviour: one on the root, drawing inwards over the
// whole area, and a small glow on the sphere.
void BuildBlackHole(Engine& e, SceneObject& root, const TemplateEntry& s, const SpellRecord* record) {
    AddTrigger(root, s);
    auto* hole = AddSpell<BlackHole>(root, record);
    SceneObject* area = e.CreateObject("Area", &root);
    AddSprite(*area, s.Text("area_sprite"), s.Vector("area_size", {5, 5}), 4, Color::White());
    // A full turn every 4 seconds, against the positive direction.
    AddSpin(*area, -90);
    auto* all = root.AddComponent<ParticleSystem>();
    all->loop = true;
    all->inward = true;
    // A tenth wider than the entry's radius: a radius of 2 gives a ring of 2.2, so particles begin
    // just outside a circle trigger and move in.
    all->shapeRadius = s.radius * 1.1f;
    all->emissionRate = 40;
    all->lifetimeMin = 0.5f;
    all->lifetimeMax = 0.9f;
    all->sizeStart = 0.18f;
    all->sizeEnd = 0.04f;
    all->colorStart = {0.8f, 0.5f, 1, 0.9f};
    all->colorEnd = {0.3f, 0.05f, 0.5f, 0};
    all->stopAction = ParticleStopAction::Callback;
    hole->allSystem = all;
    SceneObject* sphere = e.CreateObject("Sphere", &root);
    AddSprite(*sphere, s.sprite, s.size, s.sorting, s.tint);
    auto* glow = sphere->AddComponent<ParticleSystem>();
    glow->loop = true;
    glow->shapeRadius = 0.3f;
    glow->emissionRate = 25;
    glow->speedMin = 0.2f;
    glow->speedMax = 0.8f;
    glow->colorStart = {1, 0.4f, 0.9f, 0.8f};
    glow->colorEnd = {0.4f, 0.1f, 0.7f, 0};
    hole->sphereSystem = glow;
}

// Every spell family: the behaviour name a template names, how its template is built, and the
// sprite key it cannot do without (if any). A new family is one row here; a new spell of a
// family is content only (its record, its template and, for a unique spell, its recipe).
struct Family {
    const char* behaviour;
    // A plain function pointer, so the lambdas in the table must not capture. They adapt builders
    // that take no engine.
    void (*build)(Engine&, SceneObject&, const TemplateEntry&, const SpellRecord*);
    // The key must be in kFamilySprites too, or ReadEntry refuses it as unknown.
    const char* requiredSprite;
};
const Family kFamilies[] = {
    {"Fireball", BuildProjectile<Fireball>, nullptr},
    {"IceLance", BuildProjectile<IceLance>, nullptr},
    {"DarkHand", BuildProjectile<DarkHand>, nullptr},
    {"Meteor", BuildMeteor, "impact_sprite"},
    {"Blizzard", BuildBlizzard, "icicle_sprite"},
    {"IceBomb", [](Engine&, SceneObject& o, const TemplateEntry& s, const SpellRecord* r) { BuildIceBomb(o, s, r); }, "blast_sprite"},
    {"EarthStomp", [](Engine&, SceneObject& o, const TemplateEntry& s, const SpellRecord* r) { BuildEarthStomp(o, s, r); }, nullptr},
    {"EarthQuake", BuildAura<EarthQuake>, nullptr},
    {"EarthShield", BuildAura<EarthShield>, nullptr},
    {"SolarAura", BuildAura<SolarAura>, nullptr},
    {"LightningShield", BuildLightningShield, "spark_sprite"},
    {"FireOrbit", [](Engine&, SceneObject& o, const TemplateEntry& s, const SpellRecord* r) { BuildOrbit<FireOrbit>(o, s, r); }, nullptr},
    {"Laser", BuildLaser, nullptr},
    {"ChainLightning", BuildChain, nullptr},
    {"Tornado", [](Engine&, SceneObject& o, const TemplateEntry& s, const SpellRecord* r) { BuildTornado(o, s, r); }, nullptr},
    {"BlackHole", BuildBlackHole, "area_sprite"},
};

// Null for an unknown name. ReadEntry can meet that, as it runs before the behaviour is checked;
// BuildSpellTemplates comes after the check.
const Family* FamilyOf(const std::string& behaviour) {
    for (const Family& f : kFamilies)
        if (behaviour == f.behaviour) return &f;
    return nullptr;
}

// The keys a family adds to the common ones, and what each may hold.
struct FamilyNumber {
    const char* key;
    Bounds bounds;
    // Read as an integer, with the bounds cast to int, so 2.5 icicles cannot reach a builder.
    bool whole;
};
// A new number needs a row here as well as the builder that reads it. Without the row the file is
// refused for an unknown key; the builder alone would only see its fallback.
const FamilyNumber kFamilyNumbers[] = {
    {"fall_time", Bounds::Above(0, 10), false},      {"blast_time", Bounds::Above(0, 60), false},
    {"end_time", Bounds::Above(0, 60), false},       {"spark_duration", Bounds::Above(0, 60), false},
    {"rotate_speed", Bounds::Between(-360, 360), false},  // degrees per physics step
    {"icicles", Bounds::Between(1, 64), true},       {"spark_count", Bounds::Between(1, 64), true},
    {"segments", Bounds::Between(1, 64), true},
};
const char* const kFamilySizes[] = {"impact_size", "spark_size", "area_size"};
const char* const kFamilySprites[] = {"impact_sprite", "icicle_sprite", "blast_sprite", "spark_sprite", "area_sprite"};
// Also the limit for the radius and the box of a collider.
const Bounds kSize = Bounds::Above(0, 50);  // world units

// Every key a template may have: the common ones and those of any family.
const std::set<std::string>& TemplateKeys() {
    // Collected once from the tables above, so a key added there is accepted without a second list
    // to keep up.
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {"name", "record", "behaviour", "sprite", "frames", "frame_time", "size",
                                   "collider", "radius", "box", "sorting", "tint", "spin"};
        for (const FamilyNumber& f : kFamilyNumbers) k.insert(f.key);
        k.insert(std::begin(kFamilySizes), std::end(kFamilySizes));
        k.insert(std::begin(kFamilySprites), std::end(kFamilySprites));
        return k;
    }();
    return keys;
}

// Reads and checks one entry. Family keys are accepted on any behaviour, because the key set is
// shared; a builder simply does not ask for those of another family.
TemplateEntry ReadEntry(const ContentTable& t) {
    t.RefuseUnknownKeys(TemplateKeys(), "a field of a spell template");
    TemplateEntry s;
    s.name = t.String("name");
    // Defaults to the template's own name; giving it lets several templates share one record.
    s.record = t.String("record", s.name);
    s.behaviour = t.String("behaviour");
    s.sprite = t.Asset("sprite");
    if (t.Has("frames")) s.frames = t.Assets("frames");
    s.frameTime = t.Float("frame_time", 0.1f, Bounds::Above(0, 10));
    s.size = t.Vector2("size", {1, 1}, kSize);
    s.collider = t.String("collider", "");
    if (!s.collider.empty() && s.collider != "circle" && s.collider != "box") t.Fail("collider", "expected \"circle\" or \"box\"");
    s.radius = t.Float("radius", 0.5f, kSize);
    s.box = t.Vector2("box", {1, 1}, kSize);
    s.sorting = t.Int("sorting", 20, -1000, 1000);
    s.tint = t.ColorValue("tint", Color::White());
    s.spin = t.Float("spin", 0, Bounds::Between(-3600, 3600));
    for (const FamilyNumber& f : kFamilyNumbers) {
        // Left out of the map when absent, so that Number returns the builder's fallback and not a
        // zero.
        if (!t.Has(f.key)) continue;
        s.numbers[f.key] = f.whole ? float(t.Int(f.key, int(f.bounds.min), int(f.bounds.max))) : t.Float(f.key, f.bounds);
    }
    for (const char* key : kFamilySizes)
        if (t.Has(key)) s.vectors[key] = t.Vector2(key, {}, kSize);
    for (const char* key : kFamilySprites)
        if (t.Has(key)) s.texts[key] = t.Asset(key);
    // The bomb's fuse clip runs on past the blast to its end.
    if (s.behaviour == "IceBomb" && s.Number("end_time", 1.3f) <= s.Number("blast_time", 0.9f))
        t.Fail(t.Has("end_time") ? "end_time" : "blast_time", "end_time must come after blast_time");
    // Sprites a family cannot do without.
    if (const Family* f = FamilyOf(s.behaviour); f && f->requiredSprite) t.Asset(f->requiredSprite);
    return s;
}


}  // namespace

namespace {

struct CheckedEntry {
    TemplateEntry entry;
    // Not null: ReadEntries fails on a name without a record.
    const SpellRecord* record;
};

struct CheckedFile {
    std::vector<CheckedEntry> entries;  // in file order
    std::vector<UniqueEntry> recipes;
};

// Checks the file as a whole. Templates are read before recipes, so a recipe may name any template
// wherever it stands in the file. The code after each Fail counts on it not returning: a missing
// record would otherwise be stored as null.
CheckedFile ReadEntries(const ContentTable& root, const RecordLookup& records) {
    // Taken from kFamilies, so a new row is at once an allowed behaviour.
    static const std::vector<std::string> kBehaviours = [] {
        std::vector<std::string> names;
        for (const Family& f : kFamilies) names.push_back(f.behaviour);
        return names;
    }();
    CheckedFile out;
    root.RefuseUnknownKeys({"template", "unique"}, "a table of spell_templates.toml");
    std::set<std::string> names;
    for (const ContentTable& t : root.Tables("template")) {
        TemplateEntry s = ReadEntry(t);
        const SpellRecord* record = records(s.record);
        if (!record) t.Fail("record", "no spell record named '" + s.record + "'");
        // Makes sure that FamilyOf will find a row when the template is built.
        t.Choice("behaviour", kBehaviours);
        if (!names.insert(s.name).second) t.Fail("name", "'" + s.name + "' is authored twice");
        // The entry is moved from here, so this has to stay the last use of it in the loop.
        out.entries.push_back({std::move(s), record});
    }
    if (names.empty()) root.Fail("template", "no spell templates");
    std::set<std::string> uniques, needed;
    // Recipes are optional; without them every template is a base spell.
    if (root.Has("unique")) {
        for (const ContentTable& t : root.Tables("unique")) {
            t.RefuseUnknownKeys({"spell", "needs"}, "a field of a unique spell's recipe");
            UniqueEntry u{t.String("spell"), t.Strings("needs")};
            if (!names.count(u.spell)) t.Fail("spell", "no template named '" + u.spell + "'");
            // One recipe per spell, which also keeps a spell from appearing twice in the set's
            // unique list.
            if (!uniques.insert(u.spell).second) t.Fail("spell", "'" + u.spell + "' has a recipe already");
            if (u.needs.empty()) t.Fail("needs", "needs at least one spell");
            for (const std::string& n : u.needs)
                if (!names.count(n)) t.Fail("needs", "no template named '" + n + "'");
            needed.insert(u.needs.begin(), u.needs.end());
            out.recipes.push_back(std::move(u));
        }
    }
    // A unique spell is never offered, so one that needs another unique could never unlock.
    for (const UniqueEntry& u : out.recipes)
        for (const std::string& n : u.needs)
            if (uniques.count(n)) root.Fail("unique", "'" + u.spell + "' needs the unique spell '" + n + "'");
    return out;
}

}  // namespace

// The same checks as a real build, with the result dropped; it needs no engine and creates no
// objects.
void CheckSpellTemplates(const ContentTable& root, const RecordLookup& records) { ReadEntries(root, records); }

// Names in file order, without the checks of ReadEntries: duplicates would be returned as they
// stand.
std::vector<std::string> SpellTemplateNames(const ContentTable& root) {
    std::vector<std::string> names;
    for (const ContentTable& t : root.Tables("template")) names.push_back(t.String("name"));
    return names;
}

// Builds in file order, so the base list follows the file. A template named by a recipe goes to
// the unique list instead, and every template can be found by name.
SpellTemplateSet BuildSpellTemplates(Engine& e, const ContentTable& root, const RecordLookup& records) {
    SpellTemplateSet set;
    CheckedFile file = ReadEntries(root, records);
    std::set<std::string> uniques;
    for (const UniqueEntry& u : file.recipes) uniques.insert(u.spell);
    for (CheckedEntry& c : file.entries) {
        const TemplateEntry& s = c.entry;
        const SpellRecord* record = c.record;
        const Family* family = FamilyOf(s.behaviour);
        // The entry is copied into the function, since the local file is gone when later copies
        // are made. The engine is held by reference and the record by pointer, so both must live
        // as long as the templates.
        auto build = [&e, s, record, family](SceneObject& o) { family->build(e, o, s, record); };
        SceneObject* t = e.CreateTemplate(s.name, build, true);
        set.byName[s.name] = t;
        if (!uniques.count(s.name)) set.base.push_back(t);
    }
    // Filled in recipe order, so the unique template at an index belongs to the recipe at the same
    // index.
    for (const UniqueEntry& u : file.recipes) set.unique.push_back(set.Get(u.spell));
    // Moved only after the loop above has read the recipes.
    set.recipes = std::move(file.recipes);
    return set;
}

}  // namespace hexfall
