/*
 * Drives one tween manager from the engine's per-frame and fixed-step hooks, making it the current
 * manager on attach.
 */
#include "platform/tween/TweenModule.h"

namespace platform
{

TweenModule::TweenModule() = default;

TweenModule::~TweenModule()
{
    // Another manager may have become current since Attach; only this module's own is cleared, so
    // that one stays in place.
    if (&TweenManager::Current() == &_manager)
        TweenManager::SetCurrent(nullptr);
}

void TweenModule::Attach(Engine& aEngine)
{
    _engine = &aEngine;
    TweenManager::SetCurrent(&_manager);
    _update = aEngine.AddStageHook(EngineStage::AfterUpdate, StageOrder::Tween,
                                   [this] { _manager.Update(_engine->deltaTime(), _engine->unscaledDeltaTime()); });
    _fixed = aEngine.AddStageHook(EngineStage::FixedStep, StageOrder::Tween,
                                  [this] { _manager.FixedUpdate(_engine->fixedDeltaTime()); });
}

TweenModule& AddTweenModule(Engine& aEngine)
{
    // Repeated calls return the existing module, so its hooks are not added twice.
    if (TweenModule* existing = aEngine.GetModule<TweenModule>())
        return *existing;
    return *aEngine.AddModule(std::make_unique<TweenModule>());
}

} // namespace platform
