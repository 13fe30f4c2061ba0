/*
 * Ties a pooled particle effect's engine membership to its pool's events and holds the timer that
 * a per-frame system runs down. Leaving the pool adds the entity, and Play copies the main
 * duration into _duration. Stop clears the timer and raises _isStopped, which InstantEffectSystem
 * answers by returning the instance to the pool.
 */
#include "shell/effects/InstantEffect.h"

#include <framework/ZilEngine.h>
#include <framework/ZilEntity.h>
#include <framework/ZilPool.h>
#include <platform/core/GameObject.h>

void InstantEffect::Awake()
{
    _poolable = gameObject().GetComponent<ZilPoolable>();
    _entity = gameObject().GetComponent<ZilEntity>();
    _particles = gameObject().GetComponent<platform::ParticleSystem>();
    if (ZilPoolable* poolable = _poolable.Get())
    {
        poolable->EventExtractedFromPool.Subscribe(this, [this] { OnExtracted(); });
        poolable->EventPlacedToPool.Subscribe(this, [this] { OnPlaced(); });
    }
}

void InstantEffect::OnDestroy()
{
    // An instance lying in its pool has already left the engine through OnPlaced, hence the check.
    if (ZilEntity* entity = _entity.Get(); entity && ZilEngine::ContainsEntity(entity))
        ZilEngine::RemoveEntity(entity);
}

void InstantEffect::OnExtracted()
{
    if (ZilEntity* entity = _entity.Get())
        ZilEngine::AddEntity(entity);
}

void InstantEffect::OnPlaced()
{
    if (ZilEntity* entity = _entity.Get())
        ZilEngine::RemoveEntity(entity);
}

void InstantEffect::Play(const platform::Vector3& aPosition)
{
    transform().SetPosition(aPosition);
    if (_isPlaying)
        return;
    platform::ParticleSystem* particles = _particles.Get();
    // Without a particle system the duration is 0, so the next system step stops the effect and
    // returns it.
    _duration = particles ? particles->main.duration : 0.0f;
    if (particles)
        particles->Play();
    _isStopped = false;
    _isPlaying = true;
}

void InstantEffect::Stop()
{
    if (!_isPlaying)
        return;
    if (platform::ParticleSystem* particles = _particles.Get())
        particles->Stop();
    _duration = 0.0f;
    _isStopped = true;
    _isPlaying = false;
}
