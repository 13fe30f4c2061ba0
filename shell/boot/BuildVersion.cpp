/*
 * Reads the build number from a resource asset, falling back to "0" when that asset cannot be
 * loaded.
 */
#include "shell/boot/BuildVersion.h"

#include <platform/data/FieldVisitor.h>
#include <platform/data/Resources.h>

std::string BuildVersion::Load()
{
    auto asset = platform::Resources::Load<BuildVersion>(ResourcePath);
    return asset ? asset->value : std::string("0");
}

void BuildVersion::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("value", value);
}
