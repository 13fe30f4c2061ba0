// Implemented by components whose alpha an animator can drive (the UI's graphics and canvas groups). In
// the core so that the UI need not include the animator to offer it.
#pragma once

namespace platform
{

class IAnimatedAlpha
{
public:
    virtual ~IAnimatedAlpha() = default;
    virtual float AnimatedAlpha() const = 0;
    virtual void SetAnimatedAlpha(float aAlpha) = 0;
};

} // namespace platform
