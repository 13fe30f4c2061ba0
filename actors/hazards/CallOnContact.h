// CallOnContact: runs its editor-bound calls at the first contact after StartDelay s (a line knocking a
// hive releases the bees). Contacts before then are ignored and not replayed; with Once it never runs again.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/data/CallbackList.h>

class CallOnContact : public platform::Behaviour
{
public:
    // ---- editor fields ----
    platform::CallbackList Calls;
    float StartDelay = 0.5f;
    bool Once = true;

    bool HasCalled() const { return _hasCalled; }

    void Start() override;
    void OnCollisionEnter(const platform::Collision& aCollision) override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    bool _armed = false;
    bool _hasCalled = false;
};
