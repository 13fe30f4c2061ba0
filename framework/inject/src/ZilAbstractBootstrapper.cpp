#include "framework/ZilAbstractBootstrapper.h"

void ZilAbstractBootstrapper::Awake()
{
    _container = std::make_unique<ZilInjectContainer>();
    ZilInject::SetInjector(_container.get());
    Configure(*_container);
}

void ZilAbstractBootstrapper::OnDestroy()
{
    // The injector must not outlive the container it points at.
    if (ZilInject::Injector() == _container.get())
    {
        ZilInject::SetInjector(nullptr);
    }
}
