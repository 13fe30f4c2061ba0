#include "gameplay/locations/Location.h"

#include "actors/eggs/Egg.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/render/Camera.h>

using namespace platform;

void Location::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("LocationIndex", LocationIndex);
    aVisitor.Field("NoEggs", NoEggs);
    aVisitor.Field("PauseVoice", PauseVoice);
    aVisitor.Field("Voices", Voices);
}

void Location::Initialize()
{
    ActiveObject::Initialize();
    A::Log("Location Initialize");
    if (Camera* framing = GetComponentInChildren<Camera>(true))
        framing->SetEnabled(false);
    gameObject().SetActive(true);
    _charactersList.clear();
    for (Egg* egg : GetComponentsInChildren<Egg>(true))
        _charactersList.emplace_back(egg);
    NoEggs = _charactersList.empty();
    gameObject().SetActive(false);
}

void Location::Activate()
{
    ActiveObject::Activate();
    gameObject().SetActive(true);
}

void Location::Deactivate()
{
    ActiveObject::Deactivate();
    StopAllRoutines();
    Object::Destroy(this);
}
