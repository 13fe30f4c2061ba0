// The tween manager of one engine.
//
// AddTweenModule(engine) adds it once: it becomes TweenManager::Current() and is advanced in the stage
// AfterUpdate (StageOrder::Tween, after the Update hooks, before the animators) with the frame's scaled
// and unscaled deltas, and in the stage FixedStep (StageOrder::Tween, before the physics step) with the
// fixed delta for physics-step tweens. Removing the engine kills every tween without completing it.
#pragma once

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"

namespace platform
{

class TweenModule final : public IEngineModule
{
public:
    TweenModule();
    ~TweenModule() override;
    void Attach(Engine& aEngine) override;
    TweenManager& manager() { return _manager; }

private:
    TweenManager _manager;
    Engine* _engine = nullptr;
    StageHookId _update = 0;
    StageHookId _fixed = 0;
};

// Adds the module to aEngine, or returns the one already there.
TweenModule& AddTweenModule(Engine& aEngine);

} // namespace platform
