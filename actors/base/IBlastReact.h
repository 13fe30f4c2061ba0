// What a bomb blast asks of a body in its radius: it reads AllowOutsideBlastForce first, then calls
// OutsideBlastReaction, and pushes the body only when the value read was true.
#pragma once

class IBlastReact
{
public:
    virtual ~IBlastReact() = default;
    virtual bool AllowOutsideBlastForce() const = 0;
    virtual void SetAllowOutsideBlastForce(bool aAllow) = 0;
    virtual void OutsideBlastReaction() = 0;
};
