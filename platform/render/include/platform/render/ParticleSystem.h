// ParticleSystem: short effects (bursts, splashes, sparkles) as camera-facing soft round quads.
//
// Particles start in a sphere of `shapeRadius` around the object, fly outwards at startSpeed, fall with
// gravityModifier x 9.81 m/s^2 and fade out over their lifetime. Emission: rateOverTime particles per
// second while playing plus `burstCount` at `burstTime` of each cycle of `duration` seconds; a looping
// system starts a new cycle after each duration, one that does not loop stops emitting after it and
// stops playing once its last particle died. The engine's render module steps every playing system after
// the Update hooks and tweens, in scaled time (unscaled with useUnscaledTime). Random draws use a
// generator seeded with randomSeed when Play starts, so runs repeat. Main thread only.
#pragma once

#include "platform/render/Renderer.h"

#include <cstdint>
#include <random>
#include <vector>

namespace platform
{

class ParticleSystem : public Renderer
{
public:
    struct MainModule
    {
        float duration = 1.0f;
        bool loop = false;
        float startLifetime = 1.0f;
        float startSpeed = 2.0f;
        float startSize = 0.3f;
        Color startColor = Color::white();
        float gravityModifier = 0.0f;
        int maxParticles = 200;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        // Particles keep moving in the world when the object moves (true) or move with it (false).
        bool worldSpace = true;
    };
    struct EmissionModule
    {
        bool enabled = true;
        float rateOverTime = 0.0f;
        int burstCount = 20;
        float burstTime = 0.0f;
    };

    MainModule main;
    EmissionModule emission;
    float shapeRadius = 0.1f;
    std::uint32_t randomSeed = 1;

    // Starts (or resumes after Pause) playing; with aWithChildren the systems below play too.
    void Play(bool aWithChildren = true);
    // Stops emitting; living particles fade out unless aClear.
    void Stop(bool aWithChildren = true, bool aClear = false);
    // Freezes particles and time; Play resumes.
    void Pause(bool aWithChildren = true);
    void Clear(bool aWithChildren = true);
    // Emits aCount particles now, playing or not.
    void Emit(int aCount);
    // Advances by aSeconds (the render module calls it each frame).
    void Simulate(float aSeconds);

    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && !_paused && _particles.empty(); }
    bool isEmitting() const { return _playing && !_paused && _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float time() const { return _time; }

    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.3f;
        Color color;
    };
    const std::vector<Particle>& particles() const { return _particles; }

    Bounds bounds() const override;
    void Collect(render_detail::FrameBuilder& aFrame, const Camera& aCamera) override;
    void VisitFields(FieldVisitor& aVisitor) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySelf();
    void EmitOne();
    template <class F>
    void ForSelfAndChildren(bool aWithChildren, F aAction);

    std::vector<Particle> _particles;
    std::minstd_rand _random{1};
    float _time = 0.0f;
    float _emitAccumulator = 0.0f;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    bool _burstDone = false;
    bool _started = false;
};

} // namespace platform
