/*
 * Paints a tube's meshes by whether golden keys are still to be taken. Start calls Initialize,
 * which counts the keys it finds and subscribes to them; each key's event then runs OnKey, which
 * lowers the count and opens the tube at zero.
 */
#include "actors/targets/TubeRagdoll.h"

#include "actors/targets/Targets.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/render/MeshRenderer.h>

using namespace platform;

void TubeRagdoll::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("ListMeshes", ListMeshes);
    aVisitor.Field("MatOpen", MatOpen);
    aVisitor.Field("MatClose", MatClose);
}

void TubeRagdoll::Start()
{
    Initialize();
}

void TubeRagdoll::Initialize()
{
    // Without this, a second call would count and subscribe to the same keys again.
    if (IsInitialized())
        return;
    ActiveObject::Initialize();
    Transform* parent = transform().parent();
    std::vector<GoldKey*> keys =
        parent ? parent->gameObject().GetComponentsInChildren<GoldKey>() : gameObject().GetComponentsInChildren<GoldKey>();
    for (GoldKey* key : keys)
    {
        ++_keysCount;
        key->EventGetKey.Subscribe(this, [this](GoldKey* aKey) { OnKey(aKey); });
        key->Activate();
    }
    if (_keysCount > 0)
        SetClose();
    else
        SetOpen();
}

void TubeRagdoll::OnKey(GoldKey* /*aKey*/)
{
    // With two keys the count goes 2, 1, 0, so the second call opens the tube.
    if (--_keysCount <= 0)
        SetOpen();
}

void TubeRagdoll::SetOpen()
{
    _open = true;
    Paint(MatOpen);
}

void TubeRagdoll::SetClose()
{
    _open = false;
    Paint(MatClose);
}

void TubeRagdoll::Paint(const Color& aColor)
{
    for (const Ref<MeshRenderer>& mesh : ListMeshes)
        if (MeshRenderer* renderer = mesh.Get())
            renderer->color = aColor;
}
