// InstantEffect: one pooled one-shot particle effect (on each instance of an effect template, with
// ZilPoolable, ZilEntity and a ParticleSystem). An engine entity while out of its pool; InstantEffectSystem
// counts the particle system's main duration down in game time and hands it back the frame after it ends.
// Playing it again while it plays only moves it; its lifetime runs on. Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/render/ParticleSystem.h>

class ZilEntity;
class ZilPoolable;

class InstantEffect : public platform::Behaviour
{
public:
    bool IsPlaying() const { return _isPlaying; }
    bool IsStopped() const { return _isStopped; }
    void SetStopped(bool aStopped) { _isStopped = aStopped; }
    float Duration() const { return _duration; }
    void SetDuration(float aDuration) { _duration = aDuration; }

    void Play(const platform::Vector3& aPosition);
    void Stop();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnExtracted();
    void OnPlaced();

    platform::Ref<ZilPoolable> _poolable;
    platform::Ref<ZilEntity> _entity;
    platform::Ref<platform::ParticleSystem> _particles;
    bool _isStopped = false;
    bool _isPlaying = false;
    float _duration = 0.0f;
};
