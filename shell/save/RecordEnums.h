// The enumerations of the per-level, per-item and extra-level records, stored by member name.
#pragma once

#include <framework/ZilMembers.h>

#include <cstdint>

// Progress of one main level; SetMode only ever raises it.
enum class LevelModeId : int32_t
{
    Close = 1,
    Open = 2,
    Skiped = 3,
    Passed = 4,
};

// Progress of one extra (hard or epic) level; SetMode only ever raises it.
enum class LevelAdditionalId : int32_t
{
    Lock = 0,
    Close = 1,
    Open = 2,
    Failed = 3,
    Passed = 4,
};

// Shop items. There are no members 8 to 13. The first letter of СylinderHat is the Cyrillic capital Es
// (U+0421), and so is the first letter after "purchaser_" in its preference key.
enum class PurchaseId : int32_t
{
    CowboyHat = 0,
    BaseballCapBlue = 1,
    BaseballCapWhite = 2,
    PirateHat = 3,
    SpaceHelmet = 4,
    EarflapHat = 5,
    NoHeadgear = 6,
    CommingSoon = 7,
    GreenDraw = 14,
    RedDraw = 15,
    BlueDraw = 16,
    YelowDraw = 17,
    BlackDraw = 18,
    PurpleDraw = 19,
    СylinderHat = 20,
    CapHat = 21,
    CrownHat = 22,
    MexicoHat = 23,
    PoliceHat = 24,
    VikingHat = 25,
    WitchHat = 26,
    Empty = 27,
};

template <> struct ZilEnumNames<LevelModeId>
{
    static constexpr ZilEnumName<LevelModeId> Table[] = {{LevelModeId::Close, "Close"},
                                                         {LevelModeId::Open, "Open"},
                                                         {LevelModeId::Skiped, "Skiped"},
                                                         {LevelModeId::Passed, "Passed"}};
};

template <> struct ZilEnumNames<LevelAdditionalId>
{
    static constexpr ZilEnumName<LevelAdditionalId> Table[] = {{LevelAdditionalId::Lock, "Lock"},
                                                               {LevelAdditionalId::Close, "Close"},
                                                               {LevelAdditionalId::Open, "Open"},
                                                               {LevelAdditionalId::Failed, "Failed"},
                                                               {LevelAdditionalId::Passed, "Passed"}};
};

template <> struct ZilEnumNames<PurchaseId>
{
    static constexpr ZilEnumName<PurchaseId> Table[] = {
        {PurchaseId::CowboyHat, "CowboyHat"},
        {PurchaseId::BaseballCapBlue, "BaseballCapBlue"},
        {PurchaseId::BaseballCapWhite, "BaseballCapWhite"},
        {PurchaseId::PirateHat, "PirateHat"},
        {PurchaseId::SpaceHelmet, "SpaceHelmet"},
        {PurchaseId::EarflapHat, "EarflapHat"},
        {PurchaseId::NoHeadgear, "NoHeadgear"},
        {PurchaseId::CommingSoon, "CommingSoon"},
        {PurchaseId::GreenDraw, "GreenDraw"},
        {PurchaseId::RedDraw, "RedDraw"},
        {PurchaseId::BlueDraw, "BlueDraw"},
        {PurchaseId::YelowDraw, "YelowDraw"},
        {PurchaseId::BlackDraw, "BlackDraw"},
        {PurchaseId::PurpleDraw, "PurpleDraw"},
        {PurchaseId::СylinderHat, "\xD0\xA1ylinderHat"},
        {PurchaseId::CapHat, "CapHat"},
        {PurchaseId::CrownHat, "CrownHat"},
        {PurchaseId::MexicoHat, "MexicoHat"},
        {PurchaseId::PoliceHat, "PoliceHat"},
        {PurchaseId::VikingHat, "VikingHat"},
        {PurchaseId::WitchHat, "WitchHat"},
        {PurchaseId::Empty, "Empty"},
    };
};
