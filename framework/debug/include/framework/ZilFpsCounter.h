// A smoothed frame-time meter: each Update moves the smoothed time a tenth of the way to the new delta, so
// readings right after creation run high (the smoothed time starts at 0).
#pragma once

#include <string>

class ZilFpsCounter
{
public:
    // aDeltaTime in seconds.
    void Update(float aDeltaTime);

    float Fps() const { return _fps; }
    float Ms() const { return _msec; }
    // One decimal ("0.0").
    std::string FpsStr() const;
    std::string MsStr() const;

private:
    float _deltaTime = 0.0f;
    float _msec = 0.0f;
    float _fps = 0.0f;
};
