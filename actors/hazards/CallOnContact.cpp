/*
 * Arms itself after a delay, then turns collisions into calls of a bound list.
 */
#include "actors/hazards/CallOnContact.h"

#include "actors/base/ActorServices.h"

#include <platform/data/FieldVisitor.h>

using namespace platform;

void CallOnContact::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("Calls", Calls);
    aVisitor.Field("StartDelay", StartDelay);
    aVisitor.Field("Once", Once);
}

void CallOnContact::Start()
{
    ActorServices::DelaySeconds(*this, StartDelay, [this] { _armed = true; });
}

void CallOnContact::OnCollisionEnter(const Collision&)
{
    if (!_armed || (Once && _hasCalled))
        return;
    // Set before the calls run, so a contact they cause can't run them again under Once.
    _hasCalled = true;
    Calls.Invoke();
}
