// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Local values are relative to the parent; world values are computed from the parents (cached, recomputed
// after a change up the chain). Rotations are quaternions; Euler angles are in degrees, applied about z,
// then x, then y, reported in [0, 360). Scale is per axis; with non-uniform scale under rotation the world
// scale (lossyScale) is an approximation, as in any TRS hierarchy.
// Children are ordered (sibling index); the order is the hierarchy order used by queries and hooks.
// Every Transform is the first component of its GameObject and cannot be removed on its own.
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string_view>
#include <vector>

namespace platform
{

class Transform final : public Component
{
public:
    Transform();
    ~Transform() override;

    // ---- local ----
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& aPosition);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& aRotation);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& aDegrees);
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(const Vector3& aScale);
    void SetLocalPositionAndRotation(const Vector3& aPosition, const Quaternion& aRotation);

    // ---- world ----
    Vector3 position() const;
    void SetPosition(const Vector3& aPosition);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& aRotation);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& aDegrees);
    void SetPositionAndRotation(const Vector3& aPosition, const Quaternion& aRotation);
    Vector3 lossyScale() const;

    // Unit axes of the object in world space.
    Vector3 right() const;
    Vector3 up() const;
    Vector3 forward() const;
    // Rotates so that forward points along aDirection (up kept as close to world up as possible).
    void SetForward(const Vector3& aDirection);
    void SetUp(const Vector3& aDirection);
    void SetRight(const Vector3& aDirection);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Points get position, rotation and scale; directions only rotation; vectors rotation and scale.
    Vector3 TransformPoint(const Vector3& aPoint) const;
    Vector3 InverseTransformPoint(const Vector3& aPoint) const;
    Vector3 TransformDirection(const Vector3& aDirection) const;
    Vector3 InverseTransformDirection(const Vector3& aDirection) const;
    Vector3 TransformVector(const Vector3& aVector) const;
    Vector3 InverseTransformVector(const Vector3& aVector) const;

    enum class Space
    {
        Self,
        World,
    };
    void Translate(const Vector3& aDelta, Space aSpace = Space::Self);
    void Rotate(const Vector3& aEulerDegrees, Space aSpace = Space::Self);
    void Rotate(const Vector3& aAxis, float aDegrees, Space aSpace = Space::Self);
    void RotateAround(const Vector3& aPoint, const Vector3& aAxis, float aDegrees);
    // Points forward at aTarget with up towards aWorldUp; nothing happens when the target is at the position.
    void LookAt(const Vector3& aTarget, const Vector3& aWorldUp = Vector3(0, 1, 0));
    void LookAt(const Transform& aTarget, const Vector3& aWorldUp = Vector3(0, 1, 0));

    // ---- hierarchy ----
    Transform* parent() const { return _parent; }
    // Keeps the world pose when aWorldPositionStays (the local values are recomputed), else keeps the local
    // values. A null parent makes the object a root of its scene. Refused (logged) when aParent is this
    // transform or one of its descendants, or lives in another engine. Runs OnTransformParentChanged on the
    // moved object's components and OnTransformChildrenChanged on the old and new parents'. Moving under an
    // inactive parent deactivates the subtree in the hierarchy (OnDisable runs), and the reverse.
    void SetParent(Transform* aParent, bool aWorldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(_children.size()); }
    // Null for an index out of range.
    Transform* GetChild(int aIndex) const;
    const std::vector<Transform*>& children() const { return _children; }
    // Room for aCount children, so objects moved under this one in play (balls caught by a basket) cost no
    // allocation then.
    void ReserveChildren(int aCount);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int aIndex);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // Direct child by name, or a path of names "A/B/C" below this transform; null when absent.
    Transform* Find(std::string_view aPath) const;
    bool IsChildOf(const Transform& aParent) const; // true for itself too
    // Every child becomes a root (keeping world poses).
    void DetachChildren();

    // Set by any change of this transform's local values or of a parent's; the game clears it.
    bool hasChanged = true;
    // Incremented by every change of this transform's world pose (including through a parent);
    // modules compare it to spot moves without a flag the game owns.
    uint64_t poseVersion() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class EngineImpl;

    void MarkDirty();
    void UpdateWorld() const;
    const Matrix4x4& WorldInverse() const;
    void SetParentInternal(Transform* aParent, bool aWorldPositionStays, bool aNotify);

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    mutable Matrix4x4 _world{1.0f};
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Kept beside the world matrix: every body under a holder moves through its holder's inverse each step.
    mutable Matrix4x4 _worldInverse{1.0f};
    mutable bool _worldDirty = true;
    mutable bool _inverseDirty = true;
    mutable uint64_t _poseVersion = 1;
};

} // namespace platform
