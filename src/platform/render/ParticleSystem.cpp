/*
 * Spawns, moves and retires the particles of one effect. Play starts emission and fires the burst,
 * then OnFrame feeds the engine's delta time to Simulate, which emits, ages and compacts the list.
 * Stop ends emission only, so living particles run out before the finish is reported; deactivation
 * drops them at once, without a report.
 */
#include "platform/render/ParticleSystem.h"
#include <cmath>
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {

void ParticleSystem::OnActivate() {
    ActiveList<ParticleSystem>::Add(this, drawSlot_);
    if (playOnActivate) Play();
}

void ParticleSystem::OnDeactivate() {
    ActiveList<ParticleSystem>::Remove(drawSlot_);
    playing_ = emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Play() {
    playing_ = emitting_ = true;
    time_ = 0;
    emitCarry_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool withChildren) {
    emitting_ = false;
    if (!withChildren) return;
    for (auto* c : object().children())
        for (auto* ps : c->GetComponents<ParticleSystem>()) ps->Stop(true);
}

void ParticleSystem::Emit(int count) {
    Vec2 origin = object().position().xy();
    // Particles over the limit are dropped, not queued for later.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        float a = rng_.Range(-kPi, kPi);
        // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half
        // the radius.
        float r = shapeRadius * std::sqrt(rng_.Range(0.0f, 1.0f));
        Vec2 dir{std::cos(a), std::sin(a)};
        float speed = rng_.Range(speedMin, speedMax);
        p.lifetime = rng_.Range(lifetimeMin, lifetimeMax);
        if (inward) {
            p.position = origin + dir * shapeRadius;
            // Without gravity it covers the radius in exactly its lifetime: 0.1 units in 0.5 s is
            // 0.2 per second.
            p.velocity = dir * (-shapeRadius / p.lifetime);
        } else {
            p.position = origin + dir * r;
            p.velocity = dir * speed;
        }
        p.size = sizeStart;
        p.spin = spinMax > 0 ? rng_.Range(-spinMax, spinMax) : 0;
        particles_.push_back(p);
    }
}

void ParticleSystem::OnFrame() { Simulate(object().engine().deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (!playing_) return;
    time_ += dt;
    if (emitting_) {
        // The fraction carries over, so low rates still emit: 20 per second at 1/60 s makes one
        // particle about every third frame.
        emitCarry_ += emissionRate * dt;
        int n = int(emitCarry_);
        emitCarry_ -= float(n);
        if (n > 0) Emit(n);
        if (!loop && time_ >= duration) emitting_ = false;
    }
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        float u = p.age / p.lifetime;
        p.size = sizeStart + (sizeEnd - sizeStart) * u;
        // Survivors move down over dead entries in order; w never passes i.
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (!emitting_ && particles_.empty()) {
        // Cleared before the callbacks, so one of them may call Play again.
        playing_ = false;
        if (stopAction == ParticleStopAction::Callback) {
            // Report to every behaviour of the object, like any other lifecycle step.
            auto& bs = object().behaviours();
            for (size_t i = 0; i < bs.size(); ++i)
                if (bs[i]->isActiveAndEnabled()) bs[i]->OnParticleEffectFinished();
        }
    }
}

}  // namespace platform
