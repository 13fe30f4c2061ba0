/*
 * Reads the per-level overrides from the level data and finds them through the running engine.
 * Find searches anew on each call and gives null without an engine, so callers have to test the
 * result.
 */
#include "gameplay/draw/LevelSettings.h"

#include <platform/core/Engine.h>
#include <platform/data/FieldVisitor.h>

void LevelSettings::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("RadiusDrawOverlapFactor", RadiusDrawOverlapFactor);
    aVisitor.Field("CountTestNoMoveIteration", CountTestNoMoveIteration);
    aVisitor.Field("CountDrawLines", CountDrawLines);
    aVisitor.Field("TestLevelOverIfAllWakeuped", TestLevelOverIfAllWakeuped);
    aVisitor.Field("TestLevelOverAfterDraw", TestLevelOverAfterDraw);
}

LevelSettings* LevelSettings::Find()
{
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->FindObjectOfType<LevelSettings>() : nullptr;
}
