// LevelSettings: optional per-level overrides of the drawing controller and the settle test; the first one
// found in the scene counts. Zero or false leaves the default.
#pragma once

#include <platform/core/Behaviour.h>

class LevelSettings : public platform::Behaviour
{
public:
    float RadiusDrawOverlapFactor = 0.0f; // replaces DrawController::RadiusOverlapFactor when > 0
    int CountTestNoMoveIteration = 0;     // replaces the settle test's quiet-step count when > 0
    int CountDrawLines = 0;               // replaces DrawController::DrawCount when > 0
    bool TestLevelOverIfAllWakeuped = false;
    bool TestLevelOverAfterDraw = false;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

    // The first LevelSettings of the loaded scenes, or null.
    static LevelSettings* Find();
};
