/*
 * Four independent behaviours that do their work once, in Start, by looking up a component on
 * their own object. A lookup that finds nothing is passed over silently. No state is shared and
 * nothing is repeated later, so whatever other code sets afterwards stands.
 */
#include "actors/base/OnStartBlocks.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/physics/Rigidbody.h>
#include <platform/render/MeshRenderer.h>
#include <platform/render/SpriteRenderer.h>

using namespace platform;

void HideMeshOnStart::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Hide", Hide);
    aVisitor.Field("SetActive", SetActive);
}

void HideMeshOnStart::Start()
{
    if (Hide)
        if (auto* mesh = GetComponent<MeshRenderer>())
            mesh->SetEnabled(false);
    // Outside the Hide test: Hide and SetActive both true leave an active object whose mesh is
    // off.
    gameObject().SetActive(SetActive);
}

void HideRendererOnStart::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Hide", Hide);
}

void HideRendererOnStart::Start()
{
    if (Hide)
        if (auto* renderer = GetComponent<Renderer>())
            renderer->SetEnabled(false);
}

void ShowMaskOnStart::Start()
{
    if (auto* sprite = GetComponent<SpriteRenderer>())
        sprite->SetEnabled(true);
}

void SleepBodyOnAwake::Start()
{
    if (auto* body = GetComponent<Rigidbody>())
        body->Sleep();
}
