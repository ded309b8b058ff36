#pragma once
// Bursts and streams of small sprites with colour, speed, lifetime and gravity.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace bw {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float life = 1;
    float rotation = 0;
    float spin = 0;
    float size = 0.2f;
};

class ParticleEmitter final : public Component {
    BW_COMPONENT(ParticleEmitter)
  public:
    std::string sprite;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float startSize = 0.25f, endSize = 0.1f;
    float lifeMin = 0.6f, lifeMax = 1.2f;
    float speedMin = 1.0f, speedMax = 3.0f;
    float direction = 90.0f;  // degrees, 90 is up
    float spread = 360.0f;    // degrees around the direction
    float gravity = -4.0f;    // units a second squared along y
    float rate = 0;           // particles a second while emitting
    int burst = 20;           // particles at each play
    float duration = 0;       // seconds of emission; 0 emits until stopped
    float radius = 0;         // particles start within this distance
    float spinMax = 180.0f;   // degrees a second
    bool playOnStart = false;
    int sortingOrder = 10;
    int maxParticles = 400;

    // Play on a playing emitter keeps it going.
    void play();
    // Ends emission; live particles fade out.
    void stop();
    bool emitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void awake() override;
    void start() override;
    void update() override;
    bool wantsUpdate() const override { return true; }

  private:
    void emit(int count);
    float rnd(float lo, float hi);
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_ = 0;
    float carry_ = 0;
    uint64_t rng_ = 0;
};

}  // namespace bw
