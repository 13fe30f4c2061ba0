/*
 * Builds the table of ease names once, on the first call, and hands out a view of it.
 */
#include "actors/base/EaseField.h"

#include <array>

namespace ActorFields
{

std::span<const platform::EnumEntry<platform::Ease>> EaseNames()
{
    // Counts on values running from 0 without gaps up to InOutFlash; an ease added after it would
    // be left out.
    constexpr int kCount = static_cast<int>(platform::Ease::InOutFlash) + 1;
    static const std::array<platform::EnumEntry<platform::Ease>, kCount> names = [] {
        std::array<platform::EnumEntry<platform::Ease>, kCount> out{};
        for (int i = 0; i < kCount; ++i)
            out[static_cast<size_t>(i)] = {platform::EaseName(static_cast<platform::Ease>(i)),
                                           static_cast<platform::Ease>(i)};
        return out;
    }();
    return names;
}

} // namespace ActorFields
