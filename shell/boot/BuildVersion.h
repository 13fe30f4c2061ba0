// BuildVersion: the build-number asset (resource "Velmora/BuildVersion"); value "0" by default.
#pragma once

#include <platform/data/Preset.h>

#include <string>

class BuildVersion : public platform::Preset
{
public:
    static constexpr const char* ResourcePath = "Velmora/BuildVersion";

    std::string value = "0";

    // The resource's value, "0" when the resource is missing.
    static std::string Load();

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
