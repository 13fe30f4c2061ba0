/*
 * Keeps each object's place in the hierarchy and converts between local and world space. Local
 * position, rotation and scale are the stored truth; the world matrix, its inverse and the world
 * rotation are caches rebuilt on demand. Setters change local values, after converting world input
 * through the parent, and then mark the whole subtree dirty. Getters refresh the caches from the
 * topmost dirty ancestor down. Changing the parent also moves the object between child lists, root
 * lists and scenes, and can notify the objects involved.
 */
#include "EngineInternal.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace platform
{

Transform::Transform() = default;
Transform::~Transform() = default;

void Transform::MarkDirty()
{
    // Always walk the subtree, even when this node is already dirty: the descendants' change flag and
    // pose version must move with every change (the game may have cleared the flag since the last one).
    hasChanged = true;
    _worldDirty = true;
    ++_poseVersion;
    for (Transform* c : _children)
        c->MarkDirty();
}

// Refreshes the parent first, then builds this node from it. Returning early on a clean node is
// correct only because MarkDirty reaches all descendants of a changed node.
void Transform::UpdateWorld() const
{
    if (!_worldDirty)
        return;
    const Matrix4x4 local = TRS(_localPosition, _localRotation, _localScale);
    if (_parent)
    {
        _parent->UpdateWorld();
        _world = _parent->_world * local;
        // Rotation is combined separately because it cannot be read straight from a matrix that
        // also holds scale. Normalizing stops rounding error from growing with depth.
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    }
    else
    {
        _world = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
    // The inverse is only flagged here, so nodes that are never asked for it do not pay for it.
    _inverseDirty = true;
}

const Matrix4x4& Transform::WorldInverse() const
{
    UpdateWorld();
    if (_inverseDirty)
    {
        _worldInverse = glm::inverse(_world);
        _inverseDirty = false;
    }
    return _worldInverse;
}

uint64_t Transform::poseVersion() const
{
    return _poseVersion;
}

// ---- local ----

void Transform::SetLocalPosition(const Vector3& aPosition)
{
    _localPosition = aPosition;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& aRotation)
{
    // Stored rotations are kept at unit length so that repeated products do not drift.
    _localRotation = Normalize(aRotation);
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const
{
    return EulerAngles(_localRotation);
}

void Transform::SetLocalEulerAngles(const Vector3& aDegrees)
{
    SetLocalRotation(Euler(aDegrees));
}

void Transform::SetLocalScale(const Vector3& aScale)
{
    _localScale = aScale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& aPosition, const Quaternion& aRotation)
{
    _localPosition = aPosition;
    _localRotation = Normalize(aRotation);
    MarkDirty();
}

// ---- world ----

Vector3 Transform::position() const
{
    UpdateWorld();
    // The fourth column of the matrix holds the translation.
    return Vector3(_world[3]);
}

void Transform::SetPosition(const Vector3& aPosition)
{
    // The stored position is relative to the parent. Under an unrotated, unscaled parent at (10,
    // 0, 0), the world point (12, 0, 0) is stored as (2, 0, 0).
    _localPosition = _parent ? _parent->InverseTransformPoint(aPosition) : aPosition;
    MarkDirty();
}

Quaternion Transform::rotation() const
{
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& aRotation)
{
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one.
    _localRotation = _parent ? Normalize(Inverse(_parent->rotation()) * aRotation) : Normalize(aRotation);
    MarkDirty();
}

Vector3 Transform::eulerAngles() const
{
    return EulerAngles(rotation());
}

void Transform::SetEulerAngles(const Vector3& aDegrees)
{
    SetRotation(Euler(aDegrees));
}

void Transform::SetPositionAndRotation(const Vector3& aPosition, const Quaternion& aRotation)
{
    // One walk down the subtree for both (physics writes every body this way each step).
    _localPosition = _parent ? _parent->InverseTransformPoint(aPosition) : aPosition;
    _localRotation = _parent ? Normalize(Inverse(_parent->rotation()) * aRotation) : Normalize(aRotation);
    MarkDirty();
}

Vector3 Transform::lossyScale() const
{
    // Multiplies the scales axis by axis up the chain and ignores rotations, so it is only
    // approximate when a rotated node sits under an unevenly scaled one.
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

Vector3 Transform::right() const
{
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const
{
    return rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::forward() const
{
    return rotation() * Vector3(0, 0, 1);
}

void Transform::SetForward(const Vector3& aDirection)
{
    SetRotation(LookRotation(aDirection, Vector3(0, 1, 0)));
}

void Transform::SetUp(const Vector3& aDirection)
{
    // Built from the world axis alone, so the previous heading is not kept.
    SetRotation(FromToRotation(Vector3(0, 1, 0), aDirection));
}

void Transform::SetRight(const Vector3& aDirection)
{
    SetRotation(FromToRotation(Vector3(1, 0, 0), aDirection));
}

Matrix4x4 Transform::localToWorldMatrix() const
{
    UpdateWorld();
    return _world;
}

Matrix4x4 Transform::worldToLocalMatrix() const
{
    return WorldInverse();
}

Vector3 Transform::TransformPoint(const Vector3& aPoint) const
{
    UpdateWorld();
    // A fourth component of 1 makes the translation count; the vector versions below pass 0 to
    // leave it out while keeping rotation and scale.
    return Vector3(_world * Vector4(aPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& aPoint) const
{
    return Vector3(WorldInverse() * Vector4(aPoint, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& aDirection) const
{
    // Only the rotation is applied, so the length is unchanged whatever the scale.
    return rotation() * aDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& aDirection) const
{
    return Inverse(rotation()) * aDirection;
}

Vector3 Transform::TransformVector(const Vector3& aVector) const
{
    UpdateWorld();
    return Vector3(_world * Vector4(aVector, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& aVector) const
{
    return Vector3(WorldInverse() * Vector4(aVector, 0.0f));
}

void Transform::Translate(const Vector3& aDelta, Space aSpace)
{
    // In self space the delta is turned by the rotation but not scaled, so distances are in world
    // units in both cases.
    if (aSpace == Space::World)
        SetPosition(position() + aDelta);
    else
        SetPosition(position() + TransformDirection(aDelta));
}

void Transform::Rotate(const Vector3& aEulerDegrees, Space aSpace)
{
    const Quaternion q = Euler(aEulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (aSpace == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& aAxis, float aDegrees, Space aSpace)
{
    const Quaternion q = AngleAxis(aDegrees, aAxis);
    if (aSpace == Space::Self)
        SetLocalRotation(_localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& aPoint, const Vector3& aAxis, float aDegrees)
{
    const Quaternion q = AngleAxis(aDegrees, aAxis);
    // The offset from the point is turned, then the object by the same rotation, so it keeps the
    // same side towards the point. Half a turn about Y around the origin takes (1, 0, 0) to (-1,
    // 0, 0).
    SetPosition(aPoint + q * (position() - aPoint));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& aTarget, const Vector3& aWorldUp)
{
    const Vector3 d = aTarget - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation is left
    // alone.
    if (SqrMagnitude(d) < 1e-12f)
        return;
    SetRotation(LookRotation(d, aWorldUp));
}

void Transform::LookAt(const Transform& aTarget, const Vector3& aWorldUp)
{
    LookAt(aTarget.position(), aWorldUp);
}

// ---- hierarchy ----

void Transform::SetParent(Transform* aParent, bool aWorldPositionStays)
{
    SetParentInternal(aParent, aWorldPositionStays, true);
}

void Transform::ReserveChildren(int aCount)
{
    if (aCount > 0)
        _children.reserve(static_cast<std::size_t>(aCount));
}

// Checks the request, relinks the node, restores its world pose if asked and then notifies. The
// checks come before the first change, so a refused call leaves the hierarchy as it was.
void Transform::SetParentInternal(Transform* aParent, bool aWorldPositionStays, bool aNotify)
{
    if (aParent == _parent)
        return;
    GameObject& self = gameObject();
    if (aParent)
    {
        // A cycle would make the walks up the parents, such as root and IsChildOf, run forever.
        if (aParent == this || aParent->IsChildOf(*this))
        {
            LogError(self.Path(), "SetParent: a transform cannot become a child of itself or its descendants");
            return;
        }
        if (&aParent->gameObject().engine() != &self.engine())
        {
            LogError(self.Path(), "SetParent: the parent belongs to another engine");
            return;
        }
        // A node that is itself marked may still be moved under a marked parent.
        if (aParent->gameObject()._marked && !self._marked)
        {
            LogError(self.Path(), "SetParent: the parent is destroyed");
            return;
        }
    }
    // The world pose must be read before relinking, since lossyScale and any stale cache would
    // then use the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Transform* oldParent = _parent;
    if (oldParent)
    {
        // A child appears once. The newest child is the one most often moved on at once (made under a
        // pool's parent, then placed), so the back is looked at first; otherwise the search stops at it.
        auto& siblings = oldParent->_children;
        if (!siblings.empty() && siblings.back() == this)
            siblings.pop_back();
        else if (const auto at = std::find(siblings.begin(), siblings.end(), this); at != siblings.end())
            siblings.erase(at);
    }
    else
        EngineImpl::RemoveRoot(self.scene(), self);

    _parent = aParent;
    if (aParent)
    {
        aParent->_children.push_back(this);
        if (&aParent->gameObject().scene() != &self.scene())
            EngineImpl::SetSceneRecursive(self, aParent->gameObject().scene());
    }
    else
        self.scene()._roots.push_back(&self);

    // Without this the local values stay as they are, and the object jumps to the same offset from
    // its new parent.
    if (aWorldPositionStays)
    {
        _localPosition = aParent ? aParent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = aParent ? Normalize(Inverse(aParent->rotation()) * worldRot) : worldRot;
        if (aParent)
        {
            const Vector3 ps = aParent->lossyScale();
            // A zero parent scale cannot be divided out, so the world value is kept. World scale 6
            // under a parent scale of 2 gives 3.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
            _localScale = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
        }
        else
            _localScale = worldScale;
    }
    // Needed in both cases, because the cached world values were built from the old parent.
    MarkDirty();

    if (!aNotify || self._marked)
        return;
    // The callbacks can run code that destroys these objects, so each is held by reference and
    // looked up again just before use.
    Ref<GameObject> selfRef(&self);
    Ref<GameObject> oldRef(oldParent ? &oldParent->gameObject() : nullptr);
    Ref<GameObject> newRef(aParent ? &aParent->gameObject() : nullptr);
    EngineImpl::NotifyParentChanged(self);
    if (GameObject* o = oldRef.Get())
        EngineImpl::NotifyChildrenChanged(*o);
    if (GameObject* n = newRef.Get())
        EngineImpl::NotifyChildrenChanged(*n);
    if (GameObject* s = selfRef.Get())
        EngineImpl::PropagateActive(*s);
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int aIndex) const
{
    if (aIndex < 0 || aIndex >= static_cast<int>(_children.size()))
        return nullptr;
    return _children[static_cast<size_t>(aIndex)];
}

namespace
{
std::vector<GameObject*>& SiblingRoots(Transform& aTransform)
{
    return const_cast<std::vector<GameObject*>&>(aTransform.gameObject().scene().roots());
}
} // namespace

int Transform::GetSiblingIndex() const
{
    if (_parent)
    {
        // The search succeeds because SetParentInternal keeps _parent and the parent's child list
        // in step.
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    const auto& roots = gameObject().scene().roots();
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int aIndex)
{
    auto move = [&](auto& aList, auto aItem) {
        auto it = std::find(aList.begin(), aList.end(), aItem);
        if (it == aList.end())
            return;
        aList.erase(it);
        // Clamped after the removal, so the index counts positions without the item: moving A to 1
        // in [A, B, C] gives [B, A, C].
        const int clamped = std::clamp(aIndex, 0, static_cast<int>(aList.size()));
        aList.insert(aList.begin() + clamped, aItem);
    };
    // Only a parent is notified; reordering the roots of a scene notifies nobody.
    if (_parent)
    {
        move(_parent->_children, this);
        EngineImpl::NotifyChildrenChanged(_parent->gameObject());
    }
    else
        move(SiblingRoots(*this), &gameObject());
}

void Transform::SetAsFirstSibling()
{
    SetSiblingIndex(0);
}

void Transform::SetAsLastSibling()
{
    // Relies on the clamping in SetSiblingIndex to land at the end.
    SetSiblingIndex(1 << 30);
}

// Follows the path one name per level, taking the first living child that matches, and never goes
// back: if two children are named A and only the second has a B, "A/B" finds nothing. Empty parts
// are skipped, so "A//B" equals "A/B", and a path without any names gives null, not this node.
Transform* Transform::Find(std::string_view aPath) const
{
    const Transform* current = this;
    while (!aPath.empty())
    {
        const size_t slash = aPath.find('/');
        const std::string_view part = aPath.substr(0, slash);
        aPath = slash == std::string_view::npos ? std::string_view{} : aPath.substr(slash + 1);
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->gameObject().IsAlive() && c->gameObject().name() == part)
            {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// The walk starts at this node, so a transform counts as a child of itself; SetParentInternal
// checks that case as well.
bool Transform::IsChildOf(const Transform& aParent) const
{
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &aParent)
            return true;
    return false;
}

void Transform::DetachChildren()
{
    // A copy is walked because each SetParent call removes an entry from _children.
    std::vector<Transform*> children = _children;
    for (Transform* c : children)
        c->SetParent(nullptr, true);
}

} // namespace platform
