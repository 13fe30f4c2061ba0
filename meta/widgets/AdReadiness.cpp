/*
 * Asks the ad kit for rewarded-ad readiness, but only once the kit reports itself initialized.
 */
#include "meta/widgets/AdReadiness.h"

#include <publisher_kit/Flintbox.h>

namespace AdReadiness
{
std::optional<bool> RewardedAdReady()
{
    if (!Flintbox::Initialized())
        return std::nullopt;
    return Flintbox::Ads().IsRewardedAdReady();
}
} // namespace AdReadiness
