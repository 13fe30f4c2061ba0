// The text of an ad placement in its placement table (InterPlaceTo, RewardPlaceTo): "" for a value outside
// the table, which asks for no placement.
#pragma once

#include <array>
#include <cstddef>
#include <string>

template <std::size_t N>
std::string PlaceText(const std::array<const char*, N>& aTable, int aPlace)
{
    return aPlace >= 0 && aPlace < static_cast<int>(N) ? aTable[static_cast<std::size_t>(aPlace)] : "";
}
