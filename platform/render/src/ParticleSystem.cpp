/*
 * Simulates point particles on the CPU and draws them as camera-facing quads. Simulate ages and
 * moves the living particles first and emits new ones afterwards, so a new particle stays at age
 * zero until the next call. Three flags steer it: _playing for a running system, _emitting for one
 * that still makes particles, and _paused, which freezes both. Collect later turns whatever is
 * alive into six vertices each. Positions are in world space or in the transform's local space
 * depending on main.worldSpace, and each reader of them has to apply the matching matrix.
 */
#include "platform/render/ParticleSystem.h"

#include "FrameBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{

constexpr float kGravity = 9.81f;

// A soft round dot, white with alpha falling off to the rim.
const std::shared_ptr<Texture2D>& DotTexture()
{
    static const std::shared_ptr<Texture2D> texture = [] {
        constexpr int kSize = 32;
        auto t = std::make_shared<Texture2D>(kSize, kSize);
        std::vector<Color32> pixels(static_cast<std::size_t>(kSize * kSize));
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                // Pixel centres are mapped to -1..1, so x = 0 gives -0.96875 and the dot is
                // symmetric about the middle of the texture.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Fully opaque up to d = 0.6, then a linear fall to zero at d = 1; at d = 0.8
                // alpha is 0.5. The clamp also keeps the corners, where d is above 1, at zero.
                const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
                pixels[static_cast<std::size_t>(y * kSize + x)] = {255, 255, 255, static_cast<unsigned char>(a * 255.0f)};
            }
        }
        t->SetPixels(std::move(pixels));
        t->SetName("ParticleDot");
        return t;
    }();
    return texture;
}

} // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool aWithChildren, F aAction)
{
    if (!aWithChildren)
    {
        aAction(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    {
        aAction(*ps);
    }
}

// Resuming from a pause only lifts the pause: clock, random state and emission go on from where
// they were. A start from the stopped state rewinds the clock and reseeds, so the same nonzero
// randomSeed repeats the same sequence. Calling it on a running system does not rewind.
void ParticleSystem::PlaySelf()
{
    if (_paused)
    {
        _paused = false;
        return;
    }
    if (!_playing)
    {
        _random.seed(randomSeed == 0 ? 1u : randomSeed);
        _time = 0.0f;
        _emitAccumulator = 0.0f;
        _burstDone = false;
    }
    _playing = true;
    _emitting = true;
}

void ParticleSystem::Play(bool aWithChildren)
{
    ForSelfAndChildren(aWithChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

// Without aClear the particles already in the air live out their time, because Simulate ages them
// before it looks at _playing.
void ParticleSystem::Stop(bool aWithChildren, bool aClear)
{
    ForSelfAndChildren(aWithChildren, [aClear](ParticleSystem& ps) {
        ps._playing = false;
        ps._paused = false;
        ps._emitting = false;
        if (aClear)
        {
            ps._particles.clear();
        }
    });
}

void ParticleSystem::Pause(bool aWithChildren)
{
    ForSelfAndChildren(aWithChildren, [](ParticleSystem& ps) {
        // A stopped system whose last particles are still alive can be paused too; an idle, empty
        // one is left alone, so that its next Play starts it instead of merely lifting a pause.
        if (ps._playing || !ps._particles.empty())
        {
            ps._paused = true;
        }
    });
}

void ParticleSystem::Clear(bool aWithChildren)
{
    ForSelfAndChildren(aWithChildren, [](ParticleSystem& ps) { ps._particles.clear(); });
}

void ParticleSystem::EmitOne()
{
    // A negative maxParticles counts as zero.
    if (static_cast<int>(_particles.size()) >= std::max(0, main.maxParticles))
    {
        return;
    }
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector3 dir;
    // Rejection sampling: points are drawn in the cube until one falls inside the unit ball, which
    // spreads them evenly through the volume. Points almost at the centre are refused as well,
    // since normalising a zero vector would give NaN.
    do
    {
        dir = {unit(_random), unit(_random), unit(_random)};
    } while (glm::dot(dir, dir) > 1.0f || glm::dot(dir, dir) < 1e-6f);
    const Vector3 outwards = glm::normalize(dir);
    Particle p;
    const Vector3 local = dir * shapeRadius;
    p.position = main.worldSpace ? transform().TransformPoint(local) : local;
    p.velocity = outwards * main.startSpeed;
    // A lifetime above zero keeps the division by p.lifetime in Collect valid.
    p.lifetime = std::max(main.startLifetime, 1e-3f);
    p.size = main.startSize;
    p.color = main.startColor;
    _particles.push_back(p);
}

void ParticleSystem::Emit(int aCount)
{
    // Only as many as there are free slots: a burst of 2^31 must not loop 2^31 times.
    const int free = std::max(0, main.maxParticles) - static_cast<int>(_particles.size());
    // A negative aCount, or a system already over its limit, gives a count below one and the loop
    // does not run.
    const int count = std::min(aCount, free);
    for (int i = 0; i < count; ++i)
    {
        EmitOne();
    }
}

void ParticleSystem::Simulate(float aSeconds)
{
    if (_paused || aSeconds <= 0.0f)
    {
        return;
    }
    // Age and move what is alive; dead particles leave by swap so the order of the rest may change.
    for (std::size_t i = 0; i < _particles.size();)
    {
        Particle& p = _particles[i];
        p.age += aSeconds;
        if (p.age >= p.lifetime)
        {
            // The last particle takes this slot and i stays put, so the moved one is aged in the
            // next pass. Advancing here would skip it for this step.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity is updated before position, so the move already uses this step's gravity. At a
        // modifier of 1 and a step of 0.1 s, y speed drops by 0.981.
        p.velocity.y -= kGravity * main.gravityModifier * aSeconds;
        p.position += p.velocity * aSeconds;
        ++i;
    }
    if (!_playing)
    {
        return;
    }
    // The lower limit makes the loop below end: with a looping duration of zero each step would be
    // zero and remaining would never shrink.
    const float duration = std::max(main.duration, 1e-3f);
    float remaining = aSeconds;
    while (remaining > 0.0f && _emitting)
    {
        // A step stops at the end of the cycle. With duration 1, _time 0.75 and aSeconds 0.5 there
        // are two steps of 0.25, and a looping system wraps between them, so one long call still
        // fires the burst of each cycle it crosses.
        const float step = std::min(remaining, duration - _time);
        const float before = _time;
        _time += step;
        remaining -= step;
        if (emission.enabled)
        {
            // Both ends are inclusive so that a burst at time 0 fires on the first step;
            // _burstDone then stops it from firing again when a later step begins exactly at
            // burstTime.
            if (!_burstDone && emission.burstCount > 0 && before <= emission.burstTime && _time >= emission.burstTime)
            {
                Emit(emission.burstCount);
                _burstDone = true;
            }
            // The fraction is carried over between steps: a rate of 10 over 0.25 s adds 2.5, emits
            // 2 and keeps 0.5, so low rates still emit at short frame times.
            _emitAccumulator += emission.rateOverTime * step;
            // Clamped in float to the free slots before converting (a huge rate would overflow the cast);
            // what does not fit is dropped, as a full system drops it.
            const float free = static_cast<float>(std::max(0, main.maxParticles - static_cast<int>(_particles.size())));
            const float whole = std::floor(_emitAccumulator);
            const int n = whole > 0.0f ? static_cast<int>(std::min(whole, free)) : 0;
            _emitAccumulator -= whole;
            if (!(_emitAccumulator >= 0.0f && _emitAccumulator < 1.0f))
            {
                _emitAccumulator = 0.0f; // a rate of inf or NaN
            }
            Emit(n);
        }
        if (_time >= duration)
        {
            if (main.loop)
            {
                _time = 0.0f;
                _burstDone = false;
            }
            else
            {
                _emitting = false;
                _time = duration;
            }
        }
    }
    // A system that does not loop counts as playing until its last particle has died; after that,
    // Play starts it from the beginning.
    if (!_emitting && _particles.empty())
    {
        _playing = false;
    }
}

Bounds ParticleSystem::bounds() const
{
    if (_particles.empty())
    {
        return Bounds(transform().position(), Vector3(shapeRadius * 2.0f));
    }
    const Matrix4x4 m = main.worldSpace ? Matrix4x4(1.0f) : transform().localToWorldMatrix();
    // Starting from a real particle rather than from zero keeps the origin out of the box when the
    // particles are far from it.
    Vector3 lo(m * Vector4(_particles[0].position, 1.0f));
    Vector3 hi = lo;
    float size = 0.0f;
    for (const Particle& p : _particles)
    {
        const Vector3 w(m * Vector4(p.position, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        size = std::max(size, p.size);
    }
    // Adding the largest size once to the full extent pads each side by half a quad. Particles at
    // x = 0 and x = 4 with size 1 give a box from -0.5 to 4.5.
    return Bounds((lo + hi) * 0.5f, hi - lo + Vector3(size));
}

void ParticleSystem::Collect(render_detail::FrameBuilder& aFrame, const Camera& /*aCamera*/)
{
    if (_particles.empty())
    {
        return;
    }
    const Matrix4x4 m = main.worldSpace ? Matrix4x4(1.0f) : transform().localToWorldMatrix();
    const Texture2D* texture = sharedMaterial()->HasTexture() ? sharedMaterial()->Texture().get() : DotTexture().get();
    const Color tint = FinalColor();
    // The vertex count asked for here must match the loop below, which writes exactly six per
    // particle through the returned pointer.
    render_detail::DynVertex* v = aFrame.AddTriangles(texture, static_cast<std::uint32_t>(_particles.size() * 6),
                                                      sortingOrder, bounds().center);
    const Vector3 right = aFrame.cameraRight();
    const Vector3 up = aFrame.cameraUp();
    for (const Particle& p : _particles)
    {
        const Vector3 c(m * Vector4(p.position, 1.0f));
        // Alpha falls linearly over the life: at age 1 of 4 the particle keeps 0.75 of it.
        const float fade = 1.0f - p.age / p.lifetime;
        Color col = p.color * tint;
        col.a *= fade;
        const Color32 c32 = render_detail::ToColor32(col);
        const Vector3 r = right * (p.size * 0.5f);
        const Vector3 u = up * (p.size * 0.5f);
        // Two triangles share the diagonal from v[0] to v[2]. The corners are offset along the
        // camera's right and up, so the quad faces the camera however the object is turned.
        v[0] = {c - r - u, {0, 0}, c32};
        v[1] = {c + r - u, {1, 0}, c32};
        v[2] = {c + r + u, {1, 1}, c32};
        v[3] = v[0];
        v[4] = v[2];
        v[5] = {c - r + u, {0, 1}, c32};
        v += 6;
    }
}

void ParticleSystem::Start()
{
    if (main.playOnAwake && !_started)
    {
        PlaySelf();
    }
    _started = true;
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    // Particle systems sit in a list of their own besides the general renderer list; OnDisable has
    // to leave both, as the lists are given a raw pointer.
    render_detail::RenderWorld::Get().particleSystems.Add(this);
}

void ParticleSystem::OnDisable()
{
    Renderer::OnDisable();
    render_detail::RenderWorld::Get().particleSystems.Remove(this);
}

void ParticleSystem::VisitFields(FieldVisitor& aVisitor)
{
    Renderer::VisitFields(aVisitor);
    aVisitor.Field("duration", main.duration);
    aVisitor.Field("loop", main.loop);
    aVisitor.Field("startLifetime", main.startLifetime);
    aVisitor.Field("startSpeed", main.startSpeed);
    aVisitor.Field("startSize", main.startSize);
    aVisitor.Field("startColor", main.startColor);
    aVisitor.Field("gravityModifier", main.gravityModifier);
    aVisitor.Field("maxParticles", main.maxParticles);
    aVisitor.Field("playOnAwake", main.playOnAwake);
    aVisitor.Field("useUnscaledTime", main.useUnscaledTime);
    aVisitor.Field("worldSpace", main.worldSpace);
    aVisitor.Field("emissionEnabled", emission.enabled);
    aVisitor.Field("rateOverTime", emission.rateOverTime);
    aVisitor.Field("burstCount", emission.burstCount);
    aVisitor.Field("burstTime", emission.burstTime);
    aVisitor.Field("shapeRadius", shapeRadius);
    aVisitor.Field("randomSeed", randomSeed);
}

} // namespace platform
