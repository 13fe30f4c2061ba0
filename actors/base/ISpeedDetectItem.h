// What keeps a level from settling: the settle test polls every ISpeedDetectItem of the scene.
#pragma once

class ISpeedDetectItem
{
public:
    virtual ~ISpeedDetectItem() = default;
    // Speed in m/s (0 without a body).
    virtual float GetVelocity() const = 0;
    // True: the settle test leaves this item out.
    virtual bool IsIgnorTestSpeed() const = 0;
};
