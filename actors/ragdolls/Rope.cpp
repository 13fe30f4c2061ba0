/*
 * Builds a rope as a chain of hinged segments, draws it as one line and removes the picture rope.
 * Initialize hangs each segment from the tail of the one before and leaves them all kinematic; the
 * owner then sets masses, connects the ends and calls SetDynamic. From then on LateUpdate follows
 * the segments each frame and shortens the line where the chain has parted or segments are hidden.
 */
#include "actors/ragdolls/Rope.h"

#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/physics/Joint.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/LineRenderer.h>
#include <platform/render/ParticleSystem.h>

using namespace platform;

// ---------------------------------------------------------------- Segment

void Segment::Initialize()
{
    ActiveObject::Initialize();
    _hingeJoint.Reset(GetComponent<HingeJoint>());
    // The type is qualified because Segment has a method called Rigidbody, which hides it inside
    // the class.
    _rigidbody.Reset(GetComponent<platform::Rigidbody>());
}

void Segment::SetJointWith(platform::Rigidbody* aRigidbody)
{
    if (HingeJoint* hinge = _hingeJoint.Get())
        hinge->SetConnectedBody(aRigidbody);
}

void Segment::UseJointLimit(bool aUse)
{
    if (HingeJoint* hinge = _hingeJoint.Get())
        hinge->SetUseLimits(aUse);
}

void Segment::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Face", Face);
    aVisitor.Field("Ass", Ass);
    aVisitor.Field("PreAss", PreAss);
    aVisitor.Field("Body", Body);
}

// ---------------------------------------------------------------- Rope

void Rope::Initialize()
{
    _posSegment = transform().position();
    if (Lenght > 0 && !PrefabSegment)
    {
        LogError(Path(), "Rope: no PrefabSegment; the rope stays empty");
        return;
    }
    // Each turn starts where the last segment's Ass lies: with segments one unit long hanging down
    // from y = 0, three of them start at 0, -1 and -2, and the rope ends at -3. A segment without
    // Ass does not advance the position, so the next one lands on the same spot.
    for (int i = 0; i < Lenght; ++i)
    {
        GameObject* copy = Instantiate(PrefabSegment, &transform());
        Segment* segment = copy ? copy->GetComponent<Segment>() : nullptr;
        if (!segment)
        {
            LogError(Path(), "Rope: PrefabSegment carries no Segment; the rope ends here");
            if (copy)
                Object::Destroy(copy);
            return;
        }
        // Placed before it is hinged, so that the joint is connected with both bodies where they
        // belong.
        copy->transform().SetPosition(_posSegment);
        segment->Initialize();
        _listSegments.emplace_back(segment);
        if (Segment* last = _lastSegment.Get())
            segment->SetJointWith(last->Rigidbody());
        else
        {
            // The first segment has no neighbour above and waits for JointWithStartBody. Its
            // limits are off so that the whole rope can swing freely around its support.
            _firstSegment.Reset(segment);
            segment->UseJointLimit(false);
        }
        // Held still until SetDynamic; otherwise the segments could fall before the ends are
        // connected.
        if (platform::Rigidbody* body = segment->Rigidbody())
            body->SetIsKinematic(true);
        if (Transform* ass = segment->Ass.Get())
            _posSegment = ass->position();
        _lastSegment.Reset(segment);
    }
}

// With a start of 1, a step of 0.5 and four segments, the masses from the bottom up are 1, 1.5, 2
// and 2.5. The step is counted for a lost segment too, so the others keep the mass of their place.
void Rope::BalansMass(float aStartMass, float aAddMass)
{
    // The last segment carries the least; each one above carries the one below it too.
    float mass = aStartMass;
    for (auto it = _listSegments.rbegin(); it != _listSegments.rend(); ++it)
    {
        if (Segment* segment = it->Get())
            if (platform::Rigidbody* body = segment->Rigidbody())
                body->SetMass(mass);
        mass += aAddMass;
    }
}

