// DynamicObjectController: on its first frame finds every active DynamicObject of the loaded scenes,
// initialises them and, SleepDelay s later, puts them to sleep so the level starts at rest (they wake on
// the first contact or force). Props created later are not its business. Also owns the rate-limited glass
// sound: breaks closer than CooldownGlassBreaked to the last sound are silent.
#pragma once

#include "actors/base/ActiveObject.h"
#include "shell/util/NonrecurringRandom.h"

#include <platform/core/Ref.h>

#include <memory>
#include <vector>

class DynamicObject;

class DynamicObjectController : public ActiveObject
{
public:
    // ---- editor fields ----
    float SleepDelay = 1.0f;
    float CooldownGlassBreaked = 0.25f;

    void Activate() override;
    // A glass pane broke: "Steklo_1".."Steklo_5" (no number twice in a row) unless one played too recently.
    void GlassBreaked();

    const std::vector<platform::Ref<DynamicObject>>& DynamicObjects() const { return _dynamicObjects; }

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    std::vector<platform::Ref<DynamicObject>> _dynamicObjects;
    float _timeSinceGlassBreaked = 0.0f;
    std::unique_ptr<NonrecurringRandom> _nonrecurringRandom;
};
