// The demo scene's triggers and props, driving the template screens from the player's walk:
// - GameOverTrigger: a hazard; each contact of the demo player costs 25 health, plays HitA and shakes the
//   camera ("spike_hit"); at 0 the stick, the HUD's Restart and the health bars go, the toast says
//   "Oops!", and 1.25 s later the leaderboard drops 3..10 places and its Next opens the game-over popup.
// - LevelCompleteTrigger: the finish; any contact plays ActionA, puts the stick, Restart and the health
//   bars away, and 0.25 s later the leaderboard climbs 3..10 places and its Next opens the debriefing.
// - GemTrigger: a pickup; any contact shows a "+1" coin label, plays Pickup (sound and effect, from their
//   pools) and hides the gem.
// - GemRotator: sways about y and bobs.
// A screen that is missing from the Menu scenario is one warning and is skipped. Main thread only.
#pragma once

#include <framework/ZilInject.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

class EffectSet;
class SoundSet;
class ZilCameraShake;

class GameOverTrigger : public platform::Behaviour
{
public:
    static constexpr float kDamage = 25.0f;
    static constexpr const char* kShakePreset = "spike_hit";

    ZilCameraShake* Shaker = nullptr;
    static void InjectMembers(ZilInjectMembers<GameOverTrigger>& aMembers);

    void Awake() override;
    void OnTriggerEnter(platform::Collider& aOther) override;

private:
    platform::Ref<SoundSet> _soundSet;
};

class LevelCompleteTrigger : public platform::Behaviour
{
public:
    void Awake() override;
    void OnTriggerEnter(platform::Collider& aOther) override;

private:
    platform::Ref<SoundSet> _soundSet;
};

class GemTrigger : public platform::Behaviour
{
public:
    void Awake() override;
    void OnTriggerEnter(platform::Collider& aOther) override;

private:
    platform::Ref<SoundSet> _soundSet;
    platform::Ref<EffectSet> _effectSet;
};

class GemRotator : public platform::Behaviour
{
public:
    struct AnimItem
    {
        float speed = 0.0f;
        float amplitude = 0.0f;
        float offset = 1.0f;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    // ---- editor fields ----
    AnimItem levitation;
    AnimItem rotation;

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    float Time() const { return _time; }

private:
    float _time = 0.0f;
};

// The demo's death and finish share this: the stick stops and hides, the HUD's Restart and the health
// bars go away.
void PutDemoControlsAway();
