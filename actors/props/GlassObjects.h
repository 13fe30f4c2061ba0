// GlassObjects: breakable glass. A hard enough contact (impulse or relative speed above the thresholds,
// scaled by the other body's GlassImpulsException) breaks it, after BreakDelay: one glass sound through
// the DynamicObjectController, then "Shatter" at the contact point to the mesh splitter on the same
// object. The splitter answers "PostSplit" with the pieces: each becomes a fragment (free, dynamic, on
// the taken layer, no longer a target, never breaking or sounding again) shown with its own convex mesh,
// and the bodies near the pane on FragmentImpulsMask are pushed away.
//
// A pane shatters once: every critical contact starts a timer, and only the first to fire breaks it.
#pragma once

#include "actors/base/DynamicObject.h"

#include <platform/core/Ref.h>

#include <cstdint>
#include <vector>

namespace platform
{
class Collision;
class GameObject;
} // namespace platform

// On a body that hits glass: scales its impulse and relative speed in the break test (0 and 0: it never
// breaks glass).
class GlassImpulsException : public platform::Behaviour
{
public:
    float AddImpulsFoeff = 1.0f;
    float AddVelocityFoeff = 1.0f;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class GlassObjects : public DynamicObject
{
public:
    static constexpr int kFragmentLayer = 13;

    // ---- editor fields ----
    float breakImpuls = 0.01f;
    float breakVelocity = 0.01f;
    float cooldownTime = 0.5f;
    bool IsDebug = false;
    bool LockSound = false; // a fragment
    float BreakDelay = 0.0f;
    float PowerFragments = 10.0f;
    std::uint32_t FragmentImpulsMask = 0;

    bool AllowCollision() const { return _allowCollision; }
    void SetAllowCollision(bool aAllow) { _allowCollision = aAllow; }
    float TimeSinceInstantiated() const { return _timeSinceInstantiated; }

    // The break test for one contact report.
    void CreateShatter(const platform::Collision& aCollision);
    // The splitter's answer.
    void PostSplit(const std::vector<platform::Ref<platform::GameObject>>& aPieces);

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void OnCollisionStay(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void Break(const platform::Vector3& aPoint, platform::Ref<platform::GameObject> aColliderObject);
    void OnContact(const platform::Collision& aCollision);

    float _timeSinceInstantiated = 0.0f;
    bool _allowCollision = false;
};
