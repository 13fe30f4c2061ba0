// Whether a rewarded ad can be shown now: empty before the publisher kit has finished starting (callers
// then leave their buttons as they are).
#pragma once

#include <optional>

namespace AdReadiness
{
std::optional<bool> RewardedAdReady();
}
