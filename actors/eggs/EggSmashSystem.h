// EggSmashSystem: the crack and break of one egg.
//
// A contact is examined once AllowSmashDetect is set and the other side carries no MarkerDontSmashEgg.
// The first examined contact cracks the egg (crack image, crack and pain sounds, the face cries). A
// contact breaks it when |impulse / step|^2 >= CriticSmashImpuls (the squared mean contact force over the
// step: 100 is 10 N, 100000 about 316 N) or when the other side carries MarkerNeedSmashEgg.
// Smash (once): blood flows at once; after SmashDelay (or on the next frame when the remote MaxFrailty
// is 1) the body freezes and the effects play; the next physics step throws the fragments from
// ExplosionPos and raises EventFragmentLaunched, on which the egg dies.
#pragma once

#include "actors/eggs/IEggAnimator.h"
#include "actors/eggs/IEggSmashSystem.h"
#include "actors/eggs/IEggRotationControl.h"
#include "actors/eggs/BaseEgg.h"
#include "actors/eggs/MarkerDontSmashEgg.h"
#include "actors/eggs/MarkerNeedSmashEgg.h"
#include "actors/eggs/EggRope.h"




#include <platform/core/Ref.h>

#include <vector>

namespace platform
{
class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace platform

class EggSmashSystem : public platform::Behaviour, public IEggSmashSystem
{
public:
    // ---- editor fields ----
    platform::Ref<platform::Transform> FragmentsContainer;
    platform::Ref<platform::Transform> RootContainer;
    platform::Ref<platform::Transform> ExplosionPos;
    float SmashDelay = 0.1f;
    float SmashImpuls = 100.0f;
    platform::Ref<platform::ParticleSystem> BloodFlowing;
    std::vector<platform::Ref<platform::ParticleSystem>> SmashEffects;
    platform::Ref<platform::GameObject> CrackImage;
    bool KinematicOnSmash = false;
    bool NeedBloodPause = true;
    platform::Ref<platform::Rigidbody> Rigidbody;
    bool PlaySmashSoundBol = true;

    // ---- IEggSmashSystem ----
    platform::Event<>& EventFragmentLaunched() override { return _eventFragmentLaunched; }
    float CriticSmashImpuls() const override { return SmashImpuls; }
    void SetCriticSmashImpuls(float aValue) override { SmashImpuls = aValue; }
    bool AutoSmash() const override { return _needAutoSmash; }
    void SetAutoSmash(bool aValue) override { _needAutoSmash = aValue; }
    bool AllowSmashDetect() const override { return _isAllowDetect; }
    void SetAllowSmashDetect(bool aValue) override { _isAllowDetect = aValue; }
    void SetEggAnimator(IEggAnimator* aAnimator) override { _eggAnimator.Reset(aAnimator); }
    bool HasSmash() const override { return _hasSmash; }
    void SetHasSmash(bool aValue) override { _hasSmash = aValue; }
    void Init() override;
    std::pair<bool, bool> SmashDetect(const platform::Collision& aCollision) override;
    void Smash() override;
    void LaunchFragments(const platform::Vector3& aExplosionPosition) override;

    bool HasCrack() const { return _hasCrack; }
    // Fragments are due for the next physics step.
    bool FragmentsDue() const { return _needFragments; }

    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void AfterSmashPause();

    platform::Event<> _eventFragmentLaunched;
    std::vector<platform::Ref<platform::Rigidbody>> _fragmetsList;
    platform::Ref<IEggAnimator> _eggAnimator;
    platform::Ref<platform::GameObject> _rope;
    platform::Ref<platform::AudioSource> _soundTresk;
    platform::Ref<platform::AudioSource> _soundSliz_2;
    platform::Ref<platform::AudioSource> _soundSliz_3;
    platform::Ref<platform::AudioSource> _soundBol;
    bool _hasCrack = false;
    bool _needFragments = false;
    bool _needAutoSmash = false;
    bool _hasSmash = false;
    bool _isAllowDetect = false;
};
