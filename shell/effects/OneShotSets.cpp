/*
 * Turns an identifier into a playing pooled instance. A linear search of the set's table finds the
 * entry, the root name of its template names the pool, and the pool supplies the instance. Both
 * sets depend on OneShotPoolName, so a pool must carry exactly the name of its template's root
 * object.
 */
#include "shell/effects/OneShotSets.h"

#include <framework/ZilPool.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

std::string OneShotPoolName(const platform::TemplateRef& aTemplate)
{
    const platform::GameObject* root = aTemplate.Root();
    return root ? root->name() : std::string();
}

void SoundItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("sound", sound);
    aVisitor.Field("kind", kind, OneShotIdNames<SoundId>::Table);
}

void EffectItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("effect", effect);
    aVisitor.Field("effectId", effectId, OneShotIdNames<EffectId>::Table);
}

void SoundSet::Play(SoundId aSoundId)
{
    (void)Play(aSoundId, transform().position());
}

InstantSound* SoundSet::Play(SoundId aSoundId, const platform::Vector3& aPosition)
{
    for (const SoundItem& item : sounds)
    {
        if (item.kind != aSoundId)
            continue;
        const std::string pool = OneShotPoolName(item.sound);
        // Checked before Get so that a missing pool ends quietly here. The search ends too: a
        // later entry with the same identifier is not tried.
        if (pool.empty() || ZilPool::GetContainer(pool) == nullptr)
            return nullptr;
        InstantSound* sound = ZilPool::Get<InstantSound>(pool);
        if (sound != nullptr)
            sound->Play(aPosition);
        // The instance is returned even when its clip was missing and it has already gone back to
        // the pool, so check IsPlaying() before keeping the pointer.
        return sound;
    }
    return nullptr;
}

void SoundSet::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("sounds", sounds);
}

void EffectSet::Awake()
{
    // Only a shortcut: Play uses transform() while this is null, so the set also works before
    // Awake.
    _t = &transform();
}

void EffectSet::Play(EffectId aEffectId)
{
    (void)Play(aEffectId, _t ? _t->position() : transform().position());
}

bool EffectSet::Play(EffectId aEffectId, const platform::Vector3& aPosition)
{
    for (const EffectItem& item : effects)
    {
        if (item.effectId != aEffectId)
            continue;
        const std::string pool = OneShotPoolName(item.effect);
        if (pool.empty() || ZilPool::GetContainer(pool) == nullptr)
            return false;
        InstantEffect* effect = ZilPool::Get<InstantEffect>(pool);
        if (effect == nullptr)
            return false;
        effect->Play(aPosition);
        return true;
    }
    return false;
}

void EffectSet::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("effects", effects);
}
