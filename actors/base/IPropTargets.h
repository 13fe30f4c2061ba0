// What the props need of the targets folder, which sits above them: glass fragments stop being targets
// (ITargetMarker, on Traget), and a port wakes its key (IPortKey, on GoldKey).
#pragma once

class ITargetMarker
{
public:
    virtual ~ITargetMarker() = default;
};

class IPortKey
{
public:
    virtual ~IPortKey() = default;
    virtual void Activate() = 0;
};
