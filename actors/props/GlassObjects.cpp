/*
 * Turns hard contacts into one delayed shatter and prepares the resulting pieces. Contact reports
 * pass the _allowCollision gate, then the age and threshold tests, and start a timer; when it
 * fires, the gate closes and the struck collider's object gets the "Shatter" message. The
 * "PostSplit" reply frees each piece, gives it a hull mesh and sets its LockSound, which keeps it
 * from sounding, shattering or pushing others. The gate is closed by default, so no contact counts
 * until the field or SetAllowCollision opens it.
 */
#include "actors/props/GlassObjects.h"

#include "actors/base/ActorServices.h"
#include "actors/base/DynamicObjectController.h"
#include "actors/base/IPropTargets.h"
#include "shell/registry/ManagerControllers.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Log.h>
#include <platform/core/Time.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Collider.h>
#include <platform/physics/Collision.h>
#include <platform/physics/Physics.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/Mesh.h>
#include <platform/render/MeshRenderer.h>
#include <platform/sdk/ConvexSplit.h>
#include <platform/sdk/MeshSplitter.h>

#include <cmath>
#include <memory>
#include <string>

using namespace platform;

namespace
{

std::string Text(const GameObject* aObject)
{
    return aObject ? aObject->name() : std::string("null");
}

std::string Number(float aValue)
{
    // %g keeps the log short: 0.5 prints as 0.5, where std::to_string gives 0.500000.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(aValue));
    return text;
}

// A fragment is drawn as its collider's hull, flat-shaded. The splitter hands over the piece's faces; only
// a piece without them has its hull built from the collider's points.
void ShowHull(GameObject& aPiece)
{
    auto* renderer = aPiece.GetComponent<MeshRenderer>();
    auto* hull = aPiece.GetComponent<MeshCollider>();
    if (!renderer || !hull || !hull->convex)
    {
        return;
    }
    const auto* splitter = aPiece.GetComponent<MeshSplitter>();
    const ConvexSolid solid = splitter && !splitter->PieceSolid().empty()
                                  ? splitter->PieceSolid().AsHullOf(hull->vertices)
                                  : ConvexSolid::Hull(hull->vertices);
    if (solid.empty())
    {
        return;
    }
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;
    for (const auto& face : solid.faces)
    {
        // Each face gets its own copies of its corners, so normals are not averaged across edges
        // and the facets look flat; first is the index where this face's corners begin.
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), face.begin(), face.end());
        // A face becomes a fan around its first corner: four corners starting at index 4 give 4,
        // 5, 6 and 4, 6, 7. Testing i + 1 avoids the unsigned wrap that size() - 1 would have on
        // an empty face.
        for (std::uint32_t i = 1; i + 1 < face.size(); ++i)
        {
            triangles.insert(triangles.end(), {first, first + i, first + i + 1});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = aPiece.name();
    // The UVs are sized from vertices, so this must come before the move below empties it.
    mesh->SetUv(std::vector<Vector2>(vertices.size(), Vector2(0.0f)));
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    renderer->SetMesh(std::move(mesh));
}

} // namespace

void GlassImpulsException::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("AddImpulsFoeff", AddImpulsFoeff);
    aVisitor.Field("AddVelocityFoeff", AddVelocityFoeff);
}

void GlassObjects::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("breakImpuls", breakImpuls);
    aVisitor.Field("breakVelocity", breakVelocity);
    aVisitor.Field("cooldownTime", cooldownTime);
    aVisitor.Field("IsDebug", IsDebug);
    aVisitor.Field("LockSound", LockSound);
    aVisitor.Field("BreakDelay", BreakDelay);
    aVisitor.Field("PowerFragments", PowerFragments);
    aVisitor.Mask("FragmentImpulsMask", FragmentImpulsMask);
    aVisitor.Field("_allowCollision", _allowCollision);
}

void GlassObjects::Awake()
{
    RegisterMessage("PostSplit",
                    [this](const MessageArg& aArg)
                    {
                        if (const auto* pieces = std::get_if<std::vector<Ref<GameObject>>>(&aArg))
                        {
                            PostSplit(*pieces);
                        }
                    });
}

void GlassObjects::Update()
{
    _timeSinceInstantiated += Time::deltaTime();
}

void GlassObjects::OnCollisionEnter(const Collision& aCollision)
{
    OnContact(aCollision);
}

// A body already resting on the pane when the cooldown ends or the gate opens sends no new enter
// report, so stays are tested as well.
void GlassObjects::OnCollisionStay(const Collision& aCollision)
{
    OnContact(aCollision);
}

void GlassObjects::OnContact(const Collision& aCollision)
{
    if (IsDebug)
    {
        A::Log("GlassObjects _allowCollision=" + std::string(_allowCollision ? "True" : "False") +
               "   gameObject=" + Text(&gameObject()) + " collision=" + Text(aCollision.gameObject));
    }
    if (_allowCollision)
    {
        CreateShatter(aCollision);
    }
}

