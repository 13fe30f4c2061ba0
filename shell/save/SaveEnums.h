// The enumerations the save record stores by member name. LevelId comes from the remote configuration
// records (the challenge selector's tab is a set of extra levels).
#pragma once

#include <framework/ZilMembers.h>
#include <publisher_kit/FlintboxConfig.h>

#include <cstdint>

enum class ShopId : int32_t
{
    Ink = 0,
    Wardrobe = 1,
};

enum class MainMenuTabId : int32_t
{
    Selector = 0,
    Shop = 1,
    Challenge = 2,
    Special = 3,
};

template <> struct ZilEnumNames<LevelId>
{
    static constexpr ZilEnumName<LevelId> Table[] = {{LevelId::HardLevel, "HardLevel"},
                                                     {LevelId::EpicLevel, "EpicLevel"}};
};

template <> struct ZilEnumNames<ShopId>
{
    static constexpr ZilEnumName<ShopId> Table[] = {{ShopId::Ink, "Ink"}, {ShopId::Wardrobe, "Wardrobe"}};
};

template <> struct ZilEnumNames<MainMenuTabId>
{
    static constexpr ZilEnumName<MainMenuTabId> Table[] = {{MainMenuTabId::Selector, "Selector"},
                                                           {MainMenuTabId::Shop, "Shop"},
                                                           {MainMenuTabId::Challenge, "Challenge"},
                                                           {MainMenuTabId::Special, "Special"}};
};
