// SoundSet and EffectSet: scene tables from an identifier to the template of a pooled one-shot sound or
// effect. Play takes an instance from the pool named after that template's root object (the pools come
// from pool presets) and plays it at a position (the set's own by default).
//
//     if (InstantSound* s = soundSet->Play(SoundId::Pickup, coin.position())) ...
//
// The first entry with the identifier is used. No entry, no pool, or a pool that may not grow: nothing
// plays (SoundSet gives null, EffectSet false). Main thread only.
#pragma once

#include "shell/effects/EffectIds.h"
#include "shell/effects/InstantEffect.h"
#include "shell/effects/InstantSound.h"

#include <platform/core/Behaviour.h>
#include <platform/data/TemplateRef.h>

#include <string>
#include <vector>

struct SoundItem
{
    platform::TemplateRef sound;
    SoundId kind = SoundId::None;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

struct EffectItem
{
    platform::TemplateRef effect;
    EffectId effectId = EffectId::None;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class SoundSet : public platform::Behaviour
{
public:
    std::vector<SoundItem> sounds;

    void Play(SoundId aSoundId);
    InstantSound* Play(SoundId aSoundId, const platform::Vector3& aPosition);

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class EffectSet : public platform::Behaviour
{
public:
    std::vector<EffectItem> effects;

    void Play(EffectId aEffectId);
    bool Play(EffectId aEffectId, const platform::Vector3& aPosition);

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Transform* _t = nullptr;
};

// The pool name of a template: its root object's name ("" without a template).
std::string OneShotPoolName(const platform::TemplateRef& aTemplate);
