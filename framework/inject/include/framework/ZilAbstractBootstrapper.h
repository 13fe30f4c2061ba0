// The boot object's base: when its object is created it builds the injection container, installs it as
// the global injector and lets the subclass register its singletons in Configure.
#pragma once

#include "framework/ZilInject.h"

#include <platform/core/Component.h>

#include <memory>

class ZilAbstractBootstrapper : public platform::Component
{
public:
    void Awake() override;
    void OnDestroy() override;

    ZilInjectContainer* container() const { return _container.get(); }

protected:
    virtual void Configure(ZilInjectContainer& aContainer) = 0;

private:
    std::unique_ptr<ZilInjectContainer> _container;
};