void GlassObjects::CreateShatter(const Collision& aCollision)
{
    float impulseFactor = 1.0f;
    float velocityFactor = 1.0f;
    if (aCollision.gameObject)
    {
        if (const auto* exception = aCollision.gameObject->GetComponent<GlassImpulsException>())
        {
            impulseFactor = exception->AddImpulsFoeff;
            velocityFactor = exception->AddVelocityFoeff;
        }
    }
    // Contacts in the first cooldownTime seconds are ignored; the time is summed in Update, so it
    // grows only while this component is updated.
    if (_timeSinceInstantiated < cooldownTime)
    {
        return;
    }
    // The other body's factors scale the measured values, not the thresholds: an impulse of 0.03
    // with a factor of 0.25 counts as 0.0075 and stays below the default 0.01.
    const float impulse = glm::length(aCollision.impulse) * impulseFactor;
    const float velocity = glm::length(aCollision.relativeVelocity) * velocityFactor;
    const bool criticImpuls = impulse > breakImpuls;
    const bool criticVelocity = velocity > breakVelocity;
    if (IsDebug)
    {
        A::Log("GlassObjects impulse=" + Number(impulse) + "   velocity=" + Number(velocity) +
               "  criticImpuls=" + (criticImpuls ? "True" : "False") + "   criticVelocity=" +
               (criticVelocity ? "True" : "False") + "    " + Text(aCollision.gameObject));
    }
    // Either value is enough, but it must exceed its threshold; one exactly equal does not break
    // the glass.
    if (!criticImpuls && !criticVelocity)
    {
        return;
    }
    for (const ContactPoint& contact : aCollision.contacts)
    {
        // The first contact point that belongs to the reported collider decides where the glass
        // breaks; later ones are not looked at.
        if (contact.otherCollider != aCollision.collider)
        {
            continue;
        }
        if (!contact.thisCollider)
        {
            return;
        }
        const Vector3 point = contact.point;
        Ref<GameObject> colliderObject(&contact.thisCollider->gameObject());
        // The point is copied and the object held by Ref because the timer can fire after this
        // report is over, when the object may be gone.
        ActorServices::DelaySeconds(*this, BreakDelay, [this, point, colliderObject] { Break(point, colliderObject); });
        return;
    }
}

void GlassObjects::Break(const Vector3& aPoint, Ref<GameObject> aColliderObject)
{
    // Every critical contact started a timer; the first one to fire breaks the pane, the rest are late.
    if (!_allowCollision)
    {
        return;
    }
    // The gate closes before the LockSound test, so a fragment that gets here is also shut off,
    // without sound or message.
    _allowCollision = false;
    if (LockSound)
    {
        return;
    }
    if (auto* controller = ManagerControllers::GetController<DynamicObjectController>())
    {
        controller->GlassBreaked();
    }
    else
    {
        Log(LogLevel::Warning, Path(), "no DynamicObjectController in the level: the glass breaks silently");
    }
    if (GameObject* target = aColliderObject.Get())
    {
        target->SendMessage("Shatter", aPoint);
    }
}

void GlassObjects::PostSplit(const std::vector<Ref<GameObject>>& aPieces)
{
    for (const Ref<GameObject>& ref : aPieces)
    {
        GameObject* piece = ref.Get();
        if (!piece)
        {
            continue;
        }
        auto* glass = piece->GetComponent<GlassObjects>();
        if (!glass)
        {
            continue;
        }
        glass->LockSound = true;
        if (auto* body = piece->GetComponent<platform::Rigidbody>())
        {
            // Constraints or a kinematic state that held the pane in place would leave a fragment
            // hanging.
            body->SetConstraints(RigidbodyConstraints::None);
            body->SetIsKinematic(false);
        }
        if (auto* target = piece->GetComponent<ITargetMarker>())
        {
            Object::Destroy(dynamic_cast<Component*>(target));
        }
        piece->SetLayer(kFragmentLayer);
        ShowHull(*piece);
    }
    if (LockSound)
    {
        return;
    }
    const Vector3 centre = transform().position();
    // The reach comes from the x scale alone, made positive for a mirrored pane: a scale of -2
    // gives a radius of 2.
    const float radius = std::abs(transform().localScale().x);
    std::vector<Collider*> near;
    Physics::OverlapSphere(centre, radius, near, FragmentImpulsMask);
    std::vector<Ref<Collider>> hits(near.begin(), near.end());
    for (const Ref<Collider>& ref : hits)
    {
        Collider* collider = ref.Get();
        if (!collider)
        {
            continue;
        }
        if (IsDebug)
        {
            A::Log("GlassObjects col=" + Text(&collider->gameObject()));
        }
        if (auto* body = collider->gameObject().GetComponent<platform::Rigidbody>())
        {
            // Scaling by mass gives light and heavy bodies the same change of speed at the same
            // distance: with power 10, masses 0.2 and 3 get 2 and 30, which is 10 per unit of mass
            // for both.
            body->AddExplosionForce(PowerFragments * body->mass(), centre, 5.0f, 3.0f);
        }
    }
}
