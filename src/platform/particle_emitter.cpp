/*
 * Spawns, moves and retires small particles for one component. play emits a burst and opens
 * emission, update adds the steady stream while emission is open, and then ages every live
 * particle and drops those past their life. Stopping only closes emission, so update must keep
 * running for the rest to finish. awake seeds the random state that emit draws from, so it has to
 * come before the first play.
 */
#include "platform/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/trig.h"

namespace bw {

BW_REGISTER_COMPONENT(ParticleEmitter, "ParticleEmitter")

namespace {
uint64_t gSeed = 0x2545f4914f6cdd1dull;
}

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.sprite("sprite", &ParticleEmitter::sprite);
    t.field("startColor", &ParticleEmitter::startColor);
    t.field("endColor", &ParticleEmitter::endColor);
    t.field("startSize", &ParticleEmitter::startSize);
    t.field("endSize", &ParticleEmitter::endSize);
    t.field("lifeMin", &ParticleEmitter::lifeMin);
    t.field("lifeMax", &ParticleEmitter::lifeMax);
    t.field("speedMin", &ParticleEmitter::speedMin);
    t.field("speedMax", &ParticleEmitter::speedMax);
    t.field("direction", &ParticleEmitter::direction);
    t.field("spread", &ParticleEmitter::spread);
    t.field("gravity", &ParticleEmitter::gravity);
    t.field("rate", &ParticleEmitter::rate);
    t.field("burst", &ParticleEmitter::burst);
    t.field("duration", &ParticleEmitter::duration);
    t.field("radius", &ParticleEmitter::radius);
    t.field("spinMax", &ParticleEmitter::spinMax);
    t.field("playOnStart", &ParticleEmitter::playOnStart);
    t.field("sortingOrder", &ParticleEmitter::sortingOrder);
    t.field("maxParticles", &ParticleEmitter::maxParticles);
}

// Effects draw their own random numbers, so they never change the game's.
float ParticleEmitter::rnd(float lo, float hi) {
    // A xorshift step: the state must not be zero, or it would stay zero and each draw would
    // return lo.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // 24 bits fit a float exactly, and dividing by the largest 24-bit value lets the result reach
    // both lo and hi.
    return lo + (hi - lo) * static_cast<float>((rng_ >> 11) & 0xffffff) / 16777215.0f;
}

void ParticleEmitter::awake() {
    // Each emitter advances the shared seed, so emitters get different sequences, repeatable for
    // the same order of awakening. Setting the low bit keeps the state from being zero.
    gSeed = gSeed * 6364136223846793005ull + 1442695040888963407ull;
    rng_ = gSeed | 1;
}

void ParticleEmitter::start() {
    if (playOnStart) play();
}

void ParticleEmitter::play() {
    if (emitting_) return;
    engine().trace().event("particles", {{"object", object().name()}, {"action", "play"}});
    emitting_ = true;
    emitTime_ = 0;
    carry_ = 0;
    emit(burst);
    // With a duration but no rate the emitter still counts as emitting until the time is up, and
    // play is ignored until then.
    if (rate <= 0 && duration <= 0) emitting_ = false;  // a pure burst is done at once
}

void ParticleEmitter::stop() {
    engine().trace().event("particles", {{"object", object().name()}, {"action", "stop"}});
    emitting_ = false;
}

// Stops early at maxParticles; the particles left over are dropped, not saved for later. The
// object's position is read only here, so particles already in flight don't follow the object.
void ParticleEmitter::emit(int count) {
    Vec3 origin = object().position();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        float a = (direction + rnd(-spread / 2, spread / 2)) * kDegToRad;
        float s = rnd(speedMin, speedMax);
        // The distance is drawn evenly, not by area, so particles gather towards the centre.
        float r = rnd(0, radius), ra = rnd(0, 2 * kPi);
        p.position = origin + Vec3{trig::cos(ra) * r, trig::sin(ra) * r, 0};
        p.velocity = {trig::cos(a) * s, trig::sin(a) * s, 0};
        p.life = rnd(lifeMin, lifeMax);
        p.rotation = rnd(0, 360);
        p.spin = rnd(-spinMax, spinMax);
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleEmitter::update() {
    float dt = static_cast<float>(engine().deltaTime());
    if (emitting_) {
        emitTime_ += dt;
        if (rate > 0) {
            // Keeps the fraction of a particle between frames. At a rate of 30 and 60 frames a
            // second each frame adds 0.5, so one particle appears every second frame instead of
            // none at all.
            carry_ += rate * dt;
            int n = static_cast<int>(carry_);
            carry_ -= static_cast<float>(n);
            emit(n);
        }
        // Checked after emitting, so the frame that reaches the duration still gives its full
        // share.
        if (duration > 0 && emitTime_ >= duration) emitting_ = false;
    }
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
        p.size = startSize + (endSize - startSize) * k;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

}  // namespace bw