void Rope::SetDynamic()
{
    for (const Ref<Segment>& ref : _listSegments)
        if (Segment* segment = ref.Get())
            if (platform::Rigidbody* body = segment->Rigidbody())
                body->SetIsKinematic(false);
}

void Rope::JointWithStartBody(platform::Rigidbody* aBody)
{
    if (Segment* first = _firstSegment.Get())
        first->SetJointWith(aBody);
}

void Rope::JointWithEndBody(platform::Rigidbody* aBody)
{
    if (Segment* last = _lastSegment.Get())
        last->SetJointWith(aBody);
}

// For an empty rope, or a last segment without Ass, this falls back to the rope's own position, so
// callers always get a usable point.
Vector3 Rope::GetEndPoint() const
{
    if (Segment* last = _lastSegment.Get())
        if (Transform* ass = last->Ass.Get())
            return ass->position();
    return transform().position();
}

GameObject* Rope::GetEndSegment() const
{
    Segment* last = _lastSegment.Get();
    return last ? &last->gameObject() : nullptr;
}

platform::Rigidbody* Rope::GetEndBody() const
{
    Segment* last = _lastSegment.Get();
    return last ? last->Rigidbody() : nullptr;
}

// Only the parts are switched off. The segment's own object is spared even if a part refers to it,
// because its body still carries whatever hangs on the rope's end.
void Rope::HideLastSegment()
{
    Segment* last = _lastSegment.Get();
    if (!last)
        return;
    for (Transform* part : {last->Body.Get(), last->Ass.Get(), last->Face.Get(), last->PreAss.Get()})
        if (part && part != &last->transform())
            part->gameObject().SetActive(false);
}

void Rope::LateUpdate()
{
    LineRenderer* line = GetComponent<LineRenderer>();
    if (!line)
        return;
    // Through the head of every segment still shown and on to the tail of the last one shown, as far as
    // the chain holds together from the top.
    _linePoints.clear();
    Vector3 tail{0.0f};
    bool any = false;
    // The first segment is exempt from the hinge test: its hinge leads to the support, so a rope
    // torn off there is still drawn whole. A hidden segment is skipped without ending the line.
    for (std::size_t i = 0; i < _listSegments.size(); ++i)
    {
        Segment* segment = _listSegments[i].Get();
        // The line ends where the chain has parted; the pieces below show by their own bodies.
        if (!segment || (i > 0 && !segment->Hinge()))
            break;
        if (!segment->gameObject().activeInHierarchy())
            continue;
        Transform* body = segment->Body.Get();
        if (body && !body->gameObject().activeInHierarchy())
            continue;
        _linePoints.push_back(segment->Face.Get() ? segment->Face.Get()->position() : segment->transform().position());
        tail = segment->Ass.Get() ? segment->Ass.Get()->position() : segment->transform().position();
        any = true;
    }
    // Three segments give four points: three heads and the last tail. After HideLastSegment, if
    // the last Body is a separate part, there are three, ending at the second segment's tail. With
    // nothing shown the list stays empty, which clears the line.
    if (any)
        _linePoints.push_back(tail);
    line->SetPositions(_linePoints);
}

// These names are the keys of the level data, so "Lenght" has to keep its spelling for stored
// ropes to load.
void Rope::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("PrefabSegment", PrefabSegment);
    aVisitor.Field("Lenght", Lenght);
}

// ---------------------------------------------------------------- PicRope

void PicRope::BreakRope()
{
    // Only plays the effect; the objects stay until Remove is called.
    if (ParticleSystem* effect = EffectBreak.Get())
        effect->Play();
}

// The two rope ends are separate references and may already be gone, so each is tested before its
// object is destroyed along with this one.
void PicRope::Remove()
{
    if (Transform* core = CoreRope.Get())
        Object::Destroy(&core->gameObject());
    if (Transform* catapult = CatapultRope.Get())
        Object::Destroy(&catapult->gameObject());
    Object::Destroy(&gameObject());
}

void PicRope::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("CoreRope", CoreRope);
    aVisitor.Field("CatapultRope", CatapultRope);
    aVisitor.Field("EffectBreak", EffectBreak);
}
