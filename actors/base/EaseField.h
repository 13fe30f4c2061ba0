// Eases as editor fields, written by their names ("InOutFlash") in scene and template files.
#pragma once

#include <platform/data/FieldVisitor.h>
#include <platform/tween/Ease.h>

#include <span>

namespace ActorFields
{
std::span<const platform::EnumEntry<platform::Ease>> EaseNames();

inline void Ease(platform::FieldVisitor& aVisitor, std::string_view aName, platform::Ease& aValue)
{
    aVisitor.Field(aName, aValue, EaseNames());
}
} // namespace ActorFields
