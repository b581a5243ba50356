#pragma once
// Particle effects: play, stop, and the effect-finished report. Simulated on scaled time with
// its own random generator, so effects never change the game's random sequence.
#include <string>
#include <vector>
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/render/ActiveList.h"

namespace platform {

struct Particle {
    Vec2 position;   // world
    Vec2 velocity;
    float age = 0, lifetime = 1, size = 0.2f, rotation = 0, spin = 0;
};

enum class ParticleStopAction { None, Callback };

class ParticleSystem : public Behaviour {
public:
    ParticleSystem() { SetSteps(kFrame); }

    // Authored look and timing.
    std::string sprite;             // "" draws a soft dot
    float duration = 1.0f;          // seconds of emission
    bool loop = false;
    bool playOnActivate = true;
    float emissionRate = 20.0f;     // particles per second while emitting
    int burstCount = 0;             // particles emitted at once when played
    float lifetimeMin = 0.4f, lifetimeMax = 0.8f;
    float speedMin = 1.0f, speedMax = 3.0f;
    float sizeStart = 0.3f, sizeEnd = 0.05f;
    Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
    float shapeRadius = 0.1f;       // emit from a disc of this radius
    float spinMax = 0;              // degrees per second, random sign
    Vec2 gravity{0, 0};
    bool inward = false;            // particles start on the rim and move to the centre
    int sortingOrder = 50;
    int maxParticles = 256;
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Play();
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    float longestLifetime() const { return lifetimeMax; }

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void Simulate(float dt);
    ~ParticleSystem() override { ActiveList<ParticleSystem>::Remove(drawSlot_); }
    uint32_t drawSeq() const { return drawSeq_; }

private:
    void Emit(int count);
    std::vector<Particle> particles_;
    RandomGenerator rng_{0x5eed};
    bool playing_ = false, emitting_ = false;
    float time_ = 0, emitCarry_ = 0;
    friend class ActiveList<ParticleSystem>;
    int32_t drawSlot_ = -1;
    uint32_t drawSeq_ = NextDrawSeq();
};

}  // namespace platform
