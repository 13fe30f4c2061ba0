// StatsSettings: the analytics facade's preset (resource "Velmora/StatsSettings"); nothing reads its values.
#pragma once

#include <platform/data/Preset.h>

#include <string>

class StatsSettings : public platform::Preset
{
public:
    std::string apiKey;
    bool debugMode = false;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
