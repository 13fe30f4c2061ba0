// A template screen controller held by the Menu scenario. Such a controller is also a framework system
// (ISystem): it creates its view in AddedToEngine (with ObjectFactory::Create under the UI root) and
// destroys it in RemovedFromEngine.
#pragma once

class IController
{
public:
    virtual ~IController() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
