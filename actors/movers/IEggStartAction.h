// IEggStartAction: what an egg does at the start. The movers implement it, so it sits with them and the
// eggs include it downward.
#pragma once

namespace platform
{
class Transform;
}

// In practice a side-to-side swing until the first hit.
class IEggStartAction
{
public:
    virtual ~IEggStartAction() = default;
    virtual void Init(platform::Transform& aTarget) = 0;
    virtual void StartAction() = 0;
    virtual void StopAction() = 0;
    virtual bool GetHasStarted() const = 0;
};
